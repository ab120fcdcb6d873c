// The rules dialog: its plain rules (table/RulesInput.h) and the real dialog driven offscreen
// with scripted message boxes, over a temporary installation folder.

#include "table/RulesInput.h"
#include "table/TRuleDlgForm.h"

#include "presentation/app_state.h"

#include "engine/engine_state.h"
#include "engine/rules.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/DialogScript.h"
#include "common/ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// ---- Helpers ----

QString Shown(const std::string& cp932Message)
{
    // As DialogScript records it: line breaks as "\n".
    return ToQt(cp932Message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Keeps the order in which the boxes appeared, so one comparison with an expected list checks
// their texts, order and number together.
std::vector<QString> ShownTexts(const DialogScript& script)
{
    std::vector<QString> texts;
    for (const DialogScript::Message& message : script.Messages())
        texts.push_back(message.text);
    return texts;
}

// Comes in a box of its own, ahead of the invalid-input box: a balance of "100.50" shows this text
// first and then InvalidMessage with BalanceLine.
const QString PointMessage = QStringLiteral("残高に小数点を使う場合は.5のみ有効です");
// The head of a message that is never expected alone: the lines below are appended to it in field
// order, so "100.50" with limits 10 and 10 gives the head, BalanceLine and OrderLine in one box.
const QString InvalidMessage = QStringLiteral("入力値が不正です");
// The invalid-input message names the fields that failed, a line each.
const QString BalanceLine =
    QStringLiteral("\n開始残高：1から1000000までの半角数字を入力してください（小数点は .5 のみ）");
const QString MinimumLine =
    QStringLiteral("\nテーブルレート MIN：1から10000までの半角数字を入力してください");
const QString MaximumLine =
    QStringLiteral("\nテーブルレート MAX：1から10000までの半角数字を入力してください");
// For two limits that are each in range but badly ordered, such as 10 and 10. A limit that fails
// by itself gets its own line and not this one as well.
const QString OrderLine = QStringLiteral("\nテーブルレート：MAX は MIN より大きくしてください");
const QString NeedsFairMessage =
    QStringLiteral("シャッフルなしに設定するには乱数モードを【完全確率モード】に設定してください");
const QString TimingMessage = QStringLiteral("シャッフルタイミングは以下の通りです\n"
                                             "1デック：総枚数の65％消化時にシャッフル\n"
                                             "2デック：総枚数の75％消化時にシャッフル\n"
                                             "3デック～8デック：総枚数の80％消化時にシャッフル");
const QString ForcedMessage =
    QStringLiteral("完全確率以外が選択されたため毎ゲームシャッフルに変更します。");

RuleSettings Rules(const char* balance, int minimum, int maximum, bool memory, int speed,
                   RandomMode mode, int decks, int shuffle, int splitMax, bool das, bool ace,
                   int surrender)
{
    // The arguments are positional and several neighbours share a type, so a swapped pair still
    // compiles; keep the order of the signature in mind when adding a case.
    RuleSettings r;
    r.balance = balance;
    r.minimum = minimum;
    r.maximum = maximum;
    r.balanceMemory = memory;
    r.gameSpeed = speed;
    // RuleSettings keeps the mode as its label text, not as the enum value, so the same text can
    // be compared with the entry shown in PlayModeCombo.
    r.randomMode = RandomModeLabel(mode);
    r.decks = decks;
    // 1 means no shuffle between rounds and 0 a shuffle every round, the reverse of what the
    // field's name suggests: a file with 1 shows ShuffleRadioFalse checked.
    r.shuffle = shuffle;
    r.splitMax = splitMax;
    r.splitDas = das;
    r.splitAceResplit = ace;
    // 0 is no surrender, 1 is ESR and 2 is LSR, in the order of the three radio buttons.
    r.surrender = surrender;
    return r;
}

// The game the dialogs of these tests apply their rules to.
Game& TestGame()
{
    // One object serves all the tests of the process, so what a test stores stays until the next
    // reset; SetUp does that before each fixture test, and the looping tests repeat it where a
    // case must start fresh.
    static Game game;
    return game;
}

// Every rule field of the game, both balances included, as one text.
std::string EngineRuleFields()
{
    // The game speed is held by the application state and not by the game, so it is passed in. The
    // two balances are appended because the one in play and the starting one can differ, and a
    // change to either must show.
    return RulesText(CurrentRules(TestGame(), App().GameSpeed)) + "|" +
           TestGame().F_BALANCE.Text() + "|" + TestGame().F_BALANCE_DEF.Text();
}

// ---- Fixture ----

class RuleDlgFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test has a slash in its name, which would otherwise split the folder
        // name into nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id and the test name keep test programs that run side by side out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("corvella-rules-" + std::to_string(::getpid()) + "-" + name);
        // Clears what an earlier run with the same process id may have left, since a stale rules
        // file would change what the dialog shows.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "System");
        // Has to come before anything asks for RulesFilePath(), so that the tests read and write
        // the temporary folder and not a real installation.
        SetBasePath(folder_.string() + "/");
        // The game and the application state both outlive a single test, so both go back to their
        // start-up values here.
        ResetEngineState(TestGame());
        ResetAppState();
    }

    // Also runs after a failed ASSERT in the test body, so the folder goes away in that case too.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    const std::filesystem::path& Folder() const { return folder_; }

    static bool RulesFileExists() { return FileExists(RulesFilePath()); }

    // Shows the dialog and lets its first paint (which reads the rules file) run.
    static void ShowAndPaint(TRuleDlgForm& form)
    {
        form.show();
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on with its
        // next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // repaint() paints before it returns, where update() would only schedule it. The controls
        // thus hold the file's values by the time the caller looks at them or types into them.
        form.repaint();
    }

    template <typename Widget>
    static Widget* Control(const QWidget& form, const char* name)
    {
        // The lookup needs both the object name and the widget type to match, and gives null
        // otherwise. The check is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value; the failure is recorded and the null still reaches the caller.
        Widget* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void TypeInto(const QWidget& form, const char* name, const char* text)
    {
        QLineEdit* edit = Control<QLineEdit>(form, name);
        // The old text is removed first, since key clicks add to what is there. With an empty text
        // the edit simply stays empty, which is how the cases with a missing entry are made.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    static void Click(const QWidget& form, const char* name)
    {
        auto* button = Control<QAbstractButton>(form, name);
        // A hidden button could not be clicked by a user, so the helper stops here and does not
        // send it an event.
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    static void Choose(const QWidget& form, const char* name, const QString& item)
    {
        QComboBox* combo = Control<QComboBox>(form, name);
        // Looks for the whole item text, and a text that is not in the list fails the test at
        // once. Setting the index to the entry already chosen is no change and sends no change
        // signal.
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << name << " " << item.toStdString();
        combo->setCurrentIndex(index);
    }

private:
    std::filesystem::path folder_;
};

// ---- The plain rules ----

struct InputCase
{
    // The three texts are given exactly as typed, unparsed, so that blank, signed and malformed
    // entries can be listed beside the good ones.
    const char* balance;
    const char* minimum;
    const char* maximum;
    std::vector<QString> messages; // empty: accepted
};

const std::vector<InputCase>& InputCases()
{
    // The cases sit on both sides of each limit. A balance runs from 1 to 1000000, whole or with
    // ".5", so 0.5 and 1000000.5 are both out. The table limits are whole numbers from 1 to 10000,
    // and the maximum must be strictly greater: 10 and 11 pass, 10 and 10 do not. "1.2.5" ends in
    // .5 and so gets the invalid-input message without the decimal-point one.
    static const std::vector<InputCase> cases = {
        {"100.5", "1", "1000", {}},
        {"100.50", "1", "1000", {PointMessage, InvalidMessage + BalanceLine}},
        {"100.05", "1", "1000", {PointMessage, InvalidMessage + BalanceLine}},
        {"5.", "1", "1000", {PointMessage, InvalidMessage + BalanceLine}},
        {"0", "1", "1000", {InvalidMessage + BalanceLine}},
        {"0.5", "1", "1000", {InvalidMessage + BalanceLine}},
        {"1", "1", "1000", {}},
        {"1000000", "1", "1000", {}},
        {"1000000.5", "1", "1000", {InvalidMessage + BalanceLine}},
        {"1000001", "1", "1000", {InvalidMessage + BalanceLine}},
        {"1.2.5", "1", "1000", {InvalidMessage + BalanceLine}},
        {"12a", "1", "1000", {InvalidMessage + BalanceLine}},
        {"-5", "1", "1000", {InvalidMessage + BalanceLine}},
        {"", "1", "1000", {InvalidMessage + BalanceLine}},
        {"5000", "10", "10", {InvalidMessage + OrderLine}},
        {"5000", "10", "9", {InvalidMessage + OrderLine}},
        {"5000", "10", "11", {}},
        {"5000", "0", "10", {InvalidMessage + MinimumLine}},
        {"5000", "1", "10000", {}},
        {"5000", "1", "10001", {InvalidMessage + MaximumLine}},
        {"5000", "1.5", "100", {InvalidMessage + MinimumLine}},
        {"5000", "", "100", {InvalidMessage + MinimumLine}},
        {"5000", "1", "", {InvalidMessage + MaximumLine}},
        {"100.50", "10", "10", {PointMessage, InvalidMessage + BalanceLine + OrderLine}},
    };
    return cases;
}

TEST(RulesInput, ChecksTheThreeEdits)
{
    for (const InputCase& c : InputCases()) {
        std::vector<QString> shown;
        // The messages come back as CP932 text with "\r\n" line breaks; Shown turns them into the
        // form DialogScript records, so this test and the dialog test can share one table. An
        // accepted input returns no message, and the two empty lists compare equal.
        for (const std::string& message : CheckRulesInput(c.balance, c.minimum, c.maximum))
            shown.push_back(Shown(message));
        EXPECT_EQ(shown, c.messages) << c.balance << " " << c.minimum << " " << c.maximum;
    }
}

TEST(RulesInput, GameSpeedItems)
{
    // An ASSERT, because the loop further down indexes the three items and must not run on a
    // shorter list.
    ASSERT_EQ(GameSpeedItems().size(), 3u);
    const struct
    {
        QString item;
        int speed;
    } items[] = {{QStringLiteral("★　　　　　遅い"), 300},
                 {QStringLiteral("★★"), 150},
                 {QStringLiteral("★★★　　早い"), 25},
                 {QStringLiteral("★"), 150},
                 {QString(), 150}};
    // The item has to match as a whole: a lone star is not taken for the slow item that begins
    // with it, and like an empty text it falls back to 150.
    for (const auto& c : items)
        EXPECT_EQ(GameSpeedFromItem(FromQt(c.item)), c.speed) << c.item.toStdString();
    const int speeds[] = {300, 150, 25};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GameSpeedFromItem(GameSpeedItems()[i]), speeds[i]);

    const struct
    {
        int speed;
        int index;
    } indexes[] = {{300, 0}, {150, 1}, {25, 2}, {200, 1}, {0, 1}};
    // A speed that no item stands for, such as 200 or 0, selects the middle item, in step with the
    // fallback to 150 in the other direction.
    for (const auto& c : indexes)
        EXPECT_EQ(GameSpeedItemIndex(c.speed), c.index) << c.speed;
}

TEST(RulesInput, SplitAndDeckItems)
{
    const std::vector<std::string> splits = {Utf8ToShiftJis("2ハンドまで"),
                                             Utf8ToShiftJis("3ハンドまで"),
                                             Utf8ToShiftJis("4ハンドまで")};
    EXPECT_EQ(SplitItems(), splits);
    EXPECT_EQ(SplitMaxFromItem(splits[0]), 2);
    EXPECT_EQ(SplitMaxFromItem(splits[1]), 3);
    EXPECT_EQ(SplitMaxFromItem(splits[2]), 4);
    // An unknown text gives the smallest limit, two hands.
    EXPECT_EQ(SplitMaxFromItem("x"), 2);

    const struct
    {
        int splitMax;
        int index;
    } indexes[] = {{2, 0}, {3, 1}, {4, 2}, {1, 0}, {5, 0}};
    // Values outside 2 to 4 fall back to the first item on either side: 1 and 5 both give index 0,
    // not the nearest item.
    for (const auto& c : indexes)
        EXPECT_EQ(SplitMaxItemIndex(c.splitMax), c.index) << c.splitMax;

    // Guards the indexing below. The list starts at one deck, so the item for n decks sits at n -
    // 1.
    ASSERT_EQ(DeckItems().size(), 8u);
    for (int decks = 1; decks <= 8; ++decks)
        EXPECT_EQ(DecksFromItem(DeckItems()[decks - 1]), decks);
}

TEST(RulesInput, BalanceTexts)
{
    const struct
    {
        const char* file;
        const char* shown;
    } display[] = {{"1234.50", "1234.5"}, {"1234.00", "1234"}, {"5000", "5000"},
                   {"100.5", "100.5"},    {"7.25", "7.25"},    {"1.500", "1.50"}};
    // Trims the file's two-decimal form for the edit: ".00" goes entirely, and otherwise one final
    // zero behind the point is dropped, so "1.500" becomes "1.50" and not "1.5". "5000" has no
    // point and keeps its zeros.
    for (const auto& c : display)
        EXPECT_EQ(BalanceForDisplay(c.file), c.shown) << c.file;

    // Blanks and tabs go from both ends, and an empty text passes through unchanged.
    EXPECT_EQ(TrimBlanks("  250 \t"), "250");
    EXPECT_EQ(TrimBlanks(""), "");
    // A full-width blank is text, not a blank to trim.
    EXPECT_EQ(TrimBlanks(Utf8ToShiftJis("　1")), Utf8ToShiftJis("　1"));
}

// ---- The dialog ----

TEST_F(RuleDlgFormTest, IsTheFixedSizeDialogWithEveryNamedControl)
{
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);

    EXPECT_EQ(form.objectName(), QStringLiteral("TRuleDlgForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ルール設定"));
    EXPECT_EQ(form.size(), QSize(550, 615));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    // This flag is two bits, one for each button, so a zero result shows that neither is offered.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(form.font().family(), QStringLiteral("IPAPGothic"));

    // The object names are the keys by which the other tests find these controls, odd spellings
    // included. Renaming a control in the dialog means renaming it here and in those tests.
    const struct
    {
        const char* name;
        QString caption;
    } buttons[] = {
        {"ShuffleRadioTrue", QStringLiteral("する")},
        {"ShuffleRadioFalse", QStringLiteral("しない")},
        {"SurrenderRadioNone", QStringLiteral("なし")},
        {"SurrenderRadioESR", QStringLiteral("ESR（アーリーサレンダー）")},
        {"SurrenderRadioLSR", QStringLiteral("LSR（レイトサレンダー）")},
        {"SplitDasCheck", QStringLiteral("DAS（スプリット後のダブル可）")},
        {"SplitAceReSplit", QStringLiteral("Aの再スプリットが可能（制限4ハンド）")},
        {"CheckBox3", QStringLiteral("DOA（最初の2枚の状態ならダブルダウン可能　DAS含）")},
        {"BlanceMemoryCheck", QStringLiteral("残高を記憶する")},
        {"Button1", QStringLiteral("設定")},
        {"Button2", QStringLiteral("キャンセル")},
    };
    for (const auto& b : buttons) {
        // A missing control has already been recorded as a failure by the lookup; the check for
        // null lets the loop go on and report the others too.
        if (auto* button = Control<QAbstractButton>(form, b.name)) {
            EXPECT_EQ(button->text(), b.caption) << b.name;
        }
    }
    for (const char* name : {"Edit1", "Edit2", "Edit3"})
        Control<QLineEdit>(form, name);

    const struct
    {
        const char* name;
        QStringList items;
    } combos[] = {
        {"DeckCombo", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"PlayModeCombo",
         {QStringLiteral("完全確率モード"), QStringLiteral("クリプトロジックモード"),
          QStringLiteral("プレイテックモード"), QStringLiteral("天国モード"),
          QStringLiteral("スーパー天国モード"), QStringLiteral("地獄モード"),
          QStringLiteral("スーパー地獄モード")}},
        {"SplitCombo",
         {QStringLiteral("2ハンドまで"), QStringLiteral("3ハンドまで"),
          QStringLiteral("4ハンドまで")}},
        {"GameSpeedCombo",
         {QStringLiteral("★　　　　　遅い"), QStringLiteral("★★"), QStringLiteral("★★★　　早い")}},
    };
    for (const auto& c : combos) {
        QComboBox* combo = Control<QComboBox>(form, c.name);
        if (!combo)
            continue;
        EXPECT_FALSE(combo->isEditable()) << c.name;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The order counts as well as the texts, because GameSpeedItemIndex and SplitMaxItemIndex
        // give positions in these lists.
        EXPECT_EQ(items, c.items) << c.name;
    }

    QStringList captions;
    // Titles are collected first and then searched, so the test does not depend on the order in
    // which the dialog creates its groups.
    for (const QGroupBox* group : form.findChildren<QGroupBox*>())
        captions << group->title();
    for (const char* caption :
         {"デック数", "乱数エミュレートモード", "毎ゲームシャッフル", "サレンダー", "スプリット",
          "ダブルダウン", "ゲーム速度", "テーブルレート", "開始残高"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;

    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    for (const char* text :
         {"※トランプを何組使うかの選択です", "※乱数生成のモードです",
          "※1ゲーム毎にシャッフルを行うかどうかの設定です",
          "※ESR・・・ディーラーがブラックジャックを確認する前にサレンダーが可能です",
          "※LSR・・・ディーラーがブラックジャックではない場合のみサレンダーが可能です", "制限",
          "※設定の変更はできません", "※ゲーム速度の設定を行います", "MIN", "MAX",
          "※1から10000までの設定が可能です", "※1から100000までの設定が可能です"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;

    // Doubling is a fixed rule: shown checked, never changeable.
    auto* doa = Control<QCheckBox>(form, "CheckBox3");
    EXPECT_TRUE(doa->isChecked());
    EXPECT_FALSE(doa->isEnabled());
}

TEST_F(RuleDlgFormTest, ShowsTheDefaultsWithoutAFile)
{
    // Deliberately not the default 5000, so that the 5000 expected in Edit1 proves the dialog
    // shows the default rules and not the balance in play.
    TestGame().F_BALANCE.SetText("1000.00");
    DialogScript script;
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);

    EXPECT_EQ(Control<QComboBox>(form, "DeckCombo")->currentText(), QStringLiteral("6"));
    EXPECT_EQ(Control<QComboBox>(form, "PlayModeCombo")->currentText(),
              QStringLiteral("完全確率モード"));
    EXPECT_TRUE(Control<QRadioButton>(form, "ShuffleRadioTrue")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(form, "SurrenderRadioNone")->isChecked());
    EXPECT_EQ(Control<QComboBox>(form, "SplitCombo")->currentText(), QStringLiteral("2ハンドまで"));
    EXPECT_TRUE(Control<QCheckBox>(form, "SplitDasCheck")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(form, "SplitAceReSplit")->isChecked());
    EXPECT_EQ(Control<QComboBox>(form, "GameSpeedCombo")->currentText(), QStringLiteral("★★"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("5000"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit3")->text(), QStringLiteral("1000"));
    EXPECT_FALSE(Control<QCheckBox>(form, "BlanceMemoryCheck")->isChecked());
    EXPECT_TRUE(Control<QPushButton>(form, "Button2")->isEnabled());

    // Showing touches neither the engine state nor the folder.
    EXPECT_EQ(TestGame().F_BALANCE.Text(), "1000.00");
    // The start-up maximum of the engine is 500 while the dialog offers 1000 by default, so an
    // early write into the game would show up here.
    EXPECT_EQ(TestGame().F_MAXIMUM, 500);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_FALSE(RulesFileExists());
}

struct FileCase
{
    // What is written to the file; the fields after it say how the dialog must show those values,
    // with the two radio entries naming the button that has to be checked.
    RuleSettings file;
    QString balance; // as Edit1 shows it
    QString speed;
    QString split;
    const char* shuffleRadio;
    const char* surrenderRadio;
    bool trailingLineEnd = false; // the file ends in "\r\n", as after a hand edit
};

TEST_F(RuleDlgFormTest, ShowsTheFileValuesWithoutInterlockMessages)
{
    // The first case joins the hell mode with no shuffle, a pair that a click would refuse.
    // Loading shows it as it stands, since the checks between mode and shuffle answer to the
    // user's changes and not to the file.
    const FileCase cases[] = {
        {Rules("1234.50", 5, 200, true, 300, RandomMode::Hell, 1, 1, 3, false, true, 1),
         QStringLiteral("1234.5"), QStringLiteral("★　　　　　遅い"), QStringLiteral("3ハンドまで"),
         "ShuffleRadioFalse", "SurrenderRadioESR"},
        {Rules("1234.00", 1, 10000, false, 25, RandomMode::Fair, 8, 1, 4, true, false, 2),
         QStringLiteral("1234"), QStringLiteral("★★★　　早い"), QStringLiteral("4ハンドまで"),
         "ShuffleRadioFalse", "SurrenderRadioLSR"},
        {Rules("5000", 10, 11, false, 150, RandomMode::Cryptologic, 2, 0, 2, true, false, 0),
         QStringLiteral("5000"), QStringLiteral("★★"), QStringLiteral("2ハンドまで"),
         "ShuffleRadioTrue", "SurrenderRadioNone"},
        {Rules("1000000", 1, 2, true, 150, RandomMode::SuperHell, 4, 0, 3, false, true, 0),
         QStringLiteral("1000000"), QStringLiteral("★★"), QStringLiteral("3ハンドまで"),
         "ShuffleRadioTrue", "SurrenderRadioNone", true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file.balance);
        ResetEngineState(TestGame());
        WriteRulesFile(c.file);
        // Appending an empty line adds nothing but the line end, so the content before it stays
        // the same and must still load.
        if (c.trailingLineEnd)
            AppendTextLine("", RulesFilePath());
        // Taken after the file is written and before the dialog exists, so any later difference
        // comes from showing the dialog.
        const std::string engineBefore = EngineRuleFields();
        DialogScript script;
        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);

        EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), c.balance);
        EXPECT_EQ(Control<QLineEdit>(form, "Edit2")->text(), QString::number(c.file.minimum));
        EXPECT_EQ(Control<QLineEdit>(form, "Edit3")->text(), QString::number(c.file.maximum));
        EXPECT_EQ(Control<QCheckBox>(form, "BlanceMemoryCheck")->isChecked(), c.file.balanceMemory);
        EXPECT_EQ(Control<QComboBox>(form, "GameSpeedCombo")->currentText(), c.speed);
        EXPECT_EQ(Control<QComboBox>(form, "PlayModeCombo")->currentText(),
                  ToQt(c.file.randomMode));
        EXPECT_EQ(Control<QComboBox>(form, "DeckCombo")->currentText(),
                  QString::number(c.file.decks));
        EXPECT_TRUE(Control<QRadioButton>(form, c.shuffleRadio)->isChecked());
        EXPECT_EQ(Control<QComboBox>(form, "SplitCombo")->currentText(), c.split);
        EXPECT_EQ(Control<QCheckBox>(form, "SplitDasCheck")->isChecked(), c.file.splitDas);
        EXPECT_EQ(Control<QCheckBox>(form, "SplitAceReSplit")->isChecked(), c.file.splitAceResplit);
        EXPECT_TRUE(Control<QRadioButton>(form, c.surrenderRadio)->isChecked());
        EXPECT_TRUE(script.Messages().empty());

        // Only shown: the engine state keeps its own rules until the input is confirmed.
        EXPECT_EQ(EngineRuleFields(), engineBefore);
    }
}

TEST_F(RuleDlgFormTest, AnInvalidFileLeavesTheDefaultsAndTheFile)
{
    WriteWholeFile(RulesFilePath(), "not hexadecimal");
    // A balance apart from the default 5000 tells the two sources apart: the edit must show the
    // default, and the game must keep 777.5.
    TestGame().F_BALANCE.SetText("777.5");
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("5000"));
    EXPECT_EQ(TestGame().F_BALANCE.Text(), "777.5");
    // An unreadable file is neither repaired nor deleted by showing the dialog; its bytes stay as
    // they were.
    EXPECT_EQ(ReadWholeFile(RulesFilePath()), "not hexadecimal");
}

TEST_F(RuleDlgFormTest, ConfirmingChecksTheThreeEdits)
{
    for (const InputCase& c : InputCases()) {
        SCOPED_TRACE(std::string(c.balance) + " " + c.minimum + " " + c.maximum);
        // An accepted case leaves a rules file behind. Without this the next dialog would start
        // from that file, and a refused case would find it and fail the check that nothing was
        // written.
        std::filesystem::remove(Folder() / "System" / "Rules.dat");
        ResetEngineState(TestGame());
        DialogScript script;
        // One answer for each expected box, so a case that shows more boxes than listed ends with
        // an unanswered one.
        for (size_t i = 0; i < c.messages.size(); ++i)
            script.QueueMessageBoxAnswer(QMessageBox::Ok);
        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);
        TypeInto(form, "Edit1", c.balance);
        TypeInto(form, "Edit2", c.minimum);
        TypeInto(form, "Edit3", c.maximum);
        Click(form, "Button1");

        EXPECT_EQ(ShownTexts(script), c.messages);
        EXPECT_EQ(script.Unanswered(), 0);
        const bool accepted = c.messages.empty();
        EXPECT_EQ(form.isVisible(), !accepted);
        // A shown dialog's result starts as Rejected, so refused input leaves it there while the
        // window stays open; the visibility check above is what tells this from a cancel.
        EXPECT_EQ(form.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(RulesFileExists(), accepted);
        if (accepted) {
            // The typed text is kept as it is and goes into both balances: confirming the rules
            // starts the balance afresh, and "100.5" is not padded to two decimals.
            EXPECT_EQ(TestGame().F_BALANCE.Text(), c.balance);
            EXPECT_EQ(TestGame().F_BALANCE_DEF.Text(), c.balance);
            // The conversion is done only for accepted cases, so std::stoi never meets an empty
            // entry.
            EXPECT_EQ(TestGame().F_MINIMUM, std::stoi(c.minimum));
            EXPECT_EQ(TestGame().F_MAXIMUM, std::stoi(c.maximum));
        } else {
            // Nothing stored: the start-up limits stay.
            EXPECT_EQ(TestGame().F_MINIMUM, 1);
            EXPECT_EQ(TestGame().F_MAXIMUM, 500);
        }
    }
}

TEST_F(RuleDlgFormTest, ConfirmingTrimsTheEdits)
{
    DialogScript script;
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);
    TypeInto(form, "Edit1", "  250.5 ");
    TypeInto(form, "Edit2", " 5");
    TypeInto(form, "Edit3", "50  ");
    Click(form, "Button1");

    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The trimmed text is also written back into the edits, so what they show is what was checked
    // and stored.
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("250.5"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("5"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit3")->text(), QStringLiteral("50"));
    EXPECT_EQ(TestGame().F_BALANCE.Text(), "250.5");
    EXPECT_EQ(TestGame().F_MINIMUM, 5);
    EXPECT_EQ(TestGame().F_MAXIMUM, 50);
}

TEST_F(RuleDlgFormTest, NoShuffleNeedsTheFairMode)
{
    // Starts at 0 to include the fair mode, the one mode where the click succeeds and brings the
    // timing note.
    for (int mode = 0; mode < RandomModeCount; ++mode) {
        const QString label = ToQt(RandomModeLabel(static_cast<RandomMode>(mode)));
        SCOPED_TRACE(label.toStdString());
        DialogScript script;
        // Exactly one box follows in each mode, either the timing note or the refusal, so one
        // answer is enough.
        script.QueueMessageBoxAnswer(QMessageBox::Ok);
        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);
        // Changing the mode while "する" is chosen says nothing.
        Choose(form, "PlayModeCombo", label);
        EXPECT_TRUE(script.Messages().empty());

        Click(form, "ShuffleRadioFalse");
        const bool fair = mode == static_cast<int>(RandomMode::Fair);
        EXPECT_EQ(ShownTexts(script),
                  std::vector<QString>{fair ? TimingMessage : NeedsFairMessage});
        // A refused click moves the choice back to shuffling every round and leaves the mode
        // alone; the user has to change the mode first and click again.
        EXPECT_EQ(Control<QRadioButton>(form, "ShuffleRadioFalse")->isChecked(), fair);
        EXPECT_EQ(Control<QRadioButton>(form, "ShuffleRadioTrue")->isChecked(), !fair);
        EXPECT_EQ(Control<QComboBox>(form, "PlayModeCombo")->currentText(), label);
    }
}

TEST_F(RuleDlgFormTest, LeavingTheFairModeRestoresTheShuffleEveryRound)
{
    // Starts at 1 because entry 0 is the fair mode, which is already chosen by default, and
    // choosing it again would not be a change.
    for (int mode = 1; mode < RandomModeCount; ++mode) {
        const QString label = ToQt(RandomModeLabel(static_cast<RandomMode>(mode)));
        SCOPED_TRACE(label.toStdString());
        DialogScript script;
        // Two boxes are expected in turn: the timing note when shuffling is switched off, then the
        // note that the new mode switches it on again.
        script.QueueMessageBoxAnswer(QMessageBox::Ok);
        script.QueueMessageBoxAnswer(QMessageBox::Ok);
        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);
        Click(form, "ShuffleRadioFalse");
        Choose(form, "PlayModeCombo", label);

        // The inner parentheses are needed: the preprocessor would take the comma between the
        // braces as the start of another macro argument.
        EXPECT_EQ(ShownTexts(script), (std::vector<QString>{TimingMessage, ForcedMessage}));
        EXPECT_TRUE(Control<QRadioButton>(form, "ShuffleRadioTrue")->isChecked());
        EXPECT_EQ(Control<QComboBox>(form, "PlayModeCombo")->currentText(), label);
    }
}

TEST_F(RuleDlgFormTest, HellModeFromTheFileThenNoShuffleSwitchesBack)
{
    WriteRulesFile(Rules("5000", 1, 1000, false, 150, RandomMode::Hell, 6, 0, 2, true, false, 0));
    DialogScript script;
    script.QueueMessageBoxAnswer(QMessageBox::Ok);
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);
    // The mode must already have come from the file, or the refusal below would prove nothing;
    // here it was never chosen in the combo box by the user.
    ASSERT_EQ(Control<QComboBox>(form, "PlayModeCombo")->currentText(),
              QStringLiteral("地獄モード"));
    Click(form, "ShuffleRadioFalse");
    EXPECT_EQ(ShownTexts(script), std::vector<QString>{NeedsFairMessage});
    EXPECT_TRUE(Control<QRadioButton>(form, "ShuffleRadioTrue")->isChecked());
}

TEST_F(RuleDlgFormTest, MustConfirmDisablesCancel)
{
    TRuleDlgForm form(TestGame(), nullptr, true);
    ShowAndPaint(form);
    EXPECT_FALSE(Control<QPushButton>(form, "Button2")->isEnabled());
    // Three ways out are tried: the Escape key, a direct reject(), and close(), which returns
    // false when the dialog turns the close event down. Each must leave the window open, since
    // disabling the button alone would not stop them.
    QTest::keyClick(&form, Qt::Key_Escape);
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(RuleDlgFormTest, CancelClosesWithoutStoring)
{
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);
    TypeInto(form, "Edit2", "50");
    Click(form, "Button2");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // 50 was typed but 1 is still the start-up minimum: edits reach the game only through the
    // confirming button.
    EXPECT_EQ(TestGame().F_MINIMUM, 1);
    EXPECT_FALSE(RulesFileExists());
}

// The table mid-session: the file holds the rules (and the starting balance without balance
// memory) while the engine state's balance has moved on. Cancel after editing changes nothing.
TEST_F(RuleDlgFormTest, CancelLeavesTheEngineStateAsItWas)
{
    for (const bool memory : {false, true}) {
        SCOPED_TRACE(memory);
        const RuleSettings rules =
            Rules("5000", 5, 200, memory, 25, RandomMode::Heaven, 3, 0, 4, true, true, 2);
        ApplyRules(TestGame(), rules);
        // Set after ApplyRules, so that the balance in play, 1200.00, differs from the starting
        // balance of 5000. A cancel that put the starting balance back would then be noticed.
        TestGame().F_BALANCE.SetText("1200.00");
        SaveRules(TestGame(), App().GameSpeed);
        // Both records are taken after saving, so they describe the state the dialog opens on. The
        // edits that follow touch the balance, the minimum and the decks, and none of the three
        // may reach either record.
        const std::string file = ReadWholeFile(RulesFilePath());
        const std::string engineBefore = EngineRuleFields();

        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);
        TypeInto(form, "Edit1", "300");
        TypeInto(form, "Edit2", "50");
        Choose(form, "DeckCombo", QStringLiteral("8"));
        Click(form, "Button2");
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(EngineRuleFields(), engineBefore);
        EXPECT_EQ(TestGame().F_BALANCE.Text(), "1200.00");
        EXPECT_EQ(ReadWholeFile(RulesFilePath()), file);
    }
}

// A rules file that cannot be written (a folder in its place): confirming says so and closes
// with the rules in the engine state, so that a first start can go on; the folder stays.
TEST_F(RuleDlgFormTest, ConfirmingWhenTheFileCannotBeWritten)
{
    // Opening a folder for writing fails whatever rights the test runs with, which taking away
    // write permission would not ensure.
    std::filesystem::create_directories(Folder() / "System" / "Rules.dat");
    DialogScript script;
    TRuleDlgForm form(TestGame(), nullptr, true);
    ShowAndPaint(form);
    TypeInto(form, "Edit2", "10");
    Click(form, "Button1");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // No answer is queued for this box, and the script records its text all the same.
    EXPECT_EQ(
        ShownTexts(script),
        std::vector<QString>{QStringLiteral("ルール設定ファイルを保存できませんでした\n") +
                             ToQt(RulesFilePath()) +
                             QStringLiteral("\n設定した内容はプログラムの終了まで使われます")});
    // Nothing can be read from the folder either, so the dialog starts from the default rules, and
    // the typed minimum is the one difference.
    RuleSettings expected = DefaultRules();
    expected.minimum = 10;
    EXPECT_EQ(RulesText(CurrentRules(TestGame(), App().GameSpeed)), RulesText(expected));
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "System" / "Rules.dat"));
}

struct ConfirmCase
{
    // The fields down to the memory flag are the user's actions on the dialog, and the last one
    // holds the rules that must result from them.
    const char* deck;
    RandomMode mode;
    // True here corresponds to shuffle 1 in the expected rules. It can be asked for only with the
    // fair mode, because the dialog refuses it with the others.
    bool noShuffle;
    const char* surrenderRadio;
    QString split;
    bool das;
    bool ace;
    QString speed;
    const char* balance;
    const char* minimum;
    const char* maximum;
    bool memory;
    RuleSettings expected;
};

TEST_F(RuleDlgFormTest, ConfirmingWritesTheFileThatLoadRulesReadsBack)
{
    const ConfirmCase cases[] = {
        {"3", RandomMode::Fair, true, "SurrenderRadioLSR", QStringLiteral("4ハンドまで"), false,
         true, QStringLiteral("★★★　　早い"), "2500.5", "5", "2000", true,
         Rules("2500.5", 5, 2000, true, 25, RandomMode::Fair, 3, 1, 4, false, true, 2)},
        {"1", RandomMode::Hell, false, "SurrenderRadioESR", QStringLiteral("3ハンドまで"), true,
         false, QStringLiteral("★　　　　　遅い"), "100", "10", "10000", false,
         Rules("100", 10, 10000, false, 300, RandomMode::Hell, 1, 0, 3, true, false, 1)},
        {"8", RandomMode::Playtech, false, "SurrenderRadioNone", QStringLiteral("2ハンドまで"),
         true, true, QStringLiteral("★★"), "1000000", "1", "2", false,
         Rules("1000000", 1, 2, false, 150, RandomMode::Playtech, 8, 0, 2, true, true, 0)},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.balance);
        std::filesystem::remove(Folder() / "System" / "Rules.dat");
        ResetEngineState(TestGame());
        DialogScript script;
        script.QueueMessageBoxAnswer(QMessageBox::Ok); // the timing note of "しない"
        TRuleDlgForm form(TestGame());
        ShowAndPaint(form);
        Choose(form, "DeckCombo", QString::fromLatin1(c.deck));
        // The mode is chosen before the shuffle button: no shuffle is refused outside the fair
        // mode, and leaving the fair mode afterwards would switch shuffling on again and show
        // another box.
        Choose(form, "PlayModeCombo", ToQt(RandomModeLabel(c.mode)));
        Click(form, c.noShuffle ? "ShuffleRadioFalse" : "ShuffleRadioTrue");
        Click(form, c.surrenderRadio);
        Choose(form, "SplitCombo", c.split);
        // The state is set outright because a click would only toggle it: DAS is checked by
        // default, so clicking it for a case that wants it on would turn it off.
        Control<QCheckBox>(form, "SplitDasCheck")->setChecked(c.das);
        Control<QCheckBox>(form, "SplitAceReSplit")->setChecked(c.ace);
        Choose(form, "GameSpeedCombo", c.speed);
        TypeInto(form, "Edit1", c.balance);
        TypeInto(form, "Edit2", c.minimum);
        TypeInto(form, "Edit3", c.maximum);
        Control<QCheckBox>(form, "BlanceMemoryCheck")->setChecked(c.memory);
        Click(form, "Button1");

        EXPECT_EQ(form.result(), QDialog::Accepted);
        // Counts the boxes shown without an answer waiting. The last two cases show no box and
        // leave their queued Ok unused, and the count is still 0.
        EXPECT_EQ(script.Unanswered(), 0);
        // Stored in the engine state...
        EXPECT_EQ(RulesText(CurrentRules(TestGame(), App().GameSpeed)), RulesText(c.expected));
        EXPECT_EQ(TestGame().F_BALANCE_DEF.Text(), c.balance);
        // ...and written to the file, which the start-up loading reads back.
        ASSERT_TRUE(RulesFileExists());
        // Wipes the rules just stored in the game, so the comparison after loading cannot pass on
        // values left from the confirmation.
        ResetEngineState(TestGame());
        ASSERT_EQ(LoadRules(TestGame()), RulesLoad::Loaded);
        EXPECT_EQ(RulesText(CurrentRules(TestGame(), App().GameSpeed)), RulesText(c.expected));
    }
}

TEST_F(RuleDlgFormTest, ConfirmingUnchangedRewritesTheShownBalance)
{
    const RuleSettings file =
        Rules("1234.50", 5, 200, false, 300, RandomMode::Fair, 2, 1, 3, true, false, 1);
    WriteRulesFile(file);
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);
    Click(form, "Button1");
    EXPECT_EQ(form.result(), QDialog::Accepted);

    RuleSettings expected = file;
    // The edit showed "1234.50" as "1234.5", and confirming stores the shown text. All the other
    // rules must come back just as the file had them.
    expected.balance = "1234.5";
    ResetEngineState(TestGame());
    ASSERT_EQ(LoadRules(TestGame()), RulesLoad::Loaded);
    EXPECT_EQ(RulesText(CurrentRules(TestGame(), App().GameSpeed)), RulesText(expected));
}

// Runs ShowRulesDialog and acts on the dialog once it is up.
int RunDialog(QWidget* owner, bool mustConfirm, const std::function<void(TRuleDlgForm&)>& act)
{
    // The call below blocks until the dialog closes, so the action is put on the event loop first
    // and runs from inside it. Capturing act by reference is fine for the same reason: RunDialog
    // is still on the stack when the timer fires.
    QTimer::singleShot(0, [&act] {
        auto* form = qobject_cast<TRuleDlgForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The action has to close the dialog itself, or the call below never returns.
        act(*form);
    });
    return ShowRulesDialog(owner, TestGame(), mustConfirm);
}

TEST_F(RuleDlgFormTest, ShowRulesDialogReturnsZeroOnlyWhenConfirmed)
{
    // The cancelled run comes first and leaves no file, so the confirmed run after it still starts
    // from the default rules.
    EXPECT_EQ(RunDialog(nullptr, false,
                        [](TRuleDlgForm& form) {
                            QTest::mouseClick(form.findChild<QPushButton*>("Button2"),
                                              Qt::LeftButton);
                        }),
              -1);
    EXPECT_FALSE(RulesFileExists());

    EXPECT_EQ(RunDialog(nullptr, true,
                        [](TRuleDlgForm& form) {
                            EXPECT_FALSE(form.findChild<QPushButton*>("Button2")->isEnabled());
                            QTest::mouseClick(form.findChild<QPushButton*>("Button1"),
                                              Qt::LeftButton);
                        }),
              0);
    EXPECT_TRUE(RulesFileExists());
    // Nothing was edited before confirming, so the default rules are what the game must hold now.
    EXPECT_EQ(RulesText(CurrentRules(TestGame(), App().GameSpeed)), RulesText(DefaultRules()));
}

TEST_F(RuleDlgFormTest, ShowRulesDialogCentresOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 805, 700);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QRect area = owner.frameGeometry();

    // Filled in from inside the action, while the dialog is still up, and compared after it has
    // closed.
    QPoint placed;
    QSize size;
    RunDialog(&owner, false, [&](TRuleDlgForm& form) {
        placed = form.frameGeometry().topLeft();
        size = form.frameGeometry().size();
        form.reject();
    });
    // The odd owner width brings the rounding into play. Where windows have no frame, (805 - 550)
    // / 2 is 127.5 and rounds to 128, so the dialog stands at x = 100 + 128 = 228.
    EXPECT_EQ(placed.x(), area.left() + qRound((area.width() - size.width()) / 2.0));
    EXPECT_EQ(placed.y(), area.top() + qRound((area.height() - size.height()) / 2.0));
}

// Every text shows whole: no caption, item or note is cut, and the groups do not overlap.
TEST_F(RuleDlgFormTest, LayoutShowsEveryTextWhole)
{
    TRuleDlgForm form(TestGame());
    ShowAndPaint(form);

    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        // The size hint is the room the whole caption needs in the current font, so a narrower
        // button would cut it.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        // A wrapping label may be narrower than its hint, as the text continues on the next line.
        // What matters then is the height needed at the width it really has.
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString();
        } else {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    for (const QComboBox* combo : form.findChildren<QComboBox*>())
        EXPECT_GE(combo->width(), combo->sizeHint().width()) << combo->objectName().toStdString();

    const QList<QGroupBox*> groups = form.findChildren<QGroupBox*>();
    for (const QGroupBox* group : groups) {
        // geometry() is relative to the parent widget, so this check and the overlap checks below
        // compare like with like as long as the groups and both buttons sit directly on the
        // dialog.
        EXPECT_TRUE(form.rect().contains(group->geometry())) << group->title().toStdString();
        EXPECT_GE(group->height(), group->minimumSizeHint().height())
            << group->title().toStdString();
        // A group is left out of its own comparison, since a rectangle always intersects itself.
        for (const QGroupBox* other : groups)
            if (other != group) {
                EXPECT_FALSE(group->geometry().intersects(other->geometry()))
                    << group->title().toStdString() << " / " << other->title().toStdString();
            }
    }
    for (const char* name : {"Button1", "Button2"}) {
        const QWidget* button = Control<QWidget>(form, name);
        for (const QGroupBox* group : groups)
            EXPECT_FALSE(button->geometry().intersects(group->geometry())) << name;
    }

    // The picture of the dialog, for a look by eye: CORVELLA_SCREENSHOT_DIR keeps it.
    const QImage picture = form.grab().toImage();
    // The picture is measured in device pixels: on a screen with ratio 2 the 550 by 615 dialog
    // gives 1100 by 1230.
    EXPECT_EQ(picture.size(), QSize(550, 615) * picture.devicePixelRatio());
    // Without the variable the picture goes to the test's own folder and disappears with it in
    // TearDown. A folder named in the variable must already exist, because save() does not create
    // it and returns false.
    const QString folder =
        qEnvironmentVariable("CORVELLA_SCREENSHOT_DIR", QString::fromStdString(Folder().string()));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/TRuleDlgForm.png")));
}

} // namespace
