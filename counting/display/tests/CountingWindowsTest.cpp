// The counting and see-through windows on the offscreen platform, in a temporary installation
// folder with card pictures of their own.

#include "counting/display/CountingWindows.h"
#include "counting/see_through.h"
#include "presentation/app_state.h"

#include "engine/engine_state.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"
#include "common/ui/QtText.h"
#include "tests/support/KeyRecorder.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

class CountingWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        ResetEngineState(game);
        SetBasePath(Utf8ToShiftJis(folder_.path().toStdString() + "/"));
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("image")));
        // Every card's picture: a plain colour by rank, so that a test can tell them apart.
        for (const char suit : {'D', 'S', 'C', 'H'}) {
            for (int rank = 1; rank <= 13; ++rank) {
                QImage picture(57, 83, QImage::Format_RGB32);
                picture.fill(QColor(rank * 15, 40, 200));
                const QString name = QStringLiteral("image/%1%2.bmp").arg(suit).arg(rank);
                ASSERT_TRUE(picture.save(folder_.filePath(name)));
            }
        }
        owner_ = std::make_unique<QWidget>();
        owner_->setGeometry(600, 120, 400, 300);
        owner_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(owner_.get()));
    }

    void TearDown() override { owner_.reset(); }

    template <typename T = QLabel>
    static T* Find(const QWidget* window, const char* name)
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QString Text(const QWidget* window, const char* name)
    {
        const QLabel* label = Find(window, name);
        return label != nullptr ? label->text() : QString();
    }

    // Whether a panel's big figure is drawn in the given colour.
    static bool Coloured(const QWidget* window, const char* panel, const char* colour)
    {
        return Find(window, panel)->styleSheet().contains(QLatin1String(colour));
    }

    void StackShoe(std::initializer_list<const char*> codes)
    {
        game.F_CARDTBL.clear();
        for (const char* code : codes)
            game.F_CARDTBL.push_back(ParseCardCode(code));
        game.F_CARDTBLIDX = 0;
    }

    QTemporaryDir folder_;
    Game game; // the game the windows show
    std::unique_ptr<QWidget> owner_;
};

TEST_F(CountingWindowsTest, TheCountingWindowShowsEachCountAsItIs)
{
    game.F_DECK = 1;
    ShowCountingWindow(owner_.get(), game);
    QWidget* window = CountingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(App().F_COUNTINGFLG);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("カウンティング"));
    EXPECT_EQ(window->size(), QSize(287, 455));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    // Beside the owner on its left, level with its top.
    EXPECT_EQ(window->frameGeometry().right() + 1, owner_->frameGeometry().left());
    EXPECT_EQ(window->frameGeometry().top(), owner_->frameGeometry().top());
    for (const char* panel : {"Panel1", "Panel2", "Panel3"}) {
        EXPECT_EQ(Text(window, panel), QStringLiteral("±0")) << panel;
        EXPECT_TRUE(Coloured(window, panel, "rgb(128, 128, 128)")) << panel;
    }
    for (const char* label :
         {"HiLoTrueCntLabel", "KOTrueCntLabel", "HiOptTrueCntLabel", "HiOptAceCnt"})
        EXPECT_EQ(Text(window, label), QStringLiteral("0")) << label;

    // One deck, first card a 5: every count +1 in red.
    CountCard(game, ParseCardCode("D5"));
    CountingWindowShowCard();
    EXPECT_EQ(Text(window, "Panel4"), QStringLiteral("1 / 52     (消化枚数) / (総枚数)"));
    for (const char* panel : {"Panel1", "Panel2", "Panel3"}) {
        EXPECT_EQ(Text(window, panel), QStringLiteral("+1")) << panel;
        EXPECT_TRUE(Coloured(window, panel, "rgb(255, 0, 0)")) << panel;
    }
    EXPECT_EQ(Text(window, "HiLoTrueCntLabel"), QStringLiteral("1.0196079"));
    EXPECT_EQ(Text(window, "KOTrueCntLabel"), QStringLiteral("1.0196079"));
    EXPECT_EQ(Text(window, "HiOptAceCnt"), QStringLiteral("0枚 影響値：0.07692 "));

    // Two aces: Hi-Lo and KO below zero in grey, Hi-Opt I down by its ace adjustment.
    CountCard(game, ParseCardCode("S1"));
    CountCard(game, ParseCardCode("H1"));
    CountingWindowShowCard();
    EXPECT_EQ(Text(window, "Panel1"), QStringLiteral("-1"));
    EXPECT_TRUE(Coloured(window, "Panel1", "rgb(128, 128, 128)"));
    EXPECT_EQ(Text(window, "Panel3"), QStringLiteral("-1"));
    EXPECT_EQ(Text(window, "HiOptAceCnt"), QStringLiteral("2枚 影響値：-1.76923 "));

    // Closed: the flag goes, the counts stay, and the window is no longer drawn.
    window->close();
    EXPECT_FALSE(App().F_COUNTINGFLG);
    CountCard(game, ParseCardCode("C5"));
    CountingWindowShowCard();
    EXPECT_EQ(Text(window, "Panel4"), QStringLiteral("3 / 52     (消化枚数) / (総枚数)"));
    EXPECT_EQ(game.F_USE_COUNT, 4);

    // Opened again: the texts start from zero.
    ShowCountingWindow(owner_.get(), game);
    EXPECT_EQ(CountingWindow(), window);
    EXPECT_EQ(Text(window, "Panel1"), QStringLiteral("±0"));
    EXPECT_EQ(Text(window, "HiOptAceCnt"), QStringLiteral("0"));
    CloseCountingWindow();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(App().F_COUNTINGFLG);
}

// Where neither side of the owner has room, the window goes against the screen's edge on the
// side with more room; where only the right has room, beside the owner there.
TEST_F(CountingWindowsTest, TheCountingWindowStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    owner_->setGeometry(screen.left() + 120, screen.top() + 80, screen.width() - 300, 300);
    ShowCountingWindow(owner_.get(), game);
    const QRect frame = CountingWindow()->frameGeometry();
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.top(), owner_->frameGeometry().top());
    CloseCountingWindow();

    owner_->setGeometry(screen.left() + 100, screen.top() + 20, 300, 200);
    ShowCountingWindow(owner_.get(), game);
    EXPECT_EQ(CountingWindow()->frameGeometry().topLeft(),
              QPoint(owner_->frameGeometry().right() + 1, owner_->frameGeometry().top()));
    EXPECT_FALSE(CountingWindow()->frameGeometry().intersects(owner_->frameGeometry()));
}

// Neither window takes the keyboard: shown, the owner stays the active window, and a key
// typed into either window (as when a window manager activates it on a click) reaches the owner.
TEST_F(CountingWindowsTest, TheWindowsLeaveTheKeyboardToTheOwner)
{
    owner_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner_.get()));
    ShowCountingWindow(owner_.get(), game);
    ShowSeeThroughWindow(owner_.get(), game);
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), owner_.get());

    KeyRecorder keys;
    owner_->installEventFilter(&keys);
    for (QWidget* window : {CountingWindow(), SeeThroughWindow()}) {
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QTest::keyClick(window, Qt::Key_H);
        QTest::keyClick(window, Qt::Key_Return);
    }
    EXPECT_EQ(keys.pressed,
              (std::vector<int>{Qt::Key_H, Qt::Key_Return, Qt::Key_H, Qt::Key_Return}));
}

TEST_F(CountingWindowsTest, TheSeeThroughWindowShowsTheNextTwelveCards)
{
    game.F_PLAYMODE = 1; // a round in play: its cards come from this shoe
    game.F_DECK = 1;
    BuildShoe(game);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    owner_->setGeometry(screen.left() + 10, screen.top() + 10, 120, 200);
    ShowSeeThroughWindow(owner_.get(), game);
    QWidget* window = SeeThroughWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(App().F_SEETHROUGHFLG);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("カードシューター透視"));
    EXPECT_EQ(window->size(), QSize(630, 330));
    // Beside the owner on its right.
    EXPECT_EQ(window->frameGeometry().topLeft(),
              QPoint(owner_->frameGeometry().right() + 1, owner_->frameGeometry().top()));

    const auto expectSlots = [&](int from) {
        for (int i = 1; i <= 12; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QLabel* label = Find(window, ("Label" + n).constData());
            const QLabel* image = Find(window, ("Image" + n).constData());
            const size_t position = static_cast<size_t>(from + i - 1);
            if (position < game.F_CARDTBL.size()) {
                const Card card = game.F_CARDTBL[position];
                EXPECT_EQ(label->text(), ToQt(SeeThroughCardName(card))) << i;
                ASSERT_FALSE(image->pixmap().isNull()) << i;
                EXPECT_EQ(image->pixmap().toImage().pixelColor(5, 5),
                          QColor(card.Rank() * 15, 40, 200))
                    << i;
            } else {
                EXPECT_EQ(label->text(), QString()) << i;
                EXPECT_TRUE(image->pixmap().isNull()) << i;
            }
        }
    };
    expectSlots(0);

    // Five cards left: slots 6..12 are cleared, not left showing cards that will not come.
    game.F_CARDTBLIDX = 47;
    RefreshSeeThrough();
    expectSlots(47);

    // Open already: the button does nothing more.
    game.F_CARDTBLIDX = 0;
    ShowSeeThroughWindow(owner_.get(), game);
    expectSlots(47);

    window->close();
    EXPECT_FALSE(App().F_SEETHROUGHFLG);
    RefreshSeeThrough(); // closed: nothing drawn
    expectSlots(47);
}

// The card text H1 shows that card's picture and the name ハート1; a card without a readable
// picture shows its name alone.
TEST_F(CountingWindowsTest, SeeThroughNamesAndMissingPictures)
{
    ASSERT_TRUE(QFile::remove(folder_.filePath(QStringLiteral("image/S12.bmp"))));
    game.F_PLAYMODE = 1;
    StackShoe({"H1", "S12", "D10"});
    ShowSeeThroughWindow(owner_.get(), game);
    QWidget* window = SeeThroughWindow();
    EXPECT_EQ(Text(window, "Label1"), QStringLiteral("ハート1"));
    EXPECT_EQ(Find(window, "Image1")->pixmap().toImage().pixelColor(5, 5), QColor(15, 40, 200));
    EXPECT_EQ(Text(window, "Label2"), QStringLiteral("スペード12"));
    EXPECT_TRUE(Find(window, "Image2")->pixmap().isNull());
    EXPECT_EQ(Text(window, "Label3"), QStringLiteral("ダイヤ10"));
    EXPECT_EQ(Text(window, "Label4"), QString());
    CloseSeeThroughWindow();
    EXPECT_FALSE(window->isVisible());
}

// With a new shoe at every deal the shoe between rounds is the last round's, and none of its
// cards will come: the slots are empty and the window says that the deal shuffles. Once the
// deal has its shoe, the window shows that shoe's cards again and drops the note.
TEST_F(CountingWindowsTest, BetweenRoundsTheSeeThroughWaitsForTheDealsShoe)
{
    game.F_DECK = 1;
    game.F_SHUFFLE = 0;
    game.F_PLAYMODE = 1;
    StackShoe({"H1", "S12", "D10"});
    ShowSeeThroughWindow(owner_.get(), game);
    QWidget* window = SeeThroughWindow();
    ASSERT_NE(window, nullptr);
    const QLabel* note = Find(window, "ShuffleNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(Text(window, "Label1"), QStringLiteral("ハート1"));
    EXPECT_FALSE(note->isVisibleTo(window));

    const auto slotsShown = [&](bool shown) {
        for (int i = 1; i <= 12; ++i) {
            const QByteArray group = "GroupBox" + QByteArray::number(i);
            EXPECT_EQ(Find<QWidget>(window, group.constData())->isVisibleTo(window), shown) << i;
        }
    };
    const auto expectEmptySlots = [&] {
        for (int i = 1; i <= 12; ++i) {
            const QByteArray n = QByteArray::number(i);
            EXPECT_EQ(Text(window, ("Label" + n).constData()), QString()) << i;
            EXPECT_TRUE(Find(window, ("Image" + n).constData())->pixmap().isNull()) << i;
        }
        slotsShown(false);
    };
    // The round ends with cards left in its shoe.
    game.F_CARDTBLIDX = 1;
    game.F_PLAYMODE = 0;
    RefreshSeeThrough();
    expectEmptySlots();
    EXPECT_TRUE(note->isVisibleTo(window));
    EXPECT_EQ(note->text(), QStringLiteral("次の配札でシャッフルされます"));

    // Opened between rounds, it shows the same.
    window->close();
    ShowSeeThroughWindow(owner_.get(), game);
    expectEmptySlots();
    EXPECT_TRUE(note->isVisibleTo(window));

    // The deal: a new shoe, and its cards from the first.
    game.F_PLAYMODE = 1;
    StackShoe({"C7", "D2"});
    RefreshSeeThrough();
    EXPECT_FALSE(note->isVisibleTo(window));
    slotsShown(true);
    EXPECT_EQ(Text(window, "Label1"), QStringLiteral("クローバー7"));
    EXPECT_EQ(Text(window, "Label2"), QStringLiteral("ダイヤ2"));
    EXPECT_EQ(Find(window, "Image1")->pixmap().toImage().pixelColor(5, 5), QColor(105, 40, 200));
}

} // namespace
