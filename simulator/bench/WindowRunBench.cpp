// Times a seeded run without the table started from the main window, as a user starts it: the
// real window on Qt's offscreen platform (unless another is chosen), the simulator group's
// choices set, "オート実行処理のみ" clicked, the closing message answered, and the graph window
// that opens at the end timed until it has been painted once, then closed. Built, not run by
// CTest:
//   QT_QPA_PLATFORM=offscreen build/simulator/bench/window_run_bench FOLDER [ROUNDS [SEED]]
// FOLDER is an installation folder (a copy of dist/ will do); its rules file is replaced by
// the defaults with a starting balance of 1,000,000, which
//   dist/corvella-sim --base FOLDER --strategy 基本戦略マルチデッキ --system フラットベット
//                     --rounds ROUNDS --seed SEED --quiet
// then plays the same way, to the same play log and graph lines. Prints the milliseconds of
// each step on one line (from the click: the first progress shown, the summary of the graph
// file begun, the graph window up and painted, the click's handler returned); with --no-run the
// window opens and closes without a run, so the start-up alone can be timed. The graph file, which
// the graph window deletes when it closes unkept, is copied to tmp/window_run_graph.txt first.

#include "table/StartupFiles.h"
#include "table/TCorvellaMain.h"

#include "engine/engine_state.h"
#include "engine/rules.h"
#include "presentation/soundui/SoundDevices.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool run = true;
    std::string folder;
    int rounds = 1000000;
    unsigned long long seed = 1;
    int position = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-run") == 0)
            run = false;
        else if (position == 0 && ++position)
            folder = argv[i];
        else if (position == 1 && ++position)
            rounds = std::atoi(argv[i]);
        else
            seed = std::strtoull(argv[i], nullptr, 10);
    }
    if (folder.empty()) {
        std::fprintf(stderr, "usage: window_run_bench FOLDER [ROUNDS [SEED]] [--no-run]\n");
        return 2;
    }

    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    SetBasePath(Utf8ToShiftJisReversible(folder + "/"));
    for (const std::string& file : RequiredStartupFiles()) {
        if (file.back() == '/')
            ForceFolders(BasePath() + file);
        else if (!FileExists(BasePath() + file))
            WriteWholeFile(BasePath() + file, "");
    }
    RuleSettings rules = DefaultRules();
    rules.balance = "1000000";
    WriteRulesFile(rules);

    // No sound server or mixer of the machine is touched.
    const ScopedSoundDevices devices{
        SoundDevices{[] { return std::unique_ptr<OutputVolumeControl>(); },
                     [] { return std::unique_ptr<MixerBackend>(); }}};
    DialogScript script;
    script.QueueMessageBoxAnswer(QMessageBox::Ok); // "終了しました グラフを表示します"
    script.QueueMessageBoxAnswer(QMessageBox::Yes); // the graph window closed unsaved

    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<TCorvellaMain>();
    window->show();
    QApplication::processEvents();
    const qint64 opened = clock.elapsed();
    if (!run) {
        window.reset();
        std::printf("window %lld ms\n", static_cast<long long>(opened));
        return 0;
    }

    auto* systems = window->findChild<QComboBox*>(QStringLiteral("BetSysCombo"));
    auto* strategies = window->findChild<QComboBox*>(QStringLiteral("StrategyCombo"));
    systems->setCurrentIndex(systems->findText(QStringLiteral("フラットベット")));
    strategies->setCurrentIndex(strategies->findText(QStringLiteral("基本戦略マルチデッキ")));
    window->findChild<QLineEdit*>(QStringLiteral("AutoCnt"))->setText(QString::number(rounds));
    // A user clicks a while after the window opened: what the start-up left to do (the music
    // player's set-up) is done by then.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    SeedRandom(window->TableGame(), seed);

    // The progress line says when the rounds began and when the graph's summary is written.
    auto* progress = window->findChild<QLabel*>(QStringLiteral("Panel11"));
    qint64 firstProgressAt = -1;
    qint64 summaryAt = -1;
    // The graph window opens modally when the run has ended: timed once it is up and once
    // it has been painted, then closed.
    qint64 graphUp = -1;
    qint64 graphPainted = -1;
    QTimer watcher;
    watcher.setInterval(1);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (summaryAt < 0 && progress->text().startsWith(QStringLiteral("グラフ")))
            summaryAt = clock.elapsed();
        if (firstProgressAt < 0 && progress->text().startsWith(QStringLiteral("処理中")))
            firstProgressAt = clock.elapsed();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (graphUp < 0) {
            graphUp = clock.elapsed();
            (void)modal->grab();
            graphPainted = clock.elapsed();
            // The window deletes the run's graph file when it closes unkept: a copy stays
            // for comparing with the command line's.
            namespace fs = std::filesystem;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder + "/Graph"))
                if (entry.path().filename().string().ends_with("_TmpGraph.txt"))
                    fs::copy_file(entry.path(), folder + "/tmp/window_run_graph.txt",
                                  fs::copy_options::overwrite_existing);
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watcher.start();

    const qint64 started = clock.elapsed();
    window->findChild<QPushButton*>(QStringLiteral("BtnAutoExec"))->click();
    const qint64 ended = clock.elapsed();
    watcher.stop();

    const QString log = window->findChild<QLineEdit*>(QStringLiteral("OutFilePath"))->text();
    std::printf("window %lld ms  first progress %lld ms  summary %lld ms  run to graph window "
                "%lld ms  graph painted %lld ms  click returned %lld ms  log %s\n",
                static_cast<long long>(opened), static_cast<long long>(firstProgressAt - started),
                static_cast<long long>(summaryAt - started),
                static_cast<long long>(graphUp - started),
                static_cast<long long>(graphPainted - started),
                static_cast<long long>(ended - started), log.toStdString().c_str());
    for (const DialogScript::Message& message : script.Messages())
        std::printf("message: %s\n", message.text.toStdString().c_str());
    window.reset();
    return graphUp >= 0 ? 0 : 1;
}
