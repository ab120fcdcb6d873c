#include "ledger/dialogs/TfrmDateSelect.h"

#include "common/conversion_error.h"
#include "common/datetime.h"
#include "common/textvalues.h"

#include <QCalendarWidget>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The date or time a text names, or nothing when it names none.
std::optional<DateTime> ReadDateTime(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    try {
        return TextToDateTime(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

QListWidget* NumberList(QWidget* parent, const QString& name, int count, bool twoDigits)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    for (int i = 0; i < count; ++i)
        list->addItem(twoDigits ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))
                                : QString::number(i));
    list->setFixedWidth(56);
    return list;
}

QLabel* ValueText(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(90);
    return label;
}

} // namespace

TfrmDateSelect::TfrmDateSelect(std::string_view date, std::string_view time, QWidget* parent)
    : LedgerDialogBase(parent)
{
    setObjectName(QStringLiteral("TfrmDateSelect"));
    setWindowTitle(QStringLiteral("日付選択"));
    BuildControls();

    const DateTime now = Now();
    QDate day(now.year, now.month, now.day);
    if (const std::optional<DateTime> given = ReadDateTime(date))
        day = QDate(given->year, given->month, given->day);
    int hour = 0;
    int minute = 0;
    if (const std::optional<DateTime> given = ReadDateTime(time)) {
        hour = given->hour;
        minute = given->minute;
    }
    calendar_->setSelectedDate(day);
    ShowDate(day);
    hours_->setCurrentRow(hour);
    minutes_->setCurrentRow(minute);
    ShowTime();
}

void TfrmDateSelect::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("日付を選択してください。"), this));

    auto* pickers = new QHBoxLayout;
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Month and day names in Japanese, whatever the system's language.
    calendar_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    pickers->addWidget(calendar_);
    hours_ = NumberList(this, QStringLiteral("HourList"), 24, false);
    pickers->addWidget(hours_);
    pickers->addWidget(new QLabel(QStringLiteral("時"), this), 0, Qt::AlignBottom);
    minutes_ = NumberList(this, QStringLiteral("MinuteList"), 60, true);
    pickers->addWidget(minutes_);
    pickers->addWidget(new QLabel(QStringLiteral("分"), this), 0, Qt::AlignBottom);
    layout->addLayout(pickers);

    auto* bottom = new QHBoxLayout;
    dateText_ = ValueText(this, QStringLiteral("DateText"));
    timeText_ = ValueText(this, QStringLiteral("TimeText"));
    bottom->addWidget(dateText_);
    bottom->addWidget(timeText_);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    for (QPushButton* button : {ok, cancel})
        button->setAutoDefault(false);
    // Enter in the hour or minute list takes the date and time shown.
    ok->setDefault(true);

    // The date text follows the calendar's selection (also by keyboard); a click on a day
    // moves on to the hour.
    connect(calendar_, &QCalendarWidget::selectionChanged, this,
            [this] { ShowDate(calendar_->selectedDate()); });
    connect(calendar_, &QCalendarWidget::clicked, this, &TfrmDateSelect::CalendarClick);
    connect(calendar_, &QCalendarWidget::activated, this, &TfrmDateSelect::CalendarClick);
    connect(hours_, &QListWidget::currentRowChanged, this, &TfrmDateSelect::ShowTime);
    connect(minutes_, &QListWidget::currentRowChanged, this, &TfrmDateSelect::ShowTime);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDateSelect::CalendarClick()
{
    ShowDate(calendar_->selectedDate());
    hours_->setFocus(Qt::OtherFocusReason);
}

void TfrmDateSelect::ShowDate(const QDate& date)
{
    const DateTime day{date.year(), date.month(), date.day()};
    dateText_->setText(QString::fromStdString(FormatDateTime("yyyy/mm/dd", day)));
}

void TfrmDateSelect::ShowTime()
{
    const int hour = std::max(hours_->currentRow(), 0);
    const int minute = std::max(minutes_->currentRow(), 0);
    timeText_->setText(QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0')));
    hours_->scrollToItem(hours_->item(hour));
    minutes_->scrollToItem(minutes_->item(minute));
}

std::string TfrmDateSelect::DateText() const
{
    return dateText_->text().toStdString();
}

std::string TfrmDateSelect::TimeText() const
{
    return timeText_->text().toStdString();
}
