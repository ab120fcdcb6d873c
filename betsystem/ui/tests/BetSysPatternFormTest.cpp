// The bet system editor: cards and pages, the count and automatic tabs, saving, loading,
// import, export, deletion and the unsaved-changes question, on real files.

#include "EditorFixture.h"

#include "betsystem/ui/TBetSysPatternForm.h"

#include "betsystem/card_pattern_stake.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QString Label(const QWidget& form, const QString& name)
{
    auto* label = form.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

// Picks a saved system from the list as the user does.
void ChooseSystem(QWidget& form, const char* name)
{
    auto* combo = form.findChild<QComboBox*>("ComboBox1");
    const int index = combo->findText(QString::fromUtf8(name));
    ASSERT_GE(index, 0) << name;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void ShowTab(QWidget& form, const char* tab)
{
    auto* pages = form.findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(form.findChild<QWidget*>(tab));
}

void SetCondition(QWidget& form, int row, const char* value, int comparison, const char* factor)
{
    form.findChild<QCheckBox*>(QStringLiteral("Jyoken%1Check").arg(row))->setChecked(true);
    auto combo = [&](int k) {
        return form.findChild<QComboBox*>(QStringLiteral("JyokenCombo%1_%2").arg(row).arg(k));
    };
    combo(1)->setCurrentText(QString::fromUtf8(value));
    combo(2)->setCurrentIndex(comparison);
    combo(3)->setCurrentText(QString::fromUtf8(factor));
}

void SetCells(QWidget& form, const char* grid, const std::vector<const char*>& cells)
{
    auto* table = form.findChild<QTableWidget*>(grid);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column)
        table->setItem(0, column, new QTableWidgetItem(QString::fromUtf8(cells[column])));
}

} // namespace

TEST_F(EditorTest, CardsAreSetThroughTheDialogAndPagesFollowTheCards)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ベットシステム設定"));
    auto* bar = Control<QSlider>(form, "PageBar");
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(Label(form, "PageLabel"), QStringLiteral("1 / 2"));
    EXPECT_EQ(Label(form, "CardNo20"), QStringLiteral("カード20"));

    AnswerCardDialog({"10", "1", "1", "1", "1", "2", "2", "2"});
    Click(form, "Card1Setting");
    EXPECT_EQ(Label(form, "Bets1"), QStringLiteral("10"));
    EXPECT_EQ(Label(form, "WinNext1"), QStringLiteral("1,1,1,1"));
    EXPECT_EQ(Label(form, "LoseNext1"), QStringLiteral("2,2,2"));
    EXPECT_TRUE(form.IsModified());

    // Escape in the dialog changes nothing.
    AnswerCardDialog({"99", "9", "9", "9", "9", "9", "9", "9"}, true);
    Click(form, "Card1Setting");
    EXPECT_EQ(Label(form, "Bets1"), QStringLiteral("10"));

    // Page 3 appears with card 41 and goes again when it is cleared, taking the page back.
    bar->setValue(2);
    EXPECT_EQ(Label(form, "CardNo1"), QStringLiteral("カード21"));
    EXPECT_EQ(Label(form, "Bets1"), QString());
    AnswerCardDialog({"5", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card20Setting");
    EXPECT_EQ(bar->maximum(), 3);
    bar->setValue(3);
    EXPECT_EQ(Label(form, "PageLabel"), QStringLiteral("3 / 3"));
    AnswerCardDialog({"5", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card1Setting");
    EXPECT_EQ(Label(form, "CardNo1"), QStringLiteral("カード41"));
    EXPECT_EQ(Label(form, "Bets1"), QStringLiteral("5"));
    bar->setValue(2);
    AnswerCardDialog({"", "", "", "", "", "", "", ""});
    Click(form, "Card20Setting");
    bar->setValue(3);
    AnswerCardDialog({"", "", "", "", "", "", "", ""});
    Click(form, "Card1Setting");
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(Label(form, "PageLabel"), QStringLiteral("2 / 2"));
    EXPECT_EQ(script.Unanswered(), 0);
}

TEST_F(EditorTest, ACardSystemMadeFromScratchIsSavedForTheSimulatorAndLoadsBackTheSame)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    AnswerCardDialog({"10", "1", "1", "1", "1", "2", "2", "2"});
    Click(form, "Card1Setting");
    AnswerCardDialog({"20", "1", "1", "1", "1", "3", "3", "3"});
    Click(form, "Card2Setting");
    AnswerCardDialog({"40", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card3Setting");
    SetText(form, "Edit1", QStringLiteral(" マーチン "));
    Click(form, "BtnSave");
    EXPECT_EQ(Shown(script), std::vector<std::string>{"保存しました"});
    EXPECT_FALSE(form.IsModified());
    auto* list = Control<QComboBox>(form, "ComboBox1");
    EXPECT_EQ(list->currentText(), QStringLiteral("マーチン"));

    const std::string path = SavedPatternPath(S("マーチン"));
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo3", path), "40,1,1,1,1,1,1,1");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo20", path), ",,");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo21", path), "");
    game.F_BALANCE.Set(1000.0f);
    EXPECT_EQ(CardPatternStake(game, 2, path).stake, "20.00");

    // Clear-all, then choose it again: the same cards, the list stays on it, and deleting it
    // right away asks about this system.
    Click(form, "BtnAllClear");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(Label(form, "Bets2"), QString());
    ChooseSystem(form, "マーチン");
    EXPECT_EQ(Label(form, "Bets2"), QStringLiteral("20"));
    EXPECT_EQ(Label(form, "LoseNext2"), QStringLiteral("3,3,3"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("マーチン"));
    EXPECT_EQ(list->currentText(), QStringLiteral("マーチン"));
    EXPECT_FALSE(form.IsModified());

    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(form, "BtnDelete");
    EXPECT_EQ(Shown(script), (std::vector<std::string>{"保存しました",
                                                       "マーチン 選択のシステムを破棄します。よ"
                                                       "ろしいですか？",
                                                       "削除しました"}));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Label(form, "Bets2"), QString());
}

TEST_F(EditorTest, SavingWarnsOfCardsThatCannotBeReached)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    AnswerCardDialog({"10", "1", "1", "1", "1", "2", "2", "2"});
    Click(form, "Card1Setting");
    SetText(form, "Edit1", QStringLiteral("Half"));
    script.QueueMessageBoxAnswer(QMessageBox::No);
    Click(form, "BtnSave");
    ASSERT_EQ(Shown(script).size(), 1u);
    EXPECT_EQ(Shown(script)[0],
              "カード1の移動先のカード2が設定されていません。\nこのまま保存しますか？");
    EXPECT_FALSE(FileExists(SavedPatternPath("Half")));
    EXPECT_TRUE(form.IsModified());
}

TEST_F(EditorTest, CountConditionsAreSavedRenumberedAndLoadBackInTheFirstRows)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    ShowTab(form, "Ts_Count");
    SetText(form, "Edit1", QStringLiteral("Ramp"));
    Click(form, "BtnSave");
    Control<QRadioButton>(form, "KoRadio")->setChecked(true);
    Control<QRadioButton>(form, "DefBetRadio2")->setChecked(true);
    SetText(form, "CntDefBets", QStringLiteral("10001"));
    Click(form, "BtnSave");
    SetText(form, "CntDefBets", QStringLiteral("10"));
    SetCondition(form, 2, "+2", 3, "2.0");
    form.findChild<QCheckBox*>("Jyoken5Check")->setChecked(true);
    Click(form, "BtnSave");
    SetCondition(form, 5, "-1", 2, "0.5");
    Click(form, "BtnSave");
    EXPECT_EQ(Shown(script), (std::vector<std::string>{
                                 "条件のチェックが１つもありません",
                                 "基準ベットは半角数字の1から10000の整数で入力してください",
                                 "条件5の【カウント値】が設定されていません", "保存しました"}));
    const std::string path = SavedPatternPath("Ramp");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "CountType", path), "KO");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "DefBet", path), "10");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken1", path), "+2,3,2.0");
    EXPECT_EQ(IniReadText("COUNTPATTERN", "Jyoken2", path), "-1,2,0.5");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", path), "");

    Click(form, "BtnAllClear");
    ChooseSystem(form, "Ramp");
    EXPECT_EQ(Control<QTabWidget>(form, "PageControl1")->currentWidget()->objectName(),
              QStringLiteral("Ts_Count"));
    EXPECT_TRUE(form.findChild<QCheckBox*>("Jyoken2Check")->isChecked());
    EXPECT_EQ(form.findChild<QComboBox*>("JyokenCombo2_1")->currentText(), QStringLiteral("-1"));
    EXPECT_EQ(form.findChild<QComboBox*>("JyokenCombo1_2")->currentText(),
              QStringLiteral("以上の場合"));
    EXPECT_FALSE(form.findChild<QCheckBox*>("Jyoken5Check")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(form, "KoRadio")->isChecked());
}

TEST_F(EditorTest, AutomaticSubPagesRefuseBadUnitsAndSaveTheChosenPage)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    ShowTab(form, "Ts_Special");
    Control<QTabWidget>(form, "PageControl2")->setCurrentIndex(1);
    SetText(form, "Edit1", QStringLiteral("Units"));
    SetCells(form, "Sg_UnitUnit", {"1", "1", "", "1"});
    SetText(form, "Ed_UnitMax", QStringLiteral("100"));
    Click(form, "BtnSave");
    SetCells(form, "Sg_UnitUnit", {"1", "1", "1", ""});
    SetText(form, "Ed_UnitMax", QStringLiteral("3000000000"));
    Click(form, "BtnSave");
    SetText(form, "Ed_UnitMax", QStringLiteral("100"));
    Click(form, "RG_UnitIsMax_Item1");
    Click(form, "BtnSave");
    EXPECT_EQ(Shown(script),
              (std::vector<std::string>{
                  "初期ベットユニットに空白があります。左詰めで2つ以上の整数を入力してください。",
                  "最大ベット額が不正です。[3000000000]\n0以上の整数を入力してください",
                  "保存しました"}));
    const std::string path = SavedPatternPath("Units");
    EXPECT_EQ(IniReadText("BETTYPE", "SubMode", path), "Unit");
    EXPECT_EQ(IniReadText("BETPATTERN", "BaseUnit", path), "1,1,1");
    EXPECT_EQ(IniReadText("BETPATTERN", "IsTruncMaxBet", path), "");

    Click(form, "BtnAllClear");
    EXPECT_TRUE(Control<QRadioButton>(form, "RG_UnitIsMax_Item0")->isChecked());
    ChooseSystem(form, "Units");
    EXPECT_EQ(Control<QTabWidget>(form, "PageControl2")->currentIndex(), 1);
    EXPECT_EQ(Control<QTableWidget>(form, "Sg_UnitUnit")->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLineEdit>(form, "Ed_UnitMax")->text(), QStringLiteral("100"));
    EXPECT_TRUE(Control<QRadioButton>(form, "RG_UnitIsMax_Item1")->isChecked());
}

TEST_F(EditorTest, OverwriteIsAskedWhenTheListOrTheDiskHasTheNameAndAFailedWriteSaysWhy)
{
    const std::string path =
        WriteSaved("Flat", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1,1"});
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    // On the disk after the list was filled.
    const std::string late =
        WriteSaved("Late", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=5,1,1,1,1,1,1,1"});
    AnswerCardDialog({"25", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card1Setting");
    for (const char* name : {"Flat", "Late"}) {
        SetText(form, "Edit1", QString::fromLatin1(name));
        script.QueueMessageBoxAnswer(QMessageBox::No);
        Click(form, "BtnSave");
    }
    EXPECT_EQ(Shown(script),
              (std::vector<std::string>{"同じシステム名が存在します\n上書きしますか？",
                                        "同じシステム名が存在します\n上書きしますか？"}));
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", path), "10,1,1,1,1,1,1,1");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", late), "5,1,1,1,1,1,1,1");

    // A file that cannot be replaced: the reason, no success, the old file and its backup kept.
    ASSERT_TRUE(SetReadOnly(path, true));
    SetText(form, "Edit1", QStringLiteral("Flat"));
    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(form, "BtnSave");
    ASSERT_EQ(Shown(script).size(), 4u);
    EXPECT_NE(Shown(script)[3].find("ファイルを読み書きできませんでした"), std::string::npos);
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", path), "10,1,1,1,1,1,1,1");
    EXPECT_TRUE(FileExists(Base() + "Graph/202405060708_TmpGraph.txt"));
    EXPECT_TRUE(form.IsModified());

    ASSERT_TRUE(SetReadOnly(path, false));
    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(form, "BtnSave");
    EXPECT_EQ(Shown(script).back(), "保存しました");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo1", path), "25,1,1,1,1,1,1,1");
}

TEST_F(EditorTest, TypedNamesAreRefusedForForbiddenCharactersAndCharactersWithoutACode)
{
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    for (const QString& name : {QString(), QStringLiteral("a.b"), QStringLiteral("café")}) {
        SetText(form, "Edit1", name);
        Click(form, "BtnSave");
    }
    EXPECT_EQ(Shown(script), (std::vector<std::string>{
                                 "システム名を入力してください", "\\/:*?\"<'>|.は禁止文字です",
                                 "「é」はシフトJISで表せない文字のため使用できません"}));
    EXPECT_TRUE(SavedPatternNames().empty());
}

TEST_F(EditorTest, UnsavedEditsOnAnyTabAreAskedAboutBeforeClosingOrSwitching)
{
    WriteSaved("Flat", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1,1"});
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    EXPECT_FALSE(form.IsModified());

    // An edit on the automatic tab; Cancel (as Esc) keeps the window open, Yes closes it.
    ShowTab(form, "Ts_Special");
    SetText(form, "Ed_CocomoDefBet", QStringLiteral("5"));
    EXPECT_TRUE(form.IsModified());
    script.QueueMessageBoxAnswer(QMessageBox::Cancel);
    Click(form, "BtnClose");
    EXPECT_TRUE(form.isVisible());
    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Shown(script), (std::vector<std::string>(
                                 2, "内容が保存されていません。現在のシステムを破棄しますか？")));

    // A count-tab edit, then another system chosen: No saves first (here the save is refused,
    // so the list goes back and nothing is loaded).
    TBetSysPatternForm second;
    second.show();
    ShowTab(second, "Ts_Count");
    second.findChild<QCheckBox*>("Jyoken1Check")->setChecked(true);
    script.QueueMessageBoxAnswer(QMessageBox::No);
    ChooseSystem(second, "Flat");
    EXPECT_EQ(Shown(script).back(), "システム名を入力してください");
    EXPECT_EQ(Control<QComboBox>(second, "ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(Label(second, "Bets1"), QString());
    EXPECT_TRUE(second.IsModified());
}

TEST_F(EditorTest, ImportTakesTheFilesNameOnlyWhenItHasOneAndLeavesTheEditorOnAFailure)
{
    const std::string named = Base() + "a_betpattern.txt";
    WriteWholeFile(named, S("[INFO]\r\nName=輸入\r\n[BETTYPE]\r\nMode=Special\r\nSubMode=Cocomo\r\n"
                            "[BETPATTERN]\r\nDefBet=5\r\nMaxBet=50\r\nIsTruncMaxBet=True\r\n"));
    const std::string bad = Base() + "b_betpattern.txt";
    WriteWholeFile(bad, "[BETTYPE]\r\nMode=Count\r\n[COUNTPATTERN]\r\nJyoken1=+1,9,1.5\r\n");
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    SetText(form, "Edit1", QStringLiteral("Mine"));
    script.QueueFileDialogAnswer(true, named);
    Click(form, "BtnInput");
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("輸入"));
    EXPECT_EQ(Control<QLineEdit>(form, "Ed_CocomoDefBet")->text(), QStringLiteral("5"));
    EXPECT_EQ(Control<QTabWidget>(form, "PageControl1")->currentWidget()->objectName(),
              QStringLiteral("Ts_Special"));
    EXPECT_TRUE(form.IsModified());
    ASSERT_FALSE(script.FileDialogs().empty());
    EXPECT_EQ(script.FileDialogs()[0].title,
              QStringLiteral("入力するベットシステムファイルを選択してください。"));

    script.QueueFileDialogAnswer(true, bad);
    Click(form, "BtnInput");
    script.QueueFileDialogAnswer(true, Base() + "none_betpattern.txt");
    Click(form, "BtnInput");
    EXPECT_EQ(Shown(script), (std::vector<std::string>{"入力が完了しました",
                                                       "正しい設定ファイル形式になっていません",
                                                       "設定ファイルの内容が正しくありません",
                                                       "設定ファイルが存在しません"}));
    EXPECT_EQ(Control<QLineEdit>(form, "Ed_CocomoDefBet")->text(), QStringLiteral("5"));
    EXPECT_EQ(Control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("輸入"));
}

TEST_F(EditorTest, ExportWritesAFreshFileUnderTheSuffixedName)
{
    const std::string stale = Base() + "mine_betpattern.txt";
    std::string old = "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\n";
    for (int n = 1; n <= 40; ++n)
        old += "CardNo" + std::to_string(n) + "=10,1,1,1,1,1,1,1\r\n";
    WriteWholeFile(stale, old);
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    AnswerCardDialog({"10", "1", "1", "1", "1", "1", "1", "1"});
    Click(form, "Card1Setting");
    SetText(form, "Edit1", QStringLiteral("出力名"));
    script.QueueFileDialogAnswer(true, Base() + "mine");
    Click(form, "BtnOutput");
    EXPECT_EQ(Shown(script), std::vector<std::string>{"出力が完了しました"});
    EXPECT_EQ(script.FileDialogs()[0].title,
              QStringLiteral("ベットシステムファイルの出力先を選択してください。"));
    EXPECT_EQ(IniReadText("INFO", "Name", stale), S("出力名"));
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo20", stale), ",,");
    EXPECT_EQ(IniReadText("BETPATTERN", "CardNo21", stale), "");
    EXPECT_FALSE(FileExists(Base() + "mine"));
    // An export is no save: the editor still holds unsaved edits.
    EXPECT_TRUE(form.IsModified());
}

TEST_F(EditorTest, PickListsTakeNoTypedKeys)
{
    WriteSaved("Alpha", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1,1"});
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    auto* list = Control<QComboBox>(form, "ComboBox1");
    EXPECT_EQ(list->placeholderText(), QStringLiteral("登録システムを選択してください"));
    QTest::keyClicks(list, "Al");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), -1);
    auto* factor = Control<QComboBox>(form, "JyokenCombo1_3");
    QTest::keyClicks(factor, "2");
    EXPECT_EQ(factor->currentIndex(), -1);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_FALSE(form.IsModified());
}

TEST_F(EditorTest, DeletingAsksForAChosenSystemAndKeepsItOnNo)
{
    const std::string path =
        WriteSaved("Flat", {"[BETTYPE]", "Mode=Nomal", "[BETPATTERN]", "CardNo1=10,1,1,1,1,1,1,1"});
    DialogScript script;
    TBetSysPatternForm form;
    form.show();
    Click(form, "BtnDelete");
    ChooseSystem(form, "Flat");
    script.QueueMessageBoxAnswer(QMessageBox::No);
    Click(form, "BtnDelete");
    // A refused export writes nothing and shows only the failing check.
    ShowTab(form, "Ts_Count");
    script.QueueFileDialogAnswer(true, Base() + "out");
    Click(form, "BtnOutput");
    EXPECT_EQ(Shown(script), (std::vector<std::string>{"削除したいシステムを選択してください",
                                                       "Flat 選択のシステムを破棄します。よろしい"
                                                       "ですか？",
                                                       "条件のチェックが１つもありません"}));
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(Base() + "out_betpattern.txt"));
    EXPECT_EQ(Control<QComboBox>(form, "ComboBox1")->currentText(), QStringLiteral("Flat"));
}
