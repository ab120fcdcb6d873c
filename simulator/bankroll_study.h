#pragma once

// A bankroll study: many independent seeded trials of one bet system and strategy chart from
// the same starting balance, played on every core, and the figures that tell how they went
// (bust rate, rounds to bust, the spread of final balances, the return with its interval).
//
// Each trial plays as a run without the table plays (the same engine operations, chart
// lookup and bet system code, the same end when a stake cannot be placed or a stop
// condition is met) but keeps no text: no play log, no graph file, no history or statistics
// line. Trials run on worker threads, each on its own engine record (the record and the
// engine's caches are per thread), so the window's or the command line's record is never
// touched. Trial i is seeded from the study's seed and i alone, and results are kept by trial
// number, so a seed gives the same figures whatever the number of threads.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct StudyRequest
{
    std::string strategyName; // as listed from the strategy folder (code page 932)
    std::string systemName;   // as listed from the betpattern folder
    int trials = 1000;
    int rounds = 10000;          // the most rounds of one trial
    std::string startingBalance; // empty: the rules' balance
    std::uint64_t seed = 0;
    int jobs = 0; // worker threads; 0: one per core
    // End a trial at the stop conditions of the automatic run (System/AutoStop.dat).
    bool useStopConditions = false;
};

inline constexpr int MaxStudyTrials = 1000000;
inline constexpr int MaxStudyRounds = 1000000;
// The balance bands are sampled at this many evenly spaced rounds of each trial (fewer when
// a trial has fewer rounds), plus the start: a fixed grid per trial, so the bands cost the
// same memory per trial however long the trials are.
inline constexpr int BandSamplePoints = 40;

enum class TrialEnd : std::uint8_t {
    Completed, // every round played
    Bust,      // a stake could not be placed (balance or table limits)
    Stopped,   // a stop condition
    Failed,    // the chart had no answer
};

// What the figures need of one trial.
struct TrialResult
{
    int rounds = 0;
    TrialEnd end = TrialEnd::Completed;
    double finalBalance = 0;
    double staked = 0;      // every stake of the trial, doubles and splits included
    double net = 0;         // final balance less the starting balance
    double netSquares = 0;  // the sum of each round's net result squared
    double maxDrawdown = 0; // the largest fall of the balance from an earlier high
};

enum class StudyResult {
    Completed,
    Cancelled, // the figures are of the trials finished before the cancel, in order
    Failed,    // refused or stopped by an error: message says why
};

struct StudyOutcome
{
    StudyResult result = StudyResult::Failed;
    std::string message; // code page 932
    int trialsRequested = 0;
    int roundsRequested = 0;
    double startingBalance = 0;
    std::vector<TrialResult> trials; // in trial order
    // The rounds at which balances are sampled (0 first), and per trial that many balances
    // (trial 0's first): the balance after that round, or the balance the trial ended with.
    std::vector<int> bandRounds;
    std::vector<float> bandSamples;
};

// What a front end sees of a running study. Both calls come every few tens of milliseconds
// on the thread that called RunBankrollStudy.
class StudyObserver
{
public:
    virtual ~StudyObserver() = default;
    virtual void Progress(int trialsDone, int trials, long long roundsPlayed)
    {
        (void)trialsDone, (void)trials, (void)roundsPlayed;
    }
    // True stops the study: the trials in play end within a few rounds.
    virtual bool CancelRequested() { return false; }
};

// How far a study has come, counted in trials: the trials finished, or the rounds played so
// far over the rounds of a trial when that is more (long trials in play; trials that end
// early make it an underestimate). Front ends take their bar and time left from it.
double StudyProgressInTrials(int trialsDone, long long roundsPlayed, int roundsPerTrial);

// Plays the study and returns its trials. The rules come from the rules file, the chart and
// the system from their folders, as for an automatic run.
StudyOutcome RunBankrollStudy(const StudyRequest& request, StudyObserver& observer);

// The seed of trial i of a study.
std::uint64_t TrialSeed(std::uint64_t studySeed, int trial);

// The figures of a study.
struct StudyFigures
{
    int trials = 0;
    int busted = 0;
    long long roundsPlayed = 0;
    double totalStaked = 0;
    // Trials that ended bust, with the Wilson score 95 % interval.
    double bustRate = 0;
    double bustRateLow = 0;
    double bustRateHigh = 0;
    // Rounds played by the trials that went bust (NaN when none did).
    double bustRounds25 = 0;
    double bustRoundsMedian = 0;
    double bustRounds75 = 0;
    // Final balance at 5, 25, 50, 75 and 95 %.
    double finalBalance[5] = {};
    // Net result per unit staked and per round, each a ratio of sums over the trials with
    // its 95 % interval from the spread of the trials (the trials are independent; the
    // rounds of one trial are not). NaN bounds with fewer than two trials.
    double returnPerStaked = 0;
    double returnPerStakedLow = 0;
    double returnPerStakedHigh = 0;
    double returnPerRound = 0;
    double returnPerRoundLow = 0;
    double returnPerRoundHigh = 0;
    // The standard deviation of one round's net result over every round played.
    double sdPerRound = 0;
    double medianMaxDrawdown = 0;
    // Trials that ended above the starting balance.
    double shareAhead = 0;
};

inline constexpr double FinalBalanceLevels[5] = {0.05, 0.25, 0.50, 0.75, 0.95};

StudyFigures ComputeStudyFigures(std::span<const TrialResult> trials, double startingBalance);

// The p-quantile (0..1) of sorted values, interpolated linearly between neighbours (the
// sample quantile at (n - 1) p); NaN for no values.
double SortedQuantile(std::span<const double> sorted, double p);

// Wilson score interval of successes out of n at 95 %.
void WilsonInterval(int successes, int n, double& low, double& high);

// The balance bands: at each sampled round, the 5, 50 and 95 % balances of the trials.
struct BalanceBand
{
    int round = 0;
    double low = 0;
    double median = 0;
    double high = 0;
};
std::vector<BalanceBand> BalanceBands(const StudyOutcome& outcome);

// The final balances in bins of equal width from the lowest to the highest.
struct HistogramBin
{
    double from = 0;
    double to = 0;
    int count = 0;
};
std::vector<HistogramBin> FinalBalanceHistogram(std::span<const TrialResult> trials, int bins);

// The figures as rows of a label and its values (code page 932), as the window shows them.
std::vector<std::pair<std::string, std::string>>
StudyFigureRows(const StudyFigures& figures, double startingBalance, int roundsPerTrial);
// The same rows as lines, the labels padded to one width (code page 932: a byte is one
// column, so padding by bytes aligns the Japanese labels).
std::vector<std::string> StudyFigureLines(const StudyFigures& figures, double startingBalance,
                                          int roundsPerTrial);
