// The window and the start-up on the system's own volume services: a PulseAudio server that
// the test starts (skipped with a note where none can run), and no server at all.

#include "presentation/sound/tests/SoundTestSupport.h"
#include "presentation/volume/tests/TestPulseServer.h"

#include "presentation/sound/SoundPlayers.h"
#include "presentation/soundui/SoundDevices.h"
#include "presentation/soundui/TSoundSettingForm.h"
#include "presentation/volume/PulseOutputVolume.h"

#include "common/hexcode.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace soundtest;

namespace {

class SoundSystemTest : public SoundTest
{
protected:
    static void SetUpTestSuite()
    {
        server_ = new volumetest::TestPulseServer;
        if (!server_->Start())
            problem_ = server_->Problem();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
        SoundTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        SoundTest::SetUp();
        if (!problem_.empty())
            GTEST_SKIP() << problem_;
        probe_ = PulseOutputVolume::Connect();
        ASSERT_NE(probe_, nullptr);
    }
    float SystemLevel() const
    {
        float level = -1.0f;
        EXPECT_TRUE(probe_->GetLevel(level));
        return level;
    }

    static inline volumetest::TestPulseServer* server_ = nullptr;
    static inline std::string problem_;
    std::unique_ptr<PulseOutputVolume> probe_; // another client's view of the sink
};

TEST_F(SoundSystemTest, StoredVolumeReachesTheSystemAndTheWindowChangesIt)
{
    WriteSettingsText("volume=3&narration=1&bgm=0");
    SoundPlayers players;
    players.InstallOutputVolumeControl(ActiveSoundDevices().outputVolume());
    ASSERT_NE(players.OutputVolume(), nullptr);

    // Start-up applies the stored volume to the whole output.
    ApplySoundSettings(true);
    EXPECT_NEAR(SystemLevel(), 0.3f, 1e-4);

    {
        TSoundSettingForm form;
        EXPECT_EQ(form.Mixer(), nullptr);
        auto* slider = form.findChild<QSlider*>("TrackBar1");
        EXPECT_EQ(slider->value(), 3);
        form.show();
        ASSERT_TRUE(WaitUntil([&] { return !form.SettingsLoading(); }));
        slider->setValue(8);
        EXPECT_NEAR(SystemLevel(), 0.8f, 1e-4); // at once
        form.close();
    }
    EXPECT_EQ(HexDecode(ReadBytes(SettingsFile())), "volume=8&narration=1&bgm=0");

    // The next start brings the stored choice back, whatever the output was set to meanwhile.
    ASSERT_TRUE(probe_->SetLevel(0.5f));
    ApplySoundSettings(true);
    EXPECT_NEAR(SystemLevel(), 0.8f, 1e-4);
}

// No sound server answers: the window falls back to the mixer component, and closing still
// stores the choice.
class SoundWithoutServerTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        char pattern[] = "/tmp/corvella-nopulse-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        runtime_ = pattern;
        Set("XDG_RUNTIME_DIR", runtime_);
        Set("PULSE_SERVER", "unix:" + runtime_ + "/pulse/native");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        fs::remove_all(runtime_);
        SoundTest::TearDown();
    }
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::string runtime_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SoundWithoutServerTest, WindowFallsBackToTheMixer)
{
    SoundPlayers players;
    EXPECT_EQ(ActiveSoundDevices().outputVolume(), nullptr);
    TSoundSettingForm form;
    EXPECT_NE(form.Mixer(), nullptr);
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return !form.SettingsLoading(); }));
    form.close();
    EXPECT_TRUE(fs::exists(SettingsFile()));
}

} // namespace
