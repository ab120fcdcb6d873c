#include "PresentationFixture.h"

#include "presentation/SelectChipImage.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using presentation_test::ChipColour;
using presentation_test::Felt;
using presentation_test::PresentationTest;
using presentation_test::TestChip;

class SelectChipImageTest : public PresentationTest
{
protected:
    void TearDown() override
    {
        SelectChipImage(nullptr);
        PresentationTest::TearDown();
    }

    static QImage Shown(const QLabel* label)
    {
        return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(SelectChipImageTest, DrawsTheChipTwiceFourPixelsApart)
{
    const QImage chip = TestChip(ChipColour(100));
    QLabel* image = AddLabel(QStringLiteral("ChipIMG100"), QRect(0, 0, 50, 50), chip);
    SelectChipImage(image);
    const QImage shown = Shown(image);
    ASSERT_EQ(shown.size(), QSize(50, 50));
    // The upper copy fills (0, 0)-(46, 46), the lower one (4, 4)-(50, 50); both have a felt rim.
    struct Point
    {
        int x;
        int y;
        QColor colour;
    };
    for (const Point& p : {Point{25, 25, ChipColour(100)}, Point{47, 47, ChipColour(100)},
                           Point{2, 2, ChipColour(100)}, Point{48, 2, Felt}, Point{2, 48, Felt},
                           Point{49, 49, Felt}}) {
        EXPECT_EQ(shown.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(chip.pixelColor(p.x, p.y), p.x == 49 ? Felt : ChipColour(100));
    }
    EXPECT_EQ(SelectedChipImage(), image);
}

TEST_F(SelectChipImageTest, ChoosingAnotherChipGivesThePreviousOneItsPictureBack)
{
    const QImage fiveChip = TestChip(ChipColour(5));
    const QImage quarterChip = TestChip(ChipColour(25));
    QLabel* five = AddLabel(QStringLiteral("ChipIMG5"), QRect(0, 0, 50, 50), fiveChip);
    QLabel* quarter = AddLabel(QStringLiteral("ChipIMG25"), QRect(60, 0, 50, 50), quarterChip);

    SelectChipImage(five);
    const QImage lifted = Shown(five);
    EXPECT_NE(lifted, fiveChip);

    SelectChipImage(five);
    EXPECT_EQ(Shown(five), lifted) << "the same chip again changes nothing";

    SelectChipImage(quarter);
    EXPECT_EQ(Shown(five), fiveChip);
    EXPECT_NE(Shown(quarter), quarterChip);
    EXPECT_EQ(SelectedChipImage(), quarter);

    SelectChipImage(nullptr);
    EXPECT_EQ(Shown(quarter), quarterChip);
    EXPECT_EQ(SelectedChipImage(), nullptr);
}

TEST_F(SelectChipImageTest, ASelectedChipThatIsGoneIsForgotten)
{
    QLabel* five =
        AddLabel(QStringLiteral("ChipIMG5"), QRect(0, 0, 50, 50), TestChip(ChipColour(5)));
    const QImage quarterChip = TestChip(ChipColour(25));
    QLabel* quarter = AddLabel(QStringLiteral("ChipIMG25"), QRect(60, 0, 50, 50), quarterChip);
    SelectChipImage(five);
    delete five;
    EXPECT_EQ(SelectedChipImage(), nullptr);
    SelectChipImage(quarter);
    EXPECT_EQ(SelectedChipImage(), quarter);
}

} // namespace
