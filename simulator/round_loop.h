#pragma once

// The loop of many automatic rounds that a run and a study's trial share: each round is
// staked by the stake source, played by the chart and handed to a sink, which decides
// before each round whether the loop goes on and keeps what it wants of each round (a run
// its play log, graph and statistics; a trial its figures).
//
// A sink provides:
//   bool WantsText() const                          rounds write their descriptive texts
//   LoopEnd BeforeRound(Game& e, int round)  Completed to play the round, else the
//                                                   end of the loop
//   void ShoeRenewed(const std::vector<std::string>& notices)   a new shoe and its notices
//   void Refused(const std::string& message)        a stake not placed, a chart without answer
//   void RoundPlayed(Game& e, int round, float initialStake)
// The loop is a template so that a sink's steps are inlined into it.

#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/shoe.h"
#include "simulator/auto_round.h"
#include "simulator/stake_source.h"

#include <string>
#include <vector>

class StrategyChart;

enum class LoopEnd { Completed, Cancelled, Stopped, StakeRefused, Failed };

template <class Sink>
LoopEnd PlayRounds(Game& e, int rounds, StakeSource& stakes, const StrategyChart& chart, Sink& sink)
{
    std::vector<std::string> notices;
    std::string message;
    for (int round = 1; round <= rounds; ++round) {
        if (const LoopEnd end = sink.BeforeRound(e, round); end != LoopEnd::Completed)
            return end;
        ResetHands(e);
        if (NeedsReshuffle(e, notices)) {
            BuildShoe(e);
            ResetCounts(e);
            sink.ShoeRenewed(notices);
            notices.clear();
        }
        ResetBets(e);

        message = stakes.Place(e);
        if (!message.empty()) {
            sink.Refused(message);
            return LoopEnd::StakeRefused;
        }
        // The stake placed on seat 1 is the round's whole stake so far.
        e.F_BETSTOTAL.Set(e.F_SHEET1BET.Value());
        const float initialStake = e.F_BETSTOTAL.Value();

        if (PlayAutoRound(e, chart, message, sink.WantsText()) != 0) {
            sink.Refused(message);
            return LoopEnd::Failed;
        }
        stakes.AfterRound(e, initialStake);
        sink.RoundPlayed(e, round, initialStake);
    }
    return LoopEnd::Completed;
}
