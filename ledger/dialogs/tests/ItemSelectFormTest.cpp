// The display item dialog: the file it starts from, adding, inserting and removing names,
// and what OK writes.

#include "SearchDialogsFixture.h"

#include "ledger/dialogs/LedgerDialogs.h"
#include "ledger/dialogs/TItemSelectForm.h"
#include "ledger/ledger_settings.h"

#include "common/hexcode.h"

namespace {

// Drives the display item dialog through its own widgets and compares two things: the entries of
// its lists and the file it keeps the chosen names in. A test puts the file into a known state
// first, then constructs and shows the dialog, selects names in one of the two lists and clicks
// the button that works on them. The selection helper replaces the list's earlier selection and
// matches texts exactly, so the next click acts on just the given names. A DialogScript is created
// before the dialog and collects the messages the checks look at.
void Select(const QWidget& form, const QString& list, const QStringList& names)
{
    auto* widget = form.findChild<QListWidget*>(list);
    ASSERT_NE(widget, nullptr);
    widget->clearSelection();
    for (const QString& name : names) {
        const QList<QListWidgetItem*> found = widget->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.front()->setSelected(true);
    }
}

// Keeps the order of StandardDisplayItems, which the tests rely on: the lists are compared entry
// by entry, and mid(1) of this result means every name but the first.
QStringList AllNames()
{
    QStringList names;
    for (const std::string& name : StandardDisplayItems())
        names << ToQt(name);
    return names;
}

} // namespace

TEST_F(SearchDialogsTest, DisplayItemsStartFromAllNamesWhenTheFileIsMissing)
{
    DialogScript script;
    TItemSelectForm dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("一覧表示項目設定"));
    EXPECT_EQ(Entries(dialog, "ListDefault"), AllNames());
    EXPECT_EQ(Entries(dialog, "ListCustom"), AllNames());
    // No button was clicked up to here, so the full list counts as the stored choice without an
    // OK.
    EXPECT_EQ(ReadDisplayItems(), StandardDisplayItems());
    EXPECT_TRUE(FileExists(DisplayItemPath()));
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(SearchDialogsTest, DisplayItemsAreAddedInsertedRemovedAndWrittenWhole)
{
    WriteDisplayItems({S("日付"), S("収支")});
    DialogScript script;
    TItemSelectForm dialog;
    dialog.show();
    EXPECT_EQ(Entries(dialog, "ListCustom"), (QStringList{"日付", "収支"}));

    // Added at the end in the default order; a name already chosen is not added again.
    Select(dialog, "ListDefault", {"備考", "時給", "収支"});
    Click(dialog, "BtnAdd");
    // 収支 is skipped as already chosen. The other two arrive as 時給, 備考 although they were selected
    // as 備考, 時給.
    EXPECT_EQ(Entries(dialog, "ListCustom"), (QStringList{"日付", "収支", "時給", "備考"}));
    EXPECT_TRUE(Control<QListWidget>(dialog, "ListDefault")->selectedItems().isEmpty());

    // Inserted before the first selected chosen name; without one nothing happens.
    Select(dialog, "ListDefault", {"プレー場所"});
    Click(dialog, "BtnInsert");
    EXPECT_EQ(Entries(dialog, "ListCustom"), (QStringList{"日付", "収支", "時給", "備考"}));
    Select(dialog, "ListDefault", {"勝ち", "プレー場所", "日付"});
    // The topmost selected row decides: 収支 at index 1 comes before 備考 at index 3, so the new names
    // go in at index 1. 日付 is already chosen and is left out.
    Select(dialog, "ListCustom", {"備考", "収支"});
    Click(dialog, "BtnInsert");
    EXPECT_EQ(Entries(dialog, "ListCustom"),
              (QStringList{"日付", "プレー場所", "勝ち", "収支", "時給", "備考"}));

    Select(dialog, "ListCustom", {"日付", "時給"});
    // Removes both selected rows in one click although they are not neighbours.
    Click(dialog, "BtnDelete");
    EXPECT_EQ(Entries(dialog, "ListCustom"), (QStringList{"プレー場所", "勝ち", "収支", "備考"}));

    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Every name is followed by "&", the last one too, and the joined text is hex encoded as a
    // whole.
    EXPECT_EQ(Contents(DisplayItemPath()), HexEncode(S("プレー場所&勝ち&収支&備考&")));
    EXPECT_TRUE(script.Messages().empty());
}

TEST_F(SearchDialogsTest, DisplayItemsRefuseAnEmptyChoiceAndCancelWritesNothing)
{
    WriteDisplayItems({S("日付"), S("収支")});
    // Compared as raw contents, so a rewrite that changed even one byte would show.
    const std::string before = Contents(DisplayItemPath());
    DialogScript script;
    {
        TItemSelectForm dialog;
        dialog.show();
        Select(dialog, "ListCustom", {"日付", "収支"});
        Click(dialog, "BtnDelete");
        // The chosen list is empty now, so OK only gives its message and leaves the dialog open
        // for the Cancel below.
        Click(dialog, "BtnOK");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Shown(script), std::vector<std::string>{"表示項目は1個以上選択してください"});
        Click(dialog, "BtnCancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(Contents(DisplayItemPath()), before);
}

TEST_F(SearchDialogsTest, ADamagedDisplayItemFileIsSaidOnceAndCountsAsMissing)
{
    ASSERT_EQ(EnsureParentFolder(DisplayItemPath()), 0);
    // "0Z" is no pair of hex digits, so the text cannot be decoded as a whole although it starts
    // with valid pairs.
    WriteWholeFile(DisplayItemPath(), "93FA95740Z26");
    DialogScript script;
    TItemSelectForm dialog;
    dialog.show();
    // Showing the dialog a second time must not bring the message again.
    dialog.hide();
    dialog.show();
    EXPECT_EQ(Shown(script), std::vector<std::string>{"表示項目ファイルが壊れていたため、"
                                                      "全項目で作り直しました：" +
                                                      U(DisplayItemPath())});
    EXPECT_EQ(Entries(dialog, "ListCustom"), AllNames());
    EXPECT_EQ(ReadDisplayItems(), StandardDisplayItems());

    // Leaves one name, the smallest choice OK accepts.
    Select(dialog, "ListCustom", AllNames().mid(1));
    Click(dialog, "BtnDelete");
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ReadDisplayItems(), std::vector<std::string>{S("日付")});
}

TEST_F(SearchDialogsTest, SelectDisplayItemsIsTrueOnlyAfterOk)
{
    DialogScript script;
    QWidget owner;
    owner.setGeometry(200, 150, 1000, 730);
    owner.show();
    // Set up before the call, because SelectDisplayItems returns only once its dialog is closed.
    WhenShown("TItemSelectForm", [](QDialog& d) { Click(d, "BtnCancel"); });
    EXPECT_FALSE(SelectDisplayItems(&owner));
    WhenShown("TItemSelectForm", [&owner](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &owner);
        Select(d, "ListCustom", {"備考"});
        Click(d, "BtnDelete");
        Click(d, "BtnOK");
    });
    EXPECT_TRUE(SelectDisplayItems(&owner));
    std::vector<std::string> expected = StandardDisplayItems();
    // 備考, removed in the dialog, is the last standard name, so dropping the last entry gives the
    // expected list.
    expected.pop_back();
    EXPECT_EQ(ReadDisplayItems(), expected);
}
