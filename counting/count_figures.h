#pragma once

// What the counting window shows for the counts of a game: the cards seen out of
// the shoe, each count as a rounded figure with its colour, the true counts with seven
// decimals and the Hi-Opt I ace side count. Texts are code page 932.

#include <string>

struct Game;

// One count panel's big figure: "±0" in grey, "+n" in red, "-n" in grey.
struct CountFigure
{
    std::string text;
    bool red = false;
};

struct CountFigures
{
    std::string cardsSeen; // "%d / %d     (消化枚数) / (総枚数)"
    CountFigure hiLo;
    CountFigure ko;
    CountFigure hiOpt; // Hi-Opt I count plus the ace adjustment, rounded
    std::string hiLoTrue;
    std::string koTrue;
    std::string hiOptTrue; // without the ace adjustment
    std::string aceCount;  // "%d枚 影響値：%.5f " with the aces seen and the adjustment
};

// The figure of a rounded count: half away from zero, then "±0", "+n" or "n".
CountFigure RoundedCountFigure(double count);

// The ace adjustment of Hi-Opt I: the aces expected among the cards seen (one in thirteen)
// minus the aces seen, in single precision, not divided by the decks remaining.
float HiOptAceAdjustment(int cardsSeen, int acesSeen);

// The figures for the current counts of the game.
CountFigures CurrentCountFigures(const Game& e);
