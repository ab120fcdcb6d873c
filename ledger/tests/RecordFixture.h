#pragma once

// Saving day reports for the tests of the record page's search, lists and charts.

#include "LedgerFixture.h"

#include "ledger/day_report.h"

#include "common/eucsjis.h"

#include <string>
#include <vector>

struct NewReport
{
    const char* date = "2009/01/01"; // start date
    int number = 1;
    const char* result = "0";
    std::string place = "A";
    bool history = false; // saved with a play history of three balances
    const char* playTime = "01:00";
    std::string notes{};
};

// Saves the report as the entry page does (index files included) and returns its name.
inline std::string SaveReport(const NewReport& wanted)
{
    const std::string date = wanted.date;
    const std::string yyyymmdd = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2);
    DayReport report;
    report[DayKey::StartDate] = date;
    report[DayKey::StartTime] = "10:00";
    report[DayKey::PlayTime] = wanted.playTime;
    report[DayKey::Place] = wanted.place;
    report[DayKey::Game] = "BJ";
    report[DayKey::Result] = wanted.result;
    report[DayKey::BonusPlaying] = "False";
    report[DayKey::Notes] = wanted.notes;
    if (wanted.history)
        report[DayKey::History] = WriteTemporaryHistory({10000, 11000, 9000});
    const std::string name = ReportName(yyyymmdd, wanted.number);
    SaveDayReport(report, name);
    return name;
}

inline std::string Sjis(const char* utf8)
{
    return Utf8ToShiftJis(utf8);
}
