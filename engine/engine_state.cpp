#include "engine/engine_state.h"

#include "common/eucsjis.h"

#include <charconv>
#include <string_view>

namespace {

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

std::string TwoDecimals(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

std::string ShoeText(const ShoeCards& shoe)
{
    std::string text;
    text.reserve(shoe.size() * 4);
    for (size_t i = 0; i < shoe.size(); ++i) {
        if (i > 0)
            text += ',';
        AppendCardCode(text, shoe[i]);
    }
    return text;
}

} // namespace

void SeedRandom(Game& e, std::uint64_t seed)
{
    e.F_CARDTBL.Random().Seed(seed);
}

void ResetEngineState(Game& e)
{
    const RandomGenerator random = e.F_CARDTBL.Random();
    e = Game{};
    e.F_CARDTBL.Random() = random;
    e.F_BASEPATH = BasePath();
    e.F_BALANCE.SetText("1000.00");
    for (MoneyText* money : {&e.F_BETSTOTAL, &e.F_REPAYMENT, &e.F_REPAYMENTPLUS, &e.F_SHEET1BET,
                             &e.F_SHEET2BET, &e.F_SHEET3BET, &e.F_SHEET4BET})
        money->Set(0.0f);
}

void ClearEngineState(Game& e)
{
    e = Game{};
    e.F_SPLIT_MAX = 0;
    e.F_SPLIT_DAS_FLG = false;
    e.F_PLAYERSHEETNO = 0;
    e.F_HANDTOTAL = 0;
    e.F_MINIMUM = 0;
    e.F_MAXIMUM = 0;
    e.F_CHIPRATE = 0;
}

std::vector<std::string> DumpEngineState(const Game& e, const DumpShell& shell)
{
    std::vector<std::string> lines;
    lines.reserve(100);
    auto text = [&](std::string_view key, const std::string& value) {
        std::string line(key);
        line += '=';
        line += value;
        lines.push_back(std::move(line));
    };
    auto number = [&](std::string_view key, long long value) { text(key, std::to_string(value)); };
    auto flag = [&](std::string_view key, bool value) { text(key, BoolText(value)); };
    auto real = [&](std::string_view key, double value) { text(key, TwoDecimals(value)); };

    text("F_BASEPATH", e.F_BASEPATH);
    text("F_SOUNDPATH", shell.soundPath);
    number("F_PLAYMODE", e.F_PLAYMODE);
    number("F_BEFPLAYMODE", e.F_BEFPLAYMODE);
    number("F_CARDTBLIDX", e.F_CARDTBLIDX);
    text("F_CARDTBL", ShoeText(e.F_CARDTBL));
    number("F_DCARDIDX", e.F_DCARDIDX);
    text("F_DCARDTBL", e.F_DCARDTBL.Text());
    number("F_P1CARDIDX", e.F_P1CARDIDX);
    text("F_P1CARDTBL", e.F_P1CARDTBL.Text());
    number("F_P2CARDIDX", e.F_P2CARDIDX);
    text("F_P2CARDTBL", e.F_P2CARDTBL.Text());
    number("F_P3CARDIDX", e.F_P3CARDIDX);
    text("F_P3CARDTBL", e.F_P3CARDTBL.Text());
    number("F_P4CARDIDX", e.F_P4CARDIDX);
    text("F_P4CARDTBL", e.F_P4CARDTBL.Text());
    number("F_DECK", e.F_DECK);
    number("F_SHUFFLE", e.F_SHUFFLE);
    number("F_SPLIT_MAX", e.F_SPLIT_MAX);
    flag("F_SPLIT_DAS_FLG", e.F_SPLIT_DAS_FLG);
    flag("F_SPLIT_ACE_RESPLIT", e.F_SPLIT_ACE_RESPLIT);
    number("F_SURRENDER", e.F_SURRENDER);
    text("F_RANDOMMODE", e.F_RANDOMMODE);
    text("F_BALANCE", e.F_BALANCE.Text());
    flag("F_BALANCE_MEMORY", e.F_BALANCE_MEMORY);
    text("F_BALANCE_DEF", e.F_BALANCE_DEF.Text());
    text("F_BETSTOTAL", e.F_BETSTOTAL.Text());
    text("F_REPAYMENT", e.F_REPAYMENT.Text());
    text("F_REPAYMENTPLUS", e.F_REPAYMENTPLUS.Text());
    number("F_LASTBETS", e.F_LASTBETS);
    number("F_PLAYERSHEETNO", e.F_PLAYERSHEETNO);
    number("F_HANDTOTAL", e.F_HANDTOTAL);
    text("F_SHEET1BET", e.F_SHEET1BET.Text());
    text("F_SHEET2BET", e.F_SHEET2BET.Text());
    text("F_SHEET3BET", e.F_SHEET3BET.Text());
    text("F_SHEET4BET", e.F_SHEET4BET.Text());
    text("F_PTOTALNO", e.F_PTOTALNO.Text());
    text("F_PTOTALNO2", e.F_PTOTALNO2.Text());
    text("F_PTOTALNO3", e.F_PTOTALNO3.Text());
    text("F_PTOTALNO4", e.F_PTOTALNO4.Text());
    text("F_DTOTALNO", e.F_DTOTALNO.Text());
    flag("F_SPLITFLG", e.F_SPLITFLG);
    text("F_WINJUDGE", e.F_WINJUDGE);
    text("F_COUNT_MODE", e.F_COUNT_MODE);
    real("F_COUNT_HILO", e.F_COUNT_HILO);
    real("F_COUNT_KO", e.F_COUNT_KO);
    real("F_COUNT_HIOPT", e.F_COUNT_HIOPT);
    number("F_COUNT_HIOPTACEAFTER", e.F_COUNT_HIOPTACEAFTER);
    number("F_COUNT_HIOPTACECNT", e.F_COUNT_HIOPTACECNT);
    number("F_USE_COUNT", e.F_USE_COUNT);
    number("F_PWIN", e.F_PWIN);
    number("F_DWIN", e.F_DWIN);
    number("F_TIE", e.F_TIE);
    number("F_P_BJ_CNT", e.F_P_BJ_CNT);
    number("F_D_BJ_CNT", e.F_D_BJ_CNT);
    number("F_P_BURST_CNT", e.F_P_BURST_CNT);
    number("F_D_BURST_CNT", e.F_D_BURST_CNT);
    number("F_DOUBLE_CNT", e.F_DOUBLE_CNT);
    number("F_SPLIT_CNT", e.F_SPLIT_CNT);
    number("F_SURRENDER_CNT", e.F_SURRENDER_CNT);
    number("F_TMP_WIN", e.F_TMP_WIN);
    number("F_WINMAX", e.F_WINMAX);
    number("F_TMP_LOSE", e.F_TMP_LOSE);
    number("F_LOSEMAX", e.F_LOSEMAX);
    real("F_TOTALIN", e.F_TOTALIN);
    real("F_TOTALOUT", e.F_TOTALOUT);
    real("F_PAYOUT", e.F_PAYOUT);
    real("F_FLATTOTALOUT", e.F_FLATTOTALOUT);
    text("F_HISTORY", e.F_HISTORY);
    text("F_ALLHISTORY", e.F_ALLHISTORY.Text());
    text("F_TELOP", e.F_TELOP);
    number("F_ExecNo", e.F_ExecNo);
    number("F_AUTOEXEC", e.F_AUTOEXEC);
    number("F_MINIMUM", e.F_MINIMUM);
    number("F_MAXIMUM", e.F_MAXIMUM);
    number("F_CHIPRATE", e.F_CHIPRATE);
    number("F_AUTOSTOPMAX", e.F_AUTOSTOPMAX);
    number("F_AUTOSTOPMIN", e.F_AUTOSTOPMIN);
    text("F_AUTOSYSPARA", e.F_AUTOSYSPARA);
    flag("F_SEETHROUGHFLG", shell.seeThrough);
    flag("F_COUNTINGFLG", shell.counting);
    flag("F_DORMIOFLG", shell.dormio);
    flag("F_STRATEGYFLG", shell.strategy);
    flag("F_TRAININGFLG", shell.training);
    text("F_AUTOBETSYSCNT", e.F_AUTOBETSYSCNT);
    return lines;
}
