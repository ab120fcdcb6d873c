#include "PresentationFixture.h"

#include "presentation/CounterChip.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using presentation_test::ChipColour;
using presentation_test::Felt;
using presentation_test::PresentationTest;

TEST(ChipCountsTest, TakesTheLargestChipsFirst)
{
    struct Case
    {
        int amount;
        std::array<int, 8> counts; // 1, 5, 25, 100, 250, 500, 1000, 5000
    };
    for (const Case& c :
         {Case{0, {0, 0, 0, 0, 0, 0, 0, 0}}, Case{31, {1, 1, 1, 0, 0, 0, 0, 0}},
          Case{4, {4, 0, 0, 0, 0, 0, 0, 0}}, Case{375, {0, 0, 1, 1, 1, 0, 0, 0}},
          Case{6381, {1, 1, 1, 1, 1, 0, 1, 1}}, Case{10000, {0, 0, 0, 0, 0, 0, 0, 2}},
          Case{-5, {0, 0, 0, 0, 0, 0, 0, 0}}})
        EXPECT_EQ(ChipCounts(c.amount), c.counts) << c.amount;
}

class CounterChipTest : public PresentationTest
{
protected:
    // The colour of the n-th chip from the bottom of the stack on the label: for a chip under
    // another, a point in the strip of 7 pixels that shows below the next one.
    static QColor ChipAt(const QLabel* label, int n, int chips)
    {
        const QImage picture = label->pixmap().toImage();
        const int x = picture.width() / 2;
        const int top = picture.height() - ChipSize - ChipStackStep * n;
        const int y = n == chips - 1 ? top + ChipSize / 2 : top + ChipSize - 4;
        return picture.pixelColor(x, y);
    }
};

TEST_F(CounterChipTest, ThirtyOneIsThreeChipsWithTheTwentyFiveAtTheBottom)
{
    QLabel* stack = AddLabel(QStringLiteral("BetsChip1IMG"), QRect(400, 300, 50, 50));
    DrawChipStack(stack, 31, false);
    EXPECT_EQ(stack->geometry(), QRect(400, 300 + 50 - 71, 50, 71)) << "the bottom edge stays";
    EXPECT_EQ(stack->pixmap().height(), 71);
    EXPECT_EQ(ChipAt(stack, 0, 3), ChipColour(25));
    EXPECT_EQ(ChipAt(stack, 1, 3), ChipColour(5));
    EXPECT_EQ(ChipAt(stack, 2, 3), ChipColour(1));
    // The top 7 pixels hold no chip; without a picture before, they are see-through.
    EXPECT_EQ(stack->pixmap().toImage().pixelColor(25, 3).alpha(), 0);
}

TEST_F(CounterChipTest, StacksBySizeWithTheHalfChipOnTop)
{
    struct Case
    {
        int amount;
        bool half;
        std::vector<int> bottomUp; // 0 is the half chip
    };
    for (const Case& c :
         {Case{6381, false, {5000, 1000, 250, 100, 25, 5, 1}}, Case{2, true, {1, 1, 0}},
          Case{0, true, {0}}, Case{10000, false, {5000, 5000}}}) {
        QLabel* stack = AddLabel(QStringLiteral("WinChip1IMG"), QRect(10, 500, 50, 50));
        DrawChipStack(stack, c.amount, c.half);
        const int chips = static_cast<int>(c.bottomUp.size());
        const int wholeChips = chips - (c.half ? 1 : 0);
        EXPECT_EQ(stack->height(), ChipStackHeight(wholeChips)) << c.amount;
        EXPECT_EQ(stack->y() + stack->height(), 550) << c.amount;
        for (int n = 0; n < chips; ++n)
            EXPECT_EQ(ChipAt(stack, n, chips), ChipColour(c.bottomUp[n])) << c.amount << " " << n;
        delete stack;
    }
}

TEST_F(CounterChipTest, ZeroLeavesOneChipSizedPictureInTheBackgroundColour)
{
    QImage felt(50, 120, QImage::Format_RGB32);
    felt.fill(Felt);
    QLabel* stack = AddLabel(QStringLiteral("BetsChip1IMG"), QRect(400, 200, 50, 120), felt);
    DrawChipStack(stack, 375, false);
    EXPECT_EQ(stack->height(), 71);
    EXPECT_EQ(stack->pixmap().toImage().pixelColor(25, 3), Felt) << "cleared with the felt";

    DrawChipStack(stack, 0, false);
    EXPECT_EQ(stack->geometry(), QRect(400, 270, 50, 50));
    QImage expected(50, 50, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Felt);
    EXPECT_EQ(stack->pixmap().toImage().convertToFormat(expected.format()), expected);
}

TEST_F(CounterChipTest, ChipsAreCentredOnAWideLabelAndTheFeltAroundThemIsSeeThrough)
{
    QLabel* stack = AddLabel(QStringLiteral("BetsChip2IMG"), QRect(0, 0, 70, 50));
    DrawChipStack(stack, 5, false);
    const QImage picture = stack->pixmap().toImage();
    EXPECT_EQ(picture.width(), 70);
    EXPECT_EQ(picture.pixelColor(35, 32), ChipColour(5));
    EXPECT_EQ(picture.pixelColor(36, 8), ChipColour(5)) << "the chip's first row";
    EXPECT_EQ(picture.pixelColor(5, 32).alpha(), 0) << "beside the chip";
    EXPECT_EQ(picture.pixelColor(10, 32).alpha(), 0) << "the chip picture's felt border";
}

} // namespace
