#include "PresentationFixture.h"

#include "presentation/PeekCorner.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using presentation_test::PresentationTest;
using presentation_test::TestCard;

const QColor CardColour(200, 30, 30);

TEST(PeekCornerFrameTest, CutsTheCornerAwayAndLaysTheWhiteFlapInside)
{
    const QImage card = TestCard(CardColour);
    // Points relative to the chosen corner, counted inward: the corner itself, a point in the
    // flap near the mirrored corner, and one outside the fold.
    struct Case
    {
        bool left;
        bool top;
    };
    for (const Case c :
         {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        const QImage frame = PeekCornerFrame(card, 16, c.left, c.top);
        const auto at = [&](int inX, int inY) {
            const int x = c.left ? inX : card.width() - 1 - inX;
            const int y = c.top ? inY : card.height() - 1 - inY;
            return frame.pixelColor(x, y);
        };
        EXPECT_EQ(at(0, 0).alpha(), 0) << c.left << c.top;
        EXPECT_EQ(at(4, 1).alpha(), 0) << c.left << c.top;
        EXPECT_EQ(at(13, 13), QColor(Qt::white)) << c.left << c.top;
        EXPECT_EQ(at(20, 20), CardColour) << c.left << c.top;
        EXPECT_EQ(at(30, 5), CardColour) << c.left << c.top;
    }
    EXPECT_EQ(PeekCornerFrame(card, 0, false, true),
              card.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

class PeekCornerTest : public PresentationTest
{};

TEST_F(PeekCornerTest, FoldsTheCornerAndPutsThePictureBackExactly)
{
    const QImage card = TestCard(CardColour);
    QLabel* image = AddLabel(QStringLiteral("DCard2IMG"), QRect(300, 40, 71, 96), card);
    const QPixmap before = image->pixmap();

    // Watches the picture while the fold runs: the top-right corner turns see-through.
    int foldedFrames = 0;
    QTimer watch;
    watch.setInterval(3);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QImage shown = image->pixmap().toImage();
        if (shown.pixelColor(70, 0).alpha() == 0)
            ++foldedFrames;
    });
    watch.start();
    PeekCorner(image, 100, false, 32, true);
    watch.stop();

    EXPECT_GT(foldedFrames, 0);
    EXPECT_EQ(image->pixmap().cacheKey(), before.cacheKey());
    EXPECT_EQ(image->pixmap().toImage(), card);
    EXPECT_EQ(image->geometry(), QRect(300, 40, 71, 96));
}

TEST_F(PeekCornerTest, LeavesALabelWithoutPictureAlone)
{
    QLabel* label = AddLabel(QStringLiteral("Telop"), QRect(0, 0, 50, 20));
    label->setText(QStringLiteral("DRAW"));
    PeekCorner(label, 100, false, 32, true);
    EXPECT_TRUE(label->pixmap().isNull());
    EXPECT_EQ(label->text(), QStringLiteral("DRAW"));
}

} // namespace
