#pragma once

// How a finished round of the automatic simulator went, for the bet system that stakes the
// next one. The numbers 2 to 8 are also the field positions of the next card in a card of a
// card-type pattern file, so they are part of that file format.

struct Game;

enum class RoundResultClass : int {
    None = 0, // a push, or no settled win or loss
    WinEven = 2,
    WinBlackjack = 3,
    WinDouble = 4,
    WinOther = 5,
    LoseEven = 6,
    LoseDouble = 7,
    LoseOther = 8,
};

// The class of the round just settled (F_WINJUDGE, F_BETSTOTAL, F_REPAYMENT) whose initial
// stake was initialStake. A result text beginning with "P" is a win, classed by paid back /
// initialStake: 200 % even, 201-300 % blackjack, 301-400 % double, else other. One beginning
// with "D" or "SURRENDER" is a loss, classed by staked / initialStake: 100 % even,
// 101-200 % double, else other. Percentages are computed in single precision and truncated
// toward zero; a ratio that is no finite number (initialStake 0) counts as "other".
// The same on the game given.
RoundResultClass ClassifyRoundResult(const Game& e, float initialStake);
