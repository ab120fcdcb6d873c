#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"

#include <string>
#include <string_view>

class QCalendarWidget;
class QDate;
class QLabel;
class QListWidget;

// The date dialog "日付選択": a month calendar, an hour list 0 ... 23 and a minute list
// 00 ... 59. The chosen date shows as "yyyy/mm/dd" and the time as the hour without a
// leading zero, ":" and two-digit minutes ("9:05"), as the day report stores them.
class TfrmDateSelect : public LedgerDialogBase
{
    Q_OBJECT

public:
    // Preset with the page's date and time texts; an empty or unreadable date is today (the
    // program's clock), an empty or unreadable time 0:00.
    TfrmDateSelect(std::string_view date, std::string_view time, QWidget* parent = nullptr);

    // The texts shown (ASCII, so code page 932 as they are).
    std::string DateText() const;
    std::string TimeText() const;

private:
    void BuildControls();
    void CalendarClick();
    void ShowDate(const QDate& date);
    void ShowTime();

    QCalendarWidget* calendar_ = nullptr;
    QListWidget* hours_ = nullptr;
    QListWidget* minutes_ = nullptr;
    QLabel* dateText_ = nullptr;
    QLabel* timeText_ = nullptr;
};
