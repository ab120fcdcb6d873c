// The date dialog: what it shows for a preset, and a day, hour and minute picked by mouse.

#include "DialogsFixture.h"

#include "ledger/dialogs/TfrmDateSelect.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>
#include <QTableView>

namespace {

// Clicks the cell of day `day` of the month the calendar shows (a day from 8 to 21 has only
// one cell on any page).
void ClickDay(QCalendarWidget& calendar, int day)
{
    auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (model->data(index).toString() == QString::number(day)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(index).center());
                return;
            }
        }
    FAIL() << "no cell for day " << day;
}

} // namespace

TEST_F(DialogsTest, DateDialogShowsThePresetOrTodayAtMidnight)
{
    // The clock stands at 2024/05/06 07:08.
    const struct
    {
        const char* date;
        const char* time;
        QDate calendar;
        int hour;
        int minute;
        const char* dateText;
        const char* timeText;
    } cases[] = {
        {"", "", QDate(2024, 5, 6), 0, 0, "2024/05/06", "0:00"},
        {"2009/01/15", "9:05", QDate(2009, 1, 15), 9, 5, "2009/01/15", "9:05"},
        {"2009/1/5", "23:59", QDate(2009, 1, 5), 23, 59, "2009/01/05", "23:59"},
        {"2009/12/31", "", QDate(2009, 12, 31), 0, 0, "2009/12/31", "0:00"},
        {"", "12:30", QDate(2024, 5, 6), 12, 30, "2024/05/06", "12:30"},
        // Texts that name no date or time fall back as empty ones do.
        {"2009/02/30", "24:00", QDate(2024, 5, 6), 0, 0, "2024/05/06", "0:00"},
        {"yesterday", "9:5x", QDate(2024, 5, 6), 0, 0, "2024/05/06", "0:00"},
    };
    for (const auto& c : cases) {
        TfrmDateSelect dialog(c.date, c.time);
        dialog.show();
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("日付選択"));
        EXPECT_EQ(Control<QCalendarWidget>(dialog, "Calendar")->selectedDate(), c.calendar);
        EXPECT_EQ(Control<QListWidget>(dialog, "HourList")->currentRow(), c.hour);
        EXPECT_EQ(Control<QListWidget>(dialog, "MinuteList")->currentRow(), c.minute);
        EXPECT_EQ(Control<QLabel>(dialog, "DateText")->text(), QString::fromUtf8(c.dateText));
        EXPECT_EQ(Control<QLabel>(dialog, "TimeText")->text(), QString::fromUtf8(c.timeText));
        EXPECT_EQ(dialog.DateText(), c.dateText);
        EXPECT_EQ(dialog.TimeText(), c.timeText);
    }
}

TEST_F(DialogsTest, DateDialogClickOnADayMovesToTheHourAndThePicksMakeTheTime)
{
    TfrmDateSelect dialog("2009/01/15", "9:05");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* calendar = Control<QCalendarWidget>(dialog, "Calendar");
    ClickDay(*calendar, 20);
    EXPECT_EQ(dialog.DateText(), "2009/01/20");
    auto* hours = Control<QListWidget>(dialog, "HourList");
    EXPECT_EQ(dialog.focusWidget(), hours);
    // The hour without a leading zero, the minute with one.
    auto* minutes = Control<QListWidget>(dialog, "MinuteList");
    QTest::mouseClick(hours->viewport(), Qt::LeftButton, {},
                      hours->visualItemRect(hours->item(0)).center());
    EXPECT_EQ(dialog.TimeText(), "0:05");
    hours->scrollToItem(hours->item(14));
    QTest::mouseClick(hours->viewport(), Qt::LeftButton, {},
                      hours->visualItemRect(hours->item(14)).center());
    minutes->scrollToItem(minutes->item(7));
    QTest::mouseClick(minutes->viewport(), Qt::LeftButton, {},
                      minutes->visualItemRect(minutes->item(7)).center());
    EXPECT_EQ(dialog.TimeText(), "14:07");
    EXPECT_EQ(Control<QLabel>(dialog, "TimeText")->text(), QStringLiteral("14:07"));
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
