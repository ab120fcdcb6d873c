#pragma once

// The check of the stop-conditions dialog's two boxes, without the dialog.

#include <string>
#include <string_view>

struct AutoStopInput
{
    enum Result {
        Accepted,   // profit and loss hold the limits to write (both 0: no limits)
        NeedsBoth,  // exactly one of the two is set
        NotInRange, // a text is no whole number from 1 to 99999
    };

    Result result = Accepted;
    int profit = 0;
    int loss = 0;
};

// Checks the typed profit and loss limits (code page 932, as typed; trimmed here). Each text
// counts as 0 unless it is a whole number; both 0 clears the limits, one alone is refused, and
// otherwise both must be whole numbers from 1 to 99999 without sign or decimal point.
AutoStopInput CheckAutoStopInput(std::string_view profitText, std::string_view lossText);

// The messages of the refusals.
const std::string& NeedsBothMessage();
const std::string& NotInRangeMessage();
