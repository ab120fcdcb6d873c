// The log viewer driven offscreen with scripted message boxes and file dialogs, down to a log
// of well over 100 MB that loads while the event loop keeps running.

#include "UiFixture.h"

#include "results/ui/LogTextView.h"
#include "results/ui/TLogViewForm.h"

#include "common/eucsjis.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

namespace {

const char* const RoundLine =
    "ラウンド:1 ベット額:10.00 獲得賞金:10.00 【残高:1000000.00】  ディーラー【19】："
    "(S4→H3→S2→D12)   プレーヤー【19】：(S3→H5→C2→D9)";

class LogViewFormTest : public UiTest
{
protected:
    // A log in code page 932 from UTF-8 text.
    static std::string WriteLog(const std::string& name, const std::string& utf8)
    {
        const std::string path = Base() + "log/" + name;
        WriteWholeFile(path, Utf8ToShiftJis(utf8));
        return path;
    }

    static bool WaitLoaded(LogTextView* memo)
    {
        if (!memo->IsLoading())
            return true;
        QSignalSpy finished(memo, &LogTextView::LoadFinished);
        return finished.wait(120000);
    }
};

} // namespace

TEST_F(LogViewFormTest, OpeningAFile)
{
    const std::string path =
        WriteLog("20240506070809AutoExec.txt",
                 std::string("---開始---\r\n") + RoundLine + "\r\n\r\nラストの行");
    TLogViewForm form;
    form.OpenFile(path);
    ShowAndPaint(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ログビューア"));
    const std::pair<const char*, const char*> buttons[] = {{"Button1", "参照"},
                                                           {"Button2", "表示"},
                                                           {"Button3", "名前を付けて保存"},
                                                           {"Button4", "閉じる"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(Control<QAbstractButton>(form, name)->text(), QString::fromUtf8(caption));
    EXPECT_EQ(Text(form, "Edit1"), ToQt(path));

    LogTextView* memo = Control<LogTextView>(form, "Memo1");
    ASSERT_EQ(memo, form.Memo());
    ASSERT_TRUE(WaitLoaded(memo));
    ASSERT_EQ(memo->LineCount(), 4u);
    EXPECT_EQ(memo->LineText(0), QStringLiteral("---開始---"));
    EXPECT_EQ(memo->LineText(1), QString::fromUtf8(RoundLine));
    EXPECT_EQ(memo->LineText(2), QString());
    EXPECT_EQ(memo->LineText(3), QStringLiteral("ラストの行"));
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    memo->SelectAll();
    EXPECT_TRUE(memo->SelectedText().startsWith(QStringLiteral("---開始---\nラウンド:1")));
}

TEST_F(LogViewFormTest, ShowingAndBrowsing)
{
    const std::string first = WriteLog("a.txt", "一行目\r\n");
    const std::string second = WriteLog("b.txt", "二行目\r\n三行目\r\n");
    DialogScript script;
    TLogViewForm form;
    form.OpenFile(first);
    ShowAndPaint(form);
    LogTextView* memo = form.Memo();
    ASSERT_TRUE(WaitLoaded(memo));

    // A missing file leaves the memo as it was.
    SetText(form, "Edit1", ToQt(Base() + "log/none.txt"));
    Click(form, "Button2");
    EXPECT_EQ(Shown(script), std::vector<QString>{QStringLiteral("ログファイルが見つかりません")});
    EXPECT_EQ(memo->LineCount(), 1u);

    script.QueueFileDialogAnswer(true, second);
    Click(form, "Button1");
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    const DialogScript::FileDialog& browse = script.FileDialogs()[0];
    EXPECT_EQ(browse.title, QStringLiteral("ファイルを選択してください。"));
    EXPECT_EQ(browse.directory, ToQt(Base() + "log/"));
    EXPECT_EQ(browse.nameFilters.value(0), QStringLiteral("TXT FILE(*.TXT) (*.TXT)"));
    EXPECT_EQ(Text(form, "Edit1"), ToQt(second));
    EXPECT_EQ(memo->LineCount(), 1u); // shown only with "表示"

    Click(form, "Button2");
    ASSERT_TRUE(WaitLoaded(memo));
    ASSERT_EQ(memo->LineCount(), 2u);
    EXPECT_EQ(memo->LineText(1), QStringLiteral("三行目"));
    EXPECT_EQ(script.Messages().size(), 1u);
}

TEST_F(LogViewFormTest, SavingACopyInCodePage932)
{
    // Line ends of either kind come back as CR LF, the last line too.
    const std::string path = WriteLog("mixed.txt", "表示テスト①\nソ連\r\n最後");
    const std::string copy = Base() + Utf8ToShiftJis("コピー.txt");
    DialogScript script;
    script.QueueFileDialogAnswer(true, copy);
    TLogViewForm form;
    form.OpenFile(path);
    ShowAndPaint(form);
    ASSERT_TRUE(WaitLoaded(form.Memo()));
    Click(form, "Button3");
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    EXPECT_EQ(script.FileDialogs()[0].defaultSuffix, QStringLiteral("txt"));
    EXPECT_FALSE(script.FileDialogs()[0].existingFileOnly);
    EXPECT_EQ(ReadWholeFile(copy), Utf8ToShiftJis("表示テスト①\r\nソ連\r\n最後\r\n"));

    // Cancelling writes nothing.
    script.QueueFileDialogAnswer(false, "");
    DeleteFileRetry(copy);
    Click(form, "Button3");
    EXPECT_FALSE(FileExists(copy));
}

TEST_F(LogViewFormTest, ALargeLogLoadsWhileTheWindowKeepsRunning)
{
    // About 130 bytes a line, as a run of a million rounds writes them: 120 MB.
    const std::string line = Utf8ToShiftJis(RoundLine) + "\r\n";
    const std::size_t lines = 120'000'000 / line.size() + 1;
    std::string text;
    text.reserve(lines * line.size());
    for (std::size_t i = 0; i < lines; ++i)
        text += line;
    text += Utf8ToShiftJis("---終了---\r\n");
    const std::string path = Base() + "log/large.txt";
    WriteWholeFile(path, text);
    ASSERT_GT(text.size(), 120'000'000u);
    text = std::string();

    TLogViewForm form;
    ShowAndPaint(form);
    LogTextView* memo = form.Memo();
    int ticks = 0;
    int ticksWhileLoading = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        if (memo->IsLoading())
            ++ticksWhileLoading;
    });
    timer.start();
    QSignalSpy finished(memo, &LogTextView::LoadFinished);
    form.OpenFile(path);
    // The call returns at once; the lines come when the worker is done.
    EXPECT_TRUE(memo->IsLoading());
    EXPECT_FALSE(form.findChild<QAbstractButton*>(QStringLiteral("Button3"))->isEnabled());
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_GT(ticksWhileLoading, 0);
    EXPECT_EQ(memo->LineCount(), lines + 1);
    EXPECT_EQ(memo->LineText(lines), QStringLiteral("---終了---"));
    EXPECT_EQ(memo->LineText(lines / 2), QString::fromUtf8(RoundLine));
    EXPECT_TRUE(form.findChild<QAbstractButton*>(QStringLiteral("Button3"))->isEnabled());

    // Scrolling to the end draws only the last lines.
    QScrollBar* vertical = memo->verticalScrollBar();
    EXPECT_GT(vertical->maximum(), static_cast<int>(lines - 100));
    vertical->setValue(vertical->maximum());
    memo->viewport()->repaint();
}

TEST_F(LogViewFormTest, ClosingWhileALogLoads)
{
    const std::string path = WriteLog("c.txt", std::string(RoundLine) + "\r\n");
    auto form = std::make_unique<TLogViewForm>();
    form->OpenFile(path);
    form.reset(); // the worker is stopped and waited for
    SUCCEED();
}

TEST_F(LogViewFormTest, ShowLogViewer)
{
    EXPECT_THROW(ShowLogViewer(nullptr, Base() + "log/none.txt"), FileError);

    const std::string path = WriteLog("d.txt", "行\r\n");
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TLogViewForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shown = true;
        EXPECT_EQ(Text(*form, "Edit1"), ToQt(path));
        Click(*form, "Button4");
    });
    ShowLogViewer(nullptr, path);
    EXPECT_TRUE(shown);
}

TEST_F(LogViewFormTest, DroppedFilesAreAcceptedAndLeftAlone)
{
    const std::string path = WriteLog("e.txt", "行\r\n");
    TLogViewForm form;
    form.OpenFile(path);
    ShowAndPaint(form);
    ASSERT_TRUE(WaitLoaded(form.Memo()));
    EXPECT_TRUE(form.acceptDrops());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/other.txt"))});
    const QPointF at(form.width() / 2.0, form.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Text(form, "Edit1"), ToQt(path));
    EXPECT_EQ(form.Memo()->LineCount(), 1u);
}
