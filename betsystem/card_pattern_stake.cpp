#include "betsystem/card_pattern_stake.h"

#include "betsystem/bet_pattern_file.h"
#include "betsystem/format_cp932.h"
#include "betsystem/int_text.h"
#include "betsystem/round_result_class.h"
#include "betsystem/stake_checks.h"
#include "common/eucsjis.h"
#include "common/strctrl.h"
#include "common/textvalues.h"
#include "engine/engine_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view PatternSuffix = "_syspattern.txt";

// Rounds half to even (the FPU's default mode), clamped to the range of long long.
long long RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.2e18;
    return static_cast<long long>(std::nearbyint(std::clamp(value, -limit, limit)));
}

// The stake of a percentage field: nothing when the part before "%" is no number.
std::optional<long long> PercentageStake(const Game& e, std::string_view field)
{
    const std::string_view numberPart = field.substr(0, field.find('%'));
    const long double number =
        TextToFloatDef(numberPart, std::numeric_limits<long double>::quiet_NaN());
    if (std::isnan(number))
        return std::nullopt;
    const float balance = static_cast<float>(RoundHalfEven(e.F_BALANCE.Value()));
    const float share = static_cast<float>(number) / 100.0f;
    return RoundHalfEven(balance * share);
}

std::string BadStakeMessage(const std::string& fileName, int cardNumber)
{
    return FormatCp932(SJIS("ベットシステム【%s】カード番号【%d】のベット額が不正です"),
                       PatternName(fileName).c_str(), cardNumber);
}

std::string WholeNumberText(long long value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

} // namespace

std::string PatternName(const std::string& fileName)
{
    std::string name = ExtractNamePart(fileName);
    if (std::string_view(name).ends_with(PatternSuffix))
        name.resize(name.size() - PatternSuffix.size());
    return name;
}

StakeResult CardPatternStake(Game& e, BetPatternFile& pattern, int cardNumber)
{
    const PatternCard& card = pattern.Card(cardNumber);
    const PatternCard* lineCard = nullptr; // the card's line is written every time
    return PlacementResult(e, CardPatternStake(e, card, cardNumber, pattern.FileName(), lineCard));
}

StakeResult CardPatternStake(Game& e, int cardNumber, const std::string& fileName)
{
    BetPatternFile pattern(fileName);
    return CardPatternStake(e, pattern, cardNumber);
}

std::string CardPatternStake(Game& e, const PatternCard& card, int cardNumber,
                             const std::string& fileName, const PatternCard*& lineCard)
{
    if (lineCard != &card) {
        e.F_AUTOSYSPARA = card.line;
        lineCard = &card;
    }
    if (card.percentage) {
        const std::optional<long long> stake = PercentageStake(e, card.stakeField);
        if (!stake)
            return PlaceCheckedStake(e, "0",
                                     SJIS("賭け額(%)の計算中に例外が発生しました") + "\r\n");
        return PlaceCheckedStake(e, WholeNumberText(*stake), std::string());
    }
    if (!card.fixedStakeValid)
        return BadStakeMessage(fileName, cardNumber);
    if (!card.limitsChecked || card.checkedMinimum != e.F_MINIMUM ||
        card.checkedMaximum != e.F_MAXIMUM) {
        const StakeLimitCheck check = CheckStakeLimits(e, card.stakeField);
        card.limitsChecked = true;
        card.checkedMinimum = e.F_MINIMUM;
        card.checkedMaximum = e.F_MAXIMUM;
        card.withinLimits = check.withinLimits;
        card.stakeAmount = check.amount;
    }
    return PlaceCheckedStake(e, card.stakeField,
                             StakeLimitCheck{card.withinLimits, card.stakeAmount});
}

int NextCardNumber(const Game& e, const PatternCard& card, float initialStake)
{
    const int field = static_cast<int>(ClassifyRoundResult(e, initialStake));
    if (field < 0 || field >= static_cast<int>(card.fields.size()))
        return IntFromText(GetField(card.line, ",", field), -1);
    const auto i = static_cast<std::size_t>(field);
    if (!card.fieldKnown[i]) {
        card.fields[i] = IntFromText(GetField(card.line, ",", field), -1);
        card.fieldKnown[i] = true;
    }
    return card.fields[i];
}

int NextCardNumber(const Game& e, float initialStake)
{
    const int field = static_cast<int>(ClassifyRoundResult(e, initialStake));
    return IntFromText(GetField(e.F_AUTOSYSPARA, ",", field), -1);
}
