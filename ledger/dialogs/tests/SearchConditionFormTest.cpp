// The search condition dialog: the chain of its rows, the condition text OK builds, the
// checks of typed values and the saved patterns.

#include "SearchDialogsFixture.h"

#include "ledger/dialogs/LedgerDialogs.h"
#include "ledger/dialogs/TJyokenSerachForm.h"
#include "ledger/ledger_settings.h"

#include "common/hexcode.h"

namespace {

// The enabled state of the rows: per row its item, comparison, value and connector list,
// "+" enabled and "-" disabled; rows apart by a blank.
std::string Enabled(const QWidget& form)
{
    // A new dialog gives "+--- ---- ---- ---- ---": four signs for each of the first four rows and
    // three for the last.
    std::string state;
    for (int row = 0; row < kConditionRowCount; ++row) {
        if (row > 0)
            state += ' ';
        for (int index : {PatternItemIndex(row), PatternComparisonIndex(row),
                          PatternValueIndex(row), PatternConnectorIndex(row)}) {
            // The last row has no connector list. Without this skip the search would find nothing
            // and add a "-" that looks like a disabled list.
            if (row + 1 == kConditionRowCount && index == PatternConnectorIndex(row))
                continue;
            auto* list =
                form.findChild<QComboBox*>(QString::fromStdString(PatternControlName(index)));
            // A control that is not found also counts as "-", so a renamed list shows up as a
            // wrong state and not as a crash.
            state += list && list->isEnabled() ? '+' : '-';
        }
    }
    return state;
}

// The texts of the 19 lists and 5 type fields, in pattern order.
std::vector<QString> Texts(const QWidget& form)
{
    // Lists and fields share one numbering, so each name is tried as a list first and then as a
    // field. An unknown name is reported but adds no text, which moves the later entries up.
    // ASSERT cannot be used because the function returns a value.
    std::vector<QString> texts;
    for (int index = 0; index < kPatternControlCount; ++index) {
        const QString name = QString::fromStdString(PatternControlName(index));
        if (auto* list = form.findChild<QComboBox*>(name))
            texts.push_back(list->currentText());
        else if (auto* field = form.findChild<QLineEdit*>(name))
            texts.push_back(field->text());
        else
            ADD_FAILURE() << "no control " << name.toStdString();
    }
    return texts;
}

// Turns a pattern index into the object name that the fixture's helpers expect. Row 0 has
// ComboBox1, 6, 11 and 16 with Edit1, row 1 has ComboBox2, 7, 12 and 17 with Edit2, and so on.
QString Name(int index)
{
    return QString::fromStdString(PatternControlName(index));
}

} // namespace

// Adds stored values for two items, one numeric and one text, and helpers that fill rows in the
// order the dialog demands.
class ConditionFormTest : public SearchDialogsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before any file is written.
        SearchDialogsTest::SetUp();
        // The value index files of 収支 and プレー場所, as saved reports left them.
        WriteWholeFile(ValueIndexPath(8), "1000\r\n0\r\n-500\r\n");
        // The mixed lines test the sorting: "10" is a number, while "2号店" only starts with a digit
        // and counts as text.
        WriteWholeFile(ValueIndexPath(3), S("本店\r\n2号店\r\n10\r\n"));
    }

    // Fills a row by choosing item and comparison, then choosing a listed value or typing one,
    // and the connector when given.
    static void FillRow(const QWidget& form, int row, const QString& item,
                        const QString& comparison, const QString& value, bool typed,
                        const QString& connector)
    {
        // The order is fixed by the dialog: each choice empties what follows it and enables the
        // next control, so a value set before its comparison would be lost.
        Choose(form, Name(PatternItemIndex(row)), item);
        Choose(form, Name(PatternComparisonIndex(row)), comparison);
        // Typing allows values that are not in the stored list; choosing needs a listed one.
        if (typed)
            TypeInto(form, Name(PatternValueIndex(row)), value);
        else
            Choose(form, Name(PatternValueIndex(row)), value);
        // An empty connector leaves the chain open. The last row has to be filled this way, as it
        // has no connector list.
        if (!connector.isEmpty())
            Choose(form, Name(PatternConnectorIndex(row)), connector);
    }

    // The AND of the first row is what enables the second, so the rows must be filled top down.
    // Both values are in the files written by SetUp.
    static void FillTwoRows(const QWidget& form)
    {
        FillRow(form, 0, QStringLiteral("収支"), QStringLiteral("より大きい（＞）"),
                QStringLiteral("0"), false, QStringLiteral("かつ（AND）"));
        FillRow(form, 1, QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"),
                QStringLiteral("本店"), false, QStringLiteral("終了"));
    }
};

TEST_F(ConditionFormTest, TwoChosenComparisonsGiveTheConditionText)
{
    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("検索条件追加"));
    FillTwoRows(dialog);
    // The value lists: numbers in order, then texts in byte order.
    EXPECT_EQ(Entries(dialog, "ComboBox11"), (QStringList{"-500", "0", "1000"}));
    EXPECT_EQ(Entries(dialog, "ComboBox12"),
              (QStringList{"10", QStringLiteral("2号店"), QStringLiteral("本店")}));
    // A numeric item offers six comparisons, while the text item below offers only equal and not
    // equal.
    EXPECT_EQ(Entries(dialog, "ComboBox6"),
              (QStringList{QStringLiteral("等しい（＝）"), QStringLiteral("等しくない（＜＞）"),
                           QStringLiteral("より大きい（＞）"), QStringLiteral("より小さい（＜）"),
                           QStringLiteral("以上（＞＝）"), QStringLiteral("以下（＜＝）")}));
    EXPECT_EQ(Entries(dialog, "ComboBox7"),
              (QStringList{QStringLiteral("等しい（＝）"), QStringLiteral("等しくない（＜＞）")}));
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Each row becomes one quoted group of item, type, operator and value, with the connector
    // between the groups. The closing "終了" adds nothing to the text.
    EXPECT_EQ(U(dialog.SearchCondition()), "\"収支,数値,>,0\",AND,\"プレー場所,文字,=,本店\"");
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(ConditionFormTest, EachChoiceEmptiesWhatFollowsAndEnablesTheNextControl)
{
    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    auto* firstItem = Control<QComboBox>(dialog, "ComboBox1");
    // Nothing is preselected, so the placeholder shows and the user has to make the first choice.
    EXPECT_EQ(firstItem->currentIndex(), -1);
    EXPECT_EQ(firstItem->placeholderText(), QStringLiteral("選択してください"));
    EXPECT_EQ(Enabled(dialog), "+--- ---- ---- ---- ---");

    Choose(dialog, "ComboBox1", QStringLiteral("収支"));
    // The type field is filled by the item choice, not by the user.
    EXPECT_EQ(Control<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("数値"));
    EXPECT_EQ(Enabled(dialog), "++-- ---- ---- ---- ---");
    Choose(dialog, "ComboBox6", QStringLiteral("以上（＞＝）"));
    EXPECT_EQ(Enabled(dialog), "+++- ---- ---- ---- ---");
    // The list is filled but no value is picked, so the connector stays disabled until the user
    // decides.
    EXPECT_EQ(Control<QComboBox>(dialog, "ComboBox11")->currentText(), QString());
    Choose(dialog, "ComboBox11", QStringLiteral("1000"));
    EXPECT_EQ(Enabled(dialog), "++++ ---- ---- ---- ---");
    // OR opens the next row just as AND does.
    Choose(dialog, "ComboBox16", QStringLiteral("または（OR）"));
    EXPECT_EQ(Enabled(dialog), "++++ +--- ---- ---- ---");
    FillRow(dialog, 1, QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"),
            QStringLiteral("本店"), false, QStringLiteral("かつ（AND）"));
    EXPECT_EQ(Enabled(dialog), "++++ ++++ +--- ---- ---");

    // "終了" ends the chain; AND opens it again.
    Choose(dialog, "ComboBox17", QStringLiteral("終了"));
    EXPECT_EQ(Enabled(dialog), "++++ ++++ ---- ---- ---");
    Choose(dialog, "ComboBox17", QStringLiteral("かつ（AND）"));
    EXPECT_EQ(Enabled(dialog), "++++ ++++ +--- ---- ---");

    // A typed value counts as a choice; erasing it takes the connector away again.
    TypeInto(dialog, "ComboBox12", QStringLiteral("支"));
    EXPECT_EQ(Enabled(dialog), "++++ ++++ ---- ---- ---");
    EXPECT_EQ(Control<QComboBox>(dialog, "ComboBox17")->currentIndex(), -1);
    TypeInto(dialog, "ComboBox12", QString());
    EXPECT_EQ(Enabled(dialog), "++++ +++- ---- ---- ---");

    // Choosing the first row's comparison again empties its value and everything after it.
    Choose(dialog, "ComboBox6", QStringLiteral("以下（＜＝）"));
    // The second row was complete before this choice, and now even its item list is disabled.
    EXPECT_EQ(Enabled(dialog), "+++- ---- ---- ---- ---");
    const std::vector<QString> texts = Texts(dialog);
    for (int index = 0; index < kPatternControlCount; ++index) {
        // Only the item, its type and the new comparison survive; the loop checks that all the
        // other controls are empty.
        const bool kept = index == PatternItemIndex(0) || index == PatternTypeIndex(0) ||
                          index == PatternComparisonIndex(0);
        EXPECT_EQ(texts[static_cast<std::size_t>(index)].isEmpty(), !kept) << index;
    }

    // A later row's empty item entry takes the row back to no item.
    FillRow(dialog, 0, QStringLiteral("収支"), QStringLiteral("以上（＞＝）"), QStringLiteral("0"),
            false, QStringLiteral("かつ（AND）"));
    Choose(dialog, "ComboBox2", QStringLiteral("収支"));
    // The second row's item list stays enabled for another choice, and the complete first row
    // above it is not touched.
    Choose(dialog, "ComboBox2", QString());
    EXPECT_EQ(Control<QLineEdit>(dialog, "Edit2")->text(), QString());
    EXPECT_EQ(Enabled(dialog), "++++ +--- ---- ---- ---");

    // 条件クリア: back to the state of a new dialog.
    Click(dialog, "BtnClear");
    EXPECT_EQ(Enabled(dialog), "+--- ---- ---- ---- ---");
    for (const QString& text : Texts(dialog))
        EXPECT_EQ(text, QString());
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(ConditionFormTest, TheWildcardComparisonTakesItsTextFromTheWildcardDialog)
{
    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    Choose(dialog, "ComboBox1", QStringLiteral("備考"));
    // This item has the wildcard as its only comparison.
    EXPECT_EQ(Entries(dialog, "ComboBox6"), QStringList{QStringLiteral("ワイルド")});

    // The wildcard dialog opens from within the comparison choice, so its answer has to be
    // prepared before Choose is called.
    WhenShown("TWildSeachForm", [](QDialog& wild) { wild.reject(); });
    Choose(dialog, "ComboBox6", QStringLiteral("ワイルド"));
    EXPECT_EQ(Control<QComboBox>(dialog, "ComboBox11")->currentText(), QString());
    // Giving up the wildcard dialog leaves the value and the connector disabled, so the row cannot
    // be finished without a text.
    EXPECT_EQ(Enabled(dialog), "++-- ---- ---- ---- ---");

    WhenShown("TWildSeachForm", [](QDialog& wild) {
        SetText(wild, "EditValue", QStringLiteral("負け"));
        Click(wild, "BtnOK");
    });
    Choose(dialog, "ComboBox6", QStringLiteral("ワイルド"));
    // The typed 負け comes back with a star on either side.
    EXPECT_EQ(Control<QComboBox>(dialog, "ComboBox11")->currentText(), QStringLiteral("*負け*"));
    // The text is changed through the wildcard dialog only; the connector follows.
    EXPECT_EQ(Enabled(dialog), "++-+ ---- ---- ---- ---");
    Choose(dialog, "ComboBox16", QStringLiteral("終了"));
    Click(dialog, "BtnOK");
    // The star is written twice for different reasons: as the operator and as part of the text to
    // match.
    EXPECT_EQ(U(dialog.SearchCondition()), "\"備考,文字列,*,*負け*\"");
}

TEST_F(ConditionFormTest, OkNeedsAnEndAndUsesTheRowsUpToIt)
{
    // Gives the other items used below a value file. Without them the missing file messages would
    // mix with the refusals counted further down.
    for (int file : {5, 9, 10, 11})
        WriteWholeFile(ValueIndexPath(file), "100\r\n");
    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    // First refusal: nothing has been chosen at all.
    Click(dialog, "BtnOK");
    FillRow(dialog, 0, QStringLiteral("収支"), QStringLiteral("等しい（＝）"), QStringLiteral("0"),
            false, QString());
    // Second refusal: the row has its value but no connector that ends the chain.
    Click(dialog, "BtnOK");
    const std::vector<QString> items = {QStringLiteral("収支"), QStringLiteral("開始残高"),
                                        QStringLiteral("出金"), QStringLiteral("時給"),
                                        QStringLiteral("ベット数")};
    // Fills every row with its own number as value, 0 to 4, so a row that is lost or out of order
    // shows in the text. The last row gets no connector.
    for (int row = 0; row < kConditionRowCount; ++row)
        FillRow(dialog, row, items[static_cast<std::size_t>(row)], QStringLiteral("以上（＞＝）"),
                QString::number(row), true,
                row + 1 < kConditionRowCount ? QStringLiteral("かつ（AND）") : QString());
    // Third refusal: AND leads into the last row, which is now without a value.
    TypeInto(dialog, "ComboBox15", QString());
    Click(dialog, "BtnOK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Shown(script), std::vector<std::string>(3, "検索条件の終了がありません"));

    // With its value back the last row ends the chain by itself, and OK accepts it without "終了".
    TypeInto(dialog, "ComboBox15", QStringLiteral("4"));
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(U(dialog.SearchCondition()),
              "\"収支,数値,>=,0\",AND,\"開始残高,数値,>=,1\",AND,\"出金,数値,>=,2\",AND,"
              "\"時給,数値,>=,3\",AND,\"ベット数,数値,>=,4\"");
}

TEST_F(ConditionFormTest, TypedValuesAreCheckedForTheirItemAtOk)
{
    // Accepted values are also brought into one form: " 250 " becomes 250, 2009/1/5 becomes
    // 2009/01/05 and 3:00 becomes 03:00. The comma is refused because it separates the parts of
    // the condition text.
    const struct
    {
        QString item;
        QString comparison;
        QString typed;
        const char* result; // condition text, or the message when refused
        bool accepted;
    } cases[] = {
        {QStringLiteral("収支"), QStringLiteral("より大きい（＞）"), QStringLiteral(" 250 "),
         "\"収支,数値,>,250\"", true},
        {QStringLiteral("収支"), QStringLiteral("より大きい（＞）"), QStringLiteral("abc"),
         "「収支」の条件値は半角数値で入力してください", false},
        {QStringLiteral("開始日付年月日"), QStringLiteral("以上（＞＝）"),
         QStringLiteral("2009/1/5"), "\"開始日付年月日,日付,>=,2009/01/05\"", true},
        {QStringLiteral("開始日付年月日"), QStringLiteral("以上（＞＝）"),
         QStringLiteral("2009/13/01"),
         "「開始日付年月日」の条件値は日付（yyyy/mm/dd）で入力してください", false},
        {QStringLiteral("プレー時間"), QStringLiteral("以下（＜＝）"), QStringLiteral("3:00"),
         "\"プレー時間,日付,<=,03:00\"", true},
        {QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"), QStringLiteral("新宿"),
         "\"プレー場所,文字,=,新宿\"", true},
        {QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"), QStringLiteral("本店,支店"),
         "条件値に \" と , は使用できません", false},
        {QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"), QStringLiteral("Café"),
         "「é」はシフトJISで表せない文字のため使用できません", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogScript script;
        TJyokenSerachForm dialog;
        dialog.show();
        // Activated because the refusal cases check which control has the focus.
        QApplication::setActiveWindow(&dialog);
        // Without a value index file the list says so once and still takes a typed value.
        FillRow(dialog, 0, c.item, c.comparison, c.typed, true, QStringLiteral("終了"));
        Click(dialog, "BtnOK");
        if (c.accepted) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(U(dialog.SearchCondition()), c.result);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            // Keeps back() from being called on an empty list. Only the last message counts, since
            // one about a missing value file may come before it.
            ASSERT_FALSE(script.Messages().empty());
            EXPECT_EQ(script.Messages().back().text.toStdString(), c.result);
            // The focus goes to the refused value so that it can be corrected at once.
            EXPECT_EQ(dialog.focusWidget(), Control<QComboBox>(dialog, "ComboBox11"));
        }
    }
}

TEST_F(ConditionFormTest, AMissingValueFileIsSaidAndTheValueCanStillBeTyped)
{
    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    Choose(dialog, "ComboBox1", QStringLiteral("出金"));
    Choose(dialog, "ComboBox6", QStringLiteral("等しい（＝）"));
    // SetUp writes no file for this item, and picking item and comparison together gives one
    // message, not one each.
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              QStringLiteral("ファイルを読み書きできませんでした：") + ToQt(ValueIndexPath(9)) +
                  QStringLiteral("\nファイルまたはフォルダが見つかりません\n"
                                 "この項目の値の一覧がありません。条件値は直接入力できます"));
    EXPECT_EQ(Entries(dialog, "ComboBox11"), QStringList{});
    // The value list is enabled although it has no entries, which is what lets the user type.
    EXPECT_EQ(Enabled(dialog), "+++- ---- ---- ---- ---");
    TypeInto(dialog, "ComboBox11", QStringLiteral("0"));
    Choose(dialog, "ComboBox16", QStringLiteral("終了"));
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(U(dialog.SearchCondition()), "\"出金,数値,=,0\"");
}

TEST_F(ConditionFormTest, PatternsAreSavedLoadedAndDeletedByName)
{
    DialogScript script;
    // Held by pointer so that a second dialog can take its place later and show what was really
    // stored on disk.
    auto dialog = std::make_unique<TJyokenSerachForm>();
    dialog->show();
    FillTwoRows(*dialog);
    // Kept to compare with the texts after the pattern is loaded in the second dialog.
    const std::vector<QString> saved = Texts(*dialog);

    // Names the pattern folder cannot hold are refused and write nothing.
    const struct
    {
        QString name;
        const char* message;
    } refusals[] = {
        {QString(), "パターン名を入力してください"},
        {QStringLiteral("  "), "パターン名を入力してください"},
        {QStringLiteral("勝ち.本店"), "\\/:*?\"<'>|.,は禁止文字です"},
        {QStringLiteral("勝ち,本店"), "\\/:*?\"<'>|.,は禁止文字です"},
        {QStringLiteral("本店😀"), "「😀」はシフトJISで表せない文字のため使用できません"},
    };
    for (const auto& refusal : refusals) {
        SetText(*dialog, "EditPatternName", refusal.name);
        Click(*dialog, "BtnSavePattern");
        // The same script serves all the refusals, so the newest message is the one to check.
        EXPECT_EQ(Shown(script).back(), refusal.message);
    }
    EXPECT_EQ(FileNames(SearchPatternFolder()), std::vector<std::string>{});

    // The blanks around the name are dropped: the file and the list entry both read 勝ち本店.
    SetText(*dialog, "EditPatternName", QStringLiteral(" 勝ち本店 "));
    Click(*dialog, "BtnSavePattern");
    EXPECT_EQ(Shown(script).back(), "保存しました");
    EXPECT_EQ(FileNames(SearchPatternFolder()), std::vector<std::string>{S("勝ち本店.dat")});
    const std::string file = Contents(PatternFilePath(S("勝ち本店")));
    // One line per control, its name and the hex form of its text. The lines checked cover both
    // rows and a type field.
    EXPECT_NE(file.find("ComboBox1=" + HexEncode(S("収支")) + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("ComboBox17=" + HexEncode(S("終了")) + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("Edit2=" + HexEncode(S("文字")) + "\r\n"), std::string::npos);
    EXPECT_EQ(Entries(*dialog, "ListPatterns"), QStringList{QStringLiteral("勝ち本店")});

    // Saving under the same name replaces the pattern without a question.
    Choose(*dialog, "ComboBox16", QStringLiteral("終了"));
    const std::size_t before = script.Messages().size();
    Click(*dialog, "BtnSavePattern");
    // Exactly one more message, the confirmation.
    EXPECT_EQ(script.Messages().size(), before + 1);
    EXPECT_EQ(Shown(script).back(), "保存しました");
    EXPECT_EQ(ReadSearchPattern(S("勝ち本店")).texts[PatternItemIndex(1)], "");

    // A new dialog lists the pattern when shown; nothing selected, nothing loads or goes.
    Choose(*dialog, "ComboBox16", QStringLiteral("かつ（AND）"));
    FillRow(*dialog, 1, QStringLiteral("プレー場所"), QStringLiteral("等しい（＝）"),
            QStringLiteral("本店"), false, QStringLiteral("終了"));
    Click(*dialog, "BtnSavePattern");
    dialog = std::make_unique<TJyokenSerachForm>();
    dialog->show();
    Click(*dialog, "BtnLoadPattern");
    Click(*dialog, "BtnDeletePattern");
    EXPECT_EQ(Shown(script).back(), "削除したいリストを選択してください");
    // Both buttons were clicked in turn: the load message is the one before the last, the delete
    // message the last.
    EXPECT_EQ(Shown(script)[Shown(script).size() - 2], "読み込み対象のリストを選択してください");
    auto* list = Control<QListWidget>(*dialog, "ListPatterns");
    ASSERT_EQ(list->count(), 1);
    list->item(0)->setSelected(true);
    Click(*dialog, "BtnLoadPattern");
    // Loading brings back every text, those of the closed rows being empty.
    EXPECT_EQ(Texts(*dialog), saved);
    EXPECT_EQ(Control<QLineEdit>(*dialog, "EditPatternName")->text(), QStringLiteral("勝ち本店"));
    // The enabled states are not in the checked lines of the file, yet they must match the loaded
    // texts: two full rows and the rest closed by "終了".
    EXPECT_EQ(Enabled(*dialog), "++++ ++++ ---- ---- ---");
    // The value lists are filled again as well, so another value can be chosen after loading.
    EXPECT_EQ(Entries(*dialog, "ComboBox11"), (QStringList{"-500", "0", "1000"}));

    // The entry is still selected from loading, so it is the one deleted.
    Click(*dialog, "BtnDeletePattern");
    EXPECT_EQ(FileNames(SearchPatternFolder()), std::vector<std::string>{});
    EXPECT_EQ(list->count(), 0);

    // Deleting the pattern leaves the loaded condition in the rows, and OK still uses it.
    Click(*dialog, "BtnOK");
    EXPECT_EQ(U(dialog->SearchCondition()), "\"収支,数値,>,0\",AND,\"プレー場所,文字,=,本店\"");
}

TEST_F(ConditionFormTest, ADamagedPatternIsNamedAndChangesNothing)
{
    // Two kinds of damage: this pattern is written in the proper form but names an item that
    // cannot be searched, while the next one holds a text that is no hex.
    SearchPattern foreign;
    foreign.texts[PatternItemIndex(0)] = S("開始時刻"); // no searchable item
    WriteSearchPattern(S("手書き"), foreign);
    WriteWholeFile(PatternFilePath(S("壊れ")), "ComboBox1=ZZ\r\n");
    // A pattern stored without a name before names were required is still listed.
    WriteWholeFile(PatternFilePath(""), FormatSearchPattern(SearchPattern{}));

    DialogScript script;
    TJyokenSerachForm dialog;
    dialog.show();
    FillTwoRows(dialog);
    // Taken with both rows filled, so that a load which stops halfway would show as a difference.
    const std::vector<QString> texts = Texts(dialog);
    auto* list = Control<QListWidget>(dialog, "ListPatterns");
    ASSERT_EQ(Entries(dialog, "ListPatterns"),
              (QStringList{QStringLiteral("（名前なし）"), QStringLiteral("壊れ"),
                           QStringLiteral("手書き")}));
    // Rows 1 and 2 are the damaged ones; row 0 is the nameless pattern.
    for (int row : {1, 2}) {
        // Leaves one row selected per pass, so the message belongs to that row's file.
        list->clearSelection();
        list->item(row)->setSelected(true);
        Click(dialog, "BtnLoadPattern");
        EXPECT_EQ(script.Messages().back().text,
                  QStringLiteral("検索条件パターンが壊れているため読み込めません：") +
                      ToQt(PatternFilePath(FromQt(list->item(row)->text()))));
        // A pattern is taken as a whole or not at all: neither the rows nor the name field may
        // change.
        EXPECT_EQ(Texts(dialog), texts);
        EXPECT_EQ(Control<QLineEdit>(dialog, "EditPatternName")->text(), QString());
    }

    list->clearSelection();
    list->item(0)->setSelected(true);
    // The entry shows a label in place of the empty name, and the deletion must reach the file of
    // the empty name, not one named after the label.
    Click(dialog, "BtnDeletePattern");
    EXPECT_FALSE(FileExists(PatternFilePath("")));
    EXPECT_EQ(Entries(dialog, "ListPatterns"),
              (QStringList{QStringLiteral("壊れ"), QStringLiteral("手書き")}));
}

TEST_F(ConditionFormTest, AskSearchConditionReturnsTheTextOrNothing)
{
    DialogScript script;
    QWidget owner;
    owner.setGeometry(200, 150, 1000, 730);
    owner.show();
    WhenShown("TJyokenSerachForm", [](QDialog& d) { Click(d, "BtnCancel"); });
    // Cancel gives no value, which the caller can tell from a condition text.
    EXPECT_EQ(AskSearchCondition(&owner), std::nullopt);
    // Fills the shortest complete condition, one row ended by "終了".
    WhenShown("TJyokenSerachForm", [&owner](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &owner);
        Choose(d, "ComboBox1", QStringLiteral("収支"));
        Choose(d, "ComboBox6", QStringLiteral("より小さい（＜）"));
        Choose(d, "ComboBox11", QStringLiteral("-500"));
        Choose(d, "ComboBox16", QStringLiteral("終了"));
        Click(d, "BtnOK");
    });
    // The sign of a negative value is kept in the text.
    EXPECT_EQ(AskSearchCondition(&owner), S("\"収支,数値,<,-500\""));
}
