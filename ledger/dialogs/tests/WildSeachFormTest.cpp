// The wildcard dialog: what OK and Enter accept, and the limits of the text.

#include "DialogsFixture.h"

#include "ledger/dialogs/TWildSeachForm.h"

// Drives the wildcard dialog through its controls and checks the result and text it leaves behind.
// The first test puts a table of typed texts through OK, each in a new dialog; the second checks
// that Enter accepts a text and that Cancel drops one already typed. An accepted text loses its
// outer blanks and comes back between stars, while a refused one leaves the dialog open with one
// message.
TEST_F(DialogsTest, WildcardTextIsShortAndPlainAndComesBackBetweenStars)
{
    const char* const tooLong = "全角7文字までです";
    const char* const forbidden = "\\/:*?\"<'>|.,は禁止文字です";
    // Length counts bytes, not characters: seven full-width characters and one letter make 7 * 2 +
    // 1 = 15 and fail, while fourteen half-width katakana make 14 and pass. ソ is 83 5C in code
    // page 932, so a bytewise search would take its second byte for a forbidden backslash.
    const struct
    {
        QString typed;
        const char* wild;    // UTF-8; accepted when the message is empty
        const char* message; // UTF-8
    } cases[] = {
        {QStringLiteral(" 負け "), "*負け*", ""},
        // 14 bytes pass, 15 and more do not, counted in code page 932.
        {QStringLiteral("あいうえおかき"), "*あいうえおかき*", ""},
        {QStringLiteral("abcdefghijklmn"), "*abcdefghijklmn*", ""},
        {QStringLiteral("abcdefghijklmno"), "", tooLong},
        {QStringLiteral("あいうえおかきa"), "", tooLong},
        {QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ"), "*ｱｲｳｴｵｶｷｸｹｺｻｼｽｾ*", ""},
        {QString(), "", "検索を行いたい値が空白です"},
        {QStringLiteral("　"), "", "検索を行いたい値が空白です"},
        {QStringLiteral("a*b"), "", forbidden},
        {QStringLiteral("負け,勝ち"), "", forbidden},
        {QStringLiteral("ソ"), "*ソ*", ""},
        {QStringLiteral("ÆØ"), "", "「Æ」はシフトJISで表せない文字のため使用できません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogScript script;
        TWildSeachForm dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ワイルド検索"));
        SetText(dialog, "EditValue", c.typed);
        Click(dialog, "BtnOK");
        if (*c.message == '\0') {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(U(dialog.WildText()), c.wild);
            EXPECT_TRUE(script.Messages().empty());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Shown(script), std::vector<std::string>{c.message});
            EXPECT_EQ(dialog.WildText(), "");
        }
    }
}

TEST_F(DialogsTest, WildcardEnterAcceptsAndCancelGivesNothing)
{
    {
        DialogScript script;
        TWildSeachForm dialog;
        dialog.show();
        SetText(dialog, "EditValue", QStringLiteral("大勝"));
        Enter(dialog, "EditValue");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.WildText(), S("*大勝*"));
    }
    TWildSeachForm dialog;
    dialog.show();
    // Typed before Cancel, so that the empty result shows the text was dropped.
    SetText(dialog, "EditValue", QStringLiteral("大勝"));
    Click(dialog, "BtnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.WildText(), "");
}
