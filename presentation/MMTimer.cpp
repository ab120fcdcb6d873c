#include "presentation/MMTimer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QtGlobal>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

TMMTimer::ErrorHandler& ErrorHandlerSlot()
{
    static TMMTimer::ErrorHandler handler;
    return handler;
}

void ReportError(std::exception_ptr error)
{
    if (const auto& handler = ErrorHandlerSlot()) {
        handler(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCritical("TMMTimer: the timer handler failed: %s", e.what());
    } catch (...) {
        qCritical("TMMTimer: the timer handler failed");
    }
}

} // namespace

TMMTimer::TMMTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TMMTimer::Tick);
}

TMMTimer::~TMMTimer() = default;

void TMMTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Restart();
}

void TMMTimer::SetInterval(int milliseconds)
{
    interval_ = milliseconds;
    replyTimeout_ = static_cast<int>(std::lround(milliseconds * 0.9));
    Restart();
}

void TMMTimer::SetOnTimer(std::function<void()> handler)
{
    onTimer_ = std::move(handler);
    Restart();
}

void TMMTimer::SetErrorHandler(ErrorHandler handler)
{
    ErrorHandlerSlot() = std::move(handler);
}

void TMMTimer::Restart()
{
    timer_.stop();
    lateAnswers_ = 0;
    if (enabled_ && interval_ > 0 && onTimer_)
        timer_.start(interval_);
}

void TMMTimer::SwitchOff()
{
    enabled_ = false;
    timer_.stop();
}

void TMMTimer::Tick()
{
    if (inHandler_)
        return;
    // The handler may delete this timer (an animation that ends frees itself).
    const QPointer<TMMTimer> alive(this);
    // A copy, so that the handler may replace OnTimer while it runs.
    const std::function<void()> handler = onTimer_;
    std::exception_ptr error;
    QElapsedTimer clock;
    clock.start();
    inHandler_ = true;
    try {
        handler();
    } catch (...) {
        error = std::current_exception();
    }
    const qint64 elapsed = clock.elapsed();
    if (!alive)
        return;
    inHandler_ = false;
    if (error) {
        SwitchOff();
        ReportError(error);
        return;
    }
    lateAnswers_ = elapsed > replyTimeout_ ? lateAnswers_ + 1 : 0;
    if (lateAnswers_ >= SlowTicksLimit)
        SwitchOff();
}
