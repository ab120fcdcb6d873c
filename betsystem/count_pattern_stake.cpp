#include "betsystem/count_pattern_stake.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/int_text.h"
#include "betsystem/stake_checks.h"
#include "common/textvalues.h"
#include "engine/engine_state.h"

#include <charconv>

namespace {

// The count a count pattern compares, by its CountType.
float CountOfType(const Game& e, std::string_view countType)
{
    if (countType == "HILO")
        return e.F_COUNT_HILO;
    if (countType == "KO")
        return e.F_COUNT_KO;
    if (countType == "HIOPT")
        return static_cast<float>(e.F_COUNT_HIOPTACEAFTER);
    return 0.0f;
}

// Compared as double, which holds both the single-precision count and the 32-bit value
// exactly.
bool Meets(float count, const CountCondition& condition)
{
    const double value = condition.value;
    switch (condition.comparison) {
    case 0:
        return count == value;
    case 1:
        return count > value;
    case 2:
        return count < value;
    case 3:
        return count >= value;
    case 4:
        return count <= value;
    default:
        return false;
    }
}

// The stake before its checks, written as digits into digits (24 bytes): its length.
std::size_t CountStakeDigits(const Game& e, BetPatternFile& pattern, std::string_view countType,
                             char* digits)
{
    const std::string& defBet = pattern.Value("COUNTPATTERN", "DefBet");
    float base = static_cast<float>(defBet == "MIN" ? e.F_MINIMUM : IntFromText(defBet, 0));

    if (e.F_USE_COUNT > 0) {
        const float count = CountOfType(e, countType);
        for (const CountCondition& condition : pattern.CountConditions())
            if (Meets(count, condition)) {
                base = static_cast<float>(base * condition.factor);
                break;
            }
    }

    const auto result = std::to_chars(digits, digits + 24, RoundHalfAway(base));
    return static_cast<std::size_t>(result.ptr - digits);
}

} // namespace

StakeResult CountPatternStake(Game& e, std::string_view countType, const std::string& fileName)
{
    char digits[24];
    BetPatternFile pattern(fileName);
    const std::size_t length = CountStakeDigits(e, pattern, countType, digits);
    return PlacementResult(e,
                           PlaceCheckedStake(e, std::string_view(digits, length), std::string()));
}

std::string CountPatternStake(Game& e, BetPatternFile& pattern, std::string_view countType)
{
    char digits[24];
    const std::size_t length = CountStakeDigits(e, pattern, countType, digits);
    return PlaceCheckedStake(e, std::string_view(digits, length), std::string());
}
