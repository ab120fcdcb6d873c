#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <functional>

// An animation of one control that runs on its own timer without blocking anyone. It belongs
// to the control (a child object), so it ends with the control at the latest.
class TAnimater : public QObject
{
    Q_OBJECT

public:
    TAnimater(QWidget* control, int intervalMs);
    ~TAnimater() override;

    QWidget* Control() const { return control_; }
    void Start();
    // Whether it has been started and has not finished.
    bool Running() const { return timer_.isActive(); }
    bool Done() const { return done_; }
    // Asks the animation to end; each kind decides where it stops.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }

    // Runs once when the animation has finished.
    std::function<void(TAnimater*)> OnFinish;

protected:
    // One tick of the animation; the control exists.
    virtual void Step() = 0;
    void Finish();

private:
    void Tick();

    QPointer<QWidget> control_;
    QTimer timer_;
    bool done_ = false;
    bool stopRequested_ = false;
};

// Breathing: the control grows from its size to the enlarged size and shrinks back, leg after
// leg, its centre kept. A leg of `legMs` takes legMs / 10 steps of 10 ms; at the end of a leg
// the exact size is set. After RequestStop it stops at the end of the next leg that brings it
// back to its starting size (a growing leg first finishes and then shrinks back).
class TScaleAnimater : public TAnimater
{
    Q_OBJECT

public:
    static constexpr int TickMs = 10;

    TScaleAnimater(QWidget* control, int width, int height, int legMs);

    bool Growing() const { return growing_; }
    // Legs completed so far.
    int Legs() const { return legs_; }

protected:
    void Step() override;

private:
    void Apply(QSize size);

    QRect start_;    // the control's place and size when the breathing began
    QSize enlarged_; // the size at the top of a breath
    QSize from_;
    QSize to_;
    int steps_ = 1;
    int step_ = 0;
    int legs_ = 0;
    bool growing_ = true;
};
