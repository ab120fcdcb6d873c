// The stop-conditions dialog driven offscreen with scripted message boxes.

#include "UiFixture.h"

#include "results/ui/AutoStopInput.h"
#include "results/ui/TStopJyokenForm.h"

#include "results/auto_stop.h"

#include "common/hexcode.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class StopJyokenFormTest : public UiTest
{
protected:
    static std::string SettingsText() { return HexDecode(ReadWholeFile(AutoStopFilePath())); }
};

} // namespace

TEST_F(StopJyokenFormTest, Layout)
{
    TStopJyokenForm form(game);
    ShowAndPaint(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("オート実行　終了条件設定"));
    EXPECT_EQ(Control<QLabel>(form, "Label1")->text(),
              QStringLiteral("合計利益が　　　　　　　　　　を超えたらオートプレーを終了する。"));
    EXPECT_EQ(Control<QLabel>(form, "Label2")->text(),
              QStringLiteral("合計損失が   　　　　　　 　　を超えたらオートプレーを終了する。"));
    EXPECT_EQ(Control<QLabel>(form, "Label3")->text(),
              QStringLiteral("※設定を行わない場合は0または空白にして設定ボタンを押してください。"));
    EXPECT_EQ(Control<QAbstractButton>(form, "Button1")->text(), QStringLiteral("設定"));
    EXPECT_EQ(Control<QAbstractButton>(form, "Button2")->text(), QStringLiteral("キャンセル"));
    // Nothing set yet: both boxes show 0.
    EXPECT_EQ(Text(form, "Edit1"), QStringLiteral("0"));
    EXPECT_EQ(Text(form, "Edit2"), QStringLiteral("0"));
}

TEST_F(StopJyokenFormTest, OpeningReadsTheSettingsFile)
{
    SaveAutoStopLimits(game, 150, 250);
    game.F_AUTOSTOPMAX = game.F_AUTOSTOPMIN = 0;
    TStopJyokenForm form(game);
    form.ReadSettingsFile();
    ShowAndPaint(form);
    EXPECT_EQ(Text(form, "Edit1"), QStringLiteral("150"));
    EXPECT_EQ(Text(form, "Edit2"), QStringLiteral("250"));
}

// A damaged or hand-edited file: the message comes before the dialog shows (never from a
// paint), in Japanese; the boxes show 0, and a negative limit counts as unset.
TEST_F(StopJyokenFormTest, DamagedOrNegativeSettingsFile)
{
    ForceFolders(Base() + "System");
    WriteWholeFile(AutoStopFilePath(), "ZZ");
    game.F_AUTOSTOPMAX = 7;
    DialogScript script;
    TStopJyokenForm form(game);
    form.ReadSettingsFile();
    ASSERT_EQ(Shown(script),
              std::vector<QString>{ToQt(AutoStopFileDamagedMessage())
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
    ShowAndPaint(form);
    EXPECT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(Text(form, "Edit1"), QStringLiteral("0"));
    EXPECT_EQ(Text(form, "Edit2"), QStringLiteral("0"));

    WriteWholeFile(AutoStopFilePath(), HexEncode("autostopmax=-100&autostopmin=200"));
    TStopJyokenForm edited(game);
    edited.ReadSettingsFile();
    EXPECT_EQ(Text(edited, "Edit1"), QStringLiteral("0"));
    EXPECT_EQ(Text(edited, "Edit2"), QStringLiteral("200"));
}

TEST_F(StopJyokenFormTest, Setting)
{
    struct Case
    {
        QString profit;
        QString loss;
        std::string message; // empty: accepted
        std::string written; // the settings file afterwards; empty: none
    };
    const Case cases[] = {
        {"", "", "", "autostopmax=0&autostopmin=0"},
        {"100", "0", NeedsBothMessage(), ""},
        {"-100", "0", NeedsBothMessage(), ""},
        {"-100", "-100", NotInRangeMessage(), ""},
        {"100000", "100", NotInRangeMessage(), ""},
        {"200", "300", "", "autostopmax=200&autostopmin=300"},
    };
    for (const Case& c : cases) {
        DeleteFileRetry(AutoStopFilePath());
        DialogScript script;
        TStopJyokenForm form(game);
        ShowAndPaint(form);
        SetText(form, "Edit1", c.profit);
        SetText(form, "Edit2", c.loss);
        Click(form, "Button1");
        const bool accepted = c.message.empty();
        EXPECT_EQ(form.result() == QDialog::Accepted, accepted) << c.profit.toStdString();
        EXPECT_EQ(form.isVisible(), !accepted);
        if (accepted) {
            EXPECT_TRUE(script.Messages().empty());
        } else {
            ASSERT_EQ(script.Messages().size(), 1u);
            EXPECT_EQ(script.Messages()[0].text,
                      ToQt(c.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
        EXPECT_EQ(FileExists(AutoStopFilePath()), !c.written.empty());
        if (!c.written.empty()) {
            EXPECT_EQ(SettingsText(), c.written);
            EXPECT_EQ(std::to_string(game.F_AUTOSTOPMAX),
                      c.profit.isEmpty() ? "0" : c.profit.toStdString());
        }
    }
}

TEST_F(StopJyokenFormTest, CancelKeepsTheFile)
{
    SaveAutoStopLimits(game, 10, 20);
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        SetText(*dialog, "Edit1", QStringLiteral("500"));
        Click(*dialog, "Button2");
    });
    EXPECT_FALSE(ShowAutoStopDialog(nullptr, game));
    EXPECT_EQ(SettingsText(), "autostopmax=10&autostopmin=20");
}
