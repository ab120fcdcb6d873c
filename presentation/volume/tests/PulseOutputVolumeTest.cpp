// The output volume service against a PulseAudio server that the test starts with a null sink,
// and without any server. Where no server can run here the server tests are skipped with a
// note.

#include "TestPulseServer.h"

#include "presentation/volume/PulseOutputVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>

using volumetest::TestPulseServer;

namespace {

// Runs a command and returns what it printed; empty when it cannot run.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

// The raw volumes of the null sink's two channels as pactl reports them.
std::pair<long, long> SinkChannels()
{
    const std::string text = Output("pactl get-sink-volume nullsink 2>/dev/null");
    std::smatch match;
    static const std::regex pattern(R"(front-left:\s*(\d+).*front-right:\s*(\d+))");
    if (!std::regex_search(text, match, pattern))
        return {-1, -1};
    return {std::stol(match[1]), std::stol(match[2])};
}

TEST(PulseOutputVolumeWithoutServer, CreationFailsCleanly)
{
    // An empty runtime folder: no server socket to find, and none is started.
    char pattern[] = "/tmp/corvella-nopulse-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string runtime = pattern;
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string kept = oldRuntime ? oldRuntime : "";
    const char* oldServer = std::getenv("PULSE_SERVER");
    const std::string keptServer = oldServer ? oldServer : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + runtime + "/pulse/native").c_str(), 1);

    EXPECT_EQ(PulseOutputVolume::Connect(std::chrono::milliseconds(1000)), nullptr);
    EXPECT_EQ(ObtainOutputVolumeControl(), nullptr);

    oldRuntime ? ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    oldServer ? ::setenv("PULSE_SERVER", keptServer.c_str(), 1) : ::unsetenv("PULSE_SERVER");
    ::rmdir(runtime.c_str());
}

class PulseOutputVolumeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server_ = new TestPulseServer;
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
        volume_ = PulseOutputVolume::Connect();
        ASSERT_NE(volume_, nullptr);
    }

    static inline TestPulseServer* server_ = nullptr;
    static inline std::string problem_;
    std::unique_ptr<PulseOutputVolume> volume_;
};

TEST_F(PulseOutputVolumeTest, LevelsGoToTheDefaultSinkAndReadBack)
{
    for (const float level : {0.0f, 0.25f, 0.5f, 0.7f, 1.0f}) {
        ASSERT_TRUE(volume_->SetLevel(level)) << level;
        float read = -1.0f;
        ASSERT_TRUE(volume_->GetLevel(read));
        EXPECT_NEAR(read, level, 1.0 / 65536) << level;
        // Another client sees the same on the sink itself.
        const long raw = std::lround(level * 65536.0);
        EXPECT_EQ(SinkChannels(), std::make_pair(raw, raw)) << level;
    }
    // A new connection (the settings window's own) reads what the first one set.
    ASSERT_TRUE(volume_->SetLevel(0.7f));
    float read = 0.0f;
    ASSERT_TRUE(PulseOutputVolume::Connect()->GetLevel(read));
    EXPECT_EQ(std::lround(read * 10), 7);
}

TEST_F(PulseOutputVolumeTest, BalanceIsKeptAndBoostReadsFull)
{
    if (Output("pactl set-sink-volume nullsink 32768 16384 2>&1; echo done") != "done\n")
        GTEST_SKIP() << "pactl cannot set the sink's channels";
    ASSERT_TRUE(volume_->SetLevel(0.8f));
    EXPECT_EQ(SinkChannels(), std::make_pair(52429L, 26214L)); // 0.8 and 0.4 of 65536

    Output("pactl set-sink-volume nullsink 98304");
    float read = 0.0f;
    ASSERT_TRUE(volume_->GetLevel(read));
    EXPECT_EQ(read, 1.0f);
}

TEST_F(PulseOutputVolumeTest, LevelsOutsideTheRangeAreRefused)
{
    ASSERT_TRUE(volume_->SetLevel(0.3f));
    for (const float level : {-0.1f, 1.01f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(volume_->SetLevel(level)) << level;
    float read = 0.0f;
    ASSERT_TRUE(volume_->GetLevel(read));
    EXPECT_NEAR(read, 0.3f, 1.0 / 65536);
}

} // namespace
