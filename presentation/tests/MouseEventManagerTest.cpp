#include "PresentationFixture.h"

#include "presentation/AnimateManeger.h"
#include "presentation/MouseEventManager.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using presentation_test::PresentationTest;
using presentation_test::WaitUntil;

class MouseEventManagerTest : public PresentationTest
{
protected:
    // Registers the picture with handlers that log "leave A" and "enter A".
    void Watch(TMouseEventManager& manager, QLabel* image)
    {
        manager.Register(
            image, [this](QLabel* l) { log_.push_back("leave " + l->objectName().toStdString()); },
            [this](QLabel* l) { log_.push_back("enter " + l->objectName().toStdString()); });
    }

    std::vector<std::string> log_;
};

TEST_F(MouseEventManagerTest, LeavesThePreviousPictureBeforeEnteringTheNext)
{
    TMouseEventManager manager;
    QLabel* a = AddLabel(QStringLiteral("A"), QRect(0, 0, 50, 50));
    QLabel* b = AddLabel(QStringLiteral("B"), QRect(60, 0, 50, 50));
    QLabel* other = AddLabel(QStringLiteral("other"), QRect(120, 0, 50, 50));
    Watch(manager, a);
    Watch(manager, b);

    struct Step
    {
        QWidget* under;
        std::vector<std::string> log;
        QLabel* remembered;
    };
    const std::vector<Step> steps{
        {a, {"enter A"}, a},
        {a, {}, a},                     // the same picture again
        {nullptr, {}, a},               // over no window: nothing changes
        {b, {"leave A", "enter B"}, b}, // leave before enter
        {other, {"leave B"}, nullptr},  // an unregistered widget is remembered as none
        {other, {}, nullptr},
        {Table(), {}, nullptr},
        {b, {"enter B"}, b},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        log_.clear();
        manager.Check(steps[i].under);
        EXPECT_EQ(log_, steps[i].log) << "step " << i;
        EXPECT_EQ(manager.Remembered(), steps[i].remembered) << "step " << i;
    }
}

TEST_F(MouseEventManagerTest, ReusesEntriesAndGrowsByTen)
{
    TMouseEventManager manager;
    std::vector<QLabel*> labels;
    for (int i = 0; i < 11; ++i) {
        labels.push_back(AddLabel(QStringLiteral("L%1").arg(i), QRect(i * 10, 0, 10, 10)));
        Watch(manager, labels.back());
    }
    EXPECT_EQ(manager.Capacity(), 20);
    Watch(manager, labels[0]); // registered again: the same entry
    delete labels[1];          // its entry becomes free
    Watch(manager, AddLabel(QStringLiteral("L11"), QRect(0, 20, 10, 10)));
    EXPECT_EQ(manager.Capacity(), 20);

    manager.Check(labels[0]);
    EXPECT_EQ(log_, std::vector<std::string>{"enter L0"});
    manager.Clear();
    log_.clear();
    manager.Check(labels[2]);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(manager.Remembered(), nullptr);
}

// The table's use: the chip buttons breathe under the mouse, disabled ones too, and moving
// from one to the next stops the first (back at its size) and starts the second.
TEST_F(MouseEventManagerTest, MovingFromChipToChipHandsTheBreathingOn)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Table()));
    const QImage picture = presentation_test::TestChip(presentation_test::ChipColour(5));
    QLabel* five = AddLabel(QStringLiteral("ChipIMG5"), QRect(100, 500, 50, 50), picture);
    QLabel* quarter = AddLabel(QStringLiteral("ChipIMG25"), QRect(170, 500, 50, 50), picture);
    quarter->setEnabled(false);
    for (QLabel* chip : {five, quarter})
        RegisterHover(
            chip, [](QLabel* l) { StopPulse(l); }, [](QLabel* l) { StartPulse(l, 70, 70, 150); });

    QTest::mouseMove(Table(), QPoint(10, 10));
    EXPECT_FALSE(IsPulsing(five));
    QTest::mouseMove(Table(), QPoint(125, 525));
    EXPECT_TRUE(IsPulsing(five));
    EXPECT_FALSE(IsPulsing(quarter));

    QTest::mouseMove(Table(), QPoint(195, 525));
    EXPECT_TRUE(IsPulsing(quarter)) << "a disabled picture is entered too";
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(five); }));
    EXPECT_EQ(five->geometry(), QRect(100, 500, 50, 50));
    EXPECT_TRUE(IsPulsing(quarter));

    ClearHover();
    StopPulse(quarter);
    ASSERT_TRUE(WaitUntil([&] { return !IsPulsing(quarter); }));
    EXPECT_EQ(quarter->geometry(), QRect(170, 500, 50, 50));
    // Unwatched now: moving back over the first chip starts nothing.
    QTest::mouseMove(Table(), QPoint(125, 525));
    EXPECT_FALSE(IsPulsing(five));
}

} // namespace
