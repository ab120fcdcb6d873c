// The list entry dialog: what "追加" and Enter accept and what they refuse.

#include "DialogsFixture.h"

#include "ledger/dialogs/TListAddDlg.h"

TEST_F(DialogsTest, ListEntryAcceptsATrimmedNameAndRefusesWhatAListCannotHold)
{
    const char* const forbidden = "\\/:*?\"<'>|.,は禁止文字です";
    const struct
    {
        QString typed;
        const char* entry;   // UTF-8; accepted when the message is empty
        const char* message; // UTF-8
    } cases[] = {
        {QStringLiteral("  本店  "), "本店", ""},
        {QStringLiteral("ﾌﾞﾗｯｸｼﾞｬｯｸ 2"), "ﾌﾞﾗｯｸｼﾞｬｯｸ 2", ""},
        // A double-byte character whose trail byte is a backslash is no backslash.
        {QStringLiteral("ソウル"), "ソウル", ""},
        {QString(), "", "空白です"},
        {QStringLiteral(" 　 "), "", "空白です"},
        // The comma and the double quote would split the quoted names of a search condition.
        {QStringLiteral("東京,大阪"), "", forbidden},
        {QStringLiteral("\"本店\""), "", forbidden},
        {QStringLiteral("a/b"), "", forbidden},
        {QStringLiteral("Café"), "", "「é」はシフトJISで表せない文字のため使用できません"},
        {QStringLiteral("店😀"), "", "「😀」はシフトJISで表せない文字のため使用できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogScript script;
        TListAddDlg dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("リスト追加"));
        SetText(dialog, "EditValue", c.typed);
        Click(dialog, "BtnAdd");
        if (*c.message == '\0') {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(U(dialog.Entry()), c.entry);
            EXPECT_TRUE(script.Messages().empty());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Shown(script), std::vector<std::string>{c.message});
            EXPECT_EQ(dialog.Entry(), "");
        }
    }
}

TEST_F(DialogsTest, ListEntryEnterAddsAndCancelAddsNothing)
{
    {
        DialogScript script;
        TListAddDlg dialog;
        dialog.show();
        Enter(dialog, "EditValue");
        EXPECT_EQ(Shown(script), std::vector<std::string>{"空白です"});
        EXPECT_TRUE(dialog.isVisible());
        SetText(dialog, "EditValue", QStringLiteral("ラスベガス"));
        Enter(dialog, "EditValue");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Entry(), S("ラスベガス"));
    }
    {
        TListAddDlg dialog;
        dialog.show();
        SetText(dialog, "EditValue", QStringLiteral("マカオ"));
        Click(dialog, "BtnCancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.Entry(), "");
    }
}
