#pragma once

#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>

// A precise periodic timer on the main thread: a QTimer of the precise kind, with a reply
// timeout of round(Interval x 0.9) and a switch-off rule. It runs while Enabled, Interval > 0
// and OnTimer is set; changing any of the three stops and restarts it.
//
// Switch-off rule: a tick whose handler runs longer than the reply timeout is a late answer;
// after SlowTicksLimit late answers in a row, or when the handler throws, the timer switches
// itself off (Enabled becomes false). A thrown exception then goes to the error handler set
// with SetErrorHandler. A tick that falls due while the handler is still running (it
// processes events) is dropped, so the handler never runs twice at once.
class TMMTimer : public QObject
{
    Q_OBJECT

public:
    // Late answers in a row that switch the timer off.
    static constexpr int SlowTicksLimit = 3;

    explicit TMMTimer(QObject* parent = nullptr);
    ~TMMTimer() override;
    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Milliseconds between ticks (default 1000); also sets the reply timeout.
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    int ReplyTimeout() const { return replyTimeout_; }
    const std::function<void()>& OnTimer() const { return onTimer_; }
    void SetOnTimer(std::function<void()> handler);

    // Whether the underlying Qt timer runs (Enabled, Interval > 0 and OnTimer set).
    bool IsTicking() const { return timer_.isActive(); }

    // Receives an exception thrown by any timer's OnTimer (the program shows its error box).
    // Without one the exception's text goes to the Qt message log.
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    static void SetErrorHandler(ErrorHandler handler);

private:
    void Restart();
    void Tick();
    void SwitchOff();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 1000;
    int replyTimeout_ = 900;
    std::function<void()> onTimer_;
    bool inHandler_ = false;
    int lateAnswers_ = 0;
};
