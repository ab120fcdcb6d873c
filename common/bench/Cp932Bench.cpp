// Throughput of ShiftJisToUtf8 / Utf8ToShiftJis against glibc iconv ("CP932") on about 4 MB
// of Japanese text: kanji, hiragana, katakana, half-width katakana, full-width symbols,
// NEC row 13 characters and ASCII. Each call allocates its output, as a caller would.

#include "common/eucsjis.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <iconv.h>

namespace {

constexpr std::string_view kParagraph =
    "ブラックジャックは、ディーラーとプレイヤーが手札の合計を21に近づける"
    "カードゲームです。エースは1または11、絵札は10として数えます。"
    "Hit, Stand, Double Down, Split (最大4ハンド) と Surrender が選べます。"
    "ﾃﾞｨｰﾗｰは17以上でスタンドし、ﾌﾞﾗｯｸｼﾞｬｯｸの配当は3:2です。"
    "シューは1～8デッキ、残り枚数が少なくなると自動でシャッフルされます。"
    "収支日報には開始残高・終了残高・時給・最大連勝数を記録します。①②③ ㈱ №1 "
    "【注意】カウンティングはHi-Lo、KO、Hi-Opt Iの３種類に対応しています。\r\n"
    "Balance: 5000.00 / Bet: 25.00 / Payout: 98.50%\r\n";

const std::string& Utf8Text()
{
    static const std::string text = [] {
        std::string built;
        while (built.size() < 4 * 1024 * 1024)
            built += kParagraph;
        return built;
    }();
    return text;
}

const std::string& Cp932Text()
{
    static const std::string text = Utf8ToShiftJis(Utf8Text());
    return text;
}

// Converts with iconv into a freshly allocated string; stops the program when iconv does
// not take the whole input, which would make the comparison meaningless.
std::string IconvConvert(iconv_t cd, const std::string& input, std::size_t outputSize)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string output(outputSize, '\0');
    char* in = const_cast<char*>(input.data());
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        std::fprintf(stderr, "iconv stopped with %zu bytes left\n", inLeft);
        std::exit(1);
    }
    output.resize(output.size() - outLeft);
    return output;
}

void Cp932ToUtf8(benchmark::State& state)
{
    const std::string& input = Cp932Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(ShiftJisToUtf8(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void Cp932ToUtf8Iconv(benchmark::State& state)
{
    const std::string& input = Cp932Text();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (IconvConvert(cd, input, input.size() * 3 + 1) != Utf8Text())
        state.SkipWithError("iconv and the converter disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(IconvConvert(cd, input, input.size() * 3 + 1));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void Utf8ToCp932(benchmark::State& state)
{
    const std::string& input = Utf8Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8ToShiftJis(input));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void Utf8ToCp932Iconv(benchmark::State& state)
{
    const std::string& input = Utf8Text();
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (IconvConvert(cd, input, input.size()) != Cp932Text())
        state.SkipWithError("iconv and the converter disagree");
    for (auto _ : state)
        benchmark::DoNotOptimize(IconvConvert(cd, input, input.size()));
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

BENCHMARK(Cp932ToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(Cp932ToUtf8Iconv)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8ToCp932)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8ToCp932Iconv)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
