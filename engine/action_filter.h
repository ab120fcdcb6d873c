#pragma once

// What the rules, the hands and the balance allow of a chart's action code for the game's
// active hand: the code itself, or its fallback (its last letter) when the wanted double,
// split or surrender is not possible. A lone "D", "P" or "R" that is not possible becomes
// "S". For a possible split, *splitTarget receives the sheet the split goes to.

#include <string>
#include <string_view>

struct Game;

std::string FilterAction(Game& e, const std::string& code, int* splitTarget = nullptr);
// The same on a code kept elsewhere: the result is the code itself, its last letter or "S",
// so it is a view of the code or of a literal and no text is made. Inline as far as a code
// that wants no double, split or surrender (most decisions), which is the code itself.
std::string_view FilterWantedCode(Game& e, std::string_view code, int* splitTarget);
inline std::string_view FilterCode(Game& e, std::string_view code, int* splitTarget)
{
    const char wanted = code.empty() ? '\0' : code[0];
    if (wanted != 'D' && wanted != 'P' && wanted != 'R')
        return code;
    return FilterWantedCode(e, code, splitTarget);
}
