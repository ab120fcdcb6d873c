// The per-card dialog: what OK accepts or refuses, clearing, and leaving without a change.

#include "EditorFixture.h"

#include "betsystem/ui/TCardSettingDlg.h"

#include <QLabel>

namespace {

void Fill(TCardSettingDlg& dialog, const std::array<const char*, 8>& fields)
{
    const char* names[] = {"BetsSetting",      "WinNextSetting1", "WinNextSetting2",
                           "WinNextSetting3",  "WinNextSetting4", "LoseNextSetting1",
                           "LoseNextSetting2", "LoseNextSetting3"};
    for (int i = 0; i < 8; ++i)
        dialog.findChild<QLineEdit*>(names[i])->setText(QString::fromUtf8(fields[i]));
}

} // namespace

TEST_F(EditorTest, CardDialogOpensWithTheCardAndOkChecksItsFields)
{
    const EditorCard card{true, "10", "1,2,3,4", "5,6,7"};
    const struct
    {
        std::array<const char*, 8> fields;
        const char* message; // empty: accepted
        EditorCard result;
    } cases[] = {
        {{"20", "1", "1", "1", "1", "2", "2", "2"}, "", {true, "20", "1,1,1,1", "2,2,2"}},
        {{"50%", "1", "1", "1", "1", "2", "2", "2"}, "", {true, "50%", "1,1,1,1", "2,2,2"}},
        {{"", "", "", "", "", "", "", ""}, "", {}},
        {{"150%", "1", "1", "1", "1", "2", "2", "2"}, "%表記の場合は1から100までの設定です", card},
        {{"0", "1", "1", "1", "1", "2", "2", "2"}, "半角数字で入力してください", card},
        {{"10", "1", "", "1", "1", "2", "2", "2"}, "空白があります。", card},
    };
    for (const auto& c : cases) {
        DialogScript script;
        TCardSettingDlg dialog(7, card);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("システムカード設定"));
        EXPECT_EQ(Control<QLabel>(dialog, "CardNoSetting")->text(), QStringLiteral("カード7"));
        EXPECT_EQ(Control<QLineEdit>(dialog, "WinNextSetting2")->text(), QStringLiteral("2"));
        EXPECT_EQ(Control<QLineEdit>(dialog, "LoseNextSetting3")->text(), QStringLiteral("7"));
        Fill(dialog, c.fields);
        Click(dialog, "BtnOK");
        if (*c.message == '\0') {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.fields[0];
            EXPECT_TRUE(script.Messages().empty());
        } else {
            EXPECT_TRUE(dialog.isVisible()) << c.fields[0];
            EXPECT_EQ(Shown(script), std::vector<std::string>{c.message});
            // The typed stake stays as typed, "%" and all.
            EXPECT_EQ(Control<QLineEdit>(dialog, "BetsSetting")->text(),
                      QString::fromUtf8(c.fields[0]));
        }
        EXPECT_EQ(dialog.Card(), c.result) << c.fields[0];
    }
}

TEST_F(EditorTest, CardDialogAllClearEmptiesTheFieldsAndEscapeChangesNothing)
{
    const EditorCard card{true, "10", "1,2,3,4", "5,6,7"};
    {
        TCardSettingDlg dialog(1, card);
        dialog.show();
        Click(dialog, "BtnAllClear");
        for (const char* name : {"BetsSetting", "WinNextSetting4", "LoseNextSetting1"})
            EXPECT_EQ(Control<QLineEdit>(dialog, name)->text(), QString()) << name;
        Click(dialog, "BtnCancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Card(), card);
    }
    {
        TCardSettingDlg dialog(1, card);
        dialog.show();
        Fill(dialog, {"99", "1", "1", "1", "1", "1", "1", "1"});
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Card(), card);
    }
}

TEST_F(EditorTest, CardDialogEnterMovesFromFieldToFieldAndPressesOkAtTheLast)
{
    DialogScript script;
    TCardSettingDlg dialog(2, EditorCard{});
    dialog.show();
    Fill(dialog, {"30", "1", "1", "1", "1", "3", "3", "3"});
    auto* stake = Control<QLineEdit>(dialog, "BetsSetting");
    QTest::keyClick(stake, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), Control<QLineEdit>(dialog, "WinNextSetting1"));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(Control<QLineEdit>(dialog, "LoseNextSetting3"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Card(), (EditorCard{true, "30", "1,1,1,1", "3,3,3"}));
    EXPECT_TRUE(script.Messages().empty());
}
