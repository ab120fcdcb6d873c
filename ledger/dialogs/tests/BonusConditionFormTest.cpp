// The bonus progress dialog: the amount wagered, the refused rows, and its Enter keys.

#include "DialogsFixture.h"

#include "ledger/dialogs/TBonusConditionForm.h"

#include <QLabel>

#include <utility>

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>; // rate, bet from row 1

void Fill(const QWidget& dialog, const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        dialog.findChild<QLineEdit*>(QStringLiteral("EditRate%1").arg(i + 1))
            ->setText(QString::fromUtf8(rows[i].first));
        dialog.findChild<QLineEdit*>(QStringLiteral("EditBet%1").arg(i + 1))
            ->setText(QString::fromUtf8(rows[i].second));
    }
}

} // namespace

TEST_F(DialogsTest, BonusProgressIsTheExactSumOfEachRowsShareTruncated)
{
    const struct
    {
        Rows rows;
        long long wagered;
    } cases[] = {
        // 13 % of 900 is 117 exactly; a single-precision product gives 116.99999.
        {{{"13", "900"}}, 117},
        {{{"50", "600"}}, 300},
        {{{"100", "100000"},
          {"100", "100000"},
          {"100", "100000"},
          {"100", "100000"},
          {"100", "100000"},
          {"100", "100000"},
          {"100", "100000"}},
         700000},
        // Shares are summed before truncating: 0.5 + 0.5 + 0.33.
        {{{"1", "50"}, {"", ""}, {"1", "50"}, {" 33 ", " 1 "}}, 1},
        {{{"7", "3"}}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        DialogScript script;
        TBonusConditionForm dialog;
        dialog.show();
        Fill(dialog, c.rows);
        Click(dialog, "BtnOK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.wagered;
        EXPECT_EQ(dialog.Wagered(), c.wagered);
        EXPECT_TRUE(script.Messages().empty());
    }
}

TEST_F(DialogsTest, BonusProgressRefusesTheFirstBadRowAndFocusesItsField)
{
    const char* const rate = "反映率は半角数値で1から100までです";
    const char* const bet = "ベット額は半角数値で1から100000までです";
    const char* const pair = "反映率とベット額はセットで必須入力です";
    const struct
    {
        Rows rows;
        const char* message;
        const char* focus;
    } cases[] = {
        {{{"0", "100"}}, rate, "EditRate1"},
        {{{"101", "100"}}, rate, "EditRate1"},
        {{{"5%", "100"}}, rate, "EditRate1"},
        {{{"10", "0"}}, bet, "EditBet1"},
        {{{"10", "100001"}}, bet, "EditBet1"},
        {{{"10", "1,000"}}, bet, "EditBet1"},
        {{{"10", ""}}, pair, "EditBet1"},
        {{{"", "100"}}, pair, "EditRate1"},
        // Rows are checked in order; within a row the rate, the bet, then the pair.
        {{{"10", "100"}, {"", ""}, {"", "5"}, {"0", "0"}}, pair, "EditRate3"},
        {{{"10", "100"}, {"200", "x"}}, rate, "EditRate2"},
        {{{"10", "100"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"9", ""}},
         pair,
         "EditBet7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        DialogScript script;
        TBonusConditionForm dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        Fill(dialog, c.rows);
        Click(dialog, "BtnOK");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(Shown(script), std::vector<std::string>{c.message});
        EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, c.focus));
        EXPECT_EQ(dialog.Wagered(), 0);
    }
}

TEST_F(DialogsTest, BonusProgressEnterWalksTheFieldsAndPressesOkAtTheLast)
{
    DialogScript script;
    TBonusConditionForm dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ボーナス消化進捗"));
    Fill(dialog, {{"50", "600"}});
    Enter(dialog, "EditRate1");
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "EditBet1"));
    Enter(dialog, "EditBet1");
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "EditRate2"));
    Enter(dialog, "EditBet6");
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, "EditRate7"));
    EXPECT_TRUE(dialog.isVisible());
    Enter(dialog, "EditBet7");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Wagered(), 300);
    EXPECT_TRUE(script.Messages().empty());
}
