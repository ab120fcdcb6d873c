#include "betsystem/unit_sys_base.h"

#include "betsystem/int_text.h"
#include "common/eucsjis.h"
#include "common/strctrl.h"

#include <algorithm>
#include <charconv>
#include <limits>

int SaturatedSum(long long a, long long b)
{
    constexpr long long low = std::numeric_limits<int>::min();
    constexpr long long high = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(a + b, low, high));
}

BetSystemResult TUnitSysBase::InitResult(int code)
{
    if (code == 0)
        return {};
    return {code, SJIS("ファイル形式が不正です")};
}

BetSystemResult TUnitSysBase::Init(std::string_view pattern, int maxBet, bool isTruncMaxBet)
{
    Clear();
    baseUnits_.clear();
    isTruncMaxBet_ = isTruncMaxBet;
    maxBet_ = maxBet;

    int code = 0;
    std::vector<std::string> fields;
    if (SplitFields(pattern, 0, 0, ",", fields) == 0) {
        code = -2;
    } else {
        for (const std::string& field : fields) {
            const int unit = IntFromText(field, EmptyStack);
            if (unit <= 0) {
                code = -1;
                break;
            }
            Push(unit);
            baseUnits_.push_back(unit);
        }
    }
    if (maxBet <= 0)
        code = -5;
    return InitResult(code);
}

std::string TUnitSysBase::GetUnitText() const
{
    std::string text;
    text.reserve(items_.size() * 4);
    char digits[16];
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0)
            text += ',';
        const auto result = std::to_chars(digits, digits + sizeof digits, items_[i]);
        text.append(digits, result.ptr);
    }
    return text;
}

void TUnitSysBase::OnLoseEven(int stake)
{
    Push(stake);
    CheckMaxBet();
}

void TUnitSysBase::OnLoseDouble(int stake)
{
    Push(stake);
    Push(stake);
    CheckMaxBet();
}

void TUnitSysBase::SetUnitText(std::string_view text)
{
    items_.clear();
    std::vector<std::string> fields;
    SplitFields(text, 0, 0, ",", fields);
    for (const std::string& field : fields) {
        const int unit = IntFromText(field, 0);
        if (unit < 1)
            break;
        Push(unit);
    }
}

void TUnitSysBase::Clear()
{
    TIntStack::Clear();
    capped_ = false;
}

void TUnitSysBase::Restart()
{
    Clear();
    items_ = baseUnits_;
}

void TUnitSysBase::CheckMaxBet()
{
    if (GetBet() <= maxBet_) {
        capped_ = false;
        return;
    }
    if (isTruncMaxBet_ || capped_) {
        Restart();
        return;
    }
    capped_ = true;
    CapNewestUnit();
}

void TUnitSysBase::CapNewestUnit()
{
    // The stake of "UnitCocomo" and "Cocomo" is the newest unit plus the one before it, or
    // the newest alone.
    if (items_.empty())
        return;
    items_.back() = items_.size() < 2
                        ? maxBet_
                        : SaturatedSum(maxBet_, -static_cast<long long>(SecondNewest()));
}
