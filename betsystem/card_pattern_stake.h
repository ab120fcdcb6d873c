#pragma once

// Card-type bet systems ("Nomal"): each card of the pattern file names a stake and, for each
// class of round result, the card that stakes the next round.

#include "betsystem/stake_result.h"

#include <string>

class BetPatternFile;
struct Game;
struct PatternCard;

// Stakes a round on the game from card cardNumber of the pattern file and keeps the card's
// whole line in F_AUTOSYSPARA. The stake field is a
// whole number 1..10000 or a percentage of the balance ("10%": the balance rounded half to
// even, times 10 / 100 in single precision, rounded half to even). A bad fixed stake, or a
// card without a CardNo key, gives "ベットシステム【%s】カード番号【%d】のベット額が不正
// です" with the system's name; a percentage without a number gives the stake 0 and a
// message starting "賭け額(%)の計算中に例外が発生しました" CR LF, to which the failing
// limit check is appended. Then the checks of every stake (stake_checks.h).
StakeResult CardPatternStake(Game& e, BetPatternFile& pattern, int cardNumber);
// The same with the file read for this stake alone.
StakeResult CardPatternStake(Game& e, int cardNumber, const std::string& fileName);

// The card after the round just settled on the game: the field of the current card's line
// (F_AUTOSYSPARA) at the position of ClassifyRoundResult(e, initialStake), as a whole number;
// -1 when that field is empty or no number (the next CardPatternStake then reports the card).
int NextCardNumber(const Game& e, float initialStake);

// The system's name in messages: the file name without its folder and without
// "_syspattern.txt".
std::string PatternName(const std::string& fileName);

// CardPatternStake on the game given, for card cardNumber already found in the pattern
// file fileName: the message alone, empty when the stake was placed. lineCard is the card
// whose line F_AUTOSYSPARA holds already (nullptr when unknown): the line is copied only for
// another card, and lineCard then names this one.
std::string CardPatternStake(Game& e, const PatternCard& card, int cardNumber,
                             const std::string& fileName, const PatternCard*& lineCard);
// NextCardNumber on the game given, card being the card whose line F_AUTOSYSPARA holds:
// the field is read from that card's line once and kept with the card.
int NextCardNumber(const Game& e, const PatternCard& card, float initialStake);
