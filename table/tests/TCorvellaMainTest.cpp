// The main window on the offscreen platform, in a temporary installation folder: the first
// display, betting, and whole rounds dealt from a stacked shoe with the waits skipped.

#include "table/TCorvellaMain.h"
#include "presentation/app_state.h"
#include "table/SingleInstance.h"
#include "table/StartupFiles.h"
#include "table/TRuleDlgForm.h"

#include "contact/TWebBrowserForm.h"
#include "counting/advisor/CountAdvisorWindow.h"
#include "counting/advisor/TDormioMainForm.h"
#include "counting/display/CountingWindows.h"
#include "counting/see_through.h"
#include "engine/engine_state.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "presentation/sound/SoundPlayers.h"
#include "presentation/soundui/SoundDevices.h"
#include "strategy/ui/BasicStrategyWindow.h"
#include "strategy/ui/StrategyWindows.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"
#include "tools/testserver/TestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // The installation is a folder of its own: the companion game's folder goes beside it.
        SetBasePath(Utf8ToShiftJis(folder_.path().toStdString() + "/install/"));
        ForceFolders(BasePath());
        // Every file the first display looks for; pictures and sounds need not be real here.
        for (const std::string& file : RequiredStartupFiles()) {
            const std::string path = BasePath() + file;
            if (file.back() == '/')
                ForceFolders(path);
            else
                WriteWholeFile(path, "");
        }
        RuleSettings rules = DefaultRules();
        rules.shuffle = 1;
        WriteRulesFile(rules);
        // Narration and music off: the table's play is tested here, not its sound, and every
        // player opened on the empty sound files of this installation costs real time.
        WriteWholeFile(BasePath() + "System/Sound.dat", HexEncode("volume=5&narration=0&bgm=0"));
        TCorvellaMain::SetInstantWaits(true);
    }

    void TearDown() override
    {
        modalAnswerer_.stop();
        window_.reset();
        TCorvellaMain::SetInstantWaits(false);
    }

    // Opens the window and lets its first display run (through the rules dialog, when one
    // is answered).
    void Open()
    {
        window_ = std::make_unique<TCorvellaMain>();
        window_->show();
        QTest::qWait(50);
        for (int i = 0; i < 100 && Text("Label5").isEmpty() && window_->isVisible(); ++i)
            QTest::qWait(20);
        App().GameSpeed = 25;
    }

    // The game the table plays.
    Game& TableGame() const { return window_->TableGame(); }

    // Answers every modal window that opens from now on: the rules dialog gets `act`, any
    // other window is closed. Counts them.
    void AnswerModalWindows(std::function<void(TRuleDlgForm&)> act)
    {
        modalAct_ = std::move(act);
        modalAnswerer_.disconnect();
        QObject::connect(&modalAnswerer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answering_ || modal == nullptr || !modal->isVisible())
                return;
            const QScopedValueRollback<bool> answering(answering_, true);
            ++modalWindows_;
            if (auto* rules = qobject_cast<TRuleDlgForm*>(modal)) {
                // The dialog shows the rules file on its first paint.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(rules));
                rules->repaint();
                modalAct_(*rules);
            } else {
                modal->close();
            }
        });
        modalAnswerer_.start(10);
    }

    static void TypeInto(const QWidget& form, const char* name, const char* text)
    {
        auto* edit = form.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(QString::fromLatin1(text));
    }

    static void Press(const QWidget& form, const char* name)
    {
        auto* button = form.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    template <typename T = QLabel>
    T* Find(const char* name) const
    {
        return window_->findChild<T*>(QLatin1String(name));
    }

    QString Text(const char* name) const { return Find(name)->text(); }

    void Bet(int chip, int clicks = 1)
    {
        window_->ChipClick(chip);
        for (int i = 0; i < clicks; ++i)
            window_->BetsIMGClick();
    }

    // Real pictures when the staged installation has them, for a look at the table.
    void UseRealPictures()
    {
        const QDir pictures(QStringLiteral(CORVELLA_DIST_DIR "/image"));
        for (const QString& name : pictures.entryList(QDir::Files)) {
            const QString target = folder_.filePath(QStringLiteral("install/image/") + name);
            QFile::remove(target);
            QFile::copy(pictures.filePath(name), target);
        }
    }

    // With CORVELLA_SCREENSHOT_DIR set, the window as drawn, and on a real display (xcb) the
    // whole screen with the window manager's frame as well, for a look at the table.
    void Snapshot(const QString& name) const
    {
        const QByteArray dir = qgetenv("CORVELLA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        const QString folder = QString::fromLocal8Bit(dir) + QLatin1Char('/');
        window_->grab().save(folder + name + QStringLiteral(".png"));
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::qWait(300); // the window manager draws its frame
            window_->screen()->grabWindow(0).save(folder + name + QStringLiteral("-screen.png"));
        }
    }

    // The shoe deals these cards from its start (player, dealer, player, dealer, ...).
    void StackShoe(std::initializer_list<const char*> codes)
    {
        TableGame().F_CARDTBL.clear();
        for (const char* code : codes)
            TableGame().F_CARDTBL.push_back(ParseCardCode(code));
        TableGame().F_CARDTBLIDX = 0;
    }

    // The machine's own sound server and mixer are left alone.
    ScopedSoundDevices devices_{SoundDevices{[] { return std::unique_ptr<OutputVolumeControl>(); },
                                             [] { return std::unique_ptr<MixerBackend>(); }}};
    QTemporaryDir folder_;
    std::unique_ptr<TCorvellaMain> window_;
    DialogScript script_;
    QTimer modalAnswerer_;
    std::function<void(TRuleDlgForm&)> modalAct_;
    bool answering_ = false;
    int modalWindows_ = 0;
};

// Every message the script recorded, in order.
std::vector<QString> Texts(const DialogScript& script)
{
    std::vector<QString> texts;
    for (const DialogScript::Message& message : script.Messages())
        texts.push_back(message.text);
    return texts;
}

// Rules.dat as it is stored, or empty when it cannot be read.
std::string StoredRulesText()
{
    RuleSettings saved;
    try {
        if (ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), saved))
            return RulesText(saved);
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

TEST_F(MainWindowTest, FirstDisplayShowsTheRulesAndTheTable)
{
    Open();
    EXPECT_TRUE(window_->StartupSucceeded());
    EXPECT_EQ(Text("Label4"), QStringLiteral("1.00"));
    EXPECT_EQ(Text("Label5"), QStringLiteral("1000.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("5000.00"));
    // In the form of every later line (the line after a round: BustingASingleHand...).
    EXPECT_EQ(Text("Label13"), QStringLiteral("0戦 0勝(0 %) 0敗(0 %) 0分(0 %) ペイアウト： 0 %"));
    EXPECT_EQ(Text("Label15"), QStringLiteral("ラウンド0"));
    EXPECT_TRUE(Find("ActionDealIMG")->isVisible());
    EXPECT_TRUE(Find("DealLabel1")->isVisible());
    for (const char* hidden : {"ActionHitIMG", "ActionRebetIMG", "HitLabel2", "SettingPanel"})
        EXPECT_FALSE(Find<QWidget>(hidden)->isVisible()) << hidden;
    EXPECT_EQ(script_.Messages().size(), 0u);
}

// A damaged sound settings file is said once at start-up; play goes on with the default
// sound and the file stays for the sound settings window to rewrite.
TEST_F(MainWindowTest, ADamagedSoundSettingsFileIsSaidOnce)
{
    WriteWholeFile(BasePath() + "System/Sound.dat", "damaged");
    Open();
    EXPECT_TRUE(window_->StartupSucceeded());
    EXPECT_EQ(Texts(script_),
              std::vector<QString>{ToQt(SoundSettingsUnreadableMessage())
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
    EXPECT_EQ(App().SoundVolume, 5);
    EXPECT_EQ(ReadWholeFile(BasePath() + "System/Sound.dat"), "damaged");
}

TEST_F(MainWindowTest, AMissingCardPictureEndsTheProgram)
{
    DeleteFileRetry(BasePath() + "image/C7.bmp");
    Open();
    EXPECT_FALSE(window_->StartupSucceeded());
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_TRUE(
        script_.Messages()[0].text.startsWith(QStringLiteral("起動に必要なファイルが足りません")));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindowTest, TheSimulatorGroupFoldsOutAndBackIn)
{
    Open();
    const int folded = window_->height();
    window_->Image4Click();
    EXPECT_EQ(window_->height(), folded + 125);
    EXPECT_TRUE(Find<QWidget>("AutoGroup")->isVisible());
    window_->Image4Click();
    EXPECT_EQ(window_->height(), folded);
    EXPECT_FALSE(Find<QWidget>("AutoGroup")->isVisible());
}

TEST_F(MainWindowTest, BettingFollowsTheTableLimitsAndTheBalance)
{
    RuleSettings rules = DefaultRules();
    rules.minimum = 10;
    rules.maximum = 500;
    WriteRulesFile(rules);
    Open();

    Bet(5);
    EXPECT_EQ(Text("Label11"), QStringLiteral("10.00")); // raised to the table minimum
    Bet(5);
    EXPECT_EQ(Text("Label11"), QStringLiteral("15.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("4985.00"));
    EXPECT_TRUE(Find("ActionBetClearIMG")->isVisible());

    Bet(100, 5); // 15 + 485 would pass 500 on the fifth
    EXPECT_EQ(Text("Label11"), QStringLiteral("415.00"));
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, QStringLiteral("テーブルレートの上限を超えています"));

    window_->ActionBetClearIMGClick();
    EXPECT_EQ(Text("Label11"), QStringLiteral("0.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("5000.00"));
    EXPECT_FALSE(Find("ActionBetClearIMG")->isVisible());

    // Not enough balance shown for the chip.
    Find("Label9")->setText(QStringLiteral("3.00"));
    Bet(5);
    EXPECT_EQ(script_.Messages().back().text, QStringLiteral("残高が足りません"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("0.00"));
}

TEST_F(MainWindowTest, DealingWithoutAStakeIsRefused)
{
    Open();
    window_->ActionDealIMGClick();
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_EQ(script_.Messages()[0].text, QStringLiteral("ベット額が0です"));
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
}

TEST_F(MainWindowTest, APlayerBlackjackPaysThreeToTwo)
{
    Open();
    Bet(5, 2);
    StackShoe({"H1", "S10", "D13", "C7"});
    window_->ActionDealIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU WIN!!"));
    EXPECT_TRUE(Find("Telop")->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_EQ(Text("Label9"), QStringLiteral("5015.00"));
    EXPECT_EQ(Text("Label10"), QStringLiteral("25.00"));
    EXPECT_EQ(TableGame().F_PWIN, 1);
    EXPECT_EQ(TableGame().F_HISTORY, "P,BJ,1,0,0");
    EXPECT_TRUE(Find("PCardResult1")->isVisible());
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("BLACKJACK"));
    EXPECT_TRUE(Find("ActionDealIMG")->isVisible());
    EXPECT_TRUE(Find("ActionRebetIMG")->isVisible());
    EXPECT_EQ(Text("DealLabel1"), QStringLiteral("再ベットディール"));
}

TEST_F(MainWindowTest, BustingASingleHandEndsTheRoundWithoutTheDealer)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S9", "D6", "C8", "H13", "S5"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    EXPECT_TRUE(Find("ActionHitIMG")->isVisible());
    EXPECT_FALSE(Find("ActionSplitIMG")->isVisible());
    window_->ActionHitIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU LOSE"));
    EXPECT_EQ(TableGame().F_HISTORY, "B,BURST,0,1,0");
    EXPECT_EQ(TableGame().F_DCARDIDX, 2);
    EXPECT_EQ(Text("Label9"), QStringLiteral("4975.00"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("25.00"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("BUST"));
    EXPECT_EQ(Text("Label13"), QStringLiteral("1戦 0勝(0 %) 1敗(100 %) 0分(0 %) ペイアウト： 0 %"));
}

TEST_F(MainWindowTest, SplitEightsArePlayedNewestFirst)
{
    Open();
    Bet(25);
    // 8-8 against 10-7; the new hand gets a 10, sheet 1 a 3 and then stands on 11.
    StackShoe({"H8", "S10", "D8", "C7", "H10", "S3", "D2"});
    window_->ActionDealIMGClick();
    ASSERT_TRUE(Find("ActionSplitIMG")->isVisible());
    window_->ActionSplitIMGClick();
    EXPECT_EQ(TableGame().F_HANDTOTAL, 2);
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 2);
    EXPECT_EQ(Text("PCardTotal2"), QStringLiteral("18"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("50.00"));
    window_->ActionStandIMGClick();
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 1);
    EXPECT_EQ(TableGame().F_PLAYMODE, 1);
    window_->ActionStandIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    // Sheet 2's 18 beats 17, sheet 1's 11 loses: money says a draw, the tags say each.
    EXPECT_EQ(Text("Telop"), QStringLiteral("DRAW"));
    EXPECT_EQ(Text("PCardResult2"), QStringLiteral("WIN"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("LOSE"));
    EXPECT_EQ(TableGame().F_TIE, 1);
    EXPECT_EQ(Text("Label9"), QStringLiteral("5000.00"));
}

// Split aces take one card each: where a new pair of aces may be split again, the table
// offers that split or standing and no card beyond it; then every hand stands by itself.
TEST_F(MainWindowTest, SplitAcesOfferOnlyAReSplitAndThenStandByThemselves)
{
    RuleSettings rules = DefaultRules();
    rules.shuffle = 1;
    rules.splitMax = 3;
    rules.splitAceResplit = true;
    WriteRulesFile(rules);
    Open();
    Bet(25);
    // A-A against 10-7; the new hand gets another ace, sheet 1 a 9; the re-split gives the
    // newest hand a 5 and sheet 2 a king.
    StackShoe({"H1", "S10", "D1", "C7", "C1", "S9", "H5", "D13"});
    window_->ActionDealIMGClick();
    ASSERT_TRUE(Find("ActionSplitIMG")->isVisible());
    window_->ActionSplitIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 1);
    EXPECT_TRUE(Find("ActionSplitIMG")->isVisible());
    EXPECT_TRUE(Find("ActionStandIMG")->isVisible());
    EXPECT_FALSE(Find("ActionHitIMG")->isVisible());
    EXPECT_FALSE(Find("ActionDoubleIMG")->isVisible());
    window_->ActionHitIMGClick(); // not offered: nothing happens
    EXPECT_EQ(TableGame().F_P2CARDIDX, 2);

    window_->ActionSplitIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(TableGame().F_HANDTOTAL, 3);
    for (const int index :
         {TableGame().F_P1CARDIDX, TableGame().F_P2CARDIDX, TableGame().F_P3CARDIDX})
        EXPECT_EQ(index, 2);
    // A-9 20 and A-K 21 beat 17, A-5 16 loses: 75 staked, 100 back.
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU WIN!!"));
    EXPECT_EQ(Text("PCardResult3"), QStringLiteral("LOSE"));
    EXPECT_EQ(Text("PCardResult2"), QStringLiteral("WIN"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("WIN"));
    EXPECT_EQ(Text("Label10"), QStringLiteral("100.00"));
}

TEST_F(MainWindowTest, EarlySurrenderAgainstADealerBlackjack)
{
    RuleSettings rules = DefaultRules();
    rules.surrender = 1;
    rules.shuffle = 1;
    WriteRulesFile(rules);
    Open();
    Bet(25, 2);
    StackShoe({"H10", "S1", "D6", "C13"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    ASSERT_TRUE(Find("ActionsurrenderIMG")->isVisible());
    window_->ActionsurrenderIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(Text("Telop"), QStringLiteral("SURRENDER"));
    EXPECT_EQ(Text("Label10"), QStringLiteral("25.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("4975.00"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("SURRENDER"));
    EXPECT_EQ(TableGame().F_HISTORY, "D,SURRENDER,0,1,0");
}

TEST_F(MainWindowTest, DoublingASoftSeventeenToTwentyOneStands)
{
    Open();
    Bet(25);
    // A-6 against 10-7; the double takes a 4: 21, and the hand stands on it.
    StackShoe({"H1", "S10", "D6", "C7", "C4"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    window_->ActionDoubleIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_TRUE(Find("P1CardDIMG")->isVisible());
    EXPECT_EQ(Text("PCardTotal1"), QStringLiteral("21"));
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU WIN!!"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("50.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("5050.00"));
}

TEST_F(MainWindowTest, HittingToTwentyOneStandsByItself)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D5", "C8", "C6"});
    window_->ActionDealIMGClick();
    window_->ActionHitIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(TableGame().F_WINJUDGE, "P,21");
    EXPECT_EQ(Text("Label10"), QStringLiteral("50.00"));
}

TEST_F(MainWindowTest, ClosingKeepsTheRulesBalanceWithoutBalanceMemory)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D5", "C8", "C6"});
    window_->ActionDealIMGClick();
    window_->ActionStandIMGClick();
    window_->close();
    RuleSettings saved;
    ASSERT_TRUE(ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), saved));
    EXPECT_EQ(saved.balance, "5000");
    EXPECT_TRUE(TableGame().F_BALANCE.Text().empty()); // the state is cleared at the end
}

TEST_F(MainWindowTest, SplitAcesGetOneCardEachAndStandByThemselves)
{
    Open();
    Bet(25);
    StackShoe({"H1", "S10", "D1", "C7", "H5", "S9"});
    window_->ActionDealIMGClick();
    ASSERT_TRUE(Find("ActionSplitIMG")->isVisible());
    window_->ActionSplitIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(TableGame().F_P2CARDTBL.Text(), "D1,H5,END,,,,,,,");
    EXPECT_EQ(TableGame().F_P1CARDTBL.Text(), "H1,S9,END,,,,,,,");
    // 16 loses and 20 wins against 17: a draw by money.
    EXPECT_EQ(Text("Telop"), QStringLiteral("DRAW"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("WIN"));
    EXPECT_EQ(Text("PCardResult2"), QStringLiteral("LOSE"));
}

TEST_F(MainWindowTest, ThreeHandsFromTwoSplitsAndTheKeyboard)
{
    RuleSettings rules = DefaultRules();
    rules.shuffle = 1;
    rules.splitMax = 3;
    WriteRulesFile(rules);
    UseRealPictures();
    Open();
    Bet(25);
    StackShoe({"H8", "S10", "D8", "C7", "C8", "S3", "H2", "D10"});
    QTest::keyClick(window_.get(), Qt::Key_Return);
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    QTest::keyClick(window_.get(), Qt::Key_P); // 8-8: sheet 2 gets another 8
    ASSERT_EQ(TableGame().F_HANDTOTAL, 2);
    ASSERT_TRUE(Find("ActionSplitIMG")->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_P); // and splits again onto sheet 3
    EXPECT_EQ(TableGame().F_HANDTOTAL, 3);
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 3);
    EXPECT_FALSE(Find("ActionSplitIMG")->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_R); // not offered: nothing happens
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 3);
    Snapshot(QStringLiteral("three-hands"));

    QTest::keyClick(window_.get(), Qt::Key_S); // sheet 3: 8-2
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 2);
    QTest::keyClick(window_.get(), Qt::Key_S); // sheet 2: 8-10
    EXPECT_EQ(TableGame().F_PLAYERSHEETNO, 1);
    QTest::keyClick(window_.get(), Qt::Key_S); // sheet 1: 8-3
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(Text("Label11"), QStringLiteral("75.00"));
    Snapshot(QStringLiteral("settled"));
}

// Each hand of a split round: the hand waiting for a decision is outlined, and at the end
// every hand carries its own result until the next bet, whatever the banner says.
TEST_F(MainWindowTest, SplitHandsAreMarkedWhilePlayedAndTaggedAtTheEnd)
{
    UseRealPictures();
    Open();
    Bet(25);
    // 8-8 against 10-7: sheet 2 gets a 10 (18) and wins; sheet 1 gets a 5 (13), hits a king
    // and busts. One won and one busted hand: the money is even.
    StackShoe({"H8", "S10", "D8", "C7", "H10", "S5", "D13"});
    window_->ActionDealIMGClick();
    auto* mark = Find("ActiveHandMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->geometry().contains(Find("P1Card2IMG")->geometry()));

    window_->ActionSplitIMGClick();
    ASSERT_EQ(TableGame().F_PLAYERSHEETNO, 2);
    EXPECT_TRUE(mark->isVisible());
    for (const char* card : {"P2Card1IMG", "P2Card2IMG", "PCardTotal2"})
        EXPECT_TRUE(mark->geometry().contains(Find(card)->geometry())) << card;
    EXPECT_FALSE(mark->geometry().intersects(Find("P1Card1IMG")->geometry()));
    // The outline lies under the cards, on the felt.
    EXPECT_LT(Find<QWidget>("Panel4")->children().indexOf(mark),
              Find<QWidget>("Panel4")->children().indexOf(Find("P2Card1IMG")));
    for (const char* tag : {"PCardResult1", "PCardResult2"})
        EXPECT_FALSE(Find(tag)->isVisible()) << tag;

    window_->ActionStandIMGClick();
    ASSERT_EQ(TableGame().F_PLAYERSHEETNO, 1);
    EXPECT_TRUE(mark->geometry().contains(Find("P1Card2IMG")->geometry()));
    EXPECT_FALSE(mark->geometry().intersects(Find("P2Card1IMG")->geometry()));
    Snapshot(QStringLiteral("split-active"));

    window_->ActionHitIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(Text("Telop"), QStringLiteral("DRAW"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("BUST"));
    EXPECT_EQ(Text("PCardResult2"), QStringLiteral("WIN"));
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QRect total = Find(QStringLiteral("PCardTotal%1").arg(sheet).toLatin1())->geometry();
        const QRect tag = Find(QStringLiteral("PCardResult%1").arg(sheet).toLatin1())->geometry();
        EXPECT_EQ(tag.top(), total.top()) << sheet; // on the total's line, right of it
        EXPECT_GT(tag.left(), total.right()) << sheet;
    }
    for (const char* unused : {"PCardResult3", "PCardResult4"})
        EXPECT_FALSE(Find(unused)->isVisible()) << unused;
    Snapshot(QStringLiteral("split-tags"));

    // The tags stay through the chip choice and leave with the next chip on the spot.
    window_->ChipClick(25);
    EXPECT_TRUE(Find("PCardResult1")->isVisible());
    window_->BetsIMGClick();
    EXPECT_FALSE(Find("PCardResult1")->isVisible());
    EXPECT_FALSE(Find("PCardResult2")->isVisible());
}

// The tags of rounds that end otherwise: both blackjacks, a dealer blackjack, a win on 21.
TEST_F(MainWindowTest, ResultTagsOfOtherEndings)
{
    const struct
    {
        std::initializer_list<const char*> shoe;
        const char* tag;
    } cases[] = {
        {{"H1", "S1", "D13", "C10"}, "PUSH"},      // both blackjack
        {{"H10", "S1", "D9", "C13"}, "LOSE"},      // dealer blackjack against 19
        {{"H10", "S10", "D5", "C8", "C6"}, "WIN"}, // 21 by a hit against 18
    };
    Open();
    for (const auto& c : cases) {
        Bet(25);
        StackShoe(c.shoe);
        window_->ActionDealIMGClick();
        if (TableGame().F_PLAYMODE == 1)
            window_->ActionHitIMGClick();
        ASSERT_EQ(TableGame().F_PLAYMODE, 0) << c.tag;
        EXPECT_EQ(Text("PCardResult1"), QString::fromUtf8(c.tag));
    }
}

// Only the actions the player can take are shown: none after a double until the next hand
// is offered, none while the dealer plays.
TEST_F(MainWindowTest, NoActionIsShownAfterADoubleOrWhileTheDealerPlays)
{
    UseRealPictures();
    Open();
    Bet(25);
    // 8-8 against 10-7; sheet 2 gets a 3 (11) and doubles onto a 10 (21); sheet 1 gets a 9.
    StackShoe({"H8", "S10", "D8", "C7", "H3", "S9", "D10"});
    window_->ActionDealIMGClick();
    window_->ActionSplitIMGClick();
    ASSERT_EQ(TableGame().F_PLAYERSHEETNO, 2);
    ASSERT_TRUE(Find("ActionDoubleIMG")->isVisible());

    // What is offered at every turn of the event loop while a step runs.
    std::vector<int> offeredOnSheet2;
    std::vector<int> offeredToTheDealer;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (TableGame().F_PLAYMODE != 1)
            return;
        int offered = 0;
        for (const char* action :
             {"ActionHitIMG", "ActionStandIMG", "ActionDoubleIMG", "ActionSplitIMG",
              "ActionsurrenderIMG", "HitLabel1", "StandLabel2"})
            offered += Find<QWidget>(action)->isVisible() ? 1 : 0;
        (TableGame().F_PLAYERSHEETNO == 2 ? offeredOnSheet2 : offeredToTheDealer)
            .push_back(offered);
    });
    watcher.start(0);
    window_->ActionDoubleIMGClick();
    ASSERT_EQ(TableGame().F_PLAYERSHEETNO, 1);
    ASSERT_FALSE(offeredOnSheet2.empty());
    EXPECT_EQ(std::count(offeredOnSheet2.begin(), offeredOnSheet2.end(), 0),
              static_cast<long>(offeredOnSheet2.size()));
    // Sheet 1 is offered its actions again.
    EXPECT_TRUE(Find("ActionHitIMG")->isVisible());
    EXPECT_TRUE(Find("ActionStandIMG")->isVisible());

    offeredToTheDealer.clear();
    window_->ActionStandIMGClick();
    watcher.stop();
    ASSERT_EQ(TableGame().F_PLAYMODE, 0);
    ASSERT_FALSE(offeredToTheDealer.empty());
    EXPECT_EQ(std::count(offeredToTheDealer.begin(), offeredToTheDealer.end(), 0),
              static_cast<long>(offeredToTheDealer.size()));
    EXPECT_EQ(Text("PCardResult2"), QStringLiteral("WIN"));
    EXPECT_EQ(Text("PCardResult1"), QStringLiteral("PUSH"));
    Snapshot(QStringLiteral("doubled-split"));
}

// Betting by keys: a digit chooses a chip, Space places it, Backspace clears the stake; a
// focused button of the window does not take Space, an edit box keeps the digits typed in.
TEST_F(MainWindowTest, BettingByKeys)
{
    Open();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window_.get(), k, modifiers);
    };

    key(Qt::Key_3);
    EXPECT_EQ(TableGame().F_CHIPRATE, 25);
    key(Qt::Key_Space);
    key(Qt::Key_Space);
    EXPECT_EQ(Text("Label11"), QStringLiteral("50.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("4950.00"));
    key(Qt::Key_1, Qt::KeypadModifier);
    key(Qt::Key_Space);
    EXPECT_EQ(Text("Label11"), QStringLiteral("51.00"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(Text("Label11"), QStringLiteral("0.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("5000.00"));

    // A button of the simulator group with the focus: Space still bets (the button would
    // say that there is no log file).
    window_->Image4Click();
    auto* logView = Find<QPushButton>("BtnLogView");
    logView->setFocus();
    ASSERT_TRUE(logView->hasFocus());
    key(Qt::Key_6);
    key(Qt::Key_Space);
    EXPECT_EQ(TableGame().F_CHIPRATE, 500);
    EXPECT_EQ(Text("Label11"), QStringLiteral("500.00"));
    EXPECT_TRUE(script_.Messages().empty());
    key(Qt::Key_Backspace);

    // Digits typed into the trial count are the count's.
    auto* rounds = Find<QLineEdit>("AutoCnt");
    rounds->setFocus();
    key(Qt::Key_5);
    key(Qt::Key_Backspace);
    key(Qt::Key_7);
    EXPECT_EQ(rounds->text(), QStringLiteral("1007"));
    EXPECT_EQ(TableGame().F_CHIPRATE, 500);
    EXPECT_EQ(Text("Label11"), QStringLiteral("0.00"));
    window_->Image4Click();

    // During a round the betting keys do nothing.
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    window_->setFocus();
    key(Qt::Key_2);
    key(Qt::Key_Space);
    key(Qt::Key_Backspace);
    EXPECT_EQ(TableGame().F_CHIPRATE, 25);
    EXPECT_EQ(Text("Label11"), QStringLiteral("25.00"));

    // The keys are listed where the pointer rests.
    for (const char* spot : {"BetsIMG", "BetsChip1IMG"}) {
        const QString hint = Find<QWidget>(spot)->toolTip();
        EXPECT_TRUE(hint.contains(QStringLiteral("スペース")) &&
                    hint.contains(QStringLiteral("1～8")) &&
                    hint.contains(QStringLiteral("Backspace")))
            << spot;
    }
    EXPECT_TRUE(Find<QWidget>("ChipIMG25")->toolTip().contains(QStringLiteral("キー：3")));
    EXPECT_TRUE(Find<QWidget>("ActionHitIMG")->toolTip().contains(QStringLiteral("キー：H")));
    EXPECT_TRUE(
        Find<QWidget>("ActionBetClearIMG")->toolTip().contains(QStringLiteral("Backspace")));
    EXPECT_EQ(Text("ChipKey3"), QStringLiteral("3"));
}

// Only the spot under the player's seat takes chips: the split hands' stakes beside it are
// part of the table and ignore the pointer; the spot's ring is lit while chips can be placed.
TEST_F(MainWindowTest, OnlyThePlayersSpotTakesChips)
{
    Open();
    for (const char* split : {"BetsChip2IMG", "BetsChip3IMG", "BetsChip4IMG"})
        EXPECT_TRUE(Find<QWidget>(split)->testAttribute(Qt::WA_TransparentForMouseEvents)) << split;
    auto* spot = Find("BetsIMG");
    EXPECT_FALSE(spot->pixmap().isNull());
    QTest::mouseClick(spot, Qt::LeftButton, {}, QPoint(4, spot->height() / 2));
    EXPECT_EQ(Text("Label11"), QStringLiteral("1.00"));
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    EXPECT_TRUE(spot->pixmap().isNull());
    window_->ActionStandIMGClick();
    EXPECT_FALSE(spot->pixmap().isNull());
}

// The dealer's hole card leaves the up card whole; every total sits on a plate of its own
// beside the cards.
TEST_F(MainWindowTest, TheHoleCardLeavesTheUpCardInSight)
{
    Open();
    Bet(25);
    StackShoe({"H8", "S10", "D8", "C7", "H10", "S5"});
    window_->ActionDealIMGClick();
    window_->ActionSplitIMGClick();
    const QRect up = Find("DCard1IMG")->geometry();
    const QRect hole = Find("DCard2IMG")->geometry();
    EXPECT_FALSE(up.intersects(hole));
    EXPECT_FALSE(Find("DCardTotal")->geometry().intersects(up));
    EXPECT_LT(Find("DCard9IMG")->geometry().right(), 636); // the shoe
    for (const char* total : {"PCardTotal1", "PCardTotal2", "DCardTotal"}) {
        const QString style = Find(total)->styleSheet();
        EXPECT_TRUE(style.contains(QStringLiteral("background-color: rgb("))) << total;
    }
    // A total's plate fits its text instead of spreading over the table's printing.
    EXPECT_LT(Find("PCardTotal2")->width(), 60);
}

// Without a usable rules file the first display asks for the rules before anything else;
// the table then plays on the rules confirmed, also when the file cannot be written.
TEST_F(MainWindowTest, AStartWithoutUsableRulesAsksForThemFirst)
{
    const QString missing =
        QStringLiteral("ルール設定ファイルが見つかりません\nゲームの初期設定を行ってください");
    const QString invalid =
        QStringLiteral("ルール設定に誤りがあります\nゲームの初期設定を行ってください");
    const QString notSaved = QStringLiteral("ルール設定ファイルを保存できませんでした\n") +
                             ToQt(RulesFilePath()) +
                             QStringLiteral("\n設定した内容はプログラムの終了まで使われます");
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        std::vector<QString> messages;
        bool written;
    } cases[] = {
        {"missing", [] {}, {missing}, true},
        {"not hexadecimal", [] { WriteWholeFile(RulesFilePath(), "ZZ"); }, {invalid}, true},
        {"a folder in its place",
         [] { ForceFolders(RulesFilePath()); },
         {invalid, notSaved},
         false},
    };
    bool cancelEnabled = true;
    AnswerModalWindows([&cancelEnabled](TRuleDlgForm& form) {
        cancelEnabled = form.findChild<QPushButton*>(QStringLiteral("Button2"))->isEnabled();
        TypeInto(form, "Edit2", "10");
        Press(form, "Button1");
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window_.reset();
        DeleteFileRetry(RulesFilePath());
        c.prepare();
        modalWindows_ = 0;
        DialogScript script;
        Open();

        EXPECT_TRUE(window_->StartupSucceeded());
        EXPECT_EQ(modalWindows_, 1);
        EXPECT_FALSE(cancelEnabled);
        EXPECT_EQ(Texts(script), c.messages);
        EXPECT_EQ(Text("Label4"), QStringLiteral("10.00"));
        EXPECT_EQ(Text("Label5"), QStringLiteral("1000.00"));
        EXPECT_EQ(Text("Label9"), QStringLiteral("5000.00"));
        EXPECT_EQ(TableGame().F_MINIMUM, 10);
        EXPECT_EQ(TableGame().F_DECK, 6);
        EXPECT_EQ(TableGame().F_BALANCE_DEF.Text(), "5000");
        RuleSettings confirmed = DefaultRules();
        confirmed.minimum = 10;
        EXPECT_EQ(StoredRulesText(), c.written ? RulesText(confirmed) : std::string());

        // A round is dealt on those rules, from a new shoe of six decks.
        Bet(5);
        EXPECT_EQ(Text("Label11"), QStringLiteral("10.00"));
        window_->ActionDealIMGClick();
        EXPECT_EQ(TableGame().F_ExecNo, 1);
        EXPECT_EQ(TableGame().F_BETSTOTAL.Text(), "10.00");
        EXPECT_EQ(TableGame().F_CARDTBL.size(), 6u * 52u);
    }
    EXPECT_TRUE(FolderExists(RulesFilePath()));
}

// Cancel in the rules dialog, whatever was typed, leaves the balance where the table had it:
// the next round goes on from it.
TEST_F(MainWindowTest, CancellingTheRulesLeavesTheTableAsItWas)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    window_->ActionStandIMGClick(); // 16 against 18
    ASSERT_EQ(Text("Label9"), QStringLiteral("4975.00"));

    AnswerModalWindows([](TRuleDlgForm& form) {
        TypeInto(form, "Edit1", "300");
        TypeInto(form, "Edit2", "50");
        Press(form, "Button2");
    });
    window_->Image1Click();
    window_->RuleSettingBtnClick();
    EXPECT_EQ(modalWindows_, 1);
    EXPECT_EQ(Text("Label9"), QStringLiteral("4975.00"));
    EXPECT_EQ(Text("Label4"), QStringLiteral("1.00"));
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU LOSE"));
    EXPECT_EQ(TableGame().F_BALANCE.Text(), "4975.00");
    EXPECT_EQ(TableGame().F_BALANCE_DEF.Text(), "5000");
    EXPECT_EQ(TableGame().F_MINIMUM, 1);
    EXPECT_EQ(TableGame().F_PWIN + TableGame().F_DWIN + TableGame().F_TIE, 1);

    Bet(25);
    StackShoe({"H1", "S10", "D13", "C7"});
    window_->ActionDealIMGClick(); // a blackjack: 25 back and 37.5 won
    EXPECT_EQ(Text("Label9"), QStringLiteral("5012.50"));
}

// Confirmed rules start the table afresh on them.
TEST_F(MainWindowTest, ConfirmingTheRulesRestartsTheTable)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    window_->ActionStandIMGClick();

    AnswerModalWindows([](TRuleDlgForm& form) {
        TypeInto(form, "Edit1", "300.5");
        TypeInto(form, "Edit2", "10");
        TypeInto(form, "Edit3", "200");
        Press(form, "Button1");
    });
    window_->RuleSettingBtnClick();
    EXPECT_EQ(modalWindows_, 1);
    EXPECT_EQ(Text("Label4"), QStringLiteral("10.00"));
    EXPECT_EQ(Text("Label5"), QStringLiteral("200.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("300.50"));
    EXPECT_EQ(Text("Label15"), QStringLiteral("ラウンド0"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("0.00"));
    EXPECT_FALSE(Find("Telop")->isVisible());
    EXPECT_EQ(TableGame().F_BALANCE.Text(), "300.5");
    EXPECT_EQ(TableGame().F_DECK, 6);
    RuleSettings stored = DefaultRules();
    stored.shuffle = 1;    // as the file had it
    stored.gameSpeed = 25; // the speed the fixture plays at
    stored.balance = "300.5";
    stored.minimum = 10;
    stored.maximum = 200;
    EXPECT_EQ(StoredRulesText(), RulesText(stored));
}

// While a step of a round runs (its pauses and animations), every control that could change
// the round does nothing: chips, the betting spot, clear, rebet, deal, the actions, the
// panels, the rules, the sound settings and the simulator group.
TEST_F(MainWindowTest, ControlsDoNothingWhileARoundStepRuns)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    window_->ActionStandIMGClick(); // lost: the next deal starts with the rebet of 25
    ASSERT_TRUE(Find("Telop")->isVisible());
    // A rules dialog that did open would be confirmed: a reset engine in the middle of a deal.
    AnswerModalWindows([](TRuleDlgForm& form) { Press(form, "Button1"); });

    int meddled = 0;
    QTimer meddler;
    QObject::connect(&meddler, &QTimer::timeout, [&] {
        ++meddled;
        window_->ChipClick(100);
        window_->BetsIMGClick();
        window_->ActionBetClearIMGClick();
        window_->ActionRebetIMGClick();
        window_->ActionDealIMGClick();
        window_->ActionHitIMGClick();
        window_->ActionStandIMGClick();
        window_->ActionDoubleIMGClick();
        window_->Image1Click();
        window_->RuleSettingBtnClick();
        window_->Image3Click();
        window_->Image4Click();
        window_->BtnAutoExecClick();
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTest::keyClick(window_.get(), Qt::Key_H);
    });
    // Meddles at every turn of the event loop while the step runs.
    const auto step = [&](void (TCorvellaMain::*handler)()) {
        meddler.start(0);
        (window_.get()->*handler)();
        meddler.stop();
    };

    // 10-6 against 5-7, then a king: the hit busts the hand.
    StackShoe({"H10", "S5", "D6", "C7", "H13"});
    step(&TCorvellaMain::ActionDealIMGClick);
    EXPECT_GT(meddled, 0);
    EXPECT_EQ(TableGame().F_PLAYMODE, 1);
    EXPECT_EQ(TableGame().F_BETSTOTAL.Text(), "25.00");
    EXPECT_EQ(Text("Label11"), QStringLiteral("25.00"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("4950.00"));
    EXPECT_EQ(TableGame().F_P1CARDIDX, 2);

    meddled = 0;
    step(&TCorvellaMain::ActionHitIMGClick);
    EXPECT_GT(meddled, 0);
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(TableGame().F_HISTORY, "B,BURST,0,2,0");
    EXPECT_EQ(Text("Telop"), QStringLiteral("YOU LOSE"));
    EXPECT_EQ(Text("Label9"), QStringLiteral("4950.00"));
    EXPECT_EQ(Text("Label11"), QStringLiteral("25.00"));

    EXPECT_EQ(TableGame().F_CHIPRATE, 25);
    EXPECT_EQ(TableGame().F_LASTBETS, 25);
    EXPECT_EQ(TableGame().F_ExecNo, 2);
    EXPECT_EQ(modalWindows_, 0);
    EXPECT_TRUE(script_.Messages().empty());
    EXPECT_FALSE(Find<QWidget>("SettingPanel")->isVisible());
    EXPECT_FALSE(Find<QWidget>("AutoGroup")->isVisible());
}

// Closing is refused, with the reason, only while a step of a round runs; a hand waiting for
// a decision closes like any other time and the rules are saved (with balance memory the
// balance without the stake of the unfinished hand).
TEST_F(MainWindowTest, ClosingDuringARound)
{
    RuleSettings rules = DefaultRules();
    rules.shuffle = 1;
    rules.balanceMemory = true;
    rules.gameSpeed = 25; // the speed the fixture plays at
    WriteRulesFile(rules);
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    bool closedMidStep = true;
    QTimer::singleShot(0, window_.get(), [&] { closedMidStep = window_->close(); });
    window_->ActionDealIMGClick();
    EXPECT_FALSE(closedMidStep);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Texts(script_),
              std::vector<QString>{QStringLiteral(
                  "ラウンドの処理中のため終了できません\n処理が終わってから閉じてください")});
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    ASSERT_TRUE(Find("ActionHitIMG")->isVisible());

    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    rules.balance = "4975.00";
    EXPECT_EQ(StoredRulesText(), RulesText(rules));
    EXPECT_TRUE(TableGame().F_BALANCE.Text().empty());
    EXPECT_EQ(script_.Messages().size(), 1u);
}

// The top bar is switched off for a round and on again afterwards.
TEST_F(MainWindowTest, TopBarPicturesAreOffDuringARound)
{
    Open();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    EXPECT_FALSE(Find<QWidget>("Panel2")->isEnabled());
    window_->ActionStandIMGClick();
    EXPECT_TRUE(Find<QWidget>("Panel2")->isEnabled());
    for (const char* live : {"BtnRecordDayIMG", "KeijibanIMG", "TrainingIMG", "PelloriaIMG"})
        EXPECT_TRUE(Find<QWidget>(live)->isEnabled()) << live;
}

TEST_F(MainWindowTest, AnUnexpectedErrorOfATopBarWindowLeavesAReport)
{
    Open();
    window_->ReportUnexpectedError(std::runtime_error("ledger broke"),
                                   SJIS("予期せぬエラーが発生しました エラーコード:-80\r\n"));
    ASSERT_FALSE(script_.Messages().empty());
    EXPECT_TRUE(script_.Messages().back().text.startsWith(QStringLiteral(
        "予期せぬエラーが発生しました エラーコード:-80\n不具合レポートを開発元へ送信します")));
    // The message promises a report: the detail and the engine state are in Errlog/.
    const QDir errlog(ToQt(BasePath() + "Errlog"));
    const QStringList reports = errlog.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(reports.size(), 1);
    const QDir report(errlog.filePath(reports.front()));
    EXPECT_NE(
        ReadWholeFile(FromQt(report.filePath(QStringLiteral("error.txt")))).find("ledger broke"),
        std::string::npos);
    EXPECT_TRUE(report.exists(reports.front() + QStringLiteral(".txt")));
}

TEST_F(MainWindowTest, LedgerButtonOpensTheLedgerWhereItsFolderCanBeWritten)
{
    Open();
    // A file where the ledger folder belongs: the folder cannot be made, the ledger says why.
    WriteWholeFile(BasePath() + "balancesheet", "");
    AnswerModalWindows([](TRuleDlgForm&) {});
    window_->BtnRecordDayIMGClick();
    EXPECT_EQ(modalWindows_, 0);
    ASSERT_FALSE(script_.Messages().empty());
    EXPECT_EQ(
        script_.Messages().back().text,
        QStringLiteral("ラモンティカを管理者モードで実行していない為、この機能を使用することが"
                       "できません\n管理者モードでの実行方法はメイン画面の　アップデート情報"
                       "　をご確認ください"));

    // Where it can: the ledger window opens over the table with its folders made; closing it
    // unsaved asks first.
    DeleteFileRetry(BasePath() + "balancesheet");
    script_.QueueMessageBoxAnswer(QMessageBox::Yes);
    window_->BtnRecordDayIMGClick();
    EXPECT_EQ(modalWindows_, 1);
    EXPECT_TRUE(FolderExists(BasePath() + "balancesheet/03_day/"));
    EXPECT_EQ(script_.Messages().back().text,
              QStringLiteral("保存されていません。終了してよろしいですか？"));
    // Nothing is left of the trial folder: the seven folders of the ledger only.
    EXPECT_EQ(
        QDir(ToQt(BasePath() + "balancesheet")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
        7);
}

// The companion game's files are brought up to date beside the installation, the game runs
// while the table is hidden, and the table comes back when it ends. A game that cannot be
// fetched or started is said, and the table stays.
TEST_F(MainWindowTest, CompanionGameIsUpdatedStartedAndTheTableComesBack)
{
    std::mutex mutex;
    std::string stamp = "202612011200";
    std::string program = "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran\"\n";
    testserver::TestServer server;
    server.SetHandler([&](const testserver::Request& request) {
        std::lock_guard lock(mutex);
        if (request.method == "POST")
            return testserver::Reply::Ok("status=0&messages=&pelloria,F=" + stamp);
        return testserver::Reply::Ok(program);
    });
    const std::string settings = BasePath() + "System/Settings.ini";
    WriteWholeFile(settings, "[Server]\r\nCompanionServer=" + server.Url() + "\r\n");
    Open();
    const QString mark = folder_.filePath(QStringLiteral("socialgame/ran"));

    window_->PelloriaIMGClick();
    EXPECT_TRUE(script_.Messages().empty());
    EXPECT_TRUE(QFile::exists(mark));
    EXPECT_TRUE(window_->isVisible());

    {
        std::lock_guard lock(mutex);
        stamp = "202612021200";
        program = "not a program";
    }
    window_->PelloriaIMGClick();
    ASSERT_EQ(script_.Messages().size(), 1u);
    EXPECT_TRUE(script_.Messages().back().text.startsWith(QStringLiteral(
        "ペロリアのプログラムを起動できませんでした。\nお問い合わせよりご連絡ください\n")))
        << script_.Messages().back().text.toStdString();
    EXPECT_TRUE(window_->isVisible());

    QFile::remove(mark);
    WriteWholeFile(settings, "[Server]\r\n");
    window_->PelloriaIMGClick();
    ASSERT_EQ(script_.Messages().size(), 2u);
    // No server for the game's files: the message says so and how to set one.
    EXPECT_TRUE(script_.Messages().back().text.startsWith(
        QStringLiteral("サーバーが設定されていないため、ペロリアのデータを更新できません。")))
        << script_.Messages().back().text.toStdString();
    EXPECT_FALSE(QFile::exists(mark));
}

// お問い合わせ opens the contact form between rounds; 掲示板 tells the board's password and
// opens the board's address in the web window, which closes with the table.
TEST_F(MainWindowTest, ContactAndBoardButtonsOpenTheirWindowsBetweenRounds)
{
    WriteWholeFile(BasePath() + "System/Settings.ini",
                   "[Server]\r\nBoard=http://127.0.0.1:9/board/\r\nBoardPassword=abcdefghi\r\n");
    Open();
    QStringList modals;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            modals << modal->objectName();
            modal->close();
        }
    });
    closer.start(10);

    auto* info = Find<QPushButton>("BtnInfo");
    ASSERT_TRUE(info->isEnabled());
    info->click();
    EXPECT_EQ(modals, QStringList{QStringLiteral("TInformationForm")});
    Find<QPushButton>("BtnUpdateInfo")->click();
    EXPECT_EQ(modals.last(), QStringLiteral("TUpdateInfoFrom"));
    modals.removeLast();

    ASSERT_TRUE(Find<QWidget>("KeijibanIMG")->isEnabled());
    window_->KeijibanIMGClick();
    ASSERT_FALSE(script_.Messages().empty());
    EXPECT_EQ(script_.Messages().back().text, QStringLiteral("パスワードは\nabcdefghi\nです"));
    TWebBrowserForm* board = WebBrowserWindow();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->windowTitle(), QStringLiteral("交流掲示板"));
    EXPECT_EQ(board->Browser()->url(), QUrl(QStringLiteral("http://127.0.0.1:9/board/")));

    // During a round neither opens.
    const std::size_t shown = script_.Messages().size();
    Bet(25);
    StackShoe({"H10", "S10", "D6", "C8"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    window_->BtnInfoClick();
    window_->KeijibanIMGClick();
    EXPECT_EQ(modals.size(), 1);
    EXPECT_EQ(script_.Messages().size(), shown);
    window_->ActionStandIMGClick();

    window_->close();
    EXPECT_EQ(WebBrowserWindow(), nullptr);
}

// ---- The counting and see-through windows beside the table ----

namespace {

// Records what the counting window shows each time it is drawn: the cards seen, then the
// Hi-Lo figure and its true count; a drawing that shows the same as the last is not recorded.
class CountingRecorder : public QObject
{
public:
    explicit CountingRecorder(QWidget* window) : window_(window)
    {
        window->installEventFilter(this);
    }

    std::vector<QString> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            const auto text = [this](const char* name) {
                return window_->findChild<QLabel*>(QLatin1String(name))->text();
            };
            const QString now = text("Panel4").section(QLatin1Char(' '), 0, 2) + QLatin1Char(' ') +
                                text("Panel1") + QLatin1Char(' ') + text("HiLoTrueCntLabel");
            if (shown.empty() || shown.back() != now)
                shown.push_back(now);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

QString CountingText(const char* name)
{
    return CountingWindow()->findChild<QLabel*>(QLatin1String(name))->text();
}

QString SeeThroughText(int slot)
{
    return SeeThroughWindow()->findChild<QLabel*>(QStringLiteral("Label%1").arg(slot))->text();
}

// The see-through window shows the shoe's cards from its index on.
void ExpectSeeThroughFromIndex(const Game& game)
{
    for (int slot = 1; slot <= 12; ++slot) {
        const size_t position = static_cast<size_t>(game.F_CARDTBLIDX + slot - 1);
        const Card card = position < game.F_CARDTBL.size() ? game.F_CARDTBL[position] : Card();
        EXPECT_EQ(SeeThroughText(slot), ToQt(SeeThroughCardName(card))) << slot;
    }
}

// With CORVELLA_SCREENSHOT_DIR set (a run under a real display), the staged installation's
// pictures are used and the whole screen is saved under that name, for a look at the windows.
bool ScreenshotsWanted()
{
    return !qgetenv("CORVELLA_SCREENSHOT_DIR").isEmpty();
}

void UseStagedPictures(const QTemporaryDir& folder)
{
    const QDir pictures(QStringLiteral(CORVELLA_DIST_DIR "/image"));
    for (const QString& name : pictures.entryList(QDir::Files)) {
        QFile::remove(folder.filePath(QStringLiteral("image/") + name));
        QFile::copy(pictures.filePath(name), folder.filePath(QStringLiteral("image/") + name));
    }
}

void SaveScreen(const char* name)
{
    if (!ScreenshotsWanted())
        return;
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromLocal8Bit(qgetenv("CORVELLA_SCREENSHOT_DIR")) + QLatin1Char('/') +
        QLatin1String(name));
}

void WriteCountingRules(int decks, bool balanceMemory = false)
{
    RuleSettings rules = DefaultRules();
    rules.shuffle = 1;
    rules.decks = decks;
    rules.balanceMemory = balanceMemory;
    WriteRulesFile(rules);
}

} // namespace

// The counting button shuffles and opens the window; each card is counted as it turns face up,
// in the order the cards appear, and the window shows the count after each one. One deck:
// player 5, dealer king, player 6 (52/51 - 52/50 + 52/49), a hit 2, the hole card 9.
TEST_F(MainWindowTest, TheCountingWindowFollowsEachCardAsItAppears)
{
    WriteCountingRules(1);
    if (ScreenshotsWanted())
        UseStagedPictures(folder_);
    Open();
    window_->Image2Click();
    Press(*window_, "CountingSetBtn");
    EXPECT_EQ(Texts(script_), std::vector<QString>{QStringLiteral("シャッフルを行います")});
    ASSERT_NE(CountingWindow(), nullptr);
    EXPECT_TRUE(CountingWindow()->isVisible());
    EXPECT_TRUE(App().F_COUNTINGFLG);
    EXPECT_EQ(CountingText("Panel1"), QStringLiteral("±0"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CountingWindow()));
    QTest::qWait(20);
    CountingRecorder recorder(CountingWindow());

    Bet(25);
    StackShoe({"H5", "S13", "D6", "C9", "H2"});
    window_->ActionDealIMGClick();
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    window_->ActionHitIMGClick();
    SaveScreen("counting-beside-table.png");
    window_->ActionStandIMGClick(); // 13 against 19
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(recorder.shown, (std::vector<QString>{
                                  QStringLiteral("1 / 52 +1 1.0196079"),
                                  QStringLiteral("2 / 52 ±0 -0.0203922"),
                                  QStringLiteral("3 / 52 +1 1.0408323"),
                                  QStringLiteral("4 / 52 +2 2.1241655"),
                                  QStringLiteral("5 / 52 +2 2.1241655"),
                              }));
    // Each card counted once.
    EXPECT_EQ(TableGame().F_USE_COUNT, 5);

    // Closed, and opened again between rounds: a new shoe, the counts back at zero.
    CountingWindow()->close();
    EXPECT_FALSE(App().F_COUNTINGFLG);
    window_->CountingSetBtnClick();
    EXPECT_TRUE(CountingWindow()->isVisible());
    EXPECT_EQ(TableGame().F_USE_COUNT, 0);
    EXPECT_TRUE(TableGame().F_CARDTBL.empty());
    EXPECT_EQ(TableGame().F_ExecNo, 0);
    EXPECT_EQ(Text("Label15"), QStringLiteral("ラウンド0"));
    EXPECT_EQ(CountingText("Panel1"), QStringLiteral("±0"));
    EXPECT_EQ(CountingText("HiLoTrueCntLabel"), QStringLiteral("0"));
    Bet(25);
    window_->ActionDealIMGClick(); // a new shuffled shoe: its first three cards counted
    EXPECT_EQ(TableGame().F_USE_COUNT, TableGame().F_PLAYMODE == 1 ? 3 : 4);
    EXPECT_EQ(CountingText("Panel4").section(QLatin1Char(' '), 0, 2),
              QStringLiteral("%1 / 52").arg(TableGame().F_USE_COUNT));
}

// A split's two new cards are shown one at a time, each with the count at that moment.
TEST_F(MainWindowTest, TheCountingWindowShowsASplitCardByCard)
{
    WriteCountingRules(1);
    Open();
    window_->CountingSetBtnClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CountingWindow()));
    QTest::qWait(20);
    CountingRecorder recorder(CountingWindow());
    Bet(25);
    // 8-8 against 7 (hole 10); the new hand gets a 4, sheet 1 a king.
    StackShoe({"H8", "S7", "D8", "C10", "H4", "S13"});
    window_->ActionDealIMGClick();
    window_->ActionSplitIMGClick();
    ASSERT_EQ(TableGame().F_HANDTOTAL, 2);
    EXPECT_EQ(TableGame().F_USE_COUNT, 5);
    ASSERT_GE(recorder.shown.size(), 5u);
    EXPECT_EQ(recorder.shown[3], QStringLiteral("4 / 52 +1 1.0833334"));
    EXPECT_EQ(recorder.shown[4], QStringLiteral("5 / 52 ±0 -0.0230496"));
    const float hiLo = TableGame().F_COUNT_HILO;
    window_->ActionStandIMGClick();
    window_->ActionStandIMGClick();
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(TableGame().F_USE_COUNT, 6); // and the hole card
    EXPECT_LT(TableGame().F_COUNT_HILO, hiLo);
}

// With a new shoe every round, or a mode other than the fair one, the counting button only
// says what to set.
TEST_F(MainWindowTest, TheCountingButtonNeedsAShoeThatLasts)
{
    const QString hint = QStringLiteral(
        "カウントウインドウを表示するには【ルール設定】より\n乱数モードを【完全確率モード】に設定し"
        "\n毎ゲームシャッフルを【しない】に設定してください。");
    RuleSettings rules = DefaultRules();
    rules.shuffle = 0;
    WriteRulesFile(rules);
    Open();
    window_->CountingSetBtnClick();
    EXPECT_EQ(Texts(script_), std::vector<QString>{hint});
    EXPECT_TRUE(CountingWindow() == nullptr || !CountingWindow()->isVisible());
    EXPECT_FALSE(App().F_COUNTINGFLG);
}

// The counting button restarts the table on the rules in force: a remembered balance won since
// the last save is kept, in the table and in the rules file, and the see-through window and the
// chart viewer stay open with their flags.
TEST_F(MainWindowTest, TheCountingButtonKeepsTheBalanceAndTheSeeThrough)
{
    WriteCountingRules(6, true);
    Open();
    Bet(25);
    StackShoe({"H1", "S10", "D13", "C7"});
    window_->ActionDealIMGClick(); // a blackjack: 5037.50
    ASSERT_EQ(Text("Label9"), QStringLiteral("5037.50"));
    window_->BtnSeeThroughBtnClick();
    ASSERT_TRUE(App().F_SEETHROUGHFLG);
    window_->StrategyViewBtnClick();
    ASSERT_TRUE(App().F_STRATEGYFLG);
    window_->CountingSetBtnClick();
    EXPECT_TRUE(App().F_STRATEGYFLG); // the chart viewer stays open beside the table
    EXPECT_EQ(Text("Label9"), QStringLiteral("5037.50"));
    EXPECT_EQ(TableGame().F_BALANCE.Text(), "5037.50");
    RuleSettings saved;
    ASSERT_TRUE(ParseRulesText(HexDecode(ReadWholeFile(RulesFilePath())), saved));
    EXPECT_EQ(saved.balance, "5037.50");
    EXPECT_TRUE(App().F_SEETHROUGHFLG);
    EXPECT_TRUE(App().F_COUNTINGFLG);
    EXPECT_TRUE(SeeThroughWindow()->isVisible());
    EXPECT_EQ(SeeThroughText(1), QString()); // the shoe is gone until the next deal
    Bet(25);
    window_->ActionDealIMGClick();
    ExpectSeeThroughFromIndex(TableGame()); // still refreshed after the reset
    EXPECT_FALSE(SeeThroughText(1).isEmpty());
}

// The see-through window opens from its button and follows the shoe: a new shoe, the deal,
// every drawn card, a split, and a shoe rebuilt when one runs out in mid-round.
TEST_F(MainWindowTest, TheSeeThroughWindowFollowsTheShoe)
{
    WriteCountingRules(1);
    if (ScreenshotsWanted())
        UseStagedPictures(folder_);
    Open();
    window_->Image2Click();
    auto* button = Find<QPushButton>("BtnSeeThroughBtn");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_FALSE(Find<QWidget>("ViewPanel")->isVisible());
    ASSERT_NE(SeeThroughWindow(), nullptr);
    EXPECT_TRUE(SeeThroughWindow()->isVisible());
    EXPECT_TRUE(App().F_SEETHROUGHFLG);

    Bet(25);
    window_->ActionDealIMGClick(); // the first deal shuffles a shoe
    ASSERT_EQ(TableGame().F_CARDTBL.size(), 52u);
    ExpectSeeThroughFromIndex(TableGame());
    SaveScreen("see-through-fresh-shoe.png");
    if (TableGame().F_PLAYMODE == 1) {
        window_->ActionStandIMGClick();
        ExpectSeeThroughFromIndex(TableGame());
    }

    Bet(25);
    StackShoe({"H8", "S7", "D8", "C10", "H4", "S13", "C3", "D2"});
    window_->ActionDealIMGClick();
    EXPECT_EQ(SeeThroughText(1), QStringLiteral("ハート4"));
    EXPECT_EQ(SeeThroughText(5), QString());
    window_->ActionSplitIMGClick();
    EXPECT_EQ(SeeThroughText(1), QStringLiteral("クローバー3"));
    window_->ActionHitIMGClick(); // 8-4 takes the 3
    EXPECT_EQ(SeeThroughText(1), QStringLiteral("ダイヤ2"));
    EXPECT_EQ(SeeThroughText(2), QString());
    window_->ActionHitIMGClick(); // the 2: the last card of the stacked shoe
    EXPECT_EQ(SeeThroughText(1), QString());
    window_->ActionHitIMGClick(); // none left: a new shoe is built for this card
    EXPECT_EQ(TableGame().F_CARDTBLIDX, 1);
    EXPECT_EQ(TableGame().F_CARDTBL.size(), 52u);
    ExpectSeeThroughFromIndex(TableGame());
}

// With a new shoe at every deal, the shoe left between rounds is never dealt from: the
// see-through window shows no cards then and says that the deal shuffles; during the round it
// shows the deal's own shoe.
TEST_F(MainWindowTest, WithANewShoeEveryRoundTheSeeThroughShowsNoCardsBetweenRounds)
{
    RuleSettings rules = DefaultRules();
    rules.shuffle = 0;
    rules.decks = 1;
    WriteRulesFile(rules);
    if (ScreenshotsWanted())
        UseStagedPictures(folder_);
    Open();
    window_->BtnSeeThroughBtnClick();
    QWidget* seeThrough = SeeThroughWindow();
    ASSERT_NE(seeThrough, nullptr);
    const auto* note = seeThrough->findChild<QLabel*>(QStringLiteral("ShuffleNote"));
    ASSERT_NE(note, nullptr);
    const auto expectBetweenRounds = [&](int round) {
        EXPECT_TRUE(note->isVisibleTo(seeThrough)) << round;
        for (int slot = 1; slot <= 12; ++slot)
            EXPECT_EQ(SeeThroughText(slot), QString()) << round << " " << slot;
    };
    expectBetweenRounds(-1);

    bool playedARound = false;
    for (int round = 0; round < 10 && !playedARound; ++round) {
        Bet(25);
        window_->ActionDealIMGClick();
        ASSERT_EQ(TableGame().F_CARDTBL.size(), 52u);
        if (TableGame().F_PLAYMODE == 1) {
            playedARound = true;
            EXPECT_FALSE(note->isVisibleTo(seeThrough));
            ExpectSeeThroughFromIndex(TableGame());
            EXPECT_FALSE(SeeThroughText(1).isEmpty());
            window_->ActionStandIMGClick();
        }
        ASSERT_EQ(TableGame().F_PLAYMODE, 0);
        EXPECT_GT(TableGame().F_CARDTBLIDX, 3); // the round's shoe still holds cards
        expectBetweenRounds(round);
    }
    EXPECT_TRUE(playedARound);
    SaveScreen("see-through-new-shoe-between-rounds.png");
}

// Both windows leave the keyboard to the table: the round is played with Enter, H and S while
// they are open, also with keys typed into either window.
TEST_F(MainWindowTest, KeysPlayWhileTheCountingAidsAreOpen)
{
    WriteCountingRules(1);
    Open();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->CountingSetBtnClick();
    window_->BtnSeeThroughBtnClick();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), window_.get());

    Bet(25);
    StackShoe({"H10", "S10", "D2", "C7", "H3", "S9"});
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Return);
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    QTest::keyClick(CountingWindow(), Qt::Key_H); // 12 takes the 3
    EXPECT_EQ(TableGame().F_P1CARDIDX, 3);
    EXPECT_EQ(SeeThroughText(1), QStringLiteral("スペード9"));
    QTest::keyClick(SeeThroughWindow(), Qt::Key_S); // 15 against 17
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(CountingText("Panel4").section(QLatin1Char(' '), 0, 2), QStringLiteral("5 / 52"));
}

// The chart viewer and the count advisor beside the table leave it the keyboard too: opened,
// the table stays active; Enter typed into the advisor deals, H typed into the viewer's grid
// hits without touching the chart, and S typed into the advisor stands.
TEST_F(MainWindowTest, KeysPlayWhileTheViewerAndTheAdvisorAreOpen)
{
    Open();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->StrategyViewBtnClick();
    window_->DormioBtnClick();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), window_.get());
    QWidget* viewer = BasicStrategyViewer();
    TDormioMainForm* advisor = CountAdvisorWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(advisor, nullptr);
    auto* grid = viewer->findChild<QTableWidget*>(QStringLiteral("StrategyGrid"));
    auto* cardButton = advisor->findChild<QPushButton*>(QStringLiteral("Button6"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(cardButton, nullptr);
    grid->setCurrentCell(1, 1);
    cardButton->click(); // a 5 seen at another table
    ASSERT_EQ(advisor->Advisor().Used(), 1);

    Bet(25);
    StackShoe({"H10", "S10", "D2", "C7", "H3", "S9"});
    QTest::keyClick(cardButton, Qt::Key_Return);
    ASSERT_EQ(TableGame().F_PLAYMODE, 1);
    QTest::keyClick(grid, Qt::Key_H); // 12 takes the 3
    EXPECT_EQ(TableGame().F_P1CARDIDX, 3);
    EXPECT_EQ(grid->item(1, 1) ? grid->item(1, 1)->text() : QString(), QString());
    QTest::keyClick(cardButton, Qt::Key_S); // 15 against 17
    EXPECT_EQ(TableGame().F_PLAYMODE, 0);
    EXPECT_EQ(advisor->Advisor().Used(), 1);
    EXPECT_FALSE(static_cast<BasicStrategyWindow*>(viewer)->IsModified());
    EXPECT_EQ(QApplication::activeWindow(), window_.get());
}

// A run of the simulator and the rules dialog each close both windows first.
TEST_F(MainWindowTest, ARunAndTheRulesCloseTheCountingAids)
{
    WriteCountingRules(6);
    Open();
    for (int round = 0; round < 2; ++round) {
        window_->CountingSetBtnClick();
        window_->BtnSeeThroughBtnClick();
        ASSERT_TRUE(CountingWindow()->isVisible());
        ASSERT_TRUE(SeeThroughWindow()->isVisible());
        if (round == 0) {
            window_->BtnAutoExecClick(); // refused for want of a system, after the closing
        } else {
            AnswerModalWindows([](TRuleDlgForm& form) { Press(form, "Button2"); });
            window_->RuleSettingBtnClick();
        }
        EXPECT_FALSE(CountingWindow()->isVisible()) << round;
        EXPECT_FALSE(SeeThroughWindow()->isVisible()) << round;
        EXPECT_FALSE(App().F_COUNTINGFLG) << round;
        EXPECT_FALSE(App().F_SEETHROUGHFLG) << round;
    }
}

TEST(SingleInstance, ASecondInstanceIsTurnedAway)
{
    SingleInstance first(QStringLiteral("corvella-test-instance"));
    ASSERT_TRUE(first.Claim());
    SingleInstance second(QStringLiteral("corvella-test-instance"));
    EXPECT_FALSE(second.Claim());
}

// The table's game at program end: every text and list emptied, every number zeroed.
TEST(TableGameTest, ClearEmptiesEverything)
{
    Game game;
    ResetEngineState(game);
    game.F_SHEET1BET.Set(10);
    game.F_BALANCE.Set(990);
    ClearEngineState(game);
    EXPECT_TRUE(game.F_BASEPATH.empty());
    EXPECT_TRUE(game.F_BALANCE.Text().empty());
    EXPECT_EQ(game.F_SPLIT_MAX, 0);
    EXPECT_FALSE(game.F_SPLIT_DAS_FLG);
    EXPECT_EQ(game.F_MAXIMUM, 0);
    EXPECT_TRUE(game.F_CARDTBL.empty());
}
