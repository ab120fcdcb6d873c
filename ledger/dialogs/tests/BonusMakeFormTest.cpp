// The new-bonus dialog: its checks in order, the question before replacing a bonus, the file
// it writes, and its Enter keys.

#include "DialogsFixture.h"

#include "ledger/dialogs/TBonusMakeForm.h"

TEST_F(DialogsTest, BonusDialogRefusesNameAndAmountInOrderAndWritesNothing)
{
    const char* const noName = "登録ボーナス名を入力してください";
    const char* const badAmount = "必要賭け金は半角数値で1から100000までです";
    const char* const forbidden = "\\/:*?\"<'>|.,は禁止文字です";
    const struct
    {
        QString name;
        const char* amount;
        const char* message;
        const char* focus;
    } cases[] = {
        {QString(), "1000", noName, "EditName"},
        {QStringLiteral("　"), "abc", noName, "EditName"},
        {QStringLiteral("初回入金"), "", badAmount, "EditAmount"},
        {QStringLiteral("初回入金"), "0", badAmount, "EditAmount"},
        {QStringLiteral("初回入金"), "100001", badAmount, "EditAmount"},
        {QStringLiteral("初回入金"), "1.5", badAmount, "EditAmount"},
        {QStringLiteral("初回入金"), "-5", badAmount, "EditAmount"},
        // The amount is checked before the name's characters.
        {QStringLiteral("a/b"), "x", badAmount, "EditAmount"},
        {QStringLiteral("a/b"), "1000", forbidden, "EditName"},
        {QStringLiteral("週末,平日"), "1000", forbidden, "EditName"},
        {QStringLiteral("\"特別\""), "1000", forbidden, "EditName"},
        {QStringLiteral("v1.0"), "1000", forbidden, "EditName"},
        {QStringLiteral("Noël"), "1000", "「ë」はシフトJISで表せない文字のため使用できません",
         "EditName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.amount);
        DialogScript script;
        TBonusMakeForm dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ボーナスの追加"));
        SetText(dialog, "EditName", c.name);
        SetText(dialog, "EditAmount", QString::fromUtf8(c.amount));
        Click(dialog, "BtnAdd");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Shown(script), std::vector<std::string>{c.message});
        EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, c.focus));
    }
    EXPECT_EQ(FileNames(BonusFolder()), std::vector<std::string>{});
}

TEST_F(DialogsTest, BonusDialogWritesANewBonusAndAsksBeforeReplacingOne)
{
    const std::string path = BonusFilePath(S("初回入金"));
    {
        DialogScript script;
        TBonusMakeForm dialog;
        dialog.show();
        SetText(dialog, "EditName", QStringLiteral(" 初回入金 "));
        SetText(dialog, "EditAmount", QStringLiteral("5000"));
        Click(dialog, "BtnAdd");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.BonusName(), S("初回入金"));
        EXPECT_TRUE(script.Messages().empty());
    }
    const std::string written =
        S("bonusname=初回入金_bonus.txt\r\n") +
        "bonuscondition=5000\r\nbettotal=0\r\nadvance=0\r\nleftover=5000\r\n";
    EXPECT_EQ(Contents(path), written);

    // A bonus of the same name: No keeps the dialog and the file, Yes replaces the file.
    DialogScript script;
    TBonusMakeForm dialog;
    dialog.show();
    SetText(dialog, "EditName", QStringLiteral("初回入金"));
    SetText(dialog, "EditAmount", QStringLiteral("100000"));
    script.QueueMessageBoxAnswer(QMessageBox::No);
    Click(dialog, "BtnAdd");
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text,
              QStringLiteral("同じパターン名が存在します\n上書きしますか？"));
    EXPECT_EQ(script.Messages()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Contents(path), written);

    script.QueueMessageBoxAnswer(QMessageBox::Yes);
    Click(dialog, "BtnAdd");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Contents(path), S("bonusname=初回入金_bonus.txt\r\n") +
                                  "bonuscondition=100000\r\nbettotal=0\r\nadvance=0\r\n"
                                  "leftover=100000\r\n");
    EXPECT_EQ(FileNames(BonusFolder()), std::vector<std::string>{S("初回入金_bonus.txt")});
}

TEST_F(DialogsTest, BonusDialogEnterMovesToTheAmountAndThenAdds)
{
    DialogScript script;
    TBonusMakeForm dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    Enter(dialog, "EditName");
    EXPECT_EQ(Shown(script), std::vector<std::string>{"空白です"});
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "EditName"));
    SetText(dialog, "EditName", QStringLiteral("週末"));
    Enter(dialog, "EditName");
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "EditAmount"));
    Enter(dialog, "EditAmount");
    EXPECT_EQ(Shown(script), (std::vector<std::string>{"空白です", "空白です"}));
    EXPECT_TRUE(dialog.isVisible());
    SetText(dialog, "EditAmount", QStringLiteral("300"));
    Enter(dialog, "EditAmount");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(FileExists(BonusFilePath(S("週末"))));
}

TEST_F(DialogsTest, BonusThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder in the place of the bonus file.
    std::filesystem::create_directories(BonusFilePath("vip"));
    DialogScript script;
    TBonusMakeForm dialog;
    dialog.show();
    SetText(dialog, "EditName", QStringLiteral("vip"));
    SetText(dialog, "EditAmount", QStringLiteral("1000"));
    Click(dialog, "BtnAdd");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.BonusName(), "");
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].kind, QMessageBox::Critical);
    EXPECT_TRUE(script.Messages()[0].text.contains(QStringLiteral("vip_bonus.txt")));
}
