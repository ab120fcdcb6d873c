#pragma once

// A PulseAudio server of a test's own, with one null sink ("nullsink") as its default output:
// started in a temporary folder (its own runtime folder, mode 700, and home), waited for until
// it answers, and ended by its process id. While it runs, the test process's XDG_RUNTIME_DIR
// and HOME point at that folder so that libpulse clients, and ALSA's "default" device through
// the pulse plugin, find it.

#include "presentation/volume/PulseOutputVolume.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace volumetest {

class TestPulseServer
{
public:
    TestPulseServer() = default;
    ~TestPulseServer() { Stop(); }
    TestPulseServer(const TestPulseServer&) = delete;
    TestPulseServer& operator=(const TestPulseServer&) = delete;

    // True when the server runs and answers; otherwise Problem() tells why not.
    bool Start()
    {
        char pattern[] = "/tmp/corvella-pulse-XXXXXX";
        if (!::mkdtemp(pattern))
            return Fail("no temporary folder");
        folder_ = pattern;
        const std::filesystem::path runtime = folder_ / "runtime";
        const std::filesystem::path home = folder_ / "home";
        std::filesystem::create_directories(runtime);
        std::filesystem::create_directories(home);
        ::chmod(runtime.c_str(), 0700);
        Remember("XDG_RUNTIME_DIR", runtime.string());
        Remember("HOME", home.string());
        Remember("PULSE_SERVER", std::nullopt);

        const int status =
            Run({"pulseaudio", "-D", "-n", "--exit-idle-time=-1", "-L",
                 "module-native-protocol-unix", "-L", "module-null-sink sink_name=nullsink"});
        if (status == 127)
            return Fail("the program pulseaudio is not installed");
        if (status != 0)
            return Fail("pulseaudio -D ended with status " + std::to_string(status));
        std::ifstream pidFile(runtime / "pulse" / "pid");
        if (!(pidFile >> pid_) || pid_ <= 0)
            return Fail("pulseaudio left no process id");
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (PulseOutputVolume::Connect(std::chrono::milliseconds(500)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Fail("pulseaudio started but does not answer");
    }

    // Ends the server and puts the environment back.
    void Stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            for (int attempt = 0; attempt < 100 && ::kill(pid_, 0) == 0; ++attempt)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (::kill(pid_, 0) == 0)
                ::kill(pid_, SIGKILL);
            pid_ = 0;
        }
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        saved_.clear();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
            folder_.clear();
        }
    }

    const std::string& Problem() const { return problem_; }

private:
    bool Fail(std::string why)
    {
        problem_ = "no PulseAudio server for this test: " + why;
        Stop();
        return false;
    }

    void Remember(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

    // Runs a program found on PATH and waits for it: its exit status, 127 when it cannot run.
    static int Run(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return 127;
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    std::filesystem::path folder_;
    pid_t pid_ = 0;
    std::string problem_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace volumetest
