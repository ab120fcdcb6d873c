#pragma once

// A game: the rules, the shoe with its generator, the dealer's and the four player hands with
// their totals, the counts, the run's counters and the balance. A value that each player of
// rounds owns (the table, a training session, a run, each of a study's trials) and hands by
// reference to every engine operation and to the windows that show it. Field names are the
// keys of the state dump.

#include "engine/card.h"
#include "engine/hand_slots.h"
#include "engine/hand_total.h"
#include "engine/money_text.h"
#include "engine/record_line_text.h"
#include "engine/shoe_cards.h"

#include "common/install_folder.h"

#include <cstdint>
#include <string>
#include <vector>

struct Game
{
    // Installation folder, with text in code page 932.
    std::string F_BASEPATH; // program folder with a trailing separator

    int F_PLAYMODE = 0;    // 0 betting, 1 round in play, 2 automatic run
    int F_BEFPLAYMODE = 0; // 0 nothing, 1 a table round, 2 an automatic run

    // The shoe and the next card to deal.
    int F_CARDTBLIDX = 0;
    ShoeCards F_CARDTBL;

    // Dealer hand and the four player hands (sheets 1..4).
    int F_DCARDIDX = 0;
    HandSlots F_DCARDTBL;
    int F_P1CARDIDX = 0;
    HandSlots F_P1CARDTBL;
    int F_P2CARDIDX = 0;
    HandSlots F_P2CARDTBL;
    int F_P3CARDIDX = 0;
    HandSlots F_P3CARDTBL;
    int F_P4CARDIDX = 0;
    HandSlots F_P4CARDTBL;

    // Rules.
    int F_DECK = 0;
    int F_SHUFFLE = 0;
    int F_SPLIT_MAX = 2;
    bool F_SPLIT_DAS_FLG = true;
    bool F_SPLIT_ACE_RESPLIT = false;
    int F_SURRENDER = 0;
    std::string F_RANDOMMODE;

    // Money.
    MoneyText F_BALANCE;
    bool F_BALANCE_MEMORY = false;
    MoneyText F_BALANCE_DEF;
    MoneyText F_BETSTOTAL;
    MoneyText F_REPAYMENT;
    MoneyText F_REPAYMENTPLUS;
    int F_LASTBETS = 0;

    // The round.
    int F_PLAYERSHEETNO = 1;
    int F_HANDTOTAL = 1;
    MoneyText F_SHEET1BET;
    MoneyText F_SHEET2BET;
    MoneyText F_SHEET3BET;
    MoneyText F_SHEET4BET;
    Total F_PTOTALNO;
    Total F_PTOTALNO2;
    Total F_PTOTALNO3;
    Total F_PTOTALNO4;
    Total F_DTOTALNO;
    bool F_SPLITFLG = false;
    std::string F_WINJUDGE;

    // Counts.
    std::string F_COUNT_MODE;
    float F_COUNT_HILO = 0.0f;
    float F_COUNT_KO = 0.0f;
    float F_COUNT_HIOPT = 0.0f;
    int F_COUNT_HIOPTACEAFTER = 0;
    int F_COUNT_HIOPTACECNT = 0;
    int F_USE_COUNT = 0;

    // Counters of the run.
    int F_PWIN = 0;
    int F_DWIN = 0;
    int F_TIE = 0;
    int F_P_BJ_CNT = 0;
    int F_D_BJ_CNT = 0;
    int F_P_BURST_CNT = 0;
    int F_D_BURST_CNT = 0;
    int F_DOUBLE_CNT = 0;
    int F_SPLIT_CNT = 0;
    int F_SURRENDER_CNT = 0;
    int F_TMP_WIN = 0;
    int F_WINMAX = 0;
    int F_TMP_LOSE = 0;
    int F_LOSEMAX = 0;
    // Run totals are summed in double precision: a float sum of a million stakes drifts by
    // whole percent once it passes 2^24.
    double F_TOTALIN = 0.0;
    double F_TOTALOUT = 0.0;
    float F_PAYOUT = 0.0f;
    float F_FLATTOTALOUT = 0.0f; // kept in the dump; no operation maintains it

    std::string F_HISTORY;
    RecordLineText F_ALLHISTORY;
    std::string F_TELOP;

    int F_ExecNo = 0;
    int F_AUTOEXEC = 0;
    int F_MINIMUM = 1;
    int F_MAXIMUM = 500;
    int F_CHIPRATE = 1;
    int F_AUTOSTOPMAX = 0;
    int F_AUTOSTOPMIN = 0;
    std::string F_AUTOSYSPARA;

    std::string F_AUTOBETSYSCNT;

    // Not in the dump.
    int ResultCode = 0; // last comparison: 0 player won, 1 dealer won, 2 tie
    // Seen cards leave the count fields as they stand: for rounds that nothing counted
    // reads (a bankroll study's trial whose chart and stakes take no count).
    bool CountingOff = false;

    // Per-sheet fields by sheet number 1..4 (any other number gives sheet 1's). Inline: a
    // round asks for them at every step.
    HandSlots& SheetCards(int sheet)
    {
        return sheet == 2   ? F_P2CARDTBL
               : sheet == 3 ? F_P3CARDTBL
               : sheet == 4 ? F_P4CARDTBL
                            : F_P1CARDTBL;
    }
    int& SheetIndex(int sheet)
    {
        return sheet == 2   ? F_P2CARDIDX
               : sheet == 3 ? F_P3CARDIDX
               : sheet == 4 ? F_P4CARDIDX
                            : F_P1CARDIDX;
    }
    Total& SheetTotal(int sheet)
    {
        return sheet == 2   ? F_PTOTALNO2
               : sheet == 3 ? F_PTOTALNO3
               : sheet == 4 ? F_PTOTALNO4
                            : F_PTOTALNO;
    }
    MoneyText& SheetBet(int sheet)
    {
        return sheet == 2   ? F_SHEET2BET
               : sheet == 3 ? F_SHEET3BET
               : sheet == 4 ? F_SHEET4BET
                            : F_SHEET1BET;
    }
};

// Every operation takes the game it works on: the table, a training session, a run and each of
// a study's trials play a game of their own that nothing else sees.

// Seeds the generator of a game's shoe: the shoes it deals from then on repeat for the same
// seed.
void SeedRandom(Game& e, std::uint64_t seed);

// Start-up defaults: the program folder, empty lists, balance "1000.00", limits 1..500,
// two hands, double after split, every other number 0 and text empty. The
// shoe's generator goes on as it was, so a seed given before a reset decides the shoes after.
void ResetEngineState(Game& e);
// Empties every text and list and zeroes every number (at program end).
void ClearEngineState(Game& e);
// What the dump shows beside the game: the application's narration folder and its open tool
// windows (the program's state, not the game's).
struct DumpShell
{
    std::string soundPath;
    bool seeThrough = false;
    bool counting = false;
    bool dormio = false;
    bool strategy = false;
    bool training = false;
};
// One "KEY=value" line per dumped field, in the dump's order.
std::vector<std::string> DumpEngineState(const Game& e, const DumpShell& shell);
