#include "betsystem/stake_checks.h"

#include "betsystem/format_cp932.h"
#include "common/eucsjis.h"
#include "common/textvalues.h"
#include "engine/engine_state.h"
#include "engine/money_text.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

// The value of a stake text that passed the limit check (digits only): read as a whole
// number, which is far cheaper than a decimal conversion once per round.
float StakeValue(std::string_view digits)
{
    long long value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error == std::errc() && stop == end)
        return static_cast<float>(value);
    return static_cast<float>(TextToFloatDef(digits, 0.0L));
}

// "%.2f" of a stake: a whole number is written as its digits and ".00" (what "%.2f" gives
// for it, at a fraction of the cost once per round); anything else goes through FormatMoney.
std::string StakeText(float amount)
{
    if (amount >= 0.0f && amount < 1e15f && std::trunc(amount) == amount) {
        char digits[28];
        char* end =
            std::to_chars(digits, digits + sizeof digits - 3, static_cast<long long>(amount)).ptr;
        *end++ = '.';
        *end++ = '0';
        *end++ = '0';
        return std::string(digits, end);
    }
    return FormatMoney(amount);
}

std::string LimitMessage(const Game& e, std::string_view stakeText)
{
    return FormatCp932(SJIS("ベット額がレート幅に収まっていません ベット額:%s MIN:%d MAX:%d"),
                       std::string(stakeText).c_str(), e.F_MINIMUM, e.F_MAXIMUM);
}

std::string ShortBalanceMessage(const Game& e, std::string_view stakeText)
{
    return FormatCp932(SJIS("残高が不足しています 残高:%s ベット額:%s"), e.F_BALANCE.Text().c_str(),
                       std::string(stakeText).c_str());
}

} // namespace

StakeResult PlacementResult(const Game& e, std::string message)
{
    if (!message.empty())
        return {{}, std::move(message)};
    return {StakeText(e.F_SHEET1BET.Value()), {}};
}

std::string PlaceCheckedStake(Game& e, std::string_view stakeText, std::string earlierMessage)
{
    const StakeLimitCheck check = CheckStakeLimits(e, stakeText);
    if (!check.withinLimits)
        return earlierMessage + LimitMessage(e, stakeText);
    const float balance = e.F_BALANCE.Value();
    if (balance < check.amount)
        return earlierMessage + ShortBalanceMessage(e, stakeText);
    if (!earlierMessage.empty())
        return earlierMessage;
    e.F_BALANCE.Set(balance - check.amount);
    e.F_SHEET1BET.Set(check.amount);
    return {};
}

StakeLimitCheck CheckStakeLimits(const Game& e, std::string_view stakeText)
{
    if (CheckNumberText(stakeText, "", e.F_MINIMUM, e.F_MAXIMUM) != NumberValid)
        return {};
    return {true, StakeValue(stakeText)};
}

std::string PlaceCheckedStake(Game& e, std::string_view stakeText, const StakeLimitCheck& check)
{
    if (!check.withinLimits)
        return LimitMessage(e, stakeText);
    const float balance = e.F_BALANCE.Value();
    if (balance < check.amount)
        return ShortBalanceMessage(e, stakeText);
    e.F_BALANCE.Set(balance - check.amount);
    e.F_SHEET1BET.Set(check.amount);
    return {};
}
