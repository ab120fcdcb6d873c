#include "simulator/run_statistics.h"

#include "engine/engine_state.h"

#include <algorithm>
#include <cmath>

namespace {

// An amount kept as a "%.2f" text: rounded to cents.
double Cents(double value)
{
    return std::nearbyint(value * 100.0) / 100.0;
}

double Ratio(double part, double whole)
{
    return whole != 0 ? part / whole : 0.0;
}

} // namespace

void RunStatistics::Start(float balance)
{
    startBalance_ = lowestBalance_ = flatBalance_ = balance;
}

void RunStatistics::BeforeRound(float balance)
{
    lowestBalance_ = std::min(lowestBalance_, static_cast<double>(balance));
}

void RunStatistics::FirstStake(float stake)
{
    if (firstStake_ < 0)
        firstStake_ = std::trunc(stake);
}

void RunStatistics::AfterRound(const Game& e, float initialStake)
{
    const double staked = e.F_BETSTOTAL.Value();
    const double returned = e.F_REPAYMENT.Value();
    largestStake_ = std::max(largestStake_, staked);

    // What a bettor who always stakes the first round's stake, doubling and splitting alike,
    // would have had.
    const double ratio = Cents(Ratio(returned, staked));
    const double multiplier = Cents(Ratio(staked, initialStake));
    const double flatStake = Cents(firstStake_ * multiplier);
    const double flatReturn = Cents(flatStake * ratio);
    flatBalance_ = Cents(flatBalance_ - flatStake + flatReturn);

    totalStaked += staked;
    totalReturned += returned;
    const double net = returned - staked;
    netSum += net;
    netSquares += net * net;
    ++rounds;
    flatStaked_ += flatStake;
    flatReturned_ += flatReturn;

    switch (e.ResultCode) {
    case 0:
        ++wins_;
        ++winStreak_;
        loseStreak_ = 0;
        longestWin_ = std::max(longestWin_, winStreak_);
        break;
    case 1:
        ++losses_;
        ++loseStreak_;
        winStreak_ = 0;
        longestLoss_ = std::max(longestLoss_, loseStreak_);
        break;
    default:
        ++ties_;
        longestLoss_ = std::max(longestLoss_, loseStreak_);
        break;
    }
}

long long RunStatistics::GraphBalance(const Game& e) const
{
    return std::llrint(e.F_BALANCE.Value());
}

long long RunStatistics::GraphFlatBalance() const
{
    return std::llrint(flatBalance_);
}

GraphSummary RunStatistics::Summary(const Game& e, int roundsRequested) const
{
    GraphSummary s;
    s.rounds = roundsRequested;
    s.totalIn = totalStaked;
    s.totalOut = totalReturned;
    s.payout = Ratio(totalReturned, totalStaked) * 100.0;
    s.flatPayout = Ratio(flatReturned_, flatStaked_) * 100.0;
    s.averageBet = e.F_ExecNo > 0 ? totalStaked / e.F_ExecNo : 0.0;
    s.largestBet = largestStake_;
    s.lowestBalance = lowestBalance_;
    s.largestDrawdown = Ratio(startBalance_ - lowestBalance_, startBalance_) * 100.0;
    s.longestWin = longestWin_;
    s.longestLoss = longestLoss_;
    s.played = e.F_ExecNo;
    s.wins = wins_;
    s.losses = losses_;
    s.ties = ties_;
    s.blackjacks = e.F_P_BJ_CNT;
    s.busts = e.F_P_BURST_CNT;
    s.doubles = e.F_DOUBLE_CNT;
    s.splits = e.F_SPLIT_CNT;
    s.surrenders = e.F_SURRENDER_CNT;
    s.dealerBlackjacks = e.F_D_BJ_CNT;
    s.dealerBusts = e.F_D_BURST_CNT;
    return s;
}
