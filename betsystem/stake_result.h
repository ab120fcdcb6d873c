#pragma once

#include <string>

// The stake a bet system placed for a round ("%.2f"), or the message that stops the run
// (then the stake text means nothing and no money has moved).
struct StakeResult
{
    std::string stake;
    std::string message;
};
