// corvella-screenshots: pictures every window the manual describes, taken from the real
// windows on Qt's offscreen platform, as PNG files for the manual's chapters. A build tool; it
// is not part of the installation folder.
//
//   corvella-screenshots --output DIR --dist DIST [name...]
//
// DIST is the staged installation folder (its pictures, strategy charts, bet systems and
// release notes are copied into a temporary installation); each name is a picture to take
// (DIR/name.png), all of them when none is named. The pictures do not change from run to run:
// the clock is fixed, every shoe comes from a fixed seed, nothing that moves is caught
// mid-way, and the font is the program's own (IPAPGothic), refused when it is missing.

#include "ShotInstallation.h"
#include "Shots.h"
#include "WindowPicture.h"

#include "engine/engine_state.h"
#include "presentation/soundui/SoundDevices.h"

#include "common/datetime.h"
#include "common/ui/JapaneseQtTexts.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTextStream>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

const QString FontFamily = QStringLiteral("IPAPGothic");
// The program's clock while the pictures are taken: log names, ledger dates and the
// calendar's month come from it.
const DateTime FixedClock{2024, 5, 25, 19, 30, 0, 0};
// Where the pictures say the program is installed.
const QString ShownInstallationFolder = QStringLiteral("/home/user/ramontica/");
// Seeds the program's generator before anything deals.
constexpr std::uint64_t StartSeed = 1;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform needs no runtime folder and has no window manager to place
    // windows, and no sound is played here (so no sound server is needed): their notices say
    // nothing useful in the build log.
    const QLatin1String category(context.category != nullptr ? context.category : "");
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) ||
        message.contains(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("PulseAudioService")) ||
        category.startsWith(QLatin1String("qt.multimedia")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "corvella-screenshots: %s\n", qPrintable(message));
    return 1;
}

// Writes the picture only when its bytes differ from the file's: an unchanged picture keeps
// its time, so the manual is not rendered again for nothing.
bool WritePicture(const QImage& picture, const QString& path, QString& error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        error = QStringLiteral("%1: the picture could not be encoded").arg(path);
        return false;
    }
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

int Run(const QString& outputDir, const QString& dist, const QStringList& names)
{
    const QFont font(FontFamily, 9);
    if (QFontInfo(font).family() != FontFamily)
        return Fail(QStringLiteral("font \"%1\" not found (install the Debian package "
                                   "fonts-ipafont-gothic)")
                        .arg(FontFamily));
    QApplication::setFont(font);

    std::vector<const Shot*> chosen;
    for (const QString& name : names) {
        const Shot* found = nullptr;
        for (const Shot& shot : AllShots())
            if (name == QLatin1String(shot.name))
                found = &shot;
        if (found == nullptr)
            return Fail(QStringLiteral("no picture named \"%1\"").arg(name));
        chosen.push_back(found);
    }
    if (names.isEmpty())
        for (const Shot& shot : AllShots())
            chosen.push_back(&shot);

    ShotInstallation installation;
    QString error;
    if (!installation.Prepare(dist, error))
        return Fail(error);
    if (!QDir().mkpath(outputDir))
        return Fail(QStringLiteral("%1: cannot make the folder").arg(outputDir));

    ShowInstallationFolderAs(installation.Path(), ShownInstallationFolder);
    SetClock(FixedClock);
    // No sound server or mixer of this machine is asked for its level: the sound window
    // shows the same slider everywhere.
    const ScopedSoundDevices devices{
        SoundDevices{[] { return std::unique_ptr<OutputVolumeControl>(); },
                     [] { return std::unique_ptr<MixerBackend>(); }}};

    QElapsedTimer clock;
    clock.start();
    {
        ShotSession session(StartSeed);
        for (const Shot* shot : chosen) {
            QImage picture;
            try {
                picture = shot->take(session);
            } catch (const std::exception& e) {
                return Fail(QStringLiteral("%1: %2").arg(QLatin1String(shot->name),
                                                         QString::fromUtf8(e.what())));
            }
            const QString path = QDir(outputDir).filePath(QLatin1String(shot->name) + ".png");
            if (picture.isNull())
                return Fail(QStringLiteral("%1: no picture was taken").arg(path));
            if (!WritePicture(picture, path, error))
                return Fail(error);
        }
    }
    ResetClock();
    QTextStream(stdout) << chosen.size() << " pictures in " << outputDir << " (" << clock.elapsed()
                        << " ms)\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(FilterMessages);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("corvella"));
    // The same look on every machine, and a text cursor that does not blink.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setCursorFlashTime(0);
    InstallJapaneseQtTexts();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pictures the program's windows for the manual."));
    parser.addHelpOption();
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Folder of the pictures."),
                                    QStringLiteral("folder"));
    const QCommandLineOption dist(QStringLiteral("dist"),
                                  QStringLiteral("The staged installation folder."),
                                  QStringLiteral("folder"));
    parser.addOptions({output, dist});
    parser.addPositionalArgument(QStringLiteral("names"),
                                 QStringLiteral("Pictures to take (all when none is named)."));
    parser.process(app);
    if (parser.value(output).isEmpty() || parser.value(dist).isEmpty())
        return Fail(QStringLiteral("--output and --dist are required (see --help)"));
    return Run(parser.value(output), parser.value(dist), parser.positionalArguments());
}
