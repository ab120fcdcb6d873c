#pragma once

// The profit and loss limits at which an automatic run ends by itself, kept hex-encoded in
// "System/AutoStop.dat" as "autostopmax=%d&autostopmin=%d" (both 0 when unset).

#include "common/conversion_error.h"

#include <string>

struct Game;

std::string AutoStopFilePath();

// A stop-conditions file that is no hexadecimal text.
struct AutoStopFileDamaged : ConversionError
{
    using ConversionError::ConversionError;
};

// Reads the file into F_AUTOSTOPMAX and F_AUTOSTOPMIN (both 0 when the file is missing). A
// limit below 0 (a hand edit) counts as unset. A file that is no hexadecimal text raises
// AutoStopFileDamaged and sets both limits to 0.
void LoadAutoStopLimits(Game& e);

// The message for a damaged stop-conditions file (code page 932).
std::string AutoStopFileDamagedMessage();
// Writes both limits (creating the System folder when missing).
void SaveAutoStopLimits(Game& e, int profit, int loss);

// The run's bounds from its starting balance: upper = balance + profit limit, lower =
// balance - loss limit but not below 0 (integer parts). Loads the limits first; when
// neither is set the bounds are left as they were.
void StopBounds(Game& e, const std::string& balanceText, long long& upper, long long& lower);

// After a round: with both limits set, a balance (integer part) below lower or above upper
// ends the run with the message "終了条件に達しました …". True when the run must stop.
bool CheckStop(const Game& e, long long lower, long long upper, std::string& message);
