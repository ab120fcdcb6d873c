#include "betsystem/count_pattern_stake.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/int_text.h"
#include "betsystem/stake_checks.h"
#include "common/textvalues.h"
#include "engine/engine_state.h"

#include <charconv>

namespace {

// The count a count pattern compares, by its CountType.
float CountOfType(std::string_view countType)
{
    if (countType == "HILO")
        return Engine.F_COUNT_HILO;
    if (countType == "KO")
        return Engine.F_COUNT_KO;
    if (countType == "HIOPT")
        return static_cast<float>(Engine.F_COUNT_HIOPTACEAFTER);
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

} // namespace

StakeResult CountPatternStake(std::string_view countType, const std::string& fileName)
{
    BetPatternFile& pattern = BetPattern(fileName);
    const std::string& defBet = pattern.Value("COUNTPATTERN", "DefBet");
    float base = static_cast<float>(defBet == "MIN" ? Engine.F_MINIMUM : IntFromText(defBet, 0));

    if (Engine.F_USE_COUNT > 0) {
        const float count = CountOfType(countType);
        for (const CountCondition& condition : pattern.CountConditions())
            if (Meets(count, condition)) {
                base = static_cast<float>(base * condition.factor);
                break;
            }
    }

    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, RoundHalfAway(base));
    return PlaceCheckedStake(
        std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}
