// The strategy chart editor and viewer driven offscreen: real files in a temporary
// installation folder, scripted message boxes and file dialogs, the action dialogs answered
// through their buttons.

#include "StrategyUiFixture.h"
#include "presentation/app_state.h"

#include "strategy/ui/StrategyWindows.h"
#include "strategy/ui/TBasicStrategyForm.h"
#include "strategy/ui/TBasicStrategyViewForm.h"
#include "strategy/ui/TMLStringGrid.h"

#include "strategy/strategy_file.h"
#include "tests/support/KeyRecorder.h"

#include "strategy/strategy_chart.h"

#include "common/error_text.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>

namespace {

class BasicStrategyFormTest : public StrategyUiTest
{
protected:
    static ChartCells FullChart(const std::string& fill)
    {
        ChartCells cells;
        for (int column = 1; column <= kChartColumns; ++column)
            for (int row = 1; row <= kChartRows; ++row)
                cells.At(column, row) = fill;
        return cells;
    }

    static void WriteChart(const std::string& name, const ChartCells& cells,
                           const std::string& category = "Nomal")
    {
        WriteWholeFile(ChartPath(name), SavedChartText(cells, category));
    }

    static TMLStringGrid* Grid(const QWidget& form)
    {
        return Control<TMLStringGrid>(form, "StrategyGrid");
    }

    static QString CellOf(const QWidget& form, int column, int row)
    {
        return Grid(form)->Cell(column, row);
    }

    static QComboBox* List(const QWidget& form)
    {
        return Control<QComboBox>(form, "StrategyCombo");
    }

    static QStringList ListNames(const QWidget& form)
    {
        QStringList names;
        for (int i = 0; i < List(form)->count(); ++i)
            names << List(form)->itemText(i);
        return names;
    }

    static QLineEdit* NameEdit(const QWidget& form) { return Control<QLineEdit>(form, "NameEdit"); }

    // The user picks a chart from the list.
    static void Choose(const QWidget& form, const QString& name)
    {
        QComboBox* list = List(form);
        const int index = list->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Imports a file through the scripted file dialog.
    static void Import(const QWidget& form, DialogScript& script, const std::string& path)
    {
        script.QueueFileDialogAnswer(true, path);
        Click(form, "BtnImport");
    }

    // A file outside the strategy folder with the chart's text, imported into the form.
    void ImportText(const QWidget& form, DialogScript& script, const std::string& text)
    {
        const std::string path = Base() + "import_strategy.txt";
        WriteWholeFile(path, text);
        Import(form, script, path);
    }

    static void ClickCell(const QWidget& form, int column, int row)
    {
        TMLStringGrid* grid = Grid(form);
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // A click into the grid's corner heading (which opens no dialog): the viewer's grid takes
    // letters from then on.
    static void ClickIntoGrid(const QWidget& form)
    {
        TMLStringGrid* grid = Grid(form);
        const QRect corner = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, corner.center());
    }

    static void SelectCells(const QWidget& form, int left, int top, int right, int bottom)
    {
        TMLStringGrid* grid = Grid(form);
        grid->setCurrentCell(top, left, QItemSelectionModel::ClearAndSelect);
        grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
    }

    static void Menu(const QWidget& form, const char* name)
    {
        auto* action = Control<QAction>(form, name);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    static std::string FileText(const std::string& path) { return ReadWholeFile(path); }

    static QString Saved() { return QStringLiteral("保存しました"); }
    static QString Overwrite()
    {
        return QStringLiteral("同じストラテジ名が存在します\n上書きしますか？");
    }
    static QString NoFile() { return QStringLiteral("ストラテジファイルが存在しません"); }
    static QString EmptyArea() { return QStringLiteral("空白のエリアが存在します"); }
    static QString CountQuestion()
    {
        return QStringLiteral(
            "カウントストラテジーが設定されています\nカウントの種類を選択してください");
    }
};

} // namespace

TEST_F(BasicStrategyFormTest, Layout)
{
    WriteChart("b", FullChart("S"));
    WriteChart("a", FullChart("H"));
    WriteWholeFile(Base() + "strategy/c_strategy_old.txt", "Category=Nomal\r\n");
    TBasicStrategyForm form;
    ShowAndPaint(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("基本戦略（ベーシックストラテジ）"));
    EXPECT_EQ(form.size(), QSize(750, 710));
    const struct
    {
        const char* name;
        QString text;
    } labels[] = {{"HLabel", QStringLiteral("H・・・ヒット")},
                  {"SLabel", QStringLiteral("S・・・スタンド")},
                  {"DLabel", QStringLiteral("D・・・ダブル")},
                  {"PLabel", QStringLiteral("P・・・スプリット")},
                  {"RLabel", QStringLiteral("R・・・サレンダー")},
                  {"DealerPanel", QStringLiteral("ディーラーのオープンカード")}};
    for (const auto& l : labels)
        EXPECT_EQ(Control<QLabel>(form, l.name)->text(), l.text);
    EXPECT_EQ(Control<QLabel>(form, "HLabel")->palette().color(QPalette::Window),
              QColor(Qt::yellow));
    EXPECT_EQ(Control<QRadioButton>(form, "NormalRadio")->text(),
              QStringLiteral("通常ストラテジーを作成する"));
    EXPECT_TRUE(Control<QRadioButton>(form, "NormalRadio")->isChecked());
    EXPECT_EQ(Control<QRadioButton>(form, "CountRadio")->text(),
              QStringLiteral("カウント変動ストラテジーを作成する"));
    const struct
    {
        const char* name;
        QString text;
    } buttons[] = {{"BtnImport", QStringLiteral("入力")},
                   {"BtnExport", QStringLiteral("出力")},
                   {"BtnSave", QStringLiteral("保存")},
                   {"BtnDelete", QStringLiteral("パターン削除")},
                   {"BtnAllClear", QStringLiteral("オールクリア")},
                   {"BtnClose", QStringLiteral("閉じる")}};
    for (const auto& b : buttons)
        EXPECT_EQ(Control<QAbstractButton>(form, b.name)->text(), b.text);
    const struct
    {
        const char* name;
        QString text;
    } items[] = {{"CutMenu", QStringLiteral("切り取り(&T)")},
                 {"CopyMenu", QStringLiteral("コピー(&C)")},
                 {"PasteMenu", QStringLiteral("貼り付け(&P)")},
                 {"ClearMenu", QStringLiteral("クリア(&D)")}};
    for (const auto& i : items)
        EXPECT_EQ(Control<QAction>(form, i.name)->text(), i.text);

    TMLStringGrid* grid = Grid(form);
    EXPECT_EQ(grid->columnCount(), 11);
    EXPECT_EQ(grid->rowCount(), 29);
    EXPECT_EQ(grid->rowHeight(5), 16);
    EXPECT_EQ(grid->Cell(0, 0), QStringLiteral("自分の手札"));
    EXPECT_EQ(grid->Cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(grid->Cell(9, 0), QStringLiteral("10"));
    EXPECT_EQ(grid->Cell(10, 0), QStringLiteral("A"));
    EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("8未満"));
    EXPECT_EQ(grid->Cell(0, 10), QStringLiteral("17～21"));
    EXPECT_EQ(grid->Cell(0, 11), QStringLiteral("A,2"));
    EXPECT_EQ(grid->Cell(0, 19), QStringLiteral("A,A"));
    EXPECT_EQ(grid->Cell(0, 28), QStringLiteral("10,10"));

    // Only the charts the lookup can open, sorted; the prompt shown.
    EXPECT_EQ(ListNames(form), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(List(form)->currentIndex(), -1);
    EXPECT_EQ(List(form)->placeholderText(), QStringLiteral("登録ストラテジを選択してください"));
    EXPECT_TRUE(NameEdit(form)->text().isEmpty());
    EXPECT_FALSE(form.IsModified());
    // A selection list: typed keys are discarded.
    QTest::keyClicks(List(form), QStringLiteral("b"));
    EXPECT_EQ(List(form)->currentIndex(), -1);
}

// A right click on a cell outside the selection selects that cell alone and opens the menu,
// without the action dialog; paste is offered only with something copied.
TEST_F(BasicStrategyFormTest, PopUpMenuOnTheGrid)
{
    WriteChart("m", FullChart("S"));
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    Choose(form, QStringLiteral("m"));
    TMLStringGrid* grid = Grid(form);
    const auto rightClick = [grid](int column, int row) {
        bool pasteEnabled = true;
        bool menuShown = false;
        QTimer::singleShot(20, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            menuShown = popup != nullptr;
            if (auto* menu = qobject_cast<QMenu*>(popup)) {
                pasteEnabled = menu->findChild<QAction*>(QStringLiteral("PasteMenu"))->isEnabled();
                menu->close();
            }
        });
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &event);
        EXPECT_TRUE(menuShown);
        return pasteEnabled;
    };
    ModalSteps steps({}); // no action dialog may open
    SelectCells(form, 1, 1, 2, 2);
    EXPECT_FALSE(rightClick(5, 6));
    EXPECT_EQ(grid->selectedRanges().size(), 1);
    EXPECT_EQ(grid->selectedRanges().front().topRow(), 6);
    EXPECT_EQ(grid->selectedRanges().front().leftColumn(), 5);
    EXPECT_EQ(grid->selectedRanges().front().rowCount(), 1);
    EXPECT_EQ(grid->selectedRanges().front().columnCount(), 1);
    Menu(form, "CopyMenu");
    // Inside the selection the selection stays.
    SelectCells(form, 1, 1, 2, 2);
    EXPECT_TRUE(rightClick(2, 2));
    EXPECT_EQ(grid->selectedRanges().front().rowCount(), 2);
    EXPECT_EQ(steps.Unexpected(), 0);
    EXPECT_FALSE(form.IsModified());
}

// A chart made cell by cell, saved under a new name; the next lookup reads the new file.
TEST_F(BasicStrategyFormTest, SavingWritesTheChartAndTheNextLookupSeesIt)
{
    WriteChart("mine", FullChart("S"));
    EXPECT_EQ(StrategyChart::Load(ChartPath("mine"))->Lookup(10, 4, 2, CountView{"Nomal"}), "S");

    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    ImportText(form, script, ExportedChartText(FullChart("H"), "mine", "Nomal"));
    EXPECT_EQ(NameEdit(form)->text(), QStringLiteral("mine"));
    EXPECT_TRUE(form.IsModified());
    // A cell chosen through the dialogs: double, else stand.
    {
        ModalSteps steps({Press("DoubleBtn"), Press("StandBtn")});
        ClickCell(form, 1, 7);
    }
    EXPECT_EQ(CellOf(form, 1, 7), QStringLiteral("D/S"));

    script.QueueMessageBoxAnswer(QMessageBox::Yes); // overwrite
    script.QueueMessageBoxAnswer(QMessageBox::Ok);
    EXPECT_TRUE(form.SaveChart());
    EXPECT_EQ(Shown(script), (std::vector<QString>{Overwrite(), Saved()}));
    ChartCells expected = FullChart("H");
    expected.At(1, 7) = "D/S";
    EXPECT_EQ(FileText(ChartPath("mine")), SavedChartText(expected, "Nomal"));
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(List(form)->currentText(), QStringLiteral("mine"));
    EXPECT_EQ(StrategyChart::Load(ChartPath("mine"))->Lookup(10, 4, 2, CountView{"Nomal"}), "D/S");
    EXPECT_TRUE(form.ChartsChanged());

    // A new name joins the list in its sorted place and is selected.
    NameEdit(form)->setText(QStringLiteral("  abc "));
    EXPECT_TRUE(form.SaveChart());
    EXPECT_EQ(ListNames(form), (QStringList{QStringLiteral("abc"), QStringLiteral("mine")}));
    EXPECT_EQ(List(form)->currentText(), QStringLiteral("abc"));
    EXPECT_TRUE(FileExists(ChartPath("abc")));
}

TEST_F(BasicStrategyFormTest, ChecksBeforeSavingInTheirOrder)
{
    ChartCells holes = FullChart("H");
    holes.At(3, 12).clear();
    holes.At(1, 28).clear();
    ChartCells counted = FullChart("H");
    counted.At(10, 28) = "H,3,S";
    ChartCells bad = FullChart("S");
    bad.At(4, 5) = "X";
    const struct
    {
        ChartCells cells;
        QString name;
        QString message;
        int column, row; // the current cell afterwards, 0 when not moved
    } cases[] = {
        {FullChart("H"), QStringLiteral("  "), QStringLiteral("ストラテジ名を入力してください"), 0,
         0},
        {holes, QStringLiteral("a."), EmptyArea(), 1, 28},
        {counted, QStringLiteral("a."), QStringLiteral("\\/:*?\"<'>|.は禁止文字です"), 0, 0},
        {counted, QStringLiteral("a:b"), QStringLiteral("\\/:*?\"<'>|.は禁止文字です"), 0, 0},
        {FullChart("H"), QStringLiteral("caf\u00e9"),
         QStringLiteral("「\u00e9」はシフトJISで表せない文字のため使用できません"), 0, 0},
        {FullChart("H"), QStringLiteral("\u301c"),
         QStringLiteral("「\u301c」はシフトJISで表せない文字のため使用できません"), 0, 0},
        {bad, QStringLiteral("a"),
         QStringLiteral(
             "ディーラー「5」・自分の手札「12」のエリアの「X」はアクションとして正しくありません"),
         4, 5},
    };
    for (const auto& c : cases) {
        DialogScript script;
        TBasicStrategyForm form;
        ShowAndPaint(form);
        ImportText(form, script, SavedChartText(c.cells, "Nomal"));
        NameEdit(form)->setText(c.name);
        ModalSteps steps({}); // no counting-system question may open
        EXPECT_FALSE(form.SaveChart());
        EXPECT_EQ(Shown(script), std::vector<QString>{c.message}) << c.name.toStdString();
        EXPECT_EQ(steps.Unexpected(), 0);
        EXPECT_TRUE(form.IsModified());
        if (c.column != 0) {
            EXPECT_EQ(Grid(form)->currentColumn(), c.column);
            EXPECT_EQ(Grid(form)->currentRow(), c.row);
        }
        EXPECT_TRUE(ListChartNames(Base() + "strategy/").empty());
    }
}

TEST_F(BasicStrategyFormTest, CountChartsAskForTheirCountingSystem)
{
    ChartCells counted = FullChart("H");
    counted.At(10, 28) = "H,3,S";
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    // The imported chart's system is preselected.
    ImportText(form, script, ExportedChartText(counted, "cnt", "HiOpt"));
    {
        bool preselected = false;
        ModalSteps steps({[&preselected](QWidget* dialog) {
            preselected = Control<QRadioButton>(*dialog, "HiOptRadio")->isChecked();
            Click(*dialog, "KoRadio");
            Click(*dialog, "SetBtn");
        }});
        EXPECT_TRUE(form.SaveChart());
        EXPECT_TRUE(preselected);
    }
    EXPECT_EQ(Shown(script), (std::vector<QString>{CountQuestion(), Saved()}));
    EXPECT_EQ(FileText(ChartPath("cnt")), SavedChartText(counted, "Ko"));

    // The question closed without an answer: nothing written, not even an empty category.
    counted.At(1, 1) = "S";
    ImportText(form, script, SavedChartText(counted, "Ko"));
    for (const ModalSteps::Step& step :
         {Escape(), ModalSteps::Step([](QWidget* dialog) { dialog->close(); })}) {
        const size_t before = script.Messages().size();
        ModalSteps steps({step});
        EXPECT_FALSE(form.SaveChart());
        EXPECT_EQ(script.Messages().size(), before + 1); // the count question only
        EXPECT_TRUE(form.IsModified());
        EXPECT_EQ(FileText(ChartPath("cnt")).find("Category=Ko\r\n"), 0u);
        EXPECT_EQ(FileText(ChartPath("cnt")).find("1,1,S"), std::string::npos);
    }
}

TEST_F(BasicStrategyFormTest, OverwritingAsksAndFailuresSayWhy)
{
    WriteChart("old", FullChart("S"));
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    ImportText(form, script, SavedChartText(FullChart("H"), "Nomal"));
    NameEdit(form)->setText(QStringLiteral("old"));
    // No keeps the old file untouched.
    script.QueueMessageBoxAnswer(QMessageBox::No);
    EXPECT_FALSE(form.SaveChart());
    EXPECT_EQ(FileText(ChartPath("old")), SavedChartText(FullChart("S"), "Nomal"));
    EXPECT_TRUE(form.IsModified());

    // A file that appeared after the list was filled is asked about too; a write that fails
    // says why, keeps the old file and adds no name to the list.
    WriteChart("late", FullChart("S"));
    ASSERT_TRUE(SetReadOnly(ChartPath("late"), true));
    NameEdit(form)->setText(QStringLiteral("late"));
    const size_t before = script.Messages().size();
    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    EXPECT_FALSE(form.SaveChart());
    ASSERT_EQ(script.Messages().size(), before + 2);
    EXPECT_EQ(script.Messages()[before].text, Overwrite());
    const QString failure = script.Messages()[before + 1].text;
    EXPECT_TRUE(failure.startsWith(QStringLiteral("ファイルを読み書きできませんでした")))
        << failure.toStdString();
    EXPECT_NE(failure, Saved());
    EXPECT_EQ(FileText(ChartPath("late")), SavedChartText(FullChart("S"), "Nomal"));
    EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("old")});
    EXPECT_TRUE(form.IsModified());

    // A name too long for a file name: the reason in words, nothing written.
    NameEdit(form)->setText(QString(90, QChar(0x6F22)));
    EXPECT_FALSE(form.SaveChart());
    EXPECT_TRUE(Shown(script).back().endsWith(QStringLiteral("\nファイル名が長すぎます")))
        << Shown(script).back().toStdString();
    EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("old")});

    // A strategy folder that cannot be made (a file has its name).
    std::filesystem::remove_all(std::filesystem::path(Base() + "strategy"));
    WriteWholeFile(Base() + "strategy", "not a folder");
    NameEdit(form)->setText(QStringLiteral("new"));
    EXPECT_FALSE(form.SaveChart());
    EXPECT_EQ(Shown(script).back(),
              QStringLiteral("フォルダを作成できませんでした\n") + ToQt(Base() + "strategy/"));
    EXPECT_EQ(ReadWholeFile(Base() + "strategy"), "not a folder");
    EXPECT_TRUE(form.IsModified());
}

// A save that wrote nothing keeps the chart: switching stays on the old one, closing stays
// open.
TEST_F(BasicStrategyFormTest, UnsavedChangesWhenSwitchingAndClosing)
{
    WriteChart("A", FullChart("S"));
    WriteChart("B", FullChart("H"));
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    Choose(form, QStringLiteral("A"));
    EXPECT_EQ(NameEdit(form)->text(), QStringLiteral("A"));
    EXPECT_EQ(CellOf(form, 5, 5), QStringLiteral("S"));
    EXPECT_FALSE(form.IsModified());
    SelectCells(form, 2, 2, 2, 2);
    Menu(form, "ClearMenu");
    EXPECT_TRUE(form.IsModified());

    script.QueueMessageBoxAnswer(QMessageBox::No); // keep: save first
    Choose(form, QStringLiteral("B"));
    EXPECT_EQ(Shown(script).back(), EmptyArea());
    EXPECT_EQ(List(form)->currentText(), QStringLiteral("A"));
    EXPECT_TRUE(CellOf(form, 2, 2).isEmpty());
    EXPECT_TRUE(form.IsModified());

    script.QueueMessageBoxAnswer(QMessageBox::Yes); // close: save, which fails
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.IsModified());

    script.QueueMessageBoxAnswer(QMessageBox::Yes); // drop the changes
    Choose(form, QStringLiteral("B"));
    EXPECT_EQ(NameEdit(form)->text(), QStringLiteral("B"));
    EXPECT_EQ(CellOf(form, 2, 2), QStringLiteral("H"));
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(FileText(ChartPath("A")), SavedChartText(FullChart("S"), "Nomal"));

    // A chart whose file went away: said, and the list stays on the chart shown.
    std::filesystem::remove(std::filesystem::path(ChartPath("A")));
    Choose(form, QStringLiteral("A"));
    EXPECT_EQ(Shown(script).back(), NoFile());
    EXPECT_EQ(List(form)->currentText(), QStringLiteral("B"));

    SelectCells(form, 1, 1, 1, 1);
    Menu(form, "ClearMenu");
    // Cancel keeps the window open with its changes.
    script.QueueMessageBoxAnswer(QMessageBox::Cancel);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(script.Messages().back().buttons.testFlag(QMessageBox::Cancel));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.IsModified());
    script.QueueMessageBoxAnswer(QMessageBox::No); // close by Escape, without saving
    App().F_STRATEGYFLG = true;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(Shown(script).back(), QStringLiteral("内容が変更されています\n保存しますか？"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.IsModified());
    EXPECT_FALSE(App().F_STRATEGYFLG);
    EXPECT_EQ(FileText(ChartPath("B")), SavedChartText(FullChart("H"), "Nomal"));
}

TEST_F(BasicStrategyFormTest, Importing)
{
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    NameEdit(form)->setText(QStringLiteral("kept"));
    // Without a Name line the name stays; lines are placed by their numbers, the last one
    // winning; lines off the grid are skipped (the headings stay).
    ImportText(form, script,
               "Category=Nomal\r\n1,1,S\r\n1,1,H\r\n2,5,H,2,S\r\n11,3,P/H\r\n0,0,X\r\n\r\n");
    EXPECT_EQ(NameEdit(form)->text(), QStringLiteral("kept"));
    EXPECT_EQ(CellOf(form, 1, 1), QStringLiteral("H"));
    EXPECT_EQ(CellOf(form, 2, 5), QStringLiteral("H,2,S"));
    EXPECT_TRUE(CellOf(form, 1, 3).isEmpty());
    EXPECT_EQ(CellOf(form, 0, 0), QStringLiteral("自分の手札"));
    EXPECT_TRUE(form.IsModified());
    // With a Name line the name comes from the file; the grid is not emptied first.
    ImportText(form, script, "Name=imported\r\nCategory=Nomal\r\n3,3,R/S\r\n");
    EXPECT_EQ(NameEdit(form)->text(), QStringLiteral("imported"));
    EXPECT_EQ(CellOf(form, 1, 1), QStringLiteral("H"));
    EXPECT_EQ(CellOf(form, 3, 3), QStringLiteral("R/S"));
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(script.FileDialogs().back().nameFilters.front(),
              QStringLiteral("TXT FILE(*_strategy.txt) (*_strategy.txt)"));

    // A name typed in the file dialog that does not exist changes nothing.
    TBasicStrategyForm fresh;
    ShowAndPaint(fresh);
    Import(fresh, script, Base() + "missing_strategy.txt");
    EXPECT_EQ(Shown(script), std::vector<QString>{NoFile()});
    EXPECT_FALSE(fresh.IsModified());
    EXPECT_EQ(fresh.Cells(), ChartCells());
    // A cancelled dialog neither.
    script.QueueFileDialogAnswer(false, "");
    Click(fresh, "BtnImport");
    EXPECT_FALSE(fresh.IsModified());
}

TEST_F(BasicStrategyFormTest, Exporting)
{
    WriteChart("x", FullChart("S"));
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    Choose(form, QStringLiteral("x"));
    const std::string out = Base() + "out/";
    ForceFolders(out);
    const std::string expected = ExportedChartText(FullChart("S"), "x", "Nomal");
    const struct
    {
        std::string chosen, written;
    } cases[] = {{out + "a", out + "a_strategy.txt"},
                 {out + "b.txt", out + "b_strategy.txt"},
                 {out + "mine_strategy", out + "mine_strategy.txt"},
                 {out + "c_STRATEGY.TXT", out + "c_STRATEGY.TXT"}};
    for (const auto& c : cases) {
        // An earlier, longer file there is replaced whole.
        WriteWholeFile(c.written, std::string(20000, 'z'));
        script.QueueFileDialogAnswer(true, c.chosen);
        Click(form, "BtnExport");
        EXPECT_EQ(FileText(c.written), expected) << c.chosen;
    }
    EXPECT_FALSE(FileExists(out + "mine_strategy_strategy.txt"));
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_FALSE(form.IsModified());
    EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("x")});

    // The checks of a save come first.
    NameEdit(form)->setText(QStringLiteral("a|b"));
    script.QueueFileDialogAnswer(true, out + "d");
    Click(form, "BtnExport");
    EXPECT_EQ(Shown(script), std::vector<QString>{QStringLiteral("\\/:*?\"<'>|.は禁止文字です")});
    EXPECT_FALSE(FileExists(out + "d_strategy.txt"));
}

TEST_F(BasicStrategyFormTest, CutCopyPasteAndClear)
{
    ChartCells cells = FullChart("S");
    cells.At(1, 1) = "H";
    cells.At(2, 1) = "D/H";
    cells.At(1, 2) = "P/S";
    cells.At(2, 2) = "R/H";
    WriteChart("p", cells);
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    Choose(form, QStringLiteral("p"));

    // A 3 x 3 buffer pasted at column 9 row 27 fills columns 9-10, rows 27-28 only.
    SelectCells(form, 1, 1, 3, 3);
    Menu(form, "CopyMenu");
    EXPECT_FALSE(form.IsModified());
    SelectCells(form, 9, 27, 9, 27);
    Menu(form, "PasteMenu");
    ChartCells expected = cells;
    expected.At(9, 27) = "H";
    expected.At(10, 27) = "D/H";
    expected.At(9, 28) = "P/S";
    expected.At(10, 28) = "R/H";
    EXPECT_EQ(form.Cells(), expected);
    EXPECT_TRUE(form.IsModified());

    // Pasted into a larger selection: the cells beyond the buffer receive nothing.
    SelectCells(form, 1, 1, 2, 2);
    Menu(form, "CopyMenu");
    SelectCells(form, 5, 5, 7, 7);
    Menu(form, "PasteMenu");
    EXPECT_EQ(CellOf(form, 5, 5), QStringLiteral("H"));
    EXPECT_EQ(CellOf(form, 6, 6), QStringLiteral("R/H"));
    EXPECT_EQ(CellOf(form, 7, 7), QStringLiteral("S"));

    // Cut empties the cells it copied.
    SelectCells(form, 1, 1, 1, 2);
    Menu(form, "CutMenu");
    EXPECT_TRUE(CellOf(form, 1, 1).isEmpty());
    EXPECT_TRUE(CellOf(form, 1, 2).isEmpty());
    SelectCells(form, 4, 4, 4, 4);
    Menu(form, "PasteMenu");
    EXPECT_EQ(CellOf(form, 4, 4), QStringLiteral("H"));
    EXPECT_EQ(CellOf(form, 4, 5), QStringLiteral("P/S"));
    // The usual keys.
    SelectCells(form, 4, 4, 4, 5);
    QTest::keyClick(Grid(form), Qt::Key_Delete);
    EXPECT_TRUE(CellOf(form, 4, 4).isEmpty());
    EXPECT_TRUE(CellOf(form, 4, 5).isEmpty());
    SelectCells(form, 2, 1, 2, 1);
    QTest::keyClick(Grid(form), Qt::Key_C, Qt::ControlModifier);
    SelectCells(form, 3, 3, 3, 3);
    QTest::keyClick(Grid(form), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CellOf(form, 3, 3), QStringLiteral("D/H"));
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(BasicStrategyFormTest, KeyboardAndCellDialogs)
{
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    TMLStringGrid* grid = Grid(form);
    grid->setFocus();
    SelectCells(form, 2, 3, 2, 3);
    QTest::keyClicks(grid, QStringLiteral("dh"));
    EXPECT_EQ(CellOf(form, 2, 3), QStringLiteral("D/H"));
    EXPECT_EQ(grid->currentRow(), 4); // typing goes down the column
    QTest::keyClicks(grid, QStringLiteral("s"));
    EXPECT_EQ(CellOf(form, 2, 4), QStringLiteral("S"));
    // A wanted action without its fallback letter is forgotten, never written alone.
    QTest::keyClicks(grid, QStringLiteral("px"));
    EXPECT_TRUE(CellOf(form, 2, 5).isEmpty());
    QTest::keyClicks(grid, QStringLiteral("rs"));
    EXPECT_EQ(CellOf(form, 2, 5), QStringLiteral("R/S"));
    // Escape after a wanted action forgets it and leaves the window open.
    QTest::keyClicks(grid, QStringLiteral("d"));
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClicks(grid, QStringLiteral("h"));
    EXPECT_EQ(CellOf(form, 2, 6), QStringLiteral("H"));
    EXPECT_TRUE(form.isVisible());
    // A selection takes the letter in every cell.
    SelectCells(form, 5, 5, 6, 6);
    QTest::keyClicks(grid, QStringLiteral("h"));
    for (int column : {5, 6})
        for (int row : {5, 6})
            EXPECT_EQ(CellOf(form, column, row), QStringLiteral("H"));
    EXPECT_TRUE(form.IsModified());
    // The arrows never take the current cell onto the headings, so typing goes on working
    // after a move against the top or left edge.
    SelectCells(form, 1, 1, 1, 1);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClicks(grid, QStringLiteral("s"));
    EXPECT_EQ(CellOf(form, 1, 1), QStringLiteral("S"));
    SelectCells(form, 3, 9, 3, 9);
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 3);

    // Enter opens the action dialog of the current cell; closing it changes nothing.
    SelectCells(form, 7, 7, 7, 7);
    {
        ModalSteps steps({Press("SplitBtn"), Press("HitBtn")});
        QTest::keyClick(grid, Qt::Key_Return);
    }
    EXPECT_EQ(CellOf(form, 7, 7), QStringLiteral("P/H"));
    {
        ModalSteps steps({Escape()});
        ClickCell(form, 7, 7);
        EXPECT_EQ(steps.Done(), 1u);
    }
    EXPECT_EQ(CellOf(form, 7, 7), QStringLiteral("P/H"));

    // With the count radio a click opens the count dialog preset with the cell's text.
    Click(form, "CountRadio");
    {
        QString below;
        ModalSteps steps({[&below](QWidget* dialog) {
                              below = Control<QLabel>(*dialog, "UnderPanel")->text();
                              Click(*dialog, "UpBtn");
                              Click(*dialog, "UpBtn");
                              auto* panel = Control<QLabel>(*dialog, "OverPanel");
                              QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
                          },
                          Press("StandBtn"), Press("SetBtn")});
        ClickCell(form, 7, 7);
        EXPECT_EQ(below, QStringLiteral("P/H"));
    }
    EXPECT_EQ(CellOf(form, 7, 7), QStringLiteral("P/H,2,S"));
    // Cancelling it puts the cell's own text back, which still counts as a change.
    WriteChart("c", FullChart("H"));
    Click(form, "BtnAllClear");
    Choose(form, QStringLiteral("c"));
    EXPECT_FALSE(form.IsModified());
    {
        ModalSteps steps({Press("CancelBtn")});
        ClickCell(form, 3, 3);
        EXPECT_EQ(steps.Done(), 1u);
    }
    EXPECT_EQ(CellOf(form, 3, 3), QStringLiteral("H"));
    EXPECT_TRUE(form.IsModified());
}

TEST_F(BasicStrategyFormTest, DeletingAndClearingAll)
{
    WriteChart("gone", FullChart("S"));
    WriteChart("stay", FullChart("H"));
    DialogScript script;
    TBasicStrategyForm form;
    ShowAndPaint(form);
    Click(form, "BtnDelete");
    EXPECT_EQ(Shown(script),
              std::vector<QString>{QStringLiteral("削除したいストラテジを選択してください")});

    Choose(form, QStringLiteral("gone"));
    script.QueueMessageBoxAnswer(QMessageBox::No);
    Click(form, "BtnDelete");
    EXPECT_EQ(Shown(script).back(),
              QStringLiteral("gone ストラテジーを破棄します。よろしいですか？"));
    EXPECT_TRUE(FileExists(ChartPath("gone")));

    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(form, "BtnDelete");
    EXPECT_EQ(Shown(script).back(), QStringLiteral("削除しました"));
    EXPECT_FALSE(FileExists(ChartPath("gone")));
    EXPECT_EQ(ListNames(form), QStringList{QStringLiteral("stay")});
    EXPECT_EQ(List(form)->currentIndex(), -1);
    EXPECT_TRUE(NameEdit(form)->text().isEmpty());
    EXPECT_EQ(form.Cells(), ChartCells());
    EXPECT_TRUE(form.ChartsChanged());

    // Clear all: empty grid, the list refilled and back on its prompt, no question.
    Choose(form, QStringLiteral("stay"));
    WriteChart("new", FullChart("S"));
    const size_t before = script.Messages().size();
    Click(form, "BtnAllClear");
    EXPECT_EQ(script.Messages().size(), before);
    EXPECT_EQ(form.Cells(), ChartCells());
    EXPECT_EQ(ListNames(form), (QStringList{QStringLiteral("new"), QStringLiteral("stay")}));
    EXPECT_EQ(List(form)->currentIndex(), -1);
    EXPECT_TRUE(NameEdit(form)->text().isEmpty());
}

TEST_F(BasicStrategyFormTest, ViewerBesideTheTableAndTheEditor)
{
    WriteChart("v", FullChart("S"));
    DialogScript script;
    ShowBasicStrategyViewer(nullptr);
    auto* viewer = qobject_cast<TBasicStrategyViewForm*>(BasicStrategyViewer());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_TRUE(App().F_STRATEGYFLG);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->pos(),
              QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(1, 1));
    ShowBasicStrategyViewer(nullptr);
    EXPECT_EQ(BasicStrategyViewer(), viewer);
    EXPECT_EQ(QApplication::topLevelWidgets().count(viewer), 1);

    Choose(*viewer, QStringLiteral("v"));
    // A chart saved elsewhere while the viewer is open appears when it is opened again.
    WriteChart("w", FullChart("H"));
    EXPECT_EQ(ListNames(*viewer), QStringList{QStringLiteral("v")});

    // Closing hides it with its chart kept.
    EXPECT_TRUE(CloseBasicStrategyViewer());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_FALSE(App().F_STRATEGYFLG);
    ShowBasicStrategyViewer(nullptr);
    EXPECT_EQ(NameEdit(*viewer)->text(), QStringLiteral("v"));
    EXPECT_EQ(CellOf(*viewer, 1, 1), QStringLiteral("S"));
    EXPECT_EQ(ListNames(*viewer), (QStringList{QStringLiteral("v"), QStringLiteral("w")}));
    EXPECT_EQ(List(*viewer)->currentText(), QStringLiteral("v"));
    Click(*viewer, "BtnAllClear");
    EXPECT_EQ(ListNames(*viewer), (QStringList{QStringLiteral("v"), QStringLiteral("w")}));

    // The editor closes the viewer first; the viewer's unsaved chart is asked about.
    ClickIntoGrid(*viewer);
    SelectCells(*viewer, 1, 1, 1, 1);
    QTest::keyClicks(Grid(*viewer), QStringLiteral("h"));
    script.QueueMessageBoxAnswer(QMessageBox::No);
    bool viewerHidden = false;
    {
        ModalSteps steps({[&viewerHidden, viewer](QWidget* editor) {
            viewerHidden = !viewer->isVisible();
            EXPECT_EQ(editor->objectName(), QStringLiteral("TBasicStrategyForm"));
            Click(*editor, "BtnClose");
        }});
        EXPECT_FALSE(ShowBasicStrategyEditor(nullptr));
    }
    EXPECT_TRUE(viewerHidden);
    EXPECT_FALSE(App().F_STRATEGYFLG);

    // A viewer that cannot save its chart stays open, and the editor does not open.
    ShowBasicStrategyViewer(nullptr);
    ClickIntoGrid(*viewer);
    SelectCells(*viewer, 1, 1, 1, 1);
    QTest::keyClicks(Grid(*viewer), QStringLiteral("h"));
    script.QueueMessageBoxAnswer(QMessageBox::Yes); // save, which fails on the empty cells
    {
        ModalSteps steps({});
        EXPECT_FALSE(ShowBasicStrategyEditor(nullptr));
        EXPECT_EQ(steps.Unexpected(), 0);
    }
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(App().F_STRATEGYFLG);
    delete viewer;
    EXPECT_EQ(BasicStrategyViewer(), nullptr);
}

// The viewer beside the table: before a click into its grid, the table's keys typed into it go
// to the table and leave the chart alone; after one (the grid framed), letters edit the chart;
// going to another control of the window ends that. The name box takes letters all along.
TEST_F(BasicStrategyFormTest, ViewerTakesLettersOnlyAfterAClickIntoItsGrid)
{
    KeyRecorder keys;
    QWidget table;
    table.resize(300, 200);
    table.installEventFilter(&keys);
    table.show();
    DialogScript script;
    TBasicStrategyViewForm viewer(&table);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QWidget* frame = Control<QWidget>(viewer, "TypingFrame");
    ASSERT_NE(frame, nullptr);

    SelectCells(viewer, 2, 3, 2, 3);
    QTest::keyClicks(Grid(viewer), QStringLiteral("hsdhr"));
    QTest::keyClick(Grid(viewer), Qt::Key_Return);
    EXPECT_EQ(keys.pressed, (std::vector<int>{Qt::Key_H, Qt::Key_S, Qt::Key_D, Qt::Key_H, Qt::Key_R,
                                              Qt::Key_Return}));
    EXPECT_EQ(viewer.Cells(), ChartCells());
    EXPECT_FALSE(viewer.IsModified());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(script.Messages().size(), 0u);

    keys.pressed.clear();
    ClickIntoGrid(viewer);
    EXPECT_TRUE(frame->isVisible());
    SelectCells(viewer, 2, 3, 2, 3);
    QTest::keyClicks(Grid(viewer), QStringLiteral("dh"));
    EXPECT_EQ(CellOf(viewer, 2, 3), QStringLiteral("D/H"));
    EXPECT_TRUE(viewer.IsModified());
    EXPECT_TRUE(keys.pressed.empty());

    // Into the name box: the grid is left, the name takes the letters, Enter goes on.
    NameEdit(viewer)->setFocus(Qt::MouseFocusReason);
    QFocusEvent leave(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(Grid(viewer), &leave);
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClicks(NameEdit(viewer), QStringLiteral("hs"));
    QTest::keyClick(NameEdit(viewer), Qt::Key_Return);
    EXPECT_EQ(NameEdit(viewer)->text(), QStringLiteral("hs"));
    EXPECT_EQ(keys.pressed, std::vector<int>{Qt::Key_Return});
    keys.pressed.clear();
    SelectCells(viewer, 4, 4, 4, 4);
    QTest::keyClicks(Grid(viewer), QStringLiteral("s"));
    EXPECT_EQ(CellOf(viewer, 4, 4), QString());
    EXPECT_EQ(keys.pressed, std::vector<int>{Qt::Key_S});
}
