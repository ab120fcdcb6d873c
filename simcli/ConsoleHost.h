#pragma once

#include "simulator/simulation_host.h"

#include <chrono>

// The command line as the host of a run: a progress bar with the rate and the time left on
// standard error when that is a terminal, notices on standard error, and Ctrl+C as the
// cancel button.
class ConsoleHost : public SimulationHost
{
public:
    explicit ConsoleHost(bool showProgress);

    void ShowMessage(const std::string& text) override;
    void ShowProgress(int round, int total) override;
    void ProcessMessages() override;
    // Ends the progress line.
    void EndProgress();

    // SIGINT handler: asks the run to stop before its next round.
    static void OnInterrupt(int signal);

private:
    bool showProgress_;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point start_;
};
