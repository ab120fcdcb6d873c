#pragma once

// The figures an automatic run keeps across its rounds: money totals, the flat bettor's
// figures, results and streaks, extremes, and the stop bounds.

#include "results/graph_file.h"

struct Game;

class RunStatistics
{
public:
    // At the start: the starting balance is also the lowest and the flat balance.
    void Start(float balance);
    // Before each round, with the balance it starts from.
    void BeforeRound(float balance);
    // The first round's stake becomes the flat bettor's stake (whole part).
    void FirstStake(float stake);
    // After each round, from the engine's round figures; initialStake is the stake placed.
    void AfterRound(const Game& e, float initialStake);

    // The balances of the round's graph line, rounded to whole numbers.
    long long GraphBalance(const Game& e) const;
    long long GraphFlatBalance() const;

    GraphSummary Summary(const Game& e, int roundsRequested) const;

    int cardNumber = 1;
    long long upperBound = 0;
    long long lowerBound = 0;
    double totalStaked = 0;
    double totalReturned = 0;
    // Each round's result (returned less staked), summed and squared: the measured return.
    double netSum = 0;
    double netSquares = 0;
    long long rounds = 0;

private:
    double flatStaked_ = 0;
    double flatReturned_ = 0;
    double flatBalance_ = 0;
    double startBalance_ = 0;
    double lowestBalance_ = 0;
    double largestStake_ = 0;
    double firstStake_ = -1;
    int wins_ = 0;
    int losses_ = 0;
    int ties_ = 0;
    int winStreak_ = 0;
    int loseStreak_ = 0;
    int longestWin_ = 0;
    int longestLoss_ = 0;
};
