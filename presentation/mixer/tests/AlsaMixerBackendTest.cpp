// The ALSA backend under the mixer component, on ALSA's "default" device while a PulseAudio
// server started by the test runs (its pulse plugin shows the sink as a "Master" element).
// Skipped with a note where no server can run or ALSA does not reach it.

#include "presentation/mixer/AlsaMixerBackend.h"
#include "presentation/mixer/TMixer.h"

#include "presentation/volume/PulseOutputVolume.h"
#include "presentation/volume/tests/TestPulseServer.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AlsaMixerBackendTest : public ::testing::Test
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
    }
    void SetUp() override
    {
        if (!problem_.empty())
            GTEST_SKIP() << problem_;
        auto backend = std::make_unique<AlsaMixerBackend>();
        MixerDeviceInfo probe;
        if (backend->DeviceNames().empty() || backend->DeviceNames().front() != "default" ||
            !backend->Open(0, nullptr, probe))
            GTEST_SKIP() << "ALSA's default device does not reach the sound server here";
        backend->Close(0);
        mixer_ = std::make_unique<TMixer>(std::move(backend));
        mixer_->Target.LineType = {TMixerLineType::dtSpeakers};
        mixer_->Scan();
        volume_ = PulseOutputVolume::Connect();
        ASSERT_NE(volume_, nullptr);
    }

    static inline volumetest::TestPulseServer* server_ = nullptr;
    static inline std::string problem_;
    std::unique_ptr<TMixer> mixer_;
    std::unique_ptr<PulseOutputVolume> volume_;
};

TEST_F(AlsaMixerBackendTest, MasterIsTheSpeakersLineAndSetsTheSink)
{
    const TMixerItem* speakers = mixer_->SpeakersLine();
    ASSERT_NE(speakers, nullptr);
    EXPECT_EQ(speakers->name, "Master");
    EXPECT_EQ(speakers->channels, 2);
    ASSERT_NE(mixer_->SpeakersVolumeControl(), nullptr);
    ASSERT_NE(speakers->Control(TMixerControlType::ctMute), nullptr);

    for (const int percent : {30, 0, 100, 55}) {
        mixer_->SetVolume(percent);
        EXPECT_EQ(mixer_->GetVolume(), percent);
        float level = -1.0f;
        ASSERT_TRUE(volume_->GetLevel(level));
        EXPECT_NEAR(level * 100, percent, 0.01) << percent;
    }
}

TEST_F(AlsaMixerBackendTest, BalanceOfTheSinkIsKept)
{
    if (std::system("pactl set-sink-volume nullsink 26214 13107 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pactl cannot set the sink's channels";
    // The change reaches ALSA through the server's notification, a moment later.
    const QDeadlineTimer deadline(10000);
    while (mixer_->GetVolume() != 40 && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_EQ(mixer_->GetVolume(), 40);
    EXPECT_NEAR(mixer_->SpeakersLine()->balanceRatio, 0.5, 0.0001);
    mixer_->SetVolume(100);
    const TMixerItem& speakers = *mixer_->SpeakersLine();
    const std::vector<std::uint32_t> values =
        mixer_->GetControlValues(speakers, *mixer_->SpeakersVolumeControl());
    EXPECT_EQ(values, (std::vector<std::uint32_t>{65535, 32768}));
}

TEST_F(AlsaMixerBackendTest, ChangesByAnotherProgramAreNotified)
{
    int changes = 0;
    mixer_->OnControlChange = [&](TMixer& mixer, TMixerDev&, TMixerItem&, TMixerCtrl& ctrl) {
        if (&ctrl == mixer.SpeakersVolumeControl())
            ++changes;
    };
    ASSERT_TRUE(volume_->SetLevel(0.8f));

    const QDeadlineTimer deadline(10000);
    while (changes == 0 && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(mixer_->GetVolume(), 80);
}

} // namespace
