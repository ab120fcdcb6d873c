// The play history dialog: where its list comes from, which file "保存" writes, the list
// buttons and their messages.

#include "DialogsFixture.h"

#include "ledger/day_report.h"
#include "ledger/dialogs/TPlayHistoryForm.h"

#include <QListWidget>

namespace {

// Runs the play history dialog against real files in the day folder. A field made of the history
// mark and a path goes in through the constructor, the list is edited by keys and buttons, and
// after a save HistoryValue gives the field that names the written file. The tests check that
// field together with the file contents, since a save into the wrong file could still show the
// right list. The empty vector here is what Balances is compared with when nothing was loaded.
const std::vector<long long> None;

// Makes a std::string of the constant so that paths can be appended with "+".
std::string Mark()
{
    return std::string(kHistoryMark);
}

void SelectRow(const QWidget& dialog, int row)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListBalances"));
    ASSERT_NE(list, nullptr);
    // The item rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. The dialog must be shown and the row must exist.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

} // namespace

TEST_F(DialogsTest, HistoryFromASavedReportIsSavedAsANewTemporaryOneLeavingTheSavedFile)
{
    // A saved report's history must stay as that report saved it until the report is saved
    // again; the edit goes to a temporary history that the report's next save takes over.
    const std::string saved = DayFolder() + "2009011501_detailed.txt";
    // One balance per line, with CR LF after the last one too.
    WriteWholeFile(saved, "1000\r\n1200\r\n900\r\n");
    DialogScript script;
    TPlayHistoryForm dialog(Mark() + saved);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プレー毎残高入力"));
    EXPECT_EQ(dialog.Balances(), (std::vector<long long>{1000, 1200, 900}));
    SetText(dialog, "EditValue", "1500");
    // With no row selected, Enter appends: 1500 lands after 900.
    Enter(dialog, "EditValue");
    Click(dialog, "BtnSave");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::string temporary = DayFolder() + "202405060708_detailed.txt";
    // The returned field names the temporary file, so the owner's report no longer points at the
    // saved one.
    EXPECT_EQ(dialog.HistoryValue(), Mark() + temporary);
    EXPECT_EQ(Contents(temporary), "1000\r\n1200\r\n900\r\n1500\r\n");
    EXPECT_EQ(Contents(saved), "1000\r\n1200\r\n900\r\n");
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(DialogsTest, HistoryFromATemporaryFileIsRewrittenInPlaceAndNoneIsWrittenNew)
{
    // Written earlier while editing, at another minute than the clock's.
    const std::string temporary = DayFolder() + "202405051200_detailed.txt";
    WriteWholeFile(temporary, "10\r\n20\r\n");
    {
        TPlayHistoryForm dialog(Mark() + temporary);
        dialog.show();
        // Row 0 holds 10, so the deletion leaves only 20.
        SelectRow(dialog, 0);
        Click(dialog, "BtnDelete");
        Click(dialog, "BtnSave");
        // The old name with minute 1200 is kept and none is made from the clock, so repeated edits
        // of one report do not pile up files.
        EXPECT_EQ(dialog.HistoryValue(), Mark() + temporary);
        EXPECT_EQ(Contents(temporary), "20\r\n");
    }
    {
        // Without a history: a new temporary one named after the current minute.
        TPlayHistoryForm dialog("");
        dialog.show();
        EXPECT_EQ(dialog.Balances(), None);
        // Blanks around a number are dropped before it is checked; the file holds plain 300.
        SetText(dialog, "EditValue", " 300 ");
        Enter(dialog, "EditValue");
        Click(dialog, "BtnSave");
        EXPECT_EQ(dialog.HistoryValue(), Mark() + DayFolder() + "202405060708_detailed.txt");
    }
    // Two files in all: the rewritten one and the new one.
    EXPECT_EQ(FileNames(DayFolder()),
              (std::vector<std::string>{"202405051200_detailed.txt", "202405060708_detailed.txt"}));
    EXPECT_EQ(Contents(DayFolder() + "202405060708_detailed.txt"), "300\r\n");
}

TEST_F(DialogsTest, HistoryFieldThatNamesNoLedgerHistoryIsNeverOpened)
{
    // Files outside the day folder that would read as histories.
    const std::filesystem::path elsewhere = Folder() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // This name has the form of a history name while notes.txt has not, so the cases below tell a
    // refusal by name from a lookup that ends in the day folder.
    const std::string outside = (elsewhere / "2009011501_detailed.txt").string();
    WriteWholeFile(outside, "777\r\n");
    WriteWholeFile((elsewhere / "notes.txt").string(), "888\r\n");
    // The second line is no number, which spoils the whole file; the valid 100 before it is not
    // loaded either.
    WriteWholeFile(DayFolder() + "2009011502_detailed.txt", "100\r\nabc\r\n");
    const std::string notHistory =
        S("残高詳細情報が残高推移ファイルを指していないため読み込みません：");
    const std::string unreadable = S("残高推移ファイルを読み込めませんでした：");
    const struct
    {
        std::string field;
        std::string message; // code page 932
    } cases[] = {
        {Mark() + "/etc/passwd", notHistory + Mark() + "/etc/passwd"},
        {Mark() + (elsewhere / "notes.txt").string(),
         notHistory + Mark() + (elsewhere / "notes.txt").string()},
        {"/etc/passwd", notHistory + "/etc/passwd"},
        // A history's name is looked up in the day folder only, where this one is missing.
        {Mark() + outside, unreadable + DayFolder() + "2009011501_detailed.txt"},
        // A damaged history of the ledger.
        {Mark() + DayFolder() + "2009011502_detailed.txt",
         unreadable + DayFolder() + "2009011502_detailed.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        DialogScript script;
        TPlayHistoryForm dialog(c.field);
        dialog.show();
        EXPECT_EQ(dialog.Balances(), None);
        // One message per field. The ASSERT also guards the index in the next check.
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(FromQt(script.Messages()[0].text), c.message);
        // Saving starts a new temporary history; nothing outside the ledger is written.
        SetText(dialog, "EditValue", "5");
        Enter(dialog, "EditValue");
        Click(dialog, "BtnSave");
        // The clock does not move between the cases, so each save writes over the same temporary
        // name.
        EXPECT_EQ(dialog.HistoryValue(), Mark() + DayFolder() + "202405060708_detailed.txt");
    }
    EXPECT_EQ(Contents(outside), "777\r\n");
    EXPECT_EQ(Contents(DayFolder() + "2009011502_detailed.txt"), "100\r\nabc\r\n");
}

TEST_F(DialogsTest, HistoryListButtonsEditTheSelectedEntryOrSayWhatIsMissing)
{
    DialogScript script;
    TPlayHistoryForm dialog("");
    dialog.show();
    // Fills the field first even for buttons that ignore it, so no text is left over from the step
    // before. "Enter" is no button name; it stands for the key in the field.
    const auto press = [&](const char* button, const char* value) {
        SetText(dialog, "EditValue", QString::fromUtf8(value));
        if (std::string_view(button) == "Enter")
            Enter(dialog, "EditValue");
        else
            Click(dialog, button);
    };
    const std::string range = "半角数字の0から100000で入力してください";

    // Nothing selected, an empty list.
    const struct
    {
        const char* button;
        const char* value;
        std::string message;
    } refusedEmpty[] = {
        {"BtnModify", "5", "修正対象のリストを選択してください"},
        {"BtnInsert", "5", "挿入対象のリストを選択してください"},
        {"BtnDelete", "5", "削除対象のリストを選択してください"},
        {"BtnSave", "", "リストが空白です"},
        {"Enter", "", range},
        {"Enter", "100001", range},
        {"Enter", "-1", range},
        {"Enter", "1.5", range},
        {"Enter", "１０", range},
    };
    // The three buttons get the valid value 5, so their refusal can only come from the missing
    // selection. The Enter cases lie just outside both bounds, or are a fraction, an empty text
    // and full-width digits.
    for (const auto& c : refusedEmpty) {
        const std::size_t before = script.Messages().size();
        press(c.button, c.value);
        ASSERT_EQ(script.Messages().size(), before + 1) << c.button << " " << c.value;
        EXPECT_EQ(script.Messages().back().text.toStdString(), c.message);
        EXPECT_EQ(dialog.Balances(), None);
    }
    EXPECT_TRUE(dialog.isVisible());

    // Both bounds, 0 and 100000, are themselves allowed.
    press("Enter", "0");
    press("Enter", "100000");
    press("Enter", "500");
    EXPECT_EQ(Control<QLineEdit>(dialog, "EditValue")->text(), QString());
    // Selects 100000. The steps below build on one another and on this selection, so their order
    // matters: 100000 becomes 250, then 125 is inserted before it and takes over the selection,
    // which is why the deletion removes 125 and not 250.
    SelectRow(dialog, 1);
    const struct
    {
        const char* button;
        const char* value;
        const char* message; // empty: done
        std::vector<long long> list;
    } steps[] = {
        {"BtnModify", "", "値が空白です", {0, 100000, 500}},
        {"BtnModify", "100001", "半角数字の0から100000で入力してください", {0, 100000, 500}},
        {"BtnModify", "250", "", {0, 250, 500}},
        {"BtnInsert", " ", "値が空白です", {0, 250, 500}},
        {"BtnInsert", "abc", "半角数字の0から100000で入力してください", {0, 250, 500}},
        {"BtnInsert", "125", "", {0, 125, 250, 500}},
        {"BtnDelete", "", "", {0, 250, 500}},
    };
    // Refused steps must leave the list as it was and add one message; accepted ones add none. An
    // empty value is named as such by these buttons, while Enter answers it with the range text.
    for (const auto& c : steps) {
        const std::size_t before = script.Messages().size();
        press(c.button, c.value);
        if (*c.message == '\0') {
            EXPECT_EQ(script.Messages().size(), before) << c.button << " " << c.value;
        } else {
            ASSERT_EQ(script.Messages().size(), before + 1) << c.button << " " << c.value;
            EXPECT_EQ(script.Messages().back().text.toStdString(), c.message);
        }
        EXPECT_EQ(dialog.Balances(), c.list) << c.button << " " << c.value;
    }
    // A deletion leaves nothing selected.
    press("BtnDelete", "");
    EXPECT_EQ(script.Messages().back().text.toStdString(), "削除対象のリストを選択してください");
    Click(dialog, "BtnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancelling drops the edited list: no field is returned and no file was made.
    EXPECT_EQ(dialog.HistoryValue(), "");
    EXPECT_EQ(FileNames(DayFolder()), std::vector<std::string>{});
}

TEST_F(DialogsTest, HistoryThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder in the place of the new temporary history.
    std::filesystem::create_directories(DayFolder() + "202405060708_detailed.txt");
    // A folder under that name makes the write fail whatever rights the tests run with.
    DialogScript script;
    TPlayHistoryForm dialog("");
    dialog.show();
    SetText(dialog, "EditValue", "40");
    Enter(dialog, "EditValue");
    Click(dialog, "BtnSave");
    EXPECT_TRUE(dialog.isVisible());
    // Without a written file there is no field to hand back.
    EXPECT_EQ(dialog.HistoryValue(), "");
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].kind, QMessageBox::Critical);
    EXPECT_TRUE(script.Messages()[0].text.contains(QStringLiteral("202405060708_detailed.txt")));
    // The entry is still in the list, so the user can try to save again.
    EXPECT_EQ(dialog.Balances(), (std::vector<long long>{40}));
}
