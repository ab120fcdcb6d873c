/*
 * Plays one strategy and bet system over many independent trials on several threads and turns the
 * results into figures, balance bands and a histogram. RunBankrollStudy turns the request into a
 * StudyPlan, then starts workers that draw trial numbers from a shared counter and write to that
 * trial's own slots. Before each trial a worker puts its thread's engine record back to one
 * prepared start and seeds it from the study seed and the trial number, so a result does not
 * depend on which thread played it. The statistics functions work on the finished results
 * afterwards, and the last two lay them out as text.
 */
#include "simulator/bankroll_study.h"

#include "simulator/run_simulation.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/card_pattern_stake.h"
#include "betsystem/count_pattern_stake.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/progression_stake.h"
#include "betsystem/round_result_class.h"
#include "engine/auto_round.h"
#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "results/auto_stop.h"

#include "common/error_text.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/inifile.h"
#include "strategy/strategy_chart.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace {

// Stands for a figure that cannot be computed, such as a quantile of no values; Fixed prints it as
// "-".
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The 97.5 % point of the standard normal distribution, which leaves 2.5 % on either side of a 95
// % interval.
constexpr double Z95 = 1.959963984540054;

// Taken from the Mode key of the bet pattern file. It decides which function names the stake in
// PlayTrial and what is carried from one round to the next.
enum class StakeMode { Card, Count, Special };

// What every trial of a study shares, fixed before the first trial.
struct StudyPlan
{
    std::string strategyPath;
    std::string patternPath;
    // The strategy chart's category; any value but "Nomal" makes PrepareThread set up the shoe for
    // counting.
    std::string category;
    StakeMode mode = StakeMode::Card;
    int rounds = 0;
    std::uint64_t seed = 0;
    bool useStopConditions = false;
    // Empty keeps the balance that the rules file brings.
    std::string startingBalance;
    // Ascending and starting with 0. Its size is also the length of one trial's row in the samples
    // array.
    std::vector<int> bandRounds;
};

// The rounds at which a trial's balance is sampled: 0 and up to BandSamplePoints evenly
// spaced rounds, the last being the trial's last round.
std::vector<int> SampleRounds(int rounds)
{
    // No more points than rounds, so the sampled rounds differ from each other: a trial of 3
    // rounds gives 0, 1, 2, 3. PlayTrial relies on this, as it stores at most one sample a round.
    const int points = std::min(rounds, BandSamplePoints);
    std::vector<int> result{0};
    // Widened before the multiplication so that the product cannot overflow an int. At k = points
    // the division is exact and gives the last round.
    for (int k = 1; k <= points; ++k)
        result.push_back(static_cast<int>(static_cast<long long>(rounds) * k / points));
    return result;
}

// The state a worker thread starts every trial from: the engine record as a run without the
// table has it just before its first shoe, with the stop bounds of its starting balance.
struct TrialStart
{
    EngineState state;
    // Both bounds are set only when the plan uses stop conditions, and PlayTrial reads them only
    // then.
    long long upperBound = 0;
    long long lowerBound = 0;
};

// Prepares this thread's engine record as a run prepares it; a message when it cannot.
std::string PrepareThread(const StudyPlan& plan, TrialStart& start)
{
    // Clears what the thread may still hold before anything is loaded. The resets come first
    // because they would undo the settings made below.
    ForgetStrategyCharts();
    ForgetBetPatterns();
    ReleaseBetSystem();
    ResetEngineState();
    ResetHands();
    Engine.F_PLAYMODE = 2;
    Engine.F_AUTOEXEC = plan.rounds;
    if (const RulesLoad rules = LoadRules(); rules != RulesLoad::Loaded)
        return rules == RulesLoad::Missing ? RulesMissingMessage() : RulesInvalidMessage();
    Engine.F_COUNT_MODE = plan.category;
    if (plan.category != "Nomal" || plan.mode == StakeMode::Count) {
        // Counting needs a shoe that is dealt through, as a counted run plays.
        Engine.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
        Engine.F_SHUFFLE = 1;
    }
    // Comes after LoadRules so that the requested balance replaces the one from the rules file,
    // and before StopBounds, which works from the balance.
    if (!plan.startingBalance.empty())
        Engine.F_BALANCE.SetText(plan.startingBalance);
    if (plan.useStopConditions)
        StopBounds(Engine.F_BALANCE.Text(), start.upperBound, start.lowerBound);
    Engine.GameSpeed = 1;
    if (plan.mode == StakeMode::Count)
        Engine.F_AUTOBETSYSCNT = IniReadText("COUNTPATTERN", "CountType", plan.patternPath);
    // Copied last, so that the rules, balance and count type set above are part of every trial's
    // start.
    start.state = Engine;
    return {};
}

// Plays one trial on this thread's engine record. samples receives the balance at each of
// plan.bandRounds. Returns false when the bet system cannot be set up (message says why).
bool PlayTrial(const StudyPlan& plan, const TrialStart& start, int index,
               const std::atomic<bool>& stop, std::atomic<long long>& roundsPlayed,
               TrialResult& result, float* samples, std::string& message)
{
    EngineState& e = Engine;
    // Overwrites the whole record, so the balance, counts and round number of the thread's
    // previous trial do not leak into this one.
    e = start.state;
    SeedRandom(TrialSeed(plan.seed, index));
    if (plan.mode == StakeMode::Special) {
        // A fresh system for every trial, set up from the file as a run sets it up.
        const BetSystemResult setup = CreateBetSystem(plan.patternPath);
        // Returns before anything is written to result; Work takes the message as its error and
        // stops the study.
        if (setup.code != 0) {
            message = (setup.message.empty() ? SJIS("ファイル形式が不正です") : setup.message) +
                      "\r\n" + plan.patternPath;
            return false;
        }
    }

    const double startBalance = e.F_BALANCE.Value();
    double balance = startBalance;
    double peak = balance;
    double drawdown = 0;
    double staked = 0;
    double netSquares = 0;
    // Index of the next round to sample. Round 0 is stored right below, so it starts at 1.
    std::size_t nextSample = 1;
    samples[0] = static_cast<float>(balance);
    int cardNumber = 1;
    std::string stopMessage;
    std::string roundMessage;
    std::vector<std::string> notices;
    TrialEnd end = TrialEnd::Completed;
    // Rounds already added to roundsPlayed, so that the later additions count the rest and no
    // round twice.
    int reported = 0;

    BuildShoe();
    int round = 1;
    for (; round <= plan.rounds; ++round) {
        // True at every 4096th round. At round 4096 there are 4095 finished rounds to report, at
        // 8192 another 4096. The stop flag is read here too, so a trial shorter than that plays to
        // its end after a cancel.
        if ((round & 4095) == 0) {
            // Long trials show their progress as they go.
            roundsPlayed.fetch_add(round - 1 - reported, std::memory_order_relaxed);
            reported = round - 1;
            // end stays Completed while fewer rounds than planned were played; Work recognises a
            // cut trial by that pair.
            if (stop.load(std::memory_order_relaxed))
                break;
        }
        // Tested before the stake is placed, so the balance is the one left by the previous round,
        // and a trial can end here without playing a round.
        if (plan.useStopConditions && stopMessage.empty() &&
            CheckStop(start.lowerBound, start.upperBound, stopMessage)) {
            end = TrialEnd::Stopped;
            break;
        }
        e.F_LASTBETS = 0;
        e.F_SHEET1BET.Set(0.0f);
        ResetHands();
        notices.clear();
        // The shoe is replaced between rounds, and the counts start over with it because they
        // describe the cards dealt from the old one.
        if (NeedsReshuffle(notices)) {
            BuildShoe();
            ResetCounts();
        }
        ResetBets();

        StakeResult placed;
        if (plan.mode == StakeMode::Card)
            placed = CardPatternStake(cardNumber, plan.patternPath);
        else if (plan.mode == StakeMode::Count)
            placed = CountPatternStake(e.F_AUTOBETSYSCNT, plan.patternPath);
        else
            placed = SpecialStake();
        // Any message from the stake functions means that no stake was placed, and the trial
        // counts as bust. The round is not played and the balance stays as it was.
        if (!placed.message.empty()) {
            end = TrialEnd::Bust;
            break;
        }
        // The stake as the run takes it from the stake text: a whole number, so its value is
        // the amount moved to seat 1, and its text is that amount's "%.2f".
        e.F_BETSTOTAL.Set(e.F_SHEET1BET.Value());
        // Kept from before the round, because the bet systems move on from the opening stake,
        // while the staked sum below reads F_BETSTOTAL again after the round.
        const float initialStake = e.F_BETSTOTAL.Value();

        if (PlayAutoRound(plan.strategyPath, roundMessage, false) != 0) {
            end = TrialEnd::Failed;
            break;
        }
        // Other result codes leave the progression where it is, so the next round repeats the
        // step. Count mode needs no step here, since its stake is worked out anew each round.
        if (e.ResultCode == 0 || e.ResultCode == 1) {
            if (plan.mode == StakeMode::Card)
                cardNumber = NextCardNumber(initialStake);
            else if (plan.mode == StakeMode::Special)
                ApplyRoundResult(ClassifyRoundResult(initialStake));
        }

        const double after = e.F_BALANCE.Value();
        // The change in balance is the round's result, however it came about: from 5000 to 5010
        // adds 10 to the net and 100 to netSquares.
        const double net = after - balance;
        balance = after;
        staked += e.F_BETSTOTAL.Value();
        netSquares += net * net;
        // The peak is raised before the drawdown is taken, so the difference is never negative.
        // Balances of 5000, 5100 and 5040 give a peak of 5100 and a drawdown of 60, which a later
        // high does not reduce.
        peak = std::max(peak, balance);
        drawdown = std::max(drawdown, peak - balance);
        if (nextSample < plan.bandRounds.size() && plan.bandRounds[nextSample] == round)
            samples[nextSample++] = static_cast<float>(balance);
    }
    // A trial that ended early holds its last balance through the remaining sample points, so
    // every trial has a value in every column of BalanceBands.
    for (; nextSample < plan.bandRounds.size(); ++nextSample)
        samples[nextSample] = static_cast<float>(balance);

    roundsPlayed.fetch_add(e.F_ExecNo - reported, std::memory_order_relaxed);
    // The engine's own count is used because the loop variable does not fit: after a full trial of
    // 300 rounds it stands at 301.
    result.rounds = e.F_ExecNo;
    result.end = end;
    result.finalBalance = balance;
    result.staked = staked;
    result.net = balance - startBalance;
    result.netSquares = netSquares;
    result.maxDrawdown = drawdown;
    ReleaseBetSystem();
    return true;
}

// Refuses a study whose choices cannot be played; fills the plan otherwise.
std::string PlanStudy(const StudyRequest& request, StudyPlan& plan)
{
    // The checks run on the calling thread before any worker exists. The plan may be half filled
    // when a message is returned, so it is usable only after an empty one.
    if (request.strategyName.empty() || request.systemName.empty())
        return SJIS("システムとストラテジを選択してください");
    if (request.trials < 1 || request.trials > MaxStudyTrials)
        return SJIS("試行回数は1から1,000,000までです");
    if (request.rounds < 1 || request.rounds > MaxStudyRounds)
        return SJIS("1試行の回数は1から1,000,000までです");
    plan.strategyPath = StrategyFilePath(request.strategyName);
    plan.patternPath = BetPatternFilePath(request.systemName);
    if (!FileExists(plan.strategyPath))
        return SJIS("ストラテジーファイルが見つかりません：") + plan.strategyPath;
    if (!FileExists(plan.patternPath))
        return SJIS("ベットシステムファイルが見つかりません：") + plan.patternPath;
    // Loading the chart here gives the category and also refuses an unreadable strategy file
    // before threads are started.
    try {
        plan.category = StrategyChart::Load(plan.strategyPath)->Category();
    } catch (const std::exception&) {
        return SJIS("ストラテジーファイルを読み込めません");
    }
    // The values are compared exactly, including the spelling "Nomal"; a missing or different Mode
    // is refused as a bad file.
    const std::string mode = IniReadText("BETTYPE", "Mode", plan.patternPath);
    if (mode == "Nomal")
        plan.mode = StakeMode::Card;
    else if (mode == "Count")
        plan.mode = StakeMode::Count;
    else if (mode == "Special")
        plan.mode = StakeMode::Special;
    else
        return SJIS("ファイル形式が不正です") + "\r\n" + plan.patternPath;
    plan.rounds = request.rounds;
    plan.seed = request.seed;
    plan.useStopConditions = request.useStopConditions;
    plan.startingBalance = request.startingBalance;
    plan.bandRounds = SampleRounds(request.rounds);
    return {};
}

// The share of the trials that one worker plays: trials are handed out one at a time, so
// a worker that drew short trials takes more of them.
struct SharedProgress
{
    // Runs past the number of trials at the end, since a worker learns that none are left by
    // drawing a number that is too high.
    std::atomic<int> nextTrial{0};
    std::atomic<int> trialsDone{0};
    std::atomic<long long> roundsPlayed{0};
    // Set by a cancel and also by a worker's error, so that the others give up early.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    // Guarded by the mutex, as are the error fields and the starting balance below.
    int workersRunning = 0;
    std::string error;
    // Number of the worker whose error is held; the largest int means none yet, so the first error
    // replaces it.
    int errorWorker = std::numeric_limits<int>::max();
    double startingBalance = 0;
};

void Work(const StudyPlan& plan, int worker, int trials, SharedProgress& shared,
          std::vector<TrialResult>& results, std::vector<float>& samples,
          std::vector<std::uint8_t>& done)
{
    std::string error;
    // An exception that left a thread's function would end the whole program, so everything that
    // may throw stays inside this block and becomes a message.
    try {
        TrialStart start;
        error = PrepareThread(plan, start);
        // There is at least one worker, so worker 0 exists. The others prepare from the same plan
        // and would report the same balance.
        if (error.empty() && worker == 0) {
            const std::lock_guard lock(shared.mutex);
            shared.startingBalance = start.state.F_BALANCE.Value();
        }
        const std::size_t width = plan.bandRounds.size();
        while (error.empty() && !shared.stop.load()) {
            // fetch_add hands each number to one worker alone, so the slots of a trial have a
            // single writer and need no lock.
            const int index = shared.nextTrial.fetch_add(1);
            if (index >= trials)
                break;
            const auto i = static_cast<std::size_t>(index);
            // Row i of the samples begins at i * width: with a width of 4, trial 2 fills the
            // places 8 to 11.
            if (!PlayTrial(plan, start, index, shared.stop, shared.roundsPlayed, results[i],
                           &samples[i * width], error))
                break;
            // A trial cut short by a cancel is not a finished trial.
            const bool cut = shared.stop.load() && results[i].end == TrialEnd::Completed &&
                             results[i].rounds < plan.rounds;
            done[i] = cut ? 0 : 1;
            shared.trialsDone.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (const std::exception& exception) {
        error = exception.what();
        // The known error types get a message for the user; any other exception keeps its what()
        // text.
        if (dynamic_cast<const AutoStopFileDamaged*>(&exception) != nullptr)
            error = AutoStopFileDamagedMessage();
        else if (dynamic_cast<const StrategyFileError*>(&exception) != nullptr)
            error = SJIS("ストラテジーファイルを読み込めません");
        else if (const auto* fileError = dynamic_cast<const FileError*>(&exception))
            error = FileErrorText(*fileError);
    }
    // Reached after success, error and exception alike, because the exceptions are caught above.
    // It also releases a bet system that an interrupted trial left behind.
    ReleaseBetSystem();
    ForgetStrategyCharts();
    ForgetBetPatterns();
    const std::lock_guard lock(shared.mutex);
    if (!error.empty()) {
        shared.stop = true;
        // The lowest worker's error, so that the message does not depend on timing when
        // every worker meets the same one.
        if (worker < shared.errorWorker) {
            shared.errorWorker = worker;
            shared.error = error;
        }
    }
    // The last worker to leave wakes RunBankrollStudy at once instead of letting it wait out its
    // interval.
    if (--shared.workersRunning == 0)
        shared.finished.notify_all();
}

double Mean(double sum, int n)
{
    return n > 0 ? sum / n : NaN;
}

// A ratio of two sums over independent trials, sum(y) / sum(x), with its 95 % interval by
// the delta method: the spread of y_i - r x_i over the trials.
void RatioInterval(std::span<const TrialResult> trials, double (*y)(const TrialResult&),
                   double (*x)(const TrialResult&), double& ratio, double& low, double& high)
{
    double sumY = 0;
    double sumX = 0;
    for (const TrialResult& trial : trials) {
        sumY += y(trial);
        sumX += x(trial);
    }
    // A ratio of the sums, not a mean of the trials' ratios, so a trial with more staked or more
    // rounds weighs more.
    ratio = sumX > 0 ? sumY / sumX : NaN;
    // One trial is enough for the ratio but not for a spread, so the interval then stays NaN.
    low = high = NaN;
    const auto n = static_cast<int>(trials.size());
    if (n < 2 || !(sumX > 0))
        return;
    double squares = 0;
    for (const TrialResult& trial : trials) {
        const double residual = y(trial) - ratio * x(trial);
        squares += residual * residual;
    }
    const double meanX = sumX / n;
    // For pairs (y, x) of (-10, 100) and (10, 300) the ratio is 0 and the squares add up to 200.
    // With a mean x of 200 the standard error is 10 / 200 = 0.05, and the interval is about -0.098
    // to 0.098.
    const double standardError = std::sqrt(squares / (n - 1) / n) / meanX;
    low = ratio - Z95 * standardError;
    high = ratio + Z95 * standardError;
}

std::string Fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return "-";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // Drops the sign when rounding has left nothing but zeros: -0.004 with two decimals becomes
    // "0.00", while "-0.01" keeps its sign.
    if (text.starts_with("-") && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0.00"
    return text;
}

std::string Percent(double share, int decimals = 1)
{
    return Fixed(share * 100, decimals) + " %";
}

} // namespace

double StudyProgressInTrials(int trialsDone, long long roundsPlayed, int roundsPerTrial)
{
    const double byRounds =
        roundsPerTrial > 0 ? static_cast<double>(roundsPlayed) / roundsPerTrial : 0.0;
    // Whichever count is further along: 2 finished trials and 1500 rounds at 300 a trial make 5
    // trials' worth. When trials end early by going bust, the count of finished trials leads.
    return std::max(static_cast<double>(trialsDone), byRounds);
}

// The + 1 keeps study seed 0 with trial 0 from giving zero, which the mixing steps would leave at
// zero. The unsigned arithmetic wraps around by design. A change here changes the cards of every
// seeded study.
std::uint64_t TrialSeed(std::uint64_t studySeed, int trial)
{
    // splitmix64 of the pair: neighbouring trials and neighbouring study seeds get unrelated
    // generators.
    std::uint64_t z = studySeed * 0xD1B54A32D192ED03ULL +
                      (static_cast<std::uint64_t>(trial) + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Blocks until the workers have ended. The observer is called on the calling thread alone, so it
// needs no locking against the workers. After a refusal or an error the outcome has a message and
// no trials.
StudyOutcome RunBankrollStudy(const StudyRequest& request, StudyObserver& observer)
{
    StudyOutcome outcome;
    outcome.trialsRequested = request.trials;
    outcome.roundsRequested = request.rounds;
    StudyPlan plan;
    if (std::string refusal = PlanStudy(request, plan); !refusal.empty()) {
        outcome.message = std::move(refusal);
        return outcome;
    }

    const int trials = request.trials;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
    int jobs = request.jobs > 0
                   ? request.jobs
                   : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, trials);
    const std::size_t width = plan.bandRounds.size();
    // The three arrays get their full size before the threads start and are not resized until they
    // have joined, so the workers' references stay valid.
    std::vector<TrialResult> results(static_cast<std::size_t>(trials));
    std::vector<float> samples(static_cast<std::size_t>(trials) * width);
    // Bytes and not vector<bool>, which packs neighbouring flags into one word, so that two
    // workers setting their own flags would race.
    std::vector<std::uint8_t> done(static_cast<std::size_t>(trials), 0);

    SharedProgress shared;
    // Set before the first thread starts, because a quick worker may already count itself out
    // while others are being created.
    shared.workersRunning = jobs;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(jobs));
    for (int worker = 0; worker < jobs; ++worker)
        workers.emplace_back(Work, std::cref(plan), worker, trials, std::ref(shared),
                             std::ref(results), std::ref(samples), std::ref(done));
    bool cancelled = false;
    {
        std::unique_lock lock(shared.mutex);
        while (shared.workersRunning > 0) {
            // Wakes when the last worker signals or after 40 ms to report progress. A spurious
            // wake-up does no harm, as the loop tests the count again.
            shared.finished.wait_for(lock, std::chrono::milliseconds(40));
            // Released during the observer's calls, so a slow observer does not keep workers from
            // finishing.
            lock.unlock();
            observer.Progress(shared.trialsDone.load(), trials, shared.roundsPlayed.load());
            if (!cancelled && observer.CancelRequested()) {
                cancelled = true;
                shared.stop = true;
            }
            lock.lock();
        }
    }
    // After the joins the results can be read without the mutex, and no thread still refers to
    // this function's locals.
    for (std::thread& worker : workers)
        worker.join();
    observer.Progress(shared.trialsDone.load(), trials, shared.roundsPlayed.load());

    // One worker's error discards the whole study, including the trials that did finish.
    if (!shared.error.empty()) {
        outcome.message = shared.error;
        return outcome;
    }
    // The trials finished in order from the first: with a cancel, later ones may have
    // finished too, but the figures of a prefix do not depend on the threads' timing.
    std::size_t finished = 0;
    // With flags 1, 1, 0, 1 the first two trials are kept and the fourth is dropped.
    while (finished < done.size() && done[finished] != 0)
        ++finished;
    results.resize(finished);
    samples.resize(finished * width);
    outcome.result = cancelled ? StudyResult::Cancelled : StudyResult::Completed;
    outcome.trials = std::move(results);
    outcome.bandRounds = plan.bandRounds;
    outcome.bandSamples = std::move(samples);
    outcome.startingBalance = shared.startingBalance;
    return outcome;
}

double SortedQuantile(std::span<const double> sorted, double p)
{
    if (sorted.empty())
        return NaN;
    // Needs ascending input. Interpolates between neighbours: for 10, 20, 30, 40 and p = 0.25 the
    // position is 0.75 and the result 17.5.
    const double position = (static_cast<double>(sorted.size()) - 1) * std::clamp(p, 0.0, 1.0);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At p = 1 the position is the last element and there is no neighbour above it.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

void WilsonInterval(int successes, int n, double& low, double& high)
{
    if (n <= 0) {
        low = high = NaN;
        return;
    }
    const double p = static_cast<double>(successes) / n;
    const double z2 = Z95 * Z95;
    const double denominator = 1 + z2 / n;
    // The Wilson interval keeps a sensible width at the ends, where the plain normal one shrinks
    // to nothing: 0 busts in 60 trials give 0 to about 0.060.
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / denominator;
    // At none or all the interval reaches the end exactly (not off by a rounding error).
    low = successes == 0 ? 0.0 : std::max(0.0, centre - half);
    high = successes == n ? 1.0 : std::min(1.0, centre + half);
}

StudyFigures ComputeStudyFigures(std::span<const TrialResult> trials, double startingBalance)
{
    StudyFigures f;
    f.trials = static_cast<int>(trials.size());
    std::vector<double> finals;
    std::vector<double> bustRounds;
    std::vector<double> drawdowns;
    finals.reserve(trials.size());
    drawdowns.reserve(trials.size());
    double netSum = 0;
    double netSquares = 0;
    int ahead = 0;
    for (const TrialResult& trial : trials) {
        finals.push_back(trial.finalBalance);
        drawdowns.push_back(trial.maxDrawdown);
        // Only busted trials enter the list, so without any its quantiles are NaN and
        // StudyFigureRows prints 破産なし instead.
        if (trial.end == TrialEnd::Bust) {
            ++f.busted;
            bustRounds.push_back(trial.rounds);
        }
        // Strictly more: a trial that ends on its starting balance is not ahead.
        if (trial.finalBalance > startingBalance)
            ++ahead;
        f.roundsPlayed += trial.rounds;
        f.totalStaked += trial.staked;
        netSum += trial.net;
        netSquares += trial.netSquares;
    }
    // SortedQuantile does not sort, so the three lists must be in order before the calls below.
    std::sort(finals.begin(), finals.end());
    std::sort(bustRounds.begin(), bustRounds.end());
    std::sort(drawdowns.begin(), drawdowns.end());

    f.bustRate = f.trials > 0 ? static_cast<double>(f.busted) / f.trials : NaN;
    WilsonInterval(f.busted, f.trials, f.bustRateLow, f.bustRateHigh);
    f.bustRounds25 = SortedQuantile(bustRounds, 0.25);
    f.bustRoundsMedian = SortedQuantile(bustRounds, 0.50);
    f.bustRounds75 = SortedQuantile(bustRounds, 0.75);
    for (int i = 0; i < 5; ++i)
        f.finalBalance[i] = SortedQuantile(finals, FinalBalanceLevels[i]);
    RatioInterval(
        trials, [](const TrialResult& t) { return t.net; },
        [](const TrialResult& t) { return t.staked; }, f.returnPerStaked, f.returnPerStakedLow,
        f.returnPerStakedHigh);
    RatioInterval(
        trials, [](const TrialResult& t) { return t.net; },
        [](const TrialResult& t) { return static_cast<double>(t.rounds); }, f.returnPerRound,
        f.returnPerRoundLow, f.returnPerRoundHigh);
    const auto rounds = static_cast<double>(f.roundsPlayed);
    // The sample deviation over all rounds, from sums alone: nets of +10 and -10 have squares of
    // 200 and a sum of 0, which gives the root of 200, about 14.14. The lower limit of 0 catches a
    // variance pushed below zero by rounding.
    f.sdPerRound =
        rounds > 1
            ? std::sqrt(std::max(0.0, (netSquares - netSum * netSum / rounds) / (rounds - 1)))
            : NaN;
    f.medianMaxDrawdown = SortedQuantile(drawdowns, 0.5);
    f.shareAhead = Mean(ahead, f.trials);
    return f;
}

std::vector<BalanceBand> BalanceBands(const StudyOutcome& outcome)
{
    std::vector<BalanceBand> bands;
    const std::size_t width = outcome.bandRounds.size();
    const std::size_t trials = outcome.trials.size();
    if (width == 0 || trials == 0)
        return bands;
    std::vector<double> column(trials);
    for (std::size_t k = 0; k < width; ++k) {
        // Gathers one sampled round across the trials, stepping a row's width at a time. The
        // column is refilled for each k, so sorting it does not disturb the samples.
        for (std::size_t t = 0; t < trials; ++t)
            column[t] = outcome.bandSamples[t * width + k];
        std::sort(column.begin(), column.end());
        bands.push_back({outcome.bandRounds[k], SortedQuantile(column, 0.05),
                         SortedQuantile(column, 0.5), SortedQuantile(column, 0.95)});
    }
    return bands;
}

std::vector<HistogramBin> FinalBalanceHistogram(std::span<const TrialResult> trials, int bins)
{
    std::vector<HistogramBin> histogram;
    if (trials.empty() || bins < 1)
        return histogram;
    double lowest = trials.front().finalBalance;
    double highest = lowest;
    for (const TrialResult& trial : trials) {
        lowest = std::min(lowest, trial.finalBalance);
        highest = std::max(highest, trial.finalBalance);
    }
    if (highest <= lowest) {
        // Every trial ended on one balance: one bin around it.
        histogram.push_back({lowest - 0.5, lowest + 0.5, static_cast<int>(trials.size())});
        return histogram;
    }
    const double width = (highest - lowest) / bins;
    for (int i = 0; i < bins; ++i)
        histogram.push_back(
            {lowest + width * i, i + 1 == bins ? highest : lowest + width * (i + 1), 0});
    for (const TrialResult& trial : trials) {
        // The highest balance would land one past the end. With balances from 0 to 100 in 4 bins,
        // 100 / 25 = 4 is brought back to bin 3, and 50 opens bin 2.
        const int bin = std::min(bins - 1, static_cast<int>((trial.finalBalance - lowest) / width));
        ++histogram[static_cast<std::size_t>(bin)].count;
    }
    return histogram;
}

std::vector<std::pair<std::string, std::string>>
StudyFigureRows(const StudyFigures& f, double startingBalance, int roundsPerTrial)
{
    const auto interval = [](double low, double high, int decimals) {
        return SJIS("（95%区間 ") + Fixed(low, decimals) + SJIS(" ～ ") + Fixed(high, decimals) +
               SJIS("）");
    };
    const auto intervalPercent = [](double low, double high) {
        return SJIS("（95%区間 ") + Percent(low) + SJIS(" ～ ") + Percent(high) + SJIS("）");
    };
    // The rows are shown in the order they are added, and the command line test checks them by
    // position.
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back(SJIS("試行数"), std::to_string(f.trials) + SJIS(" 回（1試行 ") +
                                          std::to_string(roundsPerTrial) +
                                          SJIS(" 回まで、開始残高 ") + Fixed(startingBalance, 0) +
                                          SJIS("）"));
    rows.emplace_back(SJIS("破産率"),
                      Percent(f.bustRate) + " " + intervalPercent(f.bustRateLow, f.bustRateHigh));
    rows.emplace_back(SJIS("破産までの回数"),
                      f.busted == 0 ? SJIS("破産なし")
                                    : SJIS("中央値 ") + Fixed(f.bustRoundsMedian, 0) +
                                          SJIS("（25% ") + Fixed(f.bustRounds25, 0) +
                                          SJIS(" / 75% ") + Fixed(f.bustRounds75, 0) + SJIS("）"));
    std::string finals;
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            finals += "  ";
        finals += std::to_string(static_cast<int>(FinalBalanceLevels[i] * 100)) +
                  "%: " + Fixed(f.finalBalance[i], 0);
    }
    rows.emplace_back(SJIS("最終残高"), finals);
    rows.emplace_back(SJIS("賭け金1あたりの収支"),
                      Fixed(f.returnPerStaked, 4) + " " +
                          interval(f.returnPerStakedLow, f.returnPerStakedHigh, 4));
    rows.emplace_back(SJIS("1回あたりの収支"),
                      Fixed(f.returnPerRound, 3) + " " +
                          interval(f.returnPerRoundLow, f.returnPerRoundHigh, 3));
    rows.emplace_back(SJIS("1回あたりの標準偏差"), Fixed(f.sdPerRound, 2));
    rows.emplace_back(SJIS("最大ドローダウン中央値"), Fixed(f.medianMaxDrawdown, 0));
    rows.emplace_back(SJIS("勝ち越しで終えた割合"), Percent(f.shareAhead));
    return rows;
}

std::vector<std::string> StudyFigureLines(const StudyFigures& f, double startingBalance,
                                          int roundsPerTrial)
{
    const auto rows = StudyFigureRows(f, startingBalance, roundsPerTrial);
    std::size_t width = 0;
    // The width counts bytes. In Shift-JIS a full-width character is two bytes and also two
    // columns on the terminal, so padding by bytes lines up the values.
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    std::vector<std::string> lines;
    // Two spaces follow the longest label: at 22 bytes for that one, 試行数 with 6 bytes gets 18
    // spaces.
    for (const auto& [label, value] : rows)
        lines.push_back(label + std::string(width - label.size() + 2, ' ') + value);
    return lines;
}
