#include "presentation/ScaleAnimater.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

TAnimater::TAnimater(QWidget* control, int intervalMs) : QObject(control), control_(control)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TAnimater::Tick);
}

TAnimater::~TAnimater() = default;

void TAnimater::Start()
{
    if (!done_ && control_)
        timer_.start();
}

void TAnimater::Finish()
{
    if (done_)
        return;
    done_ = true;
    timer_.stop();
    if (OnFinish)
        OnFinish(this);
}

void TAnimater::Tick()
{
    if (!control_) {
        Finish();
        return;
    }
    Step();
}

TScaleAnimater::TScaleAnimater(QWidget* control, int width, int height, int legMs)
    : TAnimater(control, TickMs), start_(control->geometry()), enlarged_(width, height),
      from_(control->size()), to_(width, height), steps_(std::max(1, legMs / TickMs))
{}

void TScaleAnimater::Step()
{
    if (step_ >= steps_) {
        Apply(to_);
        ++legs_;
        // Back at the starting size with a stop asked for: the breathing ends here.
        if (!growing_ && StopRequested()) {
            Finish();
            return;
        }
        growing_ = !growing_;
        from_ = to_;
        to_ = growing_ ? enlarged_ : start_.size();
        step_ = 0;
        return;
    }
    const double k = step_;
    const auto between = [&](int from, int to) {
        return static_cast<int>(std::lround((to - from) / static_cast<double>(steps_) * k + from));
    };
    Apply(QSize(between(from_.width(), to_.width()), between(from_.height(), to_.height())));
    ++step_;
}

void TScaleAnimater::Apply(QSize size)
{
    // Keeping the centre: the growth is split between both sides, and the starting size
    // gives back exactly the starting place.
    Control()->setGeometry(start_.x() - (size.width() - start_.width()) / 2,
                           start_.y() - (size.height() - start_.height()) / 2, size.width(),
                           size.height());
}
