#include "PresentationFixture.h"

#include "presentation/AnimateManeger.h"
#include "presentation/ScaleAnimater.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using presentation_test::PresentationTest;
using presentation_test::WaitUntil;

// Records the geometry of a widget at every change of its size.
class GeometryLog : public QObject
{
public:
    explicit GeometryLog(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }

    std::vector<QRect> geometries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Resize)
            geometries.push_back(widget_->geometry());
        return false;
    }

private:
    QWidget* widget_;
};

class AnimateManegerTest : public PresentationTest
{
protected:
    QLabel* Chip(const QString& name, int left)
    {
        return AddLabel(name, QRect(left, 520, 50, 50),
                        presentation_test::TestChip(presentation_test::ChipColour(25)));
    }
};

TEST_F(AnimateManegerTest, ReusesEmptySlotsAndGrowsByTen)
{
    TAnimateManeger registry;
    std::vector<QLabel*> labels;
    std::vector<TAnimater*> animaters;
    for (int i = 0; i < 11; ++i) {
        labels.push_back(Chip(QStringLiteral("ChipIMG%1").arg(i), 10 * i));
        animaters.push_back(new TScaleAnimater(labels.back(), 70, 70, 150));
        EXPECT_EQ(registry.Add(animaters.back()), i);
    }
    EXPECT_EQ(registry.Capacity(), 20);
    EXPECT_EQ(registry.Find(labels[3]), animaters[3]);

    registry.Release(animaters[3]);
    EXPECT_EQ(registry.Find(labels[3]), nullptr);
    EXPECT_EQ(registry.Count(), 10);
    auto* again = new TScaleAnimater(labels[3], 70, 70, 150);
    EXPECT_EQ(registry.Add(again), 3);

    delete labels[5]; // its animater goes with it, and so does its slot
    EXPECT_EQ(registry.Count(), 10);
    EXPECT_EQ(registry.Capacity(), 20);
}

TEST_F(AnimateManegerTest, BreathesAroundTheCentreAndStopsBackAtItsSize)
{
    QLabel* chip = Chip(QStringLiteral("ChipIMG25"), 300);
    GeometryLog log(chip);
    ASSERT_GT(StartPulse(chip, 70, 70, 150), 0);
    EXPECT_TRUE(IsPulsing(chip));
    // Up, down and up again: the full size reached twice.
    ASSERT_TRUE(WaitUntil([&] {
        return std::count(log.geometries.begin(), log.geometries.end(), QRect(290, 510, 70, 70)) >=
               2;
    }));
    StopPulse(chip);
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(chip); }));

    EXPECT_EQ(chip->geometry(), QRect(300, 520, 50, 50));
    for (const QRect& r : log.geometries) {
        EXPECT_LE(std::abs(r.center().x() - 324), 1) << r.x() << "," << r.width();
        EXPECT_LE(std::abs(r.center().y() - 544), 1) << r.y() << "," << r.height();
        EXPECT_GE(r.width(), 50);
        EXPECT_LE(r.width(), 70);
    }
    EXPECT_EQ(log.geometries.back(), QRect(300, 520, 50, 50));
}

TEST_F(AnimateManegerTest, ASecondStartOnABreathingControlReturnsZero)
{
    QLabel* chip = Chip(QStringLiteral("ChipIMG5"), 100);
    const int first = StartPulse(chip, 70, 70, 150);
    EXPECT_GT(first, 0);
    EXPECT_EQ(StartPulse(chip, 90, 90, 50), 0);
    StopPulse(chip);
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(chip); }));
    EXPECT_EQ(chip->geometry(), QRect(100, 520, 50, 50));

    // Once stopped, it may breathe again.
    EXPECT_GT(StartPulse(chip, 70, 70, 150), 0);
    StopPulse(chip);
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(chip); }));
}

TEST_F(AnimateManegerTest, StoppingWhileShrinkingEndsAtTheEndOfThatLeg)
{
    QLabel* chip = Chip(QStringLiteral("ChipIMG100"), 200);
    GeometryLog log(chip);
    StartPulse(chip, 70, 70, 100);
    // Until it is on the way down: the last change made it smaller, not yet back at 50.
    // (Ticks run only inside the event loop, so the state holds until StopPulse.)
    ASSERT_TRUE(WaitUntil([&] {
        const auto& g = log.geometries;
        return g.size() >= 2 && g.back().width() < g[g.size() - 2].width() && g.back().width() > 50;
    }));
    StopPulse(chip);
    const std::size_t stoppedAt = log.geometries.size();
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(chip); }));
    // No second growth after the stop: the sizes only go down.
    for (std::size_t i = stoppedAt; i < log.geometries.size(); ++i)
        EXPECT_LE(log.geometries[i].width(), log.geometries[i - 1].width());
    EXPECT_EQ(chip->geometry(), QRect(200, 520, 50, 50));
}

TEST_F(AnimateManegerTest, StopPulseOnAQuietControlDoesNothing)
{
    QLabel* chip = Chip(QStringLiteral("ChipIMG1"), 0);
    StopPulse(chip);
    StopPulse(nullptr);
    EXPECT_FALSE(IsPulsing(chip));
    EXPECT_EQ(StartPulse(nullptr, 70, 70, 150), 0);
}

} // namespace
