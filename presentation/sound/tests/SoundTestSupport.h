#pragma once

// A temporary installation folder and a fresh game for each test, short mp3 files
// made by sox and lame on first use in a test program, an output volume control that
// records what it is told, and waiting on the event loop until a condition holds.

#include "presentation/sound/OutputVolumeControl.h"

#include "engine/engine_state.h"
#include "presentation/app_state.h"

#include "common/hexcode.h"

#include <QDeadlineTimer>
#include <QMediaPlayer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace soundtest {

namespace fs = std::filesystem;

// Records every level set; reads back the last one.
class RecordingVolume : public OutputVolumeControl
{
public:
    bool SetLevel(float level) override
    {
        levels.push_back(level);
        current = level;
        return true;
    }
    bool GetLevel(float& level) override
    {
        level = current;
        return true;
    }

    std::vector<float> levels;
    float current = 1.0f;
};

inline void WriteBytes(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the event loop until done() holds; false when the time runs out first.
template <typename Condition>
bool WaitUntil(Condition done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// The number of ends of a file among the status changes a spy recorded.
inline int EndsOfMedia(const QSignalSpy& spy)
{
    return static_cast<int>(std::count_if(spy.begin(), spy.end(), [](const QList<QVariant>& args) {
        return args.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
    }));
}

// The file URL a player holds after playing a path of the test folder (ASCII, so the code
// page 932 text and the file name agree).
inline QUrl UrlOf(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

class SoundTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite()
    {
        if (!tones_.empty())
            fs::remove_all(tones_);
        tones_.clear();
    }

    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = fs::temp_directory_path() /
                  ("corvella-sound-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SetBasePath(folder_.string() + "/");
        ResetAppState();
    }

    void TearDown() override { fs::remove_all(folder_); }

    // The installation folder as a path text with a trailing "/".
    std::string Base() const { return folder_.string() + "/"; }
    fs::path SettingsFile() const { return folder_ / "System" / "Sound.dat"; }
    void WriteSettingsText(std::string_view plain) const
    {
        WriteBytes(SettingsFile(), HexEncode(plain));
    }

    // A 0.3 s and a 2 s tone as mp3, made on first use for the whole suite; false when sox
    // or lame is missing.
    static bool HaveTones()
    {
        if (tones_.empty()) {
            tones_ =
                fs::temp_directory_path() / ("corvella-sound-tones-" + std::to_string(::getpid()));
            fs::create_directories(tones_);
            tonesMade_ = MakeTone("short", "0.3") && MakeTone("long", "2");
        }
        return tonesMade_;
    }
    static fs::path ShortTone() { return tones_ / "short.mp3"; }
    static fs::path LongTone() { return tones_ / "long.mp3"; }
    // Copies a tone into the installation folder; the path text of the copy.
    std::string Install(const fs::path& tone, const std::string& relative) const
    {
        const fs::path target = folder_ / relative;
        fs::create_directories(target.parent_path());
        fs::copy_file(tone, target, fs::copy_options::overwrite_existing);
        return target.string();
    }

private:
    static bool MakeTone(const char* name, const char* seconds)
    {
        const QString sox = QStandardPaths::findExecutable("sox");
        const QString lame = QStandardPaths::findExecutable("lame");
        if (sox.isEmpty() || lame.isEmpty())
            return false;
        const QString wav = QString::fromStdString((tones_ / name).string() + ".wav");
        const QString mp3 = QString::fromStdString((tones_ / name).string() + ".mp3");
        return QProcess::execute(sox, {"-n", "-r", "44100", "-c", "1", wav, "synth", seconds,
                                       "sine", "440"}) == 0 &&
               QProcess::execute(lame, {"--quiet", wav, mp3}) == 0;
    }

    static inline fs::path tones_;
    static inline bool tonesMade_ = false;
    fs::path folder_;
};

} // namespace soundtest
