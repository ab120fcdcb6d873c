#include "simulator/run_simulation.h"

#include "simulator/round_loop.h"
#include "simulator/run_statistics.h"
#include "simulator/stake_source.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/pattern_editor_file.h"
#include "engine/engine_state.h"
#include "engine/error_report.h"
#include "engine/play_log.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "results/auto_stop.h"
#include "results/graph_file.h"
#include "simulator/auto_round.h"

#include "common/datetime.h"
#include "common/error_text.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/filewriter.h"
#include "common/inifile.h"
#include "common/strctrl.h"
#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// How often a run without the table lets the front end's event loop run (a cancel is seen at
// once), and how often it shows its progress: a window repaints the progress, which costs far
// more than the events.
constexpr auto YieldInterval = std::chrono::milliseconds(15);
constexpr auto ProgressInterval = std::chrono::milliseconds(100);
constexpr int ClockRounds = 64;

int RoundsFromText(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty() ? value : 100;
}

bool IsCountStrategy(const std::string& category)
{
    return category != "Nomal";
}

// Why a run could not be set up, in words the user can act on.
std::string SetupFailureText(const std::exception& error)
{
    if (const auto* fileError = dynamic_cast<const FileError*>(&error))
        return FileErrorText(*fileError);
    if (dynamic_cast<const AutoStopFileDamaged*>(&error) != nullptr)
        return AutoStopFileDamagedMessage();
    if (dynamic_cast<const StrategyFileError*>(&error) != nullptr)
        return SJIS("ストラテジーファイルを読み込めません");
    RecordErrorDetail(error.what());
    return UnexpectedErrorMessage(SJIS("予期せぬエラーが発生しました エラーコード:-50\r\n"));
}

long long WholeBalance(const Game& e)
{
    return static_cast<long long>(std::trunc(e.F_BALANCE.Value()));
}

// Everything a run keeps between its rounds.
class Run
{
public:
    Run(const SimulationRequest& request, SimulationHost& host, Game& game)
        : request_(request), host_(host), e_(game), before_(game)
    {}

    SimulationOutcome Execute();
    // After a failure while the run was being set up: the table and the engine state come
    // back as they were before the run.
    void Abandon()
    {
        graph_.reset();
        log_.reset();
        stakes_.reset();
        if (runModeEntered_)
            host_.LeaveRunMode();
        runModeEntered_ = false;
        e_ = before_;
    }

private:
    bool Refused(SimulationOutcome& outcome);
    // Refuses the run after it began to change things: everything goes back as it was.
    SimulationOutcome Refuse(std::string message);
    class Sink;
    int PlayRounds(int rounds);
    void WriteSummary(int rounds, SimulationOutcome& outcome);
    void Finish(SimulationOutcome& outcome);
    void RestoreTable();
    void ReportFailure(const std::exception& error, const char* firstLine,
                       SimulationOutcome& outcome);

    const SimulationRequest& request_;
    SimulationHost& host_;
    Game& e_; // the game the run plays: the table's, or one of its own
    const Game before_;
    std::string strategyPath_;
    std::shared_ptr<const StrategyChart> chart_;
    std::string patternPath_;
    std::unique_ptr<StakeSource> stakes_;
    std::string category_;
    StakeMode mode_ = StakeMode::Card;
    std::unique_ptr<PlayLog> log_;
    std::unique_ptr<StagedFileWriter> graph_;
    RunStatistics stats_;
    bool runModeEntered_ = false;
};

bool Run::Refused(SimulationOutcome& outcome)
{
    outcome.result = SimulationFailed;
    if (request_.strategyName.empty() || request_.systemName.empty() ||
        request_.strategyName == SJIS("登録ストラテジを選択してください") ||
        request_.systemName == SJIS("登録システムを選択してください")) {
        outcome.message = SJIS("システムとストラテジを選択してください");
        return true;
    }
    const int rounds = RoundsFromText(request_.roundsText);
    if (!host_.ShowsTable() && rounds > MaxRoundsWithoutTable) {
        outcome.message = SJIS("処理のみでの自動実行は1,000,000回までです");
        return true;
    }
    if (host_.ShowsTable() && rounds > MaxRoundsWithTable) {
        outcome.message =
            SJIS("GUI有での自動実行は1,000回までです\r\n処理のみでの自動実行は1,000,000回までです");
        return true;
    }
    strategyPath_ = StrategyFilePath(request_.strategyName);
    patternPath_ = BetPatternFilePath(request_.systemName);
    if (!FileExists(strategyPath_)) {
        outcome.message = SJIS("ストラテジーファイルが見つかりません：") + strategyPath_;
        return true;
    }
    if (!FileExists(patternPath_)) {
        outcome.message = SJIS("ベットシステムファイルが見つかりません：") + patternPath_;
        return true;
    }
    return false;
}

SimulationOutcome Run::Refuse(std::string message)
{
    Abandon();
    SimulationOutcome outcome;
    outcome.result = SimulationFailed;
    outcome.refused = true;
    outcome.message = std::move(message);
    return outcome;
}

void Run::ReportFailure(const std::exception& error, const char* firstLine,
                        SimulationOutcome& outcome)
{
    outcome.result = SimulationFailed;
    if (const auto* fileError = dynamic_cast<const FileError*>(&error)) {
        // A full disk or a folder that cannot be written is no fault of the program: the
        // user is told what and why, and nothing is reported.
        outcome.message = FileErrorText(*fileError);
        return;
    }
    outcome.message = UnexpectedErrorMessage(Utf8ToShiftJis(firstLine));
    RecordErrorDetail(error.what());
    SendErrorReport(e_, host_.ErrorReports(), patternPath_, strategyPath_);
}

SimulationOutcome Run::Execute()
{
    SimulationOutcome outcome;
    if (Refused(outcome)) {
        outcome.refused = true;
        return outcome;
    }
    const int rounds = RoundsFromText(request_.roundsText);

    // The chart and the pattern file are read afresh for every run, so an edited file is
    // seen, and the run makes its own bet system.
    chart_ = StrategyChart::Load(strategyPath_);
    category_ = chart_->Category();
    if (!StakeModeFromText(IniReadText("BETTYPE", "Mode", patternPath_), mode_))
        return Refuse(SJIS("ファイル形式が不正です") + "\r\n" + patternPath_);
    stakes_ = std::make_unique<StakeSource>(mode_, std::make_shared<BetPatternFile>(patternPath_));
    if (mode_ == StakeMode::Special) {
        // A system that cannot be set up stakes nothing: the run is refused with the reason
        // before anything is written.
        const BetSystemResult setup = stakes_->Start(ReadBetSystemSettings(patternPath_));
        if (setup.code != 0) {
            const std::string reason =
                setup.message.empty() ? SJIS("ファイル形式が不正です") : setup.message;
            return Refuse(reason + "\r\n" + patternPath_);
        }
    }
    e_.F_AUTOEXEC = rounds;
    const bool countRun = IsCountStrategy(category_) || mode_ == StakeMode::Count;
    if (countRun && !(e_.F_RANDOMMODE == RandomModeLabel(RandomMode::Fair) && e_.F_SHUFFLE == 1))
        host_.ShowMessage(
            SJIS("カウントストラテジーまたはカウントベットシステムが選択されました\r\n") +
            SJIS("乱数エミュレートモードを【完全確率モード】へ") + "\r\n" +
            SJIS("毎ゲームシャッフルを【しない】に変更します"));

    // Work files of a run that was killed are of no use to anyone.
    DeleteAbandonedWorkFiles(BasePath() + "log/", {".run", ".part"});
    DeleteAbandonedWorkFiles(BasePath() + "Graph/", {".part"});

    const bool keepBalance = e_.F_BALANCE_MEMORY;
    const std::string keptBalance = e_.F_BALANCE.Text();
    try {
        log_ = std::make_unique<PlayLog>(request_.logPath);
    } catch (const FileError& error) {
        return Refuse(SJIS("ログファイルを作成できません：") + request_.logPath + "\r\n" +
                      FileErrorReason(error.error));
    }

    ResetEngineState(e_);
    ResetHands(e_);
    host_.EnterRunMode();
    runModeEntered_ = true;
    e_.F_PLAYMODE = 2;
    e_.F_AUTOEXEC = rounds;
    if (const RulesLoad rules = LoadRules(e_); rules != RulesLoad::Loaded)
        return Refuse(rules == RulesLoad::Missing ? RulesMissingMessage() : RulesInvalidMessage());
    e_.F_COUNT_MODE = category_;
    if (countRun) {
        e_.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
        e_.F_SHUFFLE = 1;
    }
    host_.ReloadSoundSettings();
    if (keepBalance)
        e_.F_BALANCE.SetText(keptBalance);
    if (!request_.startingBalance.empty())
        e_.F_BALANCE.SetText(request_.startingBalance);
    // The stop bounds are taken from the balance the run really starts with.
    StopBounds(e_, e_.F_BALANCE.Text(), stats_.upperBound, stats_.lowerBound);

    try {
        // The graph is written beside its name and appears there whole when the run ends.
        graph_ = std::make_unique<StagedFileWriter>(request_.graphPath);
        graph_->WriteLine(
            GraphHeaderLine(WholeBalance(e_), rounds, request_.systemName, request_.strategyName));
    } catch (const FileError& error) {
        return Refuse(SJIS("グラフファイルを作成できません：") + request_.graphPath + "\r\n" +
                      FileErrorReason(error.error));
    }

    if (mode_ == StakeMode::Count)
        e_.F_AUTOBETSYSCNT = IniReadText("COUNTPATTERN", "CountType", patternPath_);

    try {
        stats_.Start(e_.F_BALANCE.Value());
        log_->Add(StartLine(e_, Now()));
        BuildShoe(e_);
        outcome.result = PlayRounds(rounds);
        if (outcome.result != SimulationCompleted)
            outcome.message = log_->LastLine();
        outcome.roundsPlayed = e_.F_ExecNo;
        WriteSummary(rounds, outcome);
        Finish(outcome);
    } catch (const std::exception& error) {
        graph_.reset();
        log_.reset();
        outcome.graphWritten = false;
        ReportFailure(error, "予期せぬエラーが発生しました エラーコード:-50\r\n", outcome);
        outcome.roundsPlayed = e_.F_ExecNo;
    }
    RestoreTable();
    stakes_.reset();
    return outcome;
}

// What a run keeps of its rounds, and when it ends early: the play log, the graph, the
// statistics, the table or the progress shown, a cancel and the stop conditions.
class Run::Sink
{
public:
    explicit Sink(Run& run) : run_(run) {}

    bool WantsText() const { return true; }

    LoopEnd BeforeRound(Game& e, int round)
    {
        if (run_.host_.TakeCancelRequest()) {
            run_.log_->Add(SJIS("処理が中断されました"));
            return LoopEnd::Cancelled;
        }
        run_.stats_.BeforeRound(e.F_BALANCE.Value());
        if (stopMessage_.empty())
            CheckStop(e, run_.stats_.lowerBound, run_.stats_.upperBound, stopMessage_);
        if (!stopMessage_.empty()) {
            run_.log_->Add(stopMessage_);
            run_.host_.TakeCancelRequest(); // a cancel pressed meanwhile is spent
            return LoopEnd::Stopped;
        }
        if (run_.host_.ShowsTable()) {
            run_.host_.ClearTableForRound();
            e.F_SHEET1BET.Set(0.0f);
        } else {
            e.F_LASTBETS = 0;
            e.F_SHEET1BET.Set(0.0f);
            // The clock is read every few rounds only: a round takes about a microsecond.
            if (round == 1 || round % ClockRounds == 0) {
                const auto now = Clock::now();
                if (now - lastYield_ >= YieldInterval || round == 1) {
                    lastYield_ = now;
                    if (now - lastProgress_ >= ProgressInterval || round == 1) {
                        lastProgress_ = now;
                        run_.host_.ShowProgress(round, rounds_);
                    }
                    run_.host_.ProcessMessages();
                }
            }
        }
        return LoopEnd::Completed;
    }

    void ShoeRenewed(const std::vector<std::string>& notices) { run_.log_->Add(notices); }

    void Refused(const std::string& message) { run_.log_->Add(message); }

    void RoundPlayed(Game& e, int, float initialStake)
    {
        run_.stats_.FirstStake(initialStake);
        run_.stats_.AfterRound(e, initialStake);
        graphLine_.clear();
        AppendGraphRoundLine(graphLine_, run_.stats_.GraphBalance(e),
                             run_.stats_.GraphFlatBalance());
        run_.graph_->WriteLine(graphLine_);
        AddRoundLine(e, run_.stakes_->ModeText(), run_.stakes_->UnitText(), *run_.log_);
        if (run_.host_.ShowsTable()) {
            run_.host_.ShowRound();
            run_.host_.ProcessMessages();
        }
    }

    int rounds_ = 0;

private:
    Run& run_;
    std::string stopMessage_;
    std::string graphLine_; // the round's graph line, its room kept from round to round
    Clock::time_point lastYield_ = Clock::now();
    Clock::time_point lastProgress_ = lastYield_;
};

int Run::PlayRounds(int rounds)
{
    Sink sink(*this);
    sink.rounds_ = rounds;
    switch (::PlayRounds(e_, rounds, *stakes_, *chart_, sink)) {
    case LoopEnd::Completed:
        return SimulationCompleted;
    case LoopEnd::Cancelled:
        return SimulationCancelled;
    case LoopEnd::Stopped:
        return SimulationStopped;
    case LoopEnd::StakeRefused:
        return SimulationStakeError;
    case LoopEnd::Failed:
        break;
    }
    return SimulationFailed;
}

void Run::WriteSummary(int rounds, SimulationOutcome& outcome)
{
    host_.ShowWritingSummary();
    if (e_.F_ExecNo == 0) {
        graph_.reset(); // a header alone is no graph
        return;
    }
    try {
        if (stats_.totalStaked > 0) {
            const GraphSummary summary = stats_.Summary(e_, rounds);
            outcome.summaryA = GraphSummaryA(summary);
            outcome.summaryB = GraphSummaryB(summary);
            graph_->WriteLine(outcome.summaryA);
            graph_->WriteLine(outcome.summaryB);
        }
        graph_->Commit();
        graph_.reset();
        outcome.graphWritten = true;
    } catch (const std::exception& error) {
        // A graph that could not be written whole is no graph: nothing is left under its
        // name and the run counts as failed.
        graph_.reset();
        outcome.summaryA.clear();
        outcome.summaryB.clear();
        ReportFailure(error,
                      "グラフファイル作成中に予期せぬエラーが発生しました エラーコード:-60\r\n",
                      outcome);
    }
}

void Run::Finish(SimulationOutcome& outcome)
{
    if (e_.F_ExecNo > 0) {
        outcome.reportLines = ReportLines(e_);
        log_->WriteReport(e_, Now());
        outcome.logWritten = true;
    }
    log_.reset();
    outcome.netSum = stats_.netSum;
    outcome.netSquares = stats_.netSquares;
    outcome.statistics = e_.F_ALLHISTORY.Text();
    outcome.balance = e_.F_BALANCE.Text();
}

void Run::RestoreTable()
{
    host_.LeaveRunMode();
    e_.F_PLAYMODE = 0;
    e_.F_TELOP.clear();

    // The run never changes the table: the state is reset and the rules read again, and
    // with balance memory the balance of the run's end is kept.
    const bool keepBalance = e_.F_BALANCE_MEMORY;
    const std::string balance = e_.F_BALANCE.Text();
    ResetEngineState(e_);
    LoadRules(e_);
    host_.ReloadSoundSettings();
    if (keepBalance)
        e_.F_BALANCE.SetText(balance);
    e_.F_BEFPLAYMODE = 2;
}

} // namespace

std::string RunGraphPath()
{
    return BasePath() + "Graph/" + FormatDateTime("yyyymmddhhnn", Now()) + "_TmpGraph.txt";
}

std::string RunLogPath(bool withTable)
{
    return BasePath() + "log/" + FormatDateTime("yyyymmddhhnnss", Now()) +
           (withTable ? "AutoGUI.txt" : "AutoExec.txt");
}

SimulationOutcome RunSimulation(const SimulationRequest& request, SimulationHost& host, Game& game)
{
    Run run(request, host, game);
    try {
        return run.Execute();
    } catch (const std::exception& error) {
        // A file that cannot be read while the run is set up (a damaged stop-conditions
        // file, an unreadable chart): no round is played, the table and the engine state stay
        // as they were and the reason is given in words.
        run.Abandon();
        SimulationOutcome outcome;
        outcome.result = SimulationFailed;
        outcome.refused = true;
        outcome.message = SetupFailureText(error);
        return outcome;
    }
}

std::vector<std::string> ListStrategies()
{
    // Only the charts that StrategyFilePath opens, as the chart editor lists them.
    return ListChartNames(BasePath() + "strategy/");
}

std::vector<std::string> ListBetSystems()
{
    // Only the systems that BetPatternFilePath opens, as the bet system editor lists them.
    return SavedPatternNames();
}

std::string StrategyFilePath(const std::string& name)
{
    return BasePath() + "strategy/" + name + "_strategy.txt";
}

std::string BetPatternFilePath(const std::string& name)
{
    return BasePath() + "betpattern/" + name + "_syspattern.txt";
}
