#include "betsystem/round_result_class.h"

#include "engine/engine_state.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace {

// trunc(part / whole * 100) in single precision, or nothing when that is no finite number
// within a wide margin of every class.
std::optional<long long> TruncatedPercent(float part, float whole)
{
    const float percent = part / whole * 100.0f;
    if (!std::isfinite(percent) || std::fabs(percent) > 1e15f)
        return std::nullopt;
    return static_cast<long long>(percent);
}

RoundResultClass WinClass(std::optional<long long> percent)
{
    if (!percent)
        return RoundResultClass::WinOther;
    if (*percent == 200)
        return RoundResultClass::WinEven;
    if (*percent >= 201 && *percent <= 300)
        return RoundResultClass::WinBlackjack;
    if (*percent >= 301 && *percent <= 400)
        return RoundResultClass::WinDouble;
    return RoundResultClass::WinOther;
}

RoundResultClass LossClass(std::optional<long long> percent)
{
    if (!percent)
        return RoundResultClass::LoseOther;
    if (*percent == 100)
        return RoundResultClass::LoseEven;
    if (*percent >= 101 && *percent <= 200)
        return RoundResultClass::LoseDouble;
    return RoundResultClass::LoseOther;
}

} // namespace

RoundResultClass ClassifyRoundResult(const Game& e, float initialStake)
{
    const std::string_view judge = e.F_WINJUDGE;
    if (judge.starts_with('P'))
        return WinClass(TruncatedPercent(e.F_REPAYMENT.Value(), initialStake));
    if (judge.starts_with('D') || judge.starts_with("SURRENDER"))
        return LossClass(TruncatedPercent(e.F_BETSTOTAL.Value(), initialStake));
    return RoundResultClass::None;
}
