#include "results/auto_stop.h"

#include "engine/engine_state.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/hexcode.h"
#include "common/strctrl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

int ToIntOrZero(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

long long WholePart(const std::string& balanceText)
{
    MoneyText balance;
    balance.SetText(balanceText);
    return static_cast<long long>(std::trunc(balance.Value()));
}

} // namespace

std::string AutoStopFilePath()
{
    return BasePath() + "System/AutoStop.dat";
}

void LoadAutoStopLimits(Game& e)
{
    e.F_AUTOSTOPMAX = 0;
    e.F_AUTOSTOPMIN = 0;
    const std::string path = AutoStopFilePath();
    if (!FileExists(path))
        return;
    std::string text;
    try {
        text = HexDecode(TrimBlanks(ReadWholeFile(path)));
    } catch (const ConversionError& error) {
        throw AutoStopFileDamaged(error.what());
    }
    std::vector<std::string> fields;
    SplitFields(text, 0, 0, "&", fields);
    fields.resize(2);
    // A negative limit would put a bound on the wrong side of the balance and stop a run
    // before its first round: it counts as unset.
    e.F_AUTOSTOPMAX = std::max(0, ToIntOrZero(ReplaceText(fields[0], "autostopmax=", "")));
    e.F_AUTOSTOPMIN = std::max(0, ToIntOrZero(ReplaceText(fields[1], "autostopmin=", "")));
}

std::string AutoStopFileDamagedMessage()
{
    return SJIS("強制停止条件の設定ファイルが壊れています：") + AutoStopFilePath() + "\r\n" +
           SJIS("「強制停止条件の設定」で設定し直してください");
}

void SaveAutoStopLimits(Game& e, int profit, int loss)
{
    ForceFolders(BasePath() + "System");
    const std::string text =
        "autostopmax=" + std::to_string(profit) + "&autostopmin=" + std::to_string(loss);
    WriteWholeFile(AutoStopFilePath(), HexEncode(text));
    e.F_AUTOSTOPMAX = profit;
    e.F_AUTOSTOPMIN = loss;
}

void StopBounds(Game& e, const std::string& balanceText, long long& upper, long long& lower)
{
    LoadAutoStopLimits(e);
    if (e.F_AUTOSTOPMAX == 0 && e.F_AUTOSTOPMIN == 0)
        return;
    const long long balance = WholePart(balanceText);
    upper = balance + e.F_AUTOSTOPMAX;
    lower = std::max(0LL, balance - e.F_AUTOSTOPMIN);
}

bool CheckStop(const Game& e, long long lower, long long upper, std::string& message)
{
    if (e.F_AUTOSTOPMAX == 0 || e.F_AUTOSTOPMIN == 0)
        return false;
    const long long balance = static_cast<long long>(std::trunc(e.F_BALANCE.Value()));
    if (balance >= lower && balance <= upper)
        return false;
    char buffer[256];
    std::snprintf(
        buffer, sizeof buffer, "終了条件に達しました 残高:%s 終了利益:%d(%lld) 終了損失:%d(%lld)",
        ShiftJisToUtf8(e.F_BALANCE.Text()).c_str(), e.F_AUTOSTOPMAX, upper, e.F_AUTOSTOPMIN, lower);
    message = Utf8ToShiftJis(buffer);
    return true;
}
