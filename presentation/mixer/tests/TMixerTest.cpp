// The mixer component against a fake backend: the scan, the speakers volume with its balance
// ratio, the errors and their messages, and the notifications.

#include "FakeMixerBackend.h"

#include "presentation/mixer/EMixerError.h"
#include "presentation/mixer/TMixer.h"

#include "common/eucsjis.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace mixertest;

namespace {

using Values = std::vector<std::uint32_t>;

class TMixerTest : public ::testing::Test
{
protected:
    // A mixer over the fake with the given devices, not yet scanned.
    TMixer& Mixer(std::vector<FakeMixerState::Device> devices)
    {
        state_->devices = std::move(devices);
        mixer_ = std::make_unique<TMixer>(std::make_unique<FakeMixerBackend>(state_));
        return *mixer_;
    }
    // A scanned mixer over one card whose speakers have the channels and present values.
    TMixer& SpeakersMixer(int channels, Values present)
    {
        TMixer& mixer = Mixer({{SpeakersDevice(channels)}});
        mixer.Target.LineType = {TMixerLineType::dtSpeakers};
        mixer.Scan();
        state_->Values(kSpeakersVolume) = std::move(present);
        return mixer;
    }
    static std::vector<std::string> LineNames(const TMixer& mixer)
    {
        std::vector<std::string> names;
        for (const auto& item : mixer.Devices().at(0)->items)
            names.push_back(item->name);
        return names;
    }

    std::shared_ptr<FakeMixerState> state_ = std::make_shared<FakeMixerState>();
    std::unique_ptr<TMixer> mixer_;
};

TEST_F(TMixerTest, ScanKeepsTheTargetsLinesWithKeptControls)
{
    TMixer& mixer = Mixer({{SpeakersDevice(2)}});
    mixer.Scan();

    // The microphone is not a target type; the line-in without controls and the synthesizer
    // without a kept control are dropped; the wave-in destination stays for its source.
    EXPECT_EQ(LineNames(mixer), (std::vector<std::string>{"Master", "PCM", "Capture", "Line In"}));
    const TMixerDev& dev = *mixer.Devices().at(0);
    EXPECT_EQ(dev.name, "Fake Card");
    EXPECT_EQ(dev.items[0]->firstControl, 0);
    EXPECT_EQ(dev.items[1]->firstControl, 2);
    EXPECT_EQ(dev.items[2]->firstControl, -1);
    EXPECT_EQ(dev.items[3]->firstControl, 3);
    EXPECT_EQ(dev.items[1]->destination, dev.items[0].get());
    EXPECT_EQ(dev.items[0]->destination, nullptr);
    ASSERT_EQ(dev.controls.size(), 4u);
    EXPECT_FALSE(dev.controls[0]->uniform);
    EXPECT_TRUE(dev.controls[1]->uniform); // mute: one value for all channels
    EXPECT_EQ(mixer.SpeakersLine(), dev.items[0].get());
    EXPECT_EQ(mixer.SpeakersVolumeControl(), dev.controls[0].get());

    mixer.EnableInvalidItem = true;
    mixer.Scan();
    EXPECT_EQ(LineNames(mixer),
              (std::vector<std::string>{"Master", "PCM", "Line", "Synth", "Capture", "Line In"}));

    mixer.EnableInvalidItem = false;
    mixer.Target.LineType = {TMixerLineType::dtSpeakers};
    mixer.Target.ControlType = {TMixerControlType::ctVolume};
    mixer.Options = {TMixerOption::moNoLineName};
    mixer.Scan();
    ASSERT_EQ(mixer.Devices().at(0)->items.size(), 1u);
    EXPECT_EQ(mixer.Devices().at(0)->items[0]->name, "");
    EXPECT_EQ(mixer.Devices().at(0)->controls.size(), 1u);
    EXPECT_EQ(state_->open, std::set<int>{0}); // the earlier scans' devices were closed
}

TEST_F(TMixerTest, SpeakersAreThoseOfTheFirstDeviceThatOpens)
{
    TMixer& mixer = Mixer({{SpeakersDevice(2), false}, {SpeakersDevice(1)}});
    mixer.Scan();
    ASSERT_NE(mixer.SpeakersLine(), nullptr);
    EXPECT_EQ(mixer.SpeakersLine()->device->handle, 1);
    EXPECT_EQ(mixer.SpeakersLine()->channels, 1);

    // A first device without speakers: no volume, and setting one writes nothing.
    MixerDeviceInfo noSpeakers = SpeakersDevice(2);
    noSpeakers.destinations.erase(noSpeakers.destinations.begin());
    TMixer& other = Mixer({{noSpeakers}, {SpeakersDevice(2)}});
    other.Scan();
    EXPECT_EQ(other.SpeakersLine(), nullptr);
    EXPECT_EQ(other.GetVolume(), -1);
    other.SetVolume(50);
    EXPECT_TRUE(state_->writes.empty());

    mixer_.reset();
    EXPECT_TRUE(state_->open.empty()); // destroying the component closes its devices
}

struct VolumeCase
{
    const char* what;
    int channels;
    Values present;
    int volume;   // GetVolume on the present values
    double ratio; // the balance ratio after it
    int percent;  // then SetVolume(percent)
    Values written;
};

class TMixerVolumeTest : public TMixerTest, public ::testing::WithParamInterface<VolumeCase>
{};

TEST_P(TMixerVolumeTest, GetThenSet)
{
    const VolumeCase& c = GetParam();
    TMixer& mixer = SpeakersMixer(c.channels, c.present);

    EXPECT_EQ(mixer.GetVolume(), c.volume);
    EXPECT_DOUBLE_EQ(mixer.SpeakersLine()->balanceRatio, c.ratio);
    mixer.SetVolume(c.percent);
    const std::vector<Values> expected =
        c.written.empty() ? std::vector<Values>{} : std::vector<Values>{c.written};
    EXPECT_EQ(state_->writes, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TMixerVolumeTest,
    ::testing::Values(
        // 65535 x 0.5 = 32767.5 goes to the even neighbour.
        VolumeCase{"HalfRatioFullScale", 2, {30000, 15000}, 46, 0.5, 100, {65535, 32768}},
        VolumeCase{"OneChannelHalf", 1, {0}, 0, 1.0, 50, {32768}},
        VolumeCase{"BelowZeroActsAsZero", 1, {40000}, 61, 1.0, -5, {0}},
        VolumeCase{"AboveHundredActsAsHundred", 1, {40000}, 61, 1.0, 150, {65535}},
        VolumeCase{"TwoChannelsAboveHundred", 2, {40000, 40000}, 61, 1.0, 150, {65535, 65535}},
        // Sum 2000, not above 2999: the ratio stays 1.
        VolumeCase{"SmallSumKeepsRatio", 2, {1000, 1000}, 2, 1.0, 50, {32768, 32768}},
        VolumeCase{"RightLouder", 2, {15000, 30000}, 46, 2.0, 100, {32768, 65535}},
        VolumeCase{"LeftSilent", 2, {0, 20000}, 31, 131071.0, 50, {0, 32768}},
        VolumeCase{"RightSilent", 2, {20000, 0}, 31, 0.0, 50, {32768, 0}},
        VolumeCase{"ZeroSilencesBoth", 2, {30000, 15000}, 46, 0.5, 0, {0, 0}},
        // round(65535 x 32768 / 65535) = 32768: nothing differs, nothing is written.
        VolumeCase{"SameValuesAreNotWritten", 2, {65535, 32768}, 100, 32768.0 / 65535, 100, {}}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.what; });

TEST_F(TMixerTest, BalanceRatioIsReplacedOnlyOnAChangeAboveOnePerMille)
{
    TMixer& mixer = SpeakersMixer(2, {30000, 15000});
    const auto ratioAfter = [&](Values present) {
        state_->Values(kSpeakersVolume) = std::move(present);
        mixer.GetVolume();
        return mixer.SpeakersLine()->balanceRatio;
    };
    EXPECT_DOUBLE_EQ(ratioAfter({30000, 15000}), 0.5);
    EXPECT_DOUBLE_EQ(ratioAfter({1000, 1000}), 0.5);               // sum not above 2999
    EXPECT_DOUBLE_EQ(ratioAfter({30000, 15010}), 0.5);             // 0.033 % off
    EXPECT_DOUBLE_EQ(ratioAfter({30000, 15020}), 15020.0 / 30000); // 0.13 % off

    mixer.Options = {TMixerOption::moNoBalanceAutoUpdate};
    EXPECT_DOUBLE_EQ(ratioAfter({30000, 30000}), 15020.0 / 30000);
}

TEST_F(TMixerTest, OneChannelReadsBackWhatItWrote)
{
    TMixer& mixer = SpeakersMixer(1, {0});
    mixer.SetVolume(50);
    EXPECT_EQ(state_->Values(kSpeakersVolume), Values{32768});
    EXPECT_EQ(mixer.GetVolume(), 50);
}

TEST_F(TMixerTest, FailingReadsAndWritesRaiseMixerErrors)
{
    TMixer& mixer = SpeakersMixer(2, {30000, 30000});

    state_->failGet = 5;
    try {
        mixer.GetVolume();
        FAIL() << "no error";
    } catch (const EMixerError& e) {
        EXPECT_EQ(e.Code(), 5);
        EXPECT_EQ(e.Message(), SJIS("無効なハンドルです(Master Volume)"));
        EXPECT_STREQ(e.what(), "無効なハンドルです(Master Volume)");
    }
    state_->failGet = 0;
    state_->failSet = 1024;
    try {
        mixer.SetVolume(10);
        FAIL() << "no error";
    } catch (const EMixerError& e) {
        EXPECT_EQ(e.Code(), 1024);
        EXPECT_EQ(e.ControlName(), "Master Volume");
    }

    // A control of another line, or the wrong number of values: an invalid parameter.
    mixer.Target.LineType = {TMixerLineType::dtSpeakers, TMixerLineType::ltWaveOut};
    mixer.Scan();
    const TMixerDev& rescanned = *mixer.Devices().at(0);
    ASSERT_EQ(rescanned.items.size(), 2u);
    const TMixerItem& speakers = *rescanned.items[0];
    const TMixerCtrl& waveVolume = *rescanned.items[1]->controls.at(0);
    const auto code = [](auto action) {
        try {
            action();
        } catch (const EMixerError& e) {
            return e.Code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { mixer.GetControlValues(speakers, waveVolume); }), 11);
    EXPECT_EQ(code([&] {
                  mixer.SetControlValues(speakers, *speakers.controls[0], {1, 2, 3});
              }),
              11);
}

TEST_F(TMixerTest, ErrorMessagesByCode)
{
    const std::vector<std::pair<int, const char*>> table = {
        {2, "デバイスIDは不正です"},
        {5, "無効なハンドルです"},
        {6, "デバイスドライバがありません"},
        {7, "メモリを割り当てられないかメモリをロックできません"},
        {10, "無効なフラグです"},
        {11, "無効なパラメータです"},
        {1024, "無効なラインです"},
        {1025, "無効なコントロールです"},
        {1, "不明なエラー:1"},
        {4711, "不明なエラー:4711"},
    };
    for (const auto& [code, text] : table) {
        EXPECT_EQ(EMixerError::MessageFor(code, ""), Utf8ToShiftJis(text)) << code;
        EXPECT_EQ(EMixerError(code, "Wave").Message(), Utf8ToShiftJis(text) + "(Wave)") << code;
    }
}

TEST_F(TMixerTest, NotificationsArriveLaterOnTheMainThread)
{
    TMixer& mixer = Mixer({{SpeakersDevice(2)}});
    mixer.Scan();
    std::vector<std::string> seen;
    QThread* deliveredOn = nullptr;
    mixer.OnControlChange = [&](TMixer& sender, TMixerDev& dev, TMixerItem& item,
                                TMixerCtrl& ctrl) {
        EXPECT_EQ(&sender, &mixer);
        EXPECT_EQ(dev.handle, 0);
        EXPECT_EQ(ctrl.item, &item);
        seen.push_back(item.name + "/" + ctrl.name);
        deliveredOn = QThread::currentThread();
    };
    mixer.OnLineChange = [&](TMixer&, TMixerDev&, TMixerItem& item) {
        seen.push_back("line " + item.name);
    };

    std::thread other([&] {
        state_->listener->ControlChanged(0, kSpeakersVolume);
        state_->listener->ControlChanged(0, 50);              // a control the scan did not keep
        state_->listener->ControlChanged(3, kSpeakersVolume); // a device not opened
        state_->listener->LineChanged(0, kWaveLine);
    });
    other.join();
    EXPECT_TRUE(seen.empty()); // nothing until the event loop runs
    QCoreApplication::processEvents();

    EXPECT_EQ(seen, (std::vector<std::string>{"Master/Master Volume", "line PCM"}));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

} // namespace
