#include "ledger/dialogs/dialog_rules.h"

#include "common/eucsjis.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <charconv>

namespace {

// The value of a text CheckNumberText has passed (digits only).
long long WholeNumber(const std::string& digits)
{
    long long value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

} // namespace

const std::string& ForbiddenNameMessage()
{
    return SJIS("\\/:*?\"<'>|.,は禁止文字です");
}

BonusProgressCheck CheckBonusProgress(const BonusProgressRows& rows)
{
    BonusProgressCheck check;
    const auto refuse = [&check](int row, BonusProgressCheck::Field field,
                                 const std::string& message) {
        check.row = row;
        check.field = field;
        check.message = message;
        check.wagered = 0;
        return check;
    };
    long long staked = 0; // sum of rate x bet, in hundredths
    for (int i = 0; i < kBonusProgressRows; ++i) {
        const std::string rate = TrimBlanks(rows[i].rate);
        const std::string bet = TrimBlanks(rows[i].bet);
        if (!rate.empty() && CheckNumberText(rate, "", 1, 100) != NumberValid)
            return refuse(i, BonusProgressCheck::Rate, SJIS("反映率は半角数値で1から100までです"));
        if (!bet.empty() && CheckNumberText(bet, "", 1, 100000) != NumberValid)
            return refuse(i, BonusProgressCheck::Bet,
                          SJIS("ベット額は半角数値で1から100000までです"));
        if (rate.empty() != bet.empty())
            return refuse(i, rate.empty() ? BonusProgressCheck::Rate : BonusProgressCheck::Bet,
                          SJIS("反映率とベット額はセットで必須入力です"));
        if (!rate.empty())
            staked += WholeNumber(rate) * WholeNumber(bet);
    }
    check.wagered = staked / 100;
    return check;
}
