#pragma once

#include "presentation/MMTimer.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string_view>

class QLabel;

// Turning a card over and sliding a card, driven by a TMMTimer with 20 ms ticks. One object
// animates one control, one animation at a time; Wait() blocks the caller until it ends.
class TAnimateCard
{
public:
    explicit TAnimateCard(QWidget* control);
    virtual ~TAnimateCard();
    TAnimateCard(const TAnimateCard&) = delete;
    TAnimateCard& operator=(const TAnimateCard&) = delete;

    // Starts a turn in `steps` ticks from the side `faceUp`: the width shrinks to 0 by the
    // cosine of the angle with the card kept centred, the side changes (Midpoint) and the width
    // grows back. Only starts when no turn is under way (the angle is 0); false otherwise.
    bool StartTurn(bool faceUp, int steps);
    // Places the control at the start (-1 keeps the current coordinate), shows it and moves it
    // to the target in `steps` ticks (steps + 1 ticks, k = 0 .. steps).
    void StartSlide(int startLeft, int startTop, int targetTop, int targetLeft, int steps);

    bool Running() const;
    // Blocks, processing events, until the animation has ended; after a turn the starting left
    // edge and width are put back. An animation cut short (its timer switched itself off) still
    // ends in its final state: the other side shown, or the control on the target.
    void Wait();

    bool FaceUp() const { return faceUp_; }
    int Angle() const { return angle_; }
    // Ticks handled since the animation started.
    int Ticks() const { return ticks_; }
    // Runs after every tick (tests record the frames with it).
    std::function<void()> AfterTick;

protected:
    // Called when the turn reaches 90 degrees (width 0), after the face flag has changed.
    virtual void Midpoint() {}
    QWidget* Control() const { return control_; }

private:
    enum class Kind { None, Turn, Slide };

    void Start(Kind kind, int steps);
    void Tick();
    void TurnTick();
    void SlideTick();
    void Finish();

    QPointer<QWidget> control_;
    TMMTimer timer_;
    Kind kind_ = Kind::None;
    bool faceUp_ = false;
    int startWidth_ = 0;
    int startLeft_ = 0;
    int startTop_ = 0;
    int targetLeft_ = 0;
    int targetTop_ = 0;
    int angle_ = 0; // whole degrees, 0 .. 90
    double angleStep_ = 0;
    bool returning_ = false; // past 90 degrees, on the way back
    int steps_ = 0;
    int step_ = 0;
    int ticks_ = 0;
};

// A card picture that shows its face or its back at the turn's midpoint.
class TAnimateImageCard : public TAnimateCard
{
public:
    TAnimateImageCard(QLabel* image, QPixmap face, QPixmap back);

    // Shows the picture of the side `faceUp`.
    void ShowSide(bool faceUp);

protected:
    void Midpoint() override;

private:
    QLabel* image_;
    QPixmap face_;
    QPixmap back_;
};

// Turns the card picture over at the game speed (the rules' pause between animated steps, ms)
// and returns when done: it first shows the side `faceUp` ("faceUp" true: starts on the face,
// ends on the back). The files are code page 932 paths; the picture's place and width are as
// before afterwards.
void FlipCardImage(QLabel* image, std::string_view faceFile, std::string_view backFile, bool faceUp,
                   int gameSpeed);

// Moves the control from the start (-1 keeps the current coordinate) to the target at the
// game speed (ms, as above), showing it, and returns when it is there. Note the order: top
// before left for the target. The table deals from (640, 56).
void SlideCard(QWidget* control, int startLeft, int startTop, int targetTop, int targetLeft,
               int gameSpeed);
