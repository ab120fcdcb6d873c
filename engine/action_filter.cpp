#include "engine/action_filter.h"

#include "engine/engine_state.h"
#include "engine/round.h"

namespace {

char FirstLetter(std::string_view code)
{
    return code.empty() ? '\0' : code[0];
}

} // namespace

std::string_view FilterWantedCode(Game& e, std::string_view code, int* splitTarget)
{
    const char wanted = FirstLetter(code);
    if (wanted != 'D' && wanted != 'P' && wanted != 'R')
        return code;

    const int sheet = e.F_PLAYERSHEETNO;
    bool possible = e.SheetIndex(sheet) == 2 && e.SheetBet(sheet).Value() <= e.F_BALANCE.Value();
    if (possible && wanted == 'D')
        possible = e.F_HANDTOTAL == 1 || e.F_SPLIT_DAS_FLG;
    if (possible && wanted == 'P') {
        CanSplit(e, sheet);
        const int target = e.F_SPLITFLG ? FreeSheet(e) : 0;
        possible = target != 0;
        if (possible && splitTarget != nullptr)
            *splitTarget = target;
    }
    if (possible && wanted == 'R')
        possible = e.F_SURRENDER != 0;
    if (possible)
        return code;
    if (code.size() == 1)
        return "S";
    // The fallback passes the same checks: "D/P" or "P/P" out of the grammar must not split
    // or double where the rules or the balance do not allow it.
    return FilterCode(e, code.substr(code.size() - 1), splitTarget);
}

std::string FilterAction(Game& e, const std::string& code, int* splitTarget)
{
    return std::string(FilterCode(e, code, splitTarget));
}
