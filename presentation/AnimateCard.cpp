#include "presentation/AnimateCard.h"

#include "common/ui/QtText.h"
#include "presentation/AnimationTiming.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

TAnimateCard::TAnimateCard(QWidget* control) : control_(control)
{
    timer_.SetInterval(CardTickMs);
    timer_.SetOnTimer([this] { Tick(); });
}

TAnimateCard::~TAnimateCard() = default;

bool TAnimateCard::StartTurn(bool faceUp, int steps)
{
    if (!control_ || angle_ != 0 || Running())
        return false;
    faceUp_ = faceUp;
    startWidth_ = control_->width();
    startLeft_ = control_->x();
    angleStep_ = 180.0 / std::max(1, steps);
    returning_ = false;
    Start(Kind::Turn, steps);
    return true;
}

void TAnimateCard::StartSlide(int startLeft, int startTop, int targetTop, int targetLeft, int steps)
{
    if (!control_ || Running())
        return;
    startLeft_ = startLeft == -1 ? control_->x() : startLeft;
    startTop_ = startTop == -1 ? control_->y() : startTop;
    targetLeft_ = targetLeft;
    targetTop_ = targetTop;
    control_->move(startLeft_, startTop_);
    control_->show();
    Start(Kind::Slide, steps);
}

void TAnimateCard::Start(Kind kind, int steps)
{
    kind_ = kind;
    steps_ = std::max(1, steps);
    step_ = 0;
    ticks_ = 0;
    timer_.SetEnabled(true);
}

bool TAnimateCard::Running() const
{
    return kind_ != Kind::None && timer_.Enabled();
}

void TAnimateCard::Wait()
{
    if (InstantAnimations()) {
        // Every step at once, as the timer would have run them.
        for (int guard = 0; Running() && guard < 100000; ++guard)
            Tick();
    }
    WaitWhileBusy([this] { return Running(); });
    timer_.SetEnabled(false);
    if (!control_) {
        kind_ = Kind::None;
        return;
    }
    // An animation cut short (the timer switched itself off) still ends in its final state.
    if (kind_ == Kind::Turn) {
        if (!returning_) {
            faceUp_ = !faceUp_;
            Midpoint();
        }
        angle_ = 0;
        control_->setGeometry(startLeft_, control_->y(), startWidth_, control_->height());
    } else if (kind_ == Kind::Slide) {
        control_->move(targetLeft_, targetTop_);
    }
    kind_ = Kind::None;
}

void TAnimateCard::Tick()
{
    if (!control_) {
        Finish();
        return;
    }
    ++ticks_;
    if (kind_ == Kind::Turn)
        TurnTick();
    else if (kind_ == Kind::Slide)
        SlideTick();
    if (AfterTick)
        AfterTick();
}

void TAnimateCard::TurnTick()
{
    if (!returning_) {
        angle_ = static_cast<int>(std::lround(angle_ + angleStep_));
        if (angle_ >= 90) {
            angle_ = 90;
            returning_ = true;
        }
    } else {
        angle_ = static_cast<int>(std::lround(angle_ - angleStep_));
        angle_ = std::max(angle_, 0);
    }
    const int width = angle_ == 90 ? 0
                                   : static_cast<int>(std::lround(
                                         std::cos(angle_ * std::numbers::pi / 180) * startWidth_));
    const int left = startLeft_ + static_cast<int>(std::lround((startWidth_ - width) / 2.0));
    control_->setGeometry(left, control_->y(), width, control_->height());
    if (angle_ == 90) {
        faceUp_ = !faceUp_;
        Midpoint();
    } else if (angle_ == 0) {
        Finish();
    }
}

void TAnimateCard::SlideTick()
{
    if (step_ >= steps_) {
        control_->move(targetLeft_, targetTop_);
        Finish();
        return;
    }
    const double k = step_;
    const auto left =
        std::lround((targetLeft_ - startLeft_) / static_cast<double>(steps_) * k + startLeft_);
    const auto top =
        std::lround((targetTop_ - startTop_) / static_cast<double>(steps_) * k + startTop_);
    control_->move(static_cast<int>(left), static_cast<int>(top));
    ++step_;
}

void TAnimateCard::Finish()
{
    timer_.SetEnabled(false);
}

TAnimateImageCard::TAnimateImageCard(QLabel* image, QPixmap face, QPixmap back)
    : TAnimateCard(image), image_(image), face_(std::move(face)), back_(std::move(back))
{}

void TAnimateImageCard::ShowSide(bool faceUp)
{
    if (Control())
        image_->setPixmap(faceUp ? face_ : back_);
}

void TAnimateImageCard::Midpoint()
{
    ShowSide(FaceUp());
}

void FlipCardImage(QLabel* image, std::string_view faceFile, std::string_view backFile, bool faceUp,
                   int gameSpeed)
{
    if (!image)
        return;
    const QPointer<QLabel> guard(image);
    // The picture follows the width while the card turns.
    const bool scaled = image->hasScaledContents();
    image->setScaledContents(true);
    TAnimateImageCard card(image, QPixmap(ToQt(faceFile)), QPixmap(ToQt(backFile)));
    card.ShowSide(faceUp);
    if (card.StartTurn(faceUp, CardAnimationLengthsFor(gameSpeed).turnSteps))
        card.Wait();
    if (guard)
        image->setScaledContents(scaled);
}

void SlideCard(QWidget* control, int startLeft, int startTop, int targetTop, int targetLeft,
               int gameSpeed)
{
    if (!control)
        return;
    TAnimateCard card(control);
    card.StartSlide(startLeft, startTop, targetTop, targetLeft,
                    CardAnimationLengthsFor(gameSpeed).slideSteps);
    card.Wait();
}
