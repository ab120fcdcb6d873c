#include "simulator/bankroll_study.h"

#include "simulator/round_loop.h"
#include "simulator/stake_source.h"

#include "simulator/run_simulation.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/current_bet_system.h"
#include "engine/engine_state.h"
#include "engine/random.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "results/auto_stop.h"
#include "simulator/auto_round.h"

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

// What every trial of a study shares, fixed before the first trial.
struct StudyPlan
{
    std::string strategyPath;
    std::shared_ptr<const StrategyChart> chart; // read once; every trial plays it
    std::string patternPath;
    std::string category;
    StakeMode mode = StakeMode::Card;
    BetSystemSettings systemSettings; // a "Special" system's, read once for every trial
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
    Game state;
    // The pattern file as this worker has read it so far, kept for all its trials.
    std::shared_ptr<BetPatternFile> pattern;
    // Both bounds are set only when the plan uses stop conditions, and PlayTrial reads them only
    // then.
    long long upperBound = 0;
    long long lowerBound = 0;
};

// Prepares the game a worker starts every trial from, as a run prepares its own; a message
// when it cannot.
std::string PrepareTrialStart(const StudyPlan& plan, TrialStart& start)
{
    start.pattern = std::make_shared<BetPatternFile>(plan.patternPath);
    Game& g = start.state;
    ResetEngineState(g);
    ResetHands(g);
    g.F_PLAYMODE = 2;
    g.F_AUTOEXEC = plan.rounds;
    if (const RulesLoad rules = LoadRules(g); rules != RulesLoad::Loaded)
        return rules == RulesLoad::Missing ? RulesMissingMessage() : RulesInvalidMessage();
    g.F_COUNT_MODE = plan.category;
    if (plan.category != "Nomal" || plan.mode == StakeMode::Count) {
        // Counting needs a shoe that is dealt through, as a counted run plays.
        g.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
        g.F_SHUFFLE = 1;
    }
    // Counts that neither the chart nor the stakes read need not be kept.
    g.CountingOff = plan.category == "Nomal" && plan.mode != StakeMode::Count;
    if (!plan.startingBalance.empty())
        g.F_BALANCE.SetText(plan.startingBalance);
    if (plan.useStopConditions)
        StopBounds(g, g.F_BALANCE.Text(), start.upperBound, start.lowerBound);
    if (plan.mode == StakeMode::Count)
        g.F_AUTOBETSYSCNT = IniReadText("COUNTPATTERN", "CountType", plan.patternPath);
    return {};
}

// What a trial keeps of its rounds: its balance, stakes, spread, drawdown and the balance at
// the sampled rounds; it ends early on a stop condition or when the study is stopped.
class TrialSink
{
public:
    TrialSink(const StudyPlan& plan, const TrialStart& start, const std::atomic<bool>& stop,
              std::atomic<long long>& roundsPlayed, float* samples, double startBalance)
        : plan_(plan), start_(start), stop_(stop), roundsPlayed_(roundsPlayed), samples_(samples)
    {
        balance = startBalance;
        peak = startBalance;
        samples_[0] = static_cast<float>(startBalance);
    }

    bool WantsText() const { return false; }

    LoopEnd BeforeRound(Game& e, int round)
    {
        if ((round & 4095) == 0) {
            // Long trials show their progress as they go.
            roundsPlayed_.fetch_add(round - 1 - reported, std::memory_order_relaxed);
            reported = round - 1;
            if (stop_.load(std::memory_order_relaxed))
                return LoopEnd::Cancelled;
        }
        if (plan_.useStopConditions && stopMessage_.empty() &&
            CheckStop(e, start_.lowerBound, start_.upperBound, stopMessage_))
            return LoopEnd::Stopped;
        e.F_LASTBETS = 0;
        e.F_SHEET1BET.Set(0.0f);
        return LoopEnd::Completed;
    }

    void ShoeRenewed(const std::vector<std::string>&) {}
    void Refused(const std::string&) {}

    void RoundPlayed(Game& e, int round, float)
    {
        const double after = e.F_BALANCE.Value();
        const double net = after - balance;
        balance = after;
        staked += e.F_BETSTOTAL.Value();
        netSquares += net * net;
        peak = std::max(peak, balance);
        drawdown = std::max(drawdown, peak - balance);
        if (nextSample_ < plan_.bandRounds.size() && plan_.bandRounds[nextSample_] == round)
            samples_[nextSample_++] = static_cast<float>(balance);
    }

    // The sampled rounds that the trial did not reach keep its last balance.
    void FillSamples()
    {
        for (; nextSample_ < plan_.bandRounds.size(); ++nextSample_)
            samples_[nextSample_] = static_cast<float>(balance);
    }

    int reported = 0;
    double balance = 0;
    double peak = 0;
    double drawdown = 0;
    double staked = 0;
    double netSquares = 0;

private:
    const StudyPlan& plan_;
    const TrialStart& start_;
    const std::atomic<bool>& stop_;
    std::atomic<long long>& roundsPlayed_;
    float* samples_;
    std::size_t nextSample_ = 1;
    std::string stopMessage_;
};

// Plays one trial on the worker's record e. samples receives the balance at each of
// plan.bandRounds. Returns false when the bet system cannot be set up (message says why).
bool PlayTrial(Game& e, const StudyPlan& plan, const TrialStart& start, int index,
               const std::atomic<bool>& stop, std::atomic<long long>& roundsPlayed,
               TrialResult& result, float* samples, std::string& message)
{
    e = start.state;
    SeedRandom(e, TrialSeed(plan.seed, index));
    // A fresh system for every trial, set up from the file as a run sets it up.
    StakeSource stakes(plan.mode, start.pattern);
    if (const BetSystemResult setup = stakes.Start(plan.systemSettings); setup.code != 0) {
        message = (setup.message.empty() ? SJIS("ファイル形式が不正です") : setup.message) +
                  "\r\n" + plan.patternPath;
        return false;
    }

    const double startBalance = e.F_BALANCE.Value();
    TrialSink sink(plan, start, stop, roundsPlayed, samples, startBalance);
    BuildShoe(e);
    const LoopEnd end = PlayRounds(e, plan.rounds, stakes, *plan.chart, sink);
    sink.FillSamples();

    roundsPlayed.fetch_add(e.F_ExecNo - sink.reported, std::memory_order_relaxed);
    result.rounds = e.F_ExecNo;
    result.end = end == LoopEnd::Stopped        ? TrialEnd::Stopped
                 : end == LoopEnd::StakeRefused ? TrialEnd::Bust
                 : end == LoopEnd::Failed       ? TrialEnd::Failed
                                                : TrialEnd::Completed;
    result.finalBalance = sink.balance;
    result.staked = sink.staked;
    result.net = sink.balance - startBalance;
    result.netSquares = sink.netSquares;
    result.maxDrawdown = sink.drawdown;
    return true;
}

// Refuses a study whose choices cannot be played; fills the plan otherwise.
std::string PlanStudy(const StudyRequest& request, StudyPlan& plan)
{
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
    try {
        plan.chart = StrategyChart::Load(plan.strategyPath);
        plan.category = plan.chart->Category();
    } catch (const std::exception&) {
        return SJIS("ストラテジーファイルを読み込めません");
    }
    if (!StakeModeFromText(IniReadText("BETTYPE", "Mode", plan.patternPath), plan.mode))
        return SJIS("ファイル形式が不正です") + "\r\n" + plan.patternPath;
    if (plan.mode == StakeMode::Special)
        plan.systemSettings = ReadBetSystemSettings(plan.patternPath);
    plan.rounds = request.rounds;
    plan.seed = request.seed;
    plan.useStopConditions = request.useStopConditions;
    plan.startingBalance = request.startingBalance;
    plan.bandRounds = SampleRounds(request.rounds);
    return {};
}

// The trials a study hands out and gathers. Workers take a few consecutive trial numbers at
// a time, so a worker that drew short trials takes more of them. A finished trial waits in its slot
// of a fixed window until every trial before it has finished, and is then added to the summary in
// trial order, so the figures do not depend on which thread played what. No worker starts a
// trial a window's width past the first unfinished one, which bounds the memory of a study
// of any number of trials.
class TrialQueue
{
public:
    TrialQueue(std::size_t window, std::size_t width, StudySummary& summary, StudyOutcome* kept)
        : window_(window), width_(width), results_(window), samples_(window * width),
          state_(window, Empty), summary_(summary), kept_(kept)
    {}

    // Waits until trials up to index may be played; false when the study stops first.
    bool WaitForRoom(int index, const std::atomic<bool>& stop)
    {
        std::unique_lock lock(mutex_);
        while (static_cast<std::size_t>(index) >= folded_ + window_) {
            if (stop.load())
                return false;
            ++waiting_;
            room_.wait_for(lock, std::chrono::milliseconds(20));
            --waiting_;
        }
        return !stop.load();
    }

    // The slot of a trial that WaitForRoom let start; its own worker alone writes it.
    TrialResult& Result(int index) { return results_[Slot(index)]; }
    float* Samples(int index) { return &samples_[Slot(index) * width_]; }

    // The trials first .. first + finished - 1 are over; with cut, the one after them too, cut
    // short by a cancel, which ends the summary before it. The counts and sums of the trials
    // that can now be added go into the summary in trial order; their values, whose quantiles
    // depend on the set of values alone, go into the calling worker's own values, outside
    // the lock (merged into the summary when the worker ends).
    void Finish(int first, int finished, bool cut, StudySummary& workerValues)
    {
        // The trials taken out of the window, copied while the lock is held.
        std::vector<TrialResult> folding;
        std::vector<float> foldingSamples;
        {
            const std::lock_guard lock(mutex_);
            for (int index = first; index < first + finished; ++index)
                state_[Slot(index)] = Ready;
            if (cut)
                state_[Slot(first + finished)] = Cut;
            bool moved = false;
            while (state_[Slot(static_cast<int>(folded_))] == Ready) {
                const std::size_t slot = Slot(static_cast<int>(folded_));
                const std::span<const float> samples(&samples_[slot * width_], width_);
                summary_.AddFigures(results_[slot]);
                folding.push_back(results_[slot]);
                foldingSamples.insert(foldingSamples.end(), samples.begin(), samples.end());
                if (kept_ != nullptr) {
                    kept_->trials.push_back(results_[slot]);
                    kept_->bandSamples.insert(kept_->bandSamples.end(), samples.begin(),
                                              samples.end());
                }
                state_[slot] = Empty;
                ++folded_;
                moved = true;
            }
            if (moved && waiting_ > 0)
                room_.notify_all();
        }
        for (std::size_t i = 0; i < folding.size(); ++i)
            workerValues.AddValues(
                folding[i], std::span<const float>(foldingSamples.data() + i * width_, width_));
    }

    // A worker's values, when it ends.
    void MergeValues(const StudySummary& workerValues)
    {
        const std::lock_guard lock(mutex_);
        summary_.MergeValues(workerValues);
    }
    StudySummary EmptyValues() const { return summary_.EmptyLike(); }

private:
    enum SlotState : std::uint8_t { Empty, Ready, Cut };

    std::size_t Slot(int index) const { return static_cast<std::size_t>(index) % window_; }

    const std::size_t window_;
    const std::size_t width_;
    std::vector<TrialResult> results_;
    std::vector<float> samples_;
    std::vector<SlotState> state_;
    StudySummary& summary_;
    StudyOutcome* kept_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::size_t folded_ = 0;
    int waiting_ = 0;
};

struct SharedProgress
{
    std::atomic<int> nextTrial{0};
    std::atomic<int> trialsDone{0};
    std::atomic<long long> roundsPlayed{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    int workersRunning = 0;
    std::string error;
    int errorWorker = std::numeric_limits<int>::max();
};

void Work(const StudyPlan& plan, int worker, int workers, int trials, SharedProgress& shared,
          TrialQueue& queue)
{
    std::string error;
    try {
        TrialStart start;
        error = PrepareTrialStart(plan, start);
        // The record this worker plays its trials on, and the values of the trials it folds.
        Game game;
        StudySummary values = queue.EmptyValues();
        // Trials are taken a few at a time, fewer when there are few for each worker.
        const int chunk = std::clamp(trials / (workers * 32), 1, 16);
        bool failed = false;
        while (!failed && error.empty() && !shared.stop.load()) {
            const int first = shared.nextTrial.fetch_add(chunk);
            if (first >= trials)
                break;
            const int end = std::min(trials, first + chunk);
            if (!queue.WaitForRoom(end - 1, shared.stop))
                break;
            int finished = 0;
            bool cut = false;
            for (int index = first; index < end && !shared.stop.load(); ++index) {
                TrialResult& result = queue.Result(index);
                result = TrialResult{};
                if (!PlayTrial(game, plan, start, index, shared.stop, shared.roundsPlayed, result,
                               queue.Samples(index), error)) {
                    failed = true;
                    break;
                }
                // A trial cut short by a cancel is not a finished trial.
                cut = shared.stop.load() && result.end == TrialEnd::Completed &&
                      result.rounds < plan.rounds;
                if (cut)
                    break;
                ++finished;
                shared.trialsDone.fetch_add(1, std::memory_order_relaxed);
            }
            queue.Finish(first, finished, cut, values);
        }
        queue.MergeValues(values);
    } catch (const std::exception& exception) {
        error = exception.what();
        if (dynamic_cast<const AutoStopFileDamaged*>(&exception) != nullptr)
            error = AutoStopFileDamagedMessage();
        else if (dynamic_cast<const StrategyFileError*>(&exception) != nullptr)
            error = SJIS("ストラテジーファイルを読み込めません");
        else if (const auto* fileError = dynamic_cast<const FileError*>(&exception))
            error = FileErrorText(*fileError);
    }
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
    if (--shared.workersRunning == 0)
        shared.finished.notify_all();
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
    int jobs = request.jobs > 0
                   ? request.jobs
                   : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min(jobs, trials);
    // The rules' balance, unless the study names one, on a record of the study's own: rules
    // that cannot be read stop the study here.
    std::string refusal;
    double startingBalance = 0;
    try {
        TrialStart probe;
        refusal = PrepareTrialStart(plan, probe);
        startingBalance = probe.state.F_BALANCE.Value();
    } catch (const std::exception& exception) {
        refusal = exception.what();
    }
    if (!refusal.empty()) {
        outcome.message = std::move(refusal);
        return outcome;
    }
    outcome.startingBalance = startingBalance;
    outcome.bandRounds = plan.bandRounds;
    outcome.summary = StudySummary(startingBalance, plan.bandRounds);
    // Room for every worker to run well ahead of a long trial in play.
    const std::size_t window = std::max<std::size_t>(4096, 1024 * static_cast<std::size_t>(jobs));
    TrialQueue queue(window, plan.bandRounds.size(), outcome.summary,
                     request.keepTrials ? &outcome : nullptr);

    SharedProgress shared;
    shared.workersRunning = jobs;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(jobs));
    for (int worker = 0; worker < jobs; ++worker)
        workers.emplace_back(Work, std::cref(plan), worker, jobs, trials, std::ref(shared),
                             std::ref(queue));
    bool cancelled = false;
    {
        std::unique_lock lock(shared.mutex);
        while (shared.workersRunning > 0) {
            shared.finished.wait_for(lock, std::chrono::milliseconds(40));
            lock.unlock();
            observer.Progress(shared.trialsDone.load(), trials, shared.roundsPlayed.load());
            if (!cancelled && observer.CancelRequested()) {
                cancelled = true;
                shared.stop = true;
            }
            lock.lock();
        }
    }
    for (std::thread& worker : workers)
        worker.join();
    observer.Progress(shared.trialsDone.load(), trials, shared.roundsPlayed.load());

    if (!shared.error.empty()) {
        outcome.message = shared.error;
        return outcome;
    }
    // With a cancel, trials after the first unfinished one may have finished too, but the
    // summary holds the trials before it: a prefix that does not depend on the threads' timing.
    outcome.result = cancelled ? StudyResult::Cancelled : StudyResult::Completed;
    return outcome;
}

std::string GroupThousands(std::string_view number)
{
    const std::size_t sign = !number.empty() && number.front() == '-' ? 1 : 0;
    std::size_t end = sign;
    while (end < number.size() && number[end] >= '0' && number[end] <= '9')
        ++end;
    if (end == sign)
        return std::string(number);
    std::string text(number.substr(0, sign));
    for (std::size_t i = sign; i < end; ++i) {
        if (i > sign && (end - i) % 3 == 0)
            text += ',';
        text += number[i];
    }
    text += number.substr(end);
    return text;
}

std::vector<std::pair<std::string, std::string>>
StudyFigureRows(const StudyFigures& f, double startingBalance, int roundsPerTrial, bool grouped)
{
    const auto number = [grouped](double value, int decimals) {
        const std::string text = Fixed(value, decimals);
        return grouped ? GroupThousands(text) : text;
    };
    const auto count = [&number](long long value) { return number(static_cast<double>(value), 0); };
    const auto interval = [&number](double low, double high, int decimals) {
        return SJIS("（95%区間 ") + number(low, decimals) + SJIS(" ～ ") + number(high, decimals) +
               SJIS("）");
    };
    const auto intervalPercent = [](double low, double high) {
        return SJIS("（95%区間 ") + Percent(low) + SJIS(" ～ ") + Percent(high) + SJIS("）");
    };
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back(SJIS("試行数"), count(f.trials) + SJIS(" 回（1試行 ") +
                                          count(roundsPerTrial) + SJIS(" 回まで、開始残高 ") +
                                          number(startingBalance, 0) + SJIS("）"));
    rows.emplace_back(SJIS("破産率"),
                      Percent(f.bustRate) + " " + intervalPercent(f.bustRateLow, f.bustRateHigh));
    rows.emplace_back(SJIS("破産までの回数"),
                      f.busted == 0 ? SJIS("破産なし")
                                    : SJIS("中央値 ") + number(f.bustRoundsMedian, 0) +
                                          SJIS("（25% ") + number(f.bustRounds25, 0) +
                                          SJIS(" / 75% ") + number(f.bustRounds75, 0) + SJIS("）"));
    std::string finals;
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            finals += "  ";
        finals += std::to_string(static_cast<int>(FinalBalanceLevels[i] * 100)) +
                  "%: " + number(f.finalBalance[i], 0);
    }
    rows.emplace_back(SJIS("最終残高"), finals);
    rows.emplace_back(SJIS("賭け金1あたりの収支"),
                      number(f.returnPerStaked, 4) + " " +
                          interval(f.returnPerStakedLow, f.returnPerStakedHigh, 4));
    rows.emplace_back(SJIS("1回あたりの収支"),
                      number(f.returnPerRound, 3) + " " +
                          interval(f.returnPerRoundLow, f.returnPerRoundHigh, 3));
    rows.emplace_back(SJIS("1回あたりの標準偏差"), number(f.sdPerRound, 2));
    rows.emplace_back(SJIS("最大ドローダウン中央値"), number(f.medianMaxDrawdown, 0));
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
