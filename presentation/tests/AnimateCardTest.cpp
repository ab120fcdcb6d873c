#include "PresentationFixture.h"

#include "presentation/AnimateCard.h"
#include "presentation/AnimationTiming.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using presentation_test::PresentationTest;

TEST(CardAnimationLengthsTest, FollowTheGameSpeed)
{
    struct Case
    {
        int speed;
        CardAnimationLengths lengths;
    };
    for (const Case& c :
         {Case{300, {150, 7, 150, 7}}, Case{150, {75, 3, 75, 3}}, Case{25, {100, 5, 25, 1}},
          Case{200, {100, 5, 20, 1}}, Case{0, {100, 5, 20, 1}}}) {
        const CardAnimationLengths got = CardAnimationLengthsFor(c.speed);
        EXPECT_EQ(got.turnMs, c.lengths.turnMs) << c.speed;
        EXPECT_EQ(got.turnSteps, c.lengths.turnSteps) << c.speed;
        EXPECT_EQ(got.slideMs, c.lengths.slideMs) << c.speed;
        EXPECT_EQ(got.slideSteps, c.lengths.slideSteps) << c.speed;
    }
}

class AnimateCardTest : public PresentationTest
{};

TEST_F(AnimateCardTest, ASlideAtNormalSpeedTakesFourTicksAlongTheLine)
{
    const int speed = 150;
    QLabel* card = AddLabel(QStringLiteral("P1Card1IMG"), QRect(0, 0, 71, 96));
    card->hide();
    TAnimateCard animation(card);
    std::vector<QPoint> frames;
    animation.AfterTick = [&] { frames.push_back(card->pos()); };
    animation.StartSlide(640, 56, 300, 100, CardAnimationLengthsFor(speed).slideSteps);
    EXPECT_TRUE(card->isVisibleTo(Table()));
    animation.Wait();
    // k = 0..3: left = round((100 - 640) / 3 * k + 640), top = round((300 - 56) / 3 * k + 56).
    const std::vector<QPoint> expected{{640, 56}, {460, 137}, {280, 219}, {100, 300}};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(animation.Ticks(), 4);
    EXPECT_EQ(card->pos(), QPoint(100, 300));
}

TEST_F(AnimateCardTest, SlideTicksByGameSpeed)
{
    struct Case
    {
        int speed;
        int ticks;
    };
    for (const Case c : {Case{300, 8}, Case{150, 4}, Case{25, 2}, Case{200, 2}}) {
        QLabel* card = AddLabel(QStringLiteral("DCard1IMG"), QRect(10, 10, 71, 96));
        TAnimateCard animation(card);
        animation.StartSlide(640, 56, 20, 30, CardAnimationLengthsFor(c.speed).slideSteps);
        animation.Wait();
        EXPECT_EQ(animation.Ticks(), c.ticks) << c.speed;
        EXPECT_EQ(card->pos(), QPoint(30, 20)) << c.speed;
        delete card;
    }
}

TEST_F(AnimateCardTest, SlideCardKeepsACoordinateGivenAsMinusOne)
{
    QLabel* card = AddLabel(QStringLiteral("P1Card2IMG"), QRect(200, 150, 71, 96));
    std::vector<QPoint> frames;
    TAnimateCard animation(card);
    animation.AfterTick = [&] { frames.push_back(card->pos()); };
    animation.StartSlide(-1, 56, 300, 100, 3);
    animation.Wait();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), QPoint(200, 56));

    SlideCard(card, 640, -1, 10, 20, 200);
    EXPECT_EQ(card->pos(), QPoint(20, 10));
}

TEST_F(AnimateCardTest, ATurnNarrowsTheCardByTheCosineAroundItsCentreAndChangesSide)
{
    const int speed = 150; // three steps of 60 degrees
    const QImage face(ImagePath(QStringLiteral("S1.bmp")));
    const QImage back(ImagePath(QStringLiteral("card.bmp")));
    QLabel* card = AddLabel(QStringLiteral("DCard2IMG"), QRect(100, 50, 71, 96), back);
    card->setScaledContents(true);
    TAnimateImageCard animation(card, QPixmap::fromImage(face), QPixmap::fromImage(back));
    struct Frame
    {
        int angle;
        int left;
        int width;
        bool showsFace;
    };
    std::vector<Frame> frames;
    animation.AfterTick = [&] {
        frames.push_back(
            {animation.Angle(), card->x(), card->width(),
             card->pixmap().toImage() == face.convertToFormat(card->pixmap().toImage().format())});
    };
    ASSERT_TRUE(animation.StartTurn(false, CardAnimationLengthsFor(speed).turnSteps));
    EXPECT_FALSE(animation.StartTurn(false, 3)) << "a second turn while one runs";
    animation.Wait();

    // Widths round(cos(angle) x 71); the left edge keeps the centre at 135.5.
    ASSERT_EQ(frames.size(), 4u);
    const int w60 = static_cast<int>(std::lround(std::cos(std::numbers::pi / 3) * 71));
    const int w30 = static_cast<int>(std::lround(std::cos(std::numbers::pi / 6) * 71));
    EXPECT_EQ(frames[0].angle, 60);
    EXPECT_EQ(frames[0].width, w60);
    EXPECT_EQ(frames[0].left, 100 + static_cast<int>(std::lround((71 - w60) / 2.0)));
    EXPECT_FALSE(frames[0].showsFace);
    EXPECT_EQ(frames[1].angle, 90);
    EXPECT_EQ(frames[1].width, 0);
    EXPECT_TRUE(frames[1].showsFace);
    EXPECT_EQ(frames[2].angle, 30);
    EXPECT_EQ(frames[2].width, w30);
    EXPECT_EQ(frames[3].angle, 0);
    EXPECT_EQ(frames[3].width, 71);
    EXPECT_TRUE(animation.FaceUp());
    EXPECT_EQ(card->geometry(), QRect(100, 50, 71, 96));
}

TEST_F(AnimateCardTest, FlipCardImageShowsTheOtherSideInItsOwnPlace)
{
    const QImage face(ImagePath(QStringLiteral("S1.bmp")));
    const QImage back(ImagePath(QStringLiteral("card.bmp")));
    struct Case
    {
        int speed;
        bool startsFaceUp;
    };
    for (const Case c : {Case{300, false}, Case{150, true}, Case{25, false}, Case{200, true}}) {
        QLabel* card = AddLabel(QStringLiteral("DCard2IMG"), QRect(120, 40, 71, 96));
        FlipCardImage(card, ImageFile("S1.bmp"), ImageFile("card.bmp"), c.startsFaceUp, c.speed);
        const QImage shown = card->pixmap().toImage();
        const QImage& expected = c.startsFaceUp ? back : face;
        EXPECT_EQ(shown, expected.convertToFormat(shown.format())) << c.speed;
        EXPECT_EQ(card->geometry(), QRect(120, 40, 71, 96)) << c.speed;
        EXPECT_FALSE(card->hasScaledContents()) << c.speed;
        delete card;
    }
}

} // namespace
