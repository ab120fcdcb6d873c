#include "results/ui/AutoStopInput.h"

#include "results/ui/GraphRules.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <charconv>

namespace {

// StrToIntDef(text, 0): an optional sign and decimal digits that fit an int, else 0.
int WholeNumberOrZero(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

} // namespace

AutoStopInput CheckAutoStopInput(std::string_view profitText, std::string_view lossText)
{
    const std::string profit = TrimBlanks(profitText);
    const std::string loss = TrimBlanks(lossText);
    AutoStopInput input;
    input.profit = WholeNumberOrZero(profit);
    input.loss = WholeNumberOrZero(loss);
    if (input.profit == 0 && input.loss == 0)
        return input;
    if (input.profit == 0 || input.loss == 0) {
        input.result = AutoStopInput::NeedsBoth;
        return input;
    }
    if (CheckNumberText(profit, "", 1, 99999) != NumberValid ||
        CheckNumberText(loss, "", 1, 99999) != NumberValid)
        input.result = AutoStopInput::NotInRange;
    return input;
}

const std::string& NeedsBothMessage()
{
    return SJIS("設定を行う場合は利益及び損失の両方を設定の上\r\n0以上の半角数値にしてください");
}

const std::string& NotInRangeMessage()
{
    return SJIS("入力できるのは半角数字の1から99999までの整数です");
}
