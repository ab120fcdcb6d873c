// The functions the ledger window calls: each shows its dialog modally, centred over the
// owner, and hands back what the dialog ended with.

#include "DialogsFixture.h"

#include "ledger/day_report.h"
#include "ledger/dialogs/LedgerDialogs.h"

#include <QDialog>
#include <QTimer>

#include <functional>

namespace {

// Runs `act` on the modal dialog once it shows, after checking that it belongs to the owner
// and stands centred over it.
void WhenShown(QWidget& owner, const QString& className, std::function<void(QDialog&)> act)
{
    // The zero timer fires only when an event loop runs, which is the loop of the modal dialog, so
    // this has to be called before the function that opens it. The class name and the action are
    // held by the lambda because this function has returned by then; the owner is held by
    // reference and must still exist.
    QTimer::singleShot(0, [&owner, className, act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves the lambda here, so the action never gets a null dialog.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->metaObject()->className(), className);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        const QPoint offset = dialog->frameGeometry().center() - owner.frameGeometry().center();
        // Adds the horizontal and vertical distance, leaving room for rounding when halving odd
        // sizes: an offset of (1, -1) gives 2 and passes, (2, 1) gives 3 and fails.
        EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
        act(*dialog);
    });
}

void Press(QDialog& dialog, const char* button)
{
    auto* control = dialog.findChild<QAbstractButton*>(QString::fromUtf8(button));
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void Type(QDialog& dialog, const char* field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(QString::fromUtf8(field));
    ASSERT_NE(edit, nullptr);
    // Replaces the whole text in one go; no key events are sent, so whatever Enter does needs its
    // own key click.
    edit->setText(text);
}

} // namespace

TEST_F(DialogsTest, EachDialogFunctionShowsItsDialogOverTheOwnerAndReturnsItsResult)
{
    DialogScript script;
    QWidget owner;
    owner.setGeometry(200, 150, 1000, 730);
    owner.show();

    // OK without touching anything hands back the given values unchanged; "9:05" gets no leading
    // zero.
    WhenShown(owner, "TfrmDateSelect", [](QDialog& d) { Press(d, "BtnOK"); });
    EXPECT_EQ(SelectDateTime(&owner, "2009/01/15", "9:05"),
              (std::pair<std::string, std::string>{"2009/01/15", "9:05"}));
    WhenShown(owner, "TfrmDateSelect", [](QDialog& d) { Press(d, "BtnCancel"); });
    // Cancel gives no value at all, which differs from a pair of empty texts.
    EXPECT_EQ(SelectDateTime(&owner, "", ""), std::nullopt);

    WhenShown(owner, "TListAddDlg", [](QDialog& d) {
        Type(d, "EditValue", QStringLiteral("本店"));
        Press(d, "BtnAdd");
    });
    EXPECT_EQ(AskListEntry(&owner), S("本店"));
    WhenShown(owner, "TListAddDlg", [](QDialog& d) { Press(d, "BtnCancel"); });
    EXPECT_EQ(AskListEntry(&owner), std::nullopt);

    // The name carries the minute at which the tests' clock stands, so the path is known before
    // the dialog writes it.
    const std::string history =
        std::string(kHistoryMark) + DayFolder() + "202405060708_detailed.txt";
    WhenShown(owner, "TPlayHistoryForm", [](QDialog& d) {
        Type(d, "EditValue", QStringLiteral("100"));
        // Return moves the typed value into the list. Without it the list would be empty and
        // saving would be refused.
        QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("EditValue")), Qt::Key_Return);
        Press(d, "BtnSave");
    });
    EXPECT_EQ(EditPlayHistory(&owner, ""), history);
    WhenShown(owner, "TPlayHistoryForm", [](QDialog& d) { Press(d, "BtnCancel"); });
    // The history passed in is not echoed on Cancel.
    EXPECT_EQ(EditPlayHistory(&owner, history), std::nullopt);

    WhenShown(owner, "TBonusMakeForm", [](QDialog& d) {
        Type(d, "EditName", QStringLiteral("週末"));
        Type(d, "EditAmount", QStringLiteral("2000"));
        Press(d, "BtnAdd");
    });
    EXPECT_TRUE(MakeBonus(&owner));
    EXPECT_TRUE(FileExists(BonusFilePath(S("週末"))));
    WhenShown(owner, "TBonusMakeForm", [](QDialog& d) { d.reject(); });
    EXPECT_FALSE(MakeBonus(&owner));

    WhenShown(owner, "TBonusConditionForm", [](QDialog& d) {
        Type(d, "EditRate1", QStringLiteral("13"));
        Type(d, "EditBet1", QStringLiteral("900"));
        Press(d, "BtnOK");
    });
    // 13 percent of 900 is 117.
    EXPECT_EQ(AskBonusProgress(&owner), 117);
    // Same entries as before, so the 0 comes from cancelling and not from empty fields.
    WhenShown(owner, "TBonusConditionForm", [](QDialog& d) {
        Type(d, "EditRate1", QStringLiteral("13"));
        Type(d, "EditBet1", QStringLiteral("900"));
        Press(d, "BtnCancel");
    });
    EXPECT_EQ(AskBonusProgress(&owner), 0);

    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(script.Unanswered(), 0);
}
