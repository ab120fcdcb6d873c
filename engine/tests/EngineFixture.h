#pragma once

// A temporary installation folder and a fresh game of the test's own for each test, and a way
// to stack the shoe with known cards.

#include "engine/card.h"
#include "engine/engine_state.h"
#include "engine/round.h"

#include "tests/support/TempInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include <unistd.h>

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_.emplace(std::initializer_list<const char*>{}, "corvella-engine");
        folder_ = install_->Path();
        ResetEngineState(game);
        game.F_DECK = 6;
        game.F_SHUFFLE = 0;
    }

    void TearDown() override { install_.reset(); }

    // The shoe holds exactly these cards, in this order, from index 0.
    void StackShoe(std::initializer_list<const char*> codes)
    {
        game.F_CARDTBL.clear();
        for (const char* code : codes)
            game.F_CARDTBL.push_back(ParseCardCode(code));
        game.F_CARDTBLIDX = 0;
    }

    // A fresh round with the given stake on sheet 1, taken from the balance.
    void PlaceStake(float stake)
    {
        ResetHands(game);
        ResetBets(game);
        game.F_SHEET1BET.Set(stake);
        game.F_BETSTOTAL.Set(stake);
        game.F_BALANCE.Set(game.F_BALANCE.Value() - stake);
    }

    const std::filesystem::path& Folder() const { return folder_; }

    // The game the test plays.
    Game game;

private:
    std::optional<TempInstallation> install_;
    std::filesystem::path folder_;
};
