// The staged installation folder holds every file the programs check for at start-up and
// every picture, sound and document they load, each one readable.

#include <QAudioDecoder>
#include <QAudioFormat>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

namespace {

const QDir Dist(QStringLiteral(CORVELLA_DIST_DIR));

QString DistPath(const QString& relative)
{
    return Dist.filePath(relative);
}

struct Picture {
    QString path;
    QSize size;
};

std::vector<Picture> RequiredPictures()
{
    std::vector<Picture> pictures;
    const QSize card(71, 96);
    for (const char suit : {'D', 'S', 'C', 'H'})
        for (int rank = 1; rank <= 13; ++rank)
            pictures.push_back({QStringLiteral("image/%1%2.bmp").arg(QChar(suit)).arg(rank), card});
    pictures.push_back({QStringLiteral("image/card.bmp"), card});

    const QSize chip(50, 50);
    pictures.push_back({QStringLiteral("image/chip.bmp"), chip});
    pictures.push_back({QStringLiteral("image/chip0_5.bmp"), chip});
    for (const int value : {1, 5, 25, 100, 250, 500, 1000, 5000})
        pictures.push_back({QStringLiteral("image/chip%1.bmp").arg(value), chip});

    pictures.push_back({QStringLiteral("image/corner.bmp"), QSize(32, 32)});
    pictures.push_back({QStringLiteral("image/table.bmp"), QSize(805, 505)});
    pictures.push_back({QStringLiteral("image/splash.bmp"), QSize(800, 383)});
    pictures.push_back({QStringLiteral("image/trainingtable.bmp"), QSize(800, 400)});
    for (const char* action :
         {"deal", "rebet", "betclear", "surrender", "hit", "stand", "double", "split"})
        pictures.push_back(
            {QStringLiteral("image/action_%1.bmp").arg(QLatin1String(action)), QSize(64, 64)});
    return pictures;
}

QStringList NarrationNames()
{
    QStringList names;
    for (int total = 1; total <= 21; ++total)
        names << QString::number(total);
    for (int low = 2; low <= 10; ++low)
        names << QStringLiteral("%1-%2").arg(low).arg(low + 10);
    names << QStringLiteral("blackjack") << QStringLiteral("burst") << QStringLiteral("lose")
          << QStringLiteral("nomore") << QStringLiteral("push") << QStringLiteral("win")
          << QStringLiteral("chip");
    return names;
}

// Decodes a whole mp3 file and returns its decoded length in milliseconds (0 on failure).
qint64 DecodedMilliseconds(const QString& path)
{
    QAudioDecoder decoder;
    // Qt 6.4's GStreamer decoder only negotiates a stream when told the output format.
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    decoder.setAudioFormat(format);
    decoder.setSource(QUrl::fromLocalFile(path));
    qint64 microseconds = 0;
    bool failed = false;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
        microseconds += decoder.read().duration();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&] {
                         failed = true;
                         loop.quit();
                     });
    QTimer::singleShot(30000, &loop, [&] {
        failed = true;
        loop.quit();
    });
    decoder.start();
    loop.exec();
    return failed ? 0 : microseconds / 1000;
}

} // namespace

TEST(StagedInstallation, HoldsTheProgramsAndFolders)
{
    for (const char* program : {"corvella", "ramontica", "corvella-sim"}) {
        const QFileInfo info(DistPath(QLatin1String(program)));
        EXPECT_TRUE(info.isFile() && info.isExecutable()) << program;
    }
    for (const char* folder :
         {"image", "log", "betpattern", "strategy", "history", "tmp", "Graph",
          "sound/nomal/00_BGM", "sound/nomal/01_man", "sound/nomal/02_women",
          "sound/nomal/03_child", "sound/nomal/04_effect"})
        EXPECT_TRUE(QFileInfo(DistPath(QLatin1String(folder))).isDir()) << folder;
}

TEST(StagedInstallation, PicturesDecodeWithTheirSizes)
{
    for (const Picture& picture : RequiredPictures()) {
        const QImage image(DistPath(picture.path));
        EXPECT_FALSE(image.isNull()) << picture.path.toStdString();
        EXPECT_EQ(image.size(), picture.size) << picture.path.toStdString();
    }
}

TEST(StagedInstallation, CompanionButtonPictureIsAnimated)
{
    QImageReader reader(DistPath(QStringLiteral("image/pelloria.gif")));
    ASSERT_TRUE(reader.canRead());
    EXPECT_TRUE(reader.supportsAnimation());
    EXPECT_GT(reader.imageCount(), 1);
}

TEST(StagedInstallation, NarrationsDecodeInEveryVoice)
{
    for (const char* voice : {"01_man", "02_women", "03_child"}) {
        for (const QString& name : NarrationNames()) {
            const QString path =
                DistPath(QStringLiteral("sound/nomal/%1/%2.mp3").arg(QLatin1String(voice), name));
            EXPECT_GT(DecodedMilliseconds(path), 0) << path.toStdString();
        }
    }
}

TEST(StagedInstallation, EffectsAndMusicDecode)
{
    for (const char* effect : {"maru", "batu"}) {
        const QString path =
            DistPath(QStringLiteral("sound/nomal/04_effect/%1.mp3").arg(QLatin1String(effect)));
        EXPECT_GT(DecodedMilliseconds(path), 0) << path.toStdString();
    }
    for (int piece = 1; piece <= 9; ++piece) {
        const QString path = DistPath(QStringLiteral("sound/nomal/00_BGM/nomal%1.mp3").arg(piece));
        EXPECT_GE(DecodedMilliseconds(path), 20000) << path.toStdString();
    }
}

TEST(StagedInstallation, ManualIsAPdfWithPages)
{
    QFile file(DistPath(QStringLiteral("Manual.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_GE(QString::fromLatin1(pdf).count(page), 2);
}

TEST(StagedInstallation, ReleaseNotesAreJapaneseInCodePage932)
{
    QFile file(DistPath(QStringLiteral("releasenote.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    ASSERT_FALSE(bytes.isEmpty());

    // Decoding as code page 932 must succeed and give Japanese text; UTF-8 must not.
    iconv_t cd = iconv_open("UTF-8", "CP932");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(bytes.size() * 3, '\0');
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t converted = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    ASSERT_NE(converted, static_cast<size_t>(-1));
    out.resize(out.size() - outLeft);
    EXPECT_TRUE(QString::fromStdString(out).contains(QStringLiteral("ラモンティカ")));
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QStringLiteral("ラモンティカ")));
}
