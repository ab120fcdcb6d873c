#pragma once

// A temporary installation folder with a "betpattern" folder, a fresh game of the test's own
// and no bet system yet, for each test.

#include "betsystem/bet_pattern_file.h"
#include "betsystem/bet_system.h"
#include "betsystem/current_bet_system.h"
#include "common/eucsjis.h"
#include "engine/engine_state.h"

#include "tests/support/TempInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BetSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        install_.emplace(std::initializer_list<const char*>{"betpattern"}, "corvella-bets");
        folder_ = install_->Path();
        ResetEngineState(game);
    }

    void TearDown() override { install_.reset(); }

    // Writes betpattern/<name>_syspattern.txt in code page 932 with CR LF line ends (name and
    // lines in UTF-8) and returns its path as code page 932 text, as the simulator names it.
    std::string WritePattern(std::string_view name, const std::vector<std::string_view>& lines)
    {
        const std::filesystem::path path =
            folder_ / "betpattern" / (std::string(name) + "_syspattern.txt");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string_view line : lines)
            out << Utf8ToShiftJis(line) << "\r\n";
        return Utf8ToShiftJis(path.string());
    }

    // The game the stakes are placed on.
    Game game;
    // The system a test makes and plays (current_bet_system.h).
    std::shared_ptr<IBetSystem> system_;

private:
    std::optional<TempInstallation> install_;
    std::filesystem::path folder_;
};
