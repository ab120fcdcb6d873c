#include "counting/count_figures.h"

#include "engine/engine_state.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <algorithm>
#include <cstdio>

namespace {

// printf into a string; the formats here are short and fixed.
template <typename... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, int(sizeof buffer) - 1)));
}

} // namespace

CountFigure RoundedCountFigure(double count)
{
    const long long n = RoundHalfAway(count);
    if (n == 0)
        return {SJIS("±0"), false};
    if (n > 0)
        return {Format("+%lld", n), true};
    return {Format("%lld", n), false};
}

float HiOptAceAdjustment(int cardsSeen, int acesSeen)
{
    return static_cast<float>(cardsSeen) / 13.0f - static_cast<float>(acesSeen);
}

CountFigures CurrentCountFigures(const Game& e)
{
    const float h = HiOptAceAdjustment(e.F_USE_COUNT, e.F_COUNT_HIOPTACECNT);
    CountFigures figures;
    figures.cardsSeen =
        Format("%d / %d", e.F_USE_COUNT, e.F_DECK * 52) + SJIS("     (消化枚数) / (総枚数)");
    figures.hiLo = RoundedCountFigure(e.F_COUNT_HILO);
    figures.ko = RoundedCountFigure(e.F_COUNT_KO);
    figures.hiOpt = RoundedCountFigure(e.F_COUNT_HIOPT + h);
    figures.hiLoTrue = Format("%.7f", static_cast<double>(e.F_COUNT_HILO));
    figures.koTrue = Format("%.7f", static_cast<double>(e.F_COUNT_KO));
    figures.hiOptTrue = Format("%.7f", static_cast<double>(e.F_COUNT_HIOPT));
    figures.aceCount = Format("%d", e.F_COUNT_HIOPTACECNT) + SJIS("枚 影響値：") +
                       Format("%.5f ", static_cast<double>(h));
    return figures;
}
