// corvella-makeimages OUTPUT_FOLDER
// Draws every picture of the installation folder's image folder into OUTPUT_FOLDER. The file
// list here and the one in CMakeLists.txt name the same files.

#include "ActionIconPainter.h"
#include "BannerAnimation.h"
#include "CardPainter.h"
#include "ChipPainter.h"
#include "Fonts.h"
#include "GifWriter.h"
#include "ImageFiles.h"
#include "MedianCut.h"
#include "SplashPainter.h"
#include "TablePainter.h"
#include "ToolbarPainter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

using namespace makeimages;

namespace {

int WriteCards(const QString& folder)
{
    int count = 0;
    for (const Suit suit : AllSuits)
        for (int rank = 1; rank <= 13; ++rank, ++count)
            SaveBmp(CardFacePicture(suit, rank), folder,
                    QStringLiteral("%1%2.bmp").arg(QChar(SuitLetter(suit))).arg(rank));
    SaveBmp(CardBackPicture(), folder, QStringLiteral("card.bmp"));
    SaveBmp(CornerPicture(), folder, QStringLiteral("corner.bmp"));
    return count + 2;
}

int WriteChips(const QString& folder)
{
    int count = 0;
    for (const int value : {1, 5, 25, 100, 250, 500, 1000, 5000}) {
        SaveBmp(ChipPicture(DenominationChip(value)), folder,
                QStringLiteral("chip%1.bmp").arg(value));
        ++count;
    }
    SaveBmp(ChipPicture(HalfChip()), folder, QStringLiteral("chip0_5.bmp"));
    SaveBmp(ChipPicture(PlainChip()), folder, QStringLiteral("chip.bmp"));
    return count + 2;
}

int WriteBackgrounds(const QString& folder)
{
    SaveBmp(MainTablePicture(), folder, QStringLiteral("table.bmp"));
    SaveBmp(TrainingTablePicture(), folder, QStringLiteral("trainingtable.bmp"));
    SaveBmp(SplashPicture(), folder, QStringLiteral("splash.bmp"));
    SaveBmp(CompanionUpdatePicture(), folder, QStringLiteral("socialupdate.bmp"));
    return 4;
}

int WriteButtons(const QString& folder)
{
    int count = 0;
    for (const QString& action : ActionNames()) {
        SaveBmp(ActionPicture(action), folder, QStringLiteral("action_%1.bmp").arg(action));
        ++count;
    }
    for (const QString& icon : IconNames()) {
        SaveBmp(IconPicture(icon), folder, QStringLiteral("icon_%1.bmp").arg(icon));
        ++count;
    }
    for (const QString& button : TopButtonNames()) {
        SaveBmp(TopButtonPicture(button), folder, QStringLiteral("btn_%1.bmp").arg(button));
        ++count;
    }
    return count;
}

int WriteBanner(const QString& folder)
{
    const std::vector<QImage> frames = CompanionBannerFrames();
    IndexedFrames indexed = ReduceColours(frames);
    GifAnimation animation;
    animation.width = frames.front().width();
    animation.height = frames.front().height();
    animation.palette = indexed.palette;
    animation.frames = std::move(indexed.indices);
    animation.delayCentiseconds = BannerFrameDelay;
    WriteGif(animation, QDir(folder).filePath(QStringLiteral("pelloria.gif")));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvella-makeimages OUTPUT_FOLDER\n");
        return 2;
    }
    const QString missing = MissingFonts();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "corvella-makeimages: %s\n", qPrintable(missing));
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "corvella-makeimages: cannot create %s\n", argv[1]);
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    try {
        const int count = WriteCards(folder) + WriteChips(folder) + WriteBackgrounds(folder) +
                          WriteButtons(folder) + WriteBanner(folder);
        std::printf("corvella-makeimages: %d pictures in %lld ms\n", count, timer.elapsed());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "corvella-makeimages: %s\n", error.what());
        return 1;
    }
    return 0;
}
