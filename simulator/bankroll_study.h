#pragma once

// A bankroll study: many independent seeded trials of one bet system and strategy chart from
// the same starting balance, played on every core, and the figures that tell how they went
// (bust rate, rounds to bust, the spread of final balances, the return with its interval).
//
// Each trial plays as a run without the table plays (the same engine operations, chart
// lookup and bet system code, the same end when a stake cannot be placed or a stop
// condition is met) but keeps no text: no play log, no graph file, no history or statistics
// line. Trials run on worker threads, each on a game of its own with its own chart and bet
// system, so the window's or the command line's game is never touched. Trial i is seeded from the
// study's seed and i alone, and finished trials are summed up in trial order, so a seed gives the
// same figures whatever the number of threads.

#include "simulator/study_summary.h"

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
    // Keep every trial's result and sampled balances in the outcome as well (memory grows
    // with the trials: for checks of single trials).
    bool keepTrials = false;
};

inline constexpr int MaxStudyTrials = 1000000;
inline constexpr int MaxStudyRounds = 1000000;
// The balance bands are sampled at this many evenly spaced rounds of each trial (fewer when
// a trial has fewer rounds), plus the start: a fixed grid, so the bands cost the same however
// long the trials are.
inline constexpr int BandSamplePoints = 40;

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
    // The figures' source: every finished trial, in trial order (with a cancel, those before
    // the first unfinished one).
    StudySummary summary;
    // With keepTrials: the same trials one by one, and per trial its balances at the sampled
    // rounds (trial 0's first, bandRounds wide): the balance after that round, or the
    // balance the trial ended with.
    std::vector<TrialResult> trials;
    std::vector<float> bandSamples;
    // The rounds at which balances are sampled, 0 first.
    std::vector<int> bandRounds;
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

// Plays the study and returns the summary of its trials. The rules come from the rules file, the
// chart and the system from their folders, as for an automatic run.
StudyOutcome RunBankrollStudy(const StudyRequest& request, StudyObserver& observer);

// The seed of trial i of a study.
std::uint64_t TrialSeed(std::uint64_t studySeed, int trial);

// The figures as rows of a label and its values (code page 932), as the window shows them;
// `grouped` writes the whole part of every number with thousands separators (1,234,567.89).
std::vector<std::pair<std::string, std::string>> StudyFigureRows(const StudyFigures& figures,
                                                                 double startingBalance,
                                                                 int roundsPerTrial,
                                                                 bool grouped = false);
// A decimal number's text with a comma between each three digits of its whole part
// ("-1234567.50" becomes "-1,234,567.50"); text that does not start as a number is returned
// as it is.
std::string GroupThousands(std::string_view number);
// The same rows as lines, the labels padded to one width (code page 932: a byte is one
// column, so padding by bytes aligns the Japanese labels).
std::vector<std::string> StudyFigureLines(const StudyFigures& figures, double startingBalance,
                                          int roundsPerTrial);
