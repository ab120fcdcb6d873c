#include "common/textcompare.h"

#include "common/eucsjis.h"
#include "common/strctrl.h"
#include "common/textvalues.h"

#include <compare>
#include <optional>

namespace {

std::string CleanAmount(std::string_view text)
{
    std::string cleaned = ReplaceText(ReplaceText(text, SJIS("円"), ""), "%", "");
    const std::size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

int Sign(std::strong_ordering order)
{
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Whether left op right holds; nullopt for an unknown operator.
template <typename T>
std::optional<bool> Holds(const T& left, std::string_view op, const T& right)
{
    if (op == "=")
        return left == right;
    if (op == "<>")
        return left != right;
    if (op == ">")
        return left > right;
    if (op == "<")
        return left < right;
    if (op == ">=")
        return left >= right;
    if (op == "<=")
        return left <= right;
    return std::nullopt;
}

} // namespace

int CompareNumericText(std::string_view a, std::string_view b)
{
    const std::string left = CleanAmount(a);
    const std::string right = CleanAmount(b);
    const std::optional<Currency> leftValue = Currency::FromText(left);
    const std::optional<Currency> rightValue = Currency::FromText(right);
    if (leftValue && rightValue)
        return Sign(*leftValue <=> *rightValue);
    return Sign(left <=> right);
}

int CompareNumericText(const std::vector<std::string>& lines, int i, int j)
{
    const auto line = [&lines](int index) -> std::string_view {
        if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
            return {};
        return lines[static_cast<std::size_t>(index)];
    };
    return CompareNumericText(line(i), line(j));
}

bool FailsCondition(std::string_view type, std::string_view op, std::string_view condition,
                    std::string_view value)
{
    std::optional<bool> passes;
    if (type == SJIS("日付")) {
        passes = Holds(TextToDateTime(value), op, TextToDateTime(condition));
    } else if (type == SJIS("数値")) {
        const auto number = [](std::string_view text) {
            return static_cast<float>(TextToFloatDef(text, 0));
        };
        passes = Holds(number(value), op, number(condition));
    } else if (type == SJIS("文字")) {
        if (op == "=" || op == "<>")
            passes = Holds(value, op, condition);
    } else if (type == SJIS("文字列")) {
        const std::string wanted = ReplaceText(condition, "*", "");
        const std::string text = ReplaceText(value, "<BR>", "");
        passes = PosFrom(1, text, wanted) > 0;
    }
    return !passes.value_or(false);
}
