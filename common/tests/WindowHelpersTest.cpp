// The window helpers with real widgets on the offscreen platform.

#include "common/ui/WindowHelpers.h"

#include "common/MessagePump.h"
#include "common/eucsjis.h"
#include "common/tests/FileTestSupport.h"
#include "common/ui/QtText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using filetest::Sj;

TEST(QtTextTest, ConvertsBetweenCodePage932AndQString)
{
    const std::string text = Sj("ブラックジャック ～①");
    EXPECT_EQ(ToQt(text), QString::fromUtf8("ブラックジャック ～①"));
    EXPECT_EQ(FromQt(ToQt(text)), text);
}

// A listed name or a chosen path with characters that code page 932 lacks shows as itself and
// reads back from the widget as the same text; a typed character without a code escapes
// rather than passing its UTF-8 bytes off as katakana.
TEST(QtTextTest, NamesWithoutCodesSurviveTheWidgets)
{
    const QString shown = QString::fromUtf8("/home/josé〜/café😀_strategy.txt");
    const std::string text = FromQt(shown);
    EXPECT_EQ(ToQt(text), shown);
    EXPECT_EQ(text, Utf8ToShiftJisReversible(shown.toStdString()));
    EXPECT_EQ(FromQt(QString::fromUtf8("é")), "\x86\x83\x85\xA9");
    EXPECT_EQ(ToQt(Sj("ｶﾌｪ")), QString::fromUtf8("ｶﾌｪ"));
}

TEST(QtTextTest, TypedNamesFindTheFirstCharacterWithoutCode)
{
    const struct
    {
        const char* name;
        const char* character;
    } cases[] = {
        {"基本戦略マルチデッキ ～①Ⅲ髙", ""}, // full-width tilde, NEC and IBM codes
        {"", ""},
        {"café", "é"},
        {"波〜線", "〜"}, // U+301C: Windows writes only the full-width tilde U+FF5E
        {"a😀b", "😀"},     // outside the BMP: the whole pair
        {"¥100 é", "¥"},
        {"𠮷野家", "𠮷"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstCharWithoutCp932Code(QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.character))
            << c.name;
    }
    EXPECT_EQ(FirstCharWithoutCp932Code(QString(QChar(0xD800)) + "x"), QString(QChar(0xD800)));
    EXPECT_EQ(ToQt(NoCp932CodeMessage(QString::fromUtf8("😀"))),
              QString::fromUtf8("「😀」はシフトJISで表せない文字のため使用できません"));
}

TEST(CenterOverTest, CentresOverAVisibleOwnerFrameRoundingHalvesAway)
{
    QWidget owner;
    owner.setGeometry(100, 50, 400, 300);
    owner.show();
    const QRect frame = owner.frameGeometry();
    // The owner's frame less the window's size, and where the window goes relative to it.
    const struct
    {
        QSize difference;
        QPoint offset;
    } cases[] = {
        {{200, 100}, {100, 50}},
        {{249, 201}, {125, 101}}, // 124.5 and 100.5 round up
        {{-51, -1}, {-26, -1}},   // -25.5 and -0.5 round down
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(frame.size() - c.difference);
        CenterOver(&owner, &window);
        EXPECT_EQ(window.pos(), frame.topLeft() + c.offset) << c.difference.width();
    }
}

TEST(CenterOverTest, CentresOnTheScreenWithoutAUsableOwner)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget hidden;
    hidden.setGeometry(100, 50, 400, 300);
    QWidget minimised;
    minimised.setGeometry(100, 50, 400, 300);
    minimised.showMinimized();
    for (const QWidget* owner :
         {static_cast<const QWidget*>(nullptr), static_cast<const QWidget*>(&hidden),
          static_cast<const QWidget*>(&minimised)}) {
        QWidget window;
        window.resize(100, 50);
        CenterOver(owner, &window);
        EXPECT_EQ(window.pos(), QPoint(screen.x() + (screen.width() - 100) / 2,
                                       screen.y() + (screen.height() - 50) / 2));
    }
}

TEST(RunOnceTest, TrueOnlyTheFirstTime)
{
    bool flag = false;
    EXPECT_TRUE(RunOnce(flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(RunOnce(flag));
}

TEST(RotateBitmapLeftTest, TurnsCounterClockwiseInto24BitPixels)
{
    // 3 x 2, one colour per pixel:   a b c      turned left:  c f
    //                                d e f                    b e
    //                                                         a d
    const QRgb a = qRgb(255, 0, 0), b = qRgb(0, 255, 0), c = qRgb(0, 0, 255), d = qRgb(10, 20, 30),
               e = qRgb(40, 50, 60), f = qRgb(70, 80, 90);
    QImage source(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[2][3] = {{a, b, c}, {d, e, f}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, pixels[y][x]);

    const QImage rotated = RotateBitmapLeft(source);

    ASSERT_EQ(rotated.size(), QSize(2, 3));
    EXPECT_EQ(rotated.format(), QImage::Format_RGB888);
    const QRgb expected[3][2] = {{c, f}, {b, e}, {a, d}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(rotated.pixel(x, y), expected[y][x]) << x << "," << y;
    EXPECT_TRUE(RotateBitmapLeft(QImage()).isNull());
}

TEST(MessagePumpTest, InstalledPumpRunsTheQtEventLoop)
{
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = true; });
    InstallQtMessagePump();
    ProcessMessages();
    SetMessagePump({});
    EXPECT_TRUE(delivered);
}

} // namespace
