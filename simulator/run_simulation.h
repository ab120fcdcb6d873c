#pragma once

// An automatic run: many rounds staked by a bet system, played by a strategy chart, logged
// to a play log and recorded in a graph file. Windows and the command line drive it through
// a SimulationHost.

#include "simulator/simulation_host.h"

#include <string>

struct Game;
#include <vector>

struct SimulationRequest
{
    std::string strategyName; // as listed from the strategy folder (code page 932)
    std::string systemName;   // as listed from the betpattern folder
    std::string roundsText;   // the trial count as typed; 100 when it is no number
    std::string graphPath;    // Graph/<yyyymmddhhnn>_TmpGraph.txt below the program folder
    std::string logPath;      // log/<yyyymmddhhnnss>AutoExec.txt or ...AutoGUI.txt
    // A starting balance for this run only, in place of the rules' (empty: the rules').
    std::string startingBalance;
};

// Results of a run.
enum SimulationResult : int {
    SimulationCompleted = 0,  // every round played
    SimulationStopped = 10,   // a stop condition (or the bet system's set-up) ended it
    SimulationStakeError = 5, // a stake could not be placed
    SimulationCancelled = -5, // the user cancelled
    SimulationFailed = -1,    // refused before starting, or stopped by an error
};

struct SimulationOutcome
{
    int result = SimulationFailed;
    std::string message;                  // for the front end to show (code page 932); may be empty
    int roundsPlayed = 0;                 // F_ExecNo at the end of the run
    std::string statistics;               // the statistics line after the run
    std::string balance;                  // the balance after the run
    std::vector<std::string> reportLines; // the log's report, when rounds were played
    std::string summaryA;                 // the graph file's summary lines, when written
    std::string summaryB;
    bool refused = false; // refused before anything was played or written
    bool logWritten = false;
    bool graphWritten = false;
    // Each played round's result (returned less staked), summed and squared.
    double netSum = 0;
    double netSquares = 0;
};

// The most rounds of a run without the table, and with it.
inline constexpr int MaxRoundsWithoutTable = 1000000;
inline constexpr int MaxRoundsWithTable = 1000;

// File names of a run from its start time (code page 932 paths below the program folder).
std::string RunGraphPath();
std::string RunLogPath(bool withTable);

// Plays the run on the game given (the table's game for a run from the main window, a game
// of its own on the command line). The game is reset before it and, afterwards, reset again
// with the rules reloaded (the balance kept when balance memory is on).
SimulationOutcome RunSimulation(const SimulationRequest& request, SimulationHost& host, Game& game);

// Names of the strategies and bet systems found in their folders (code page 932).
std::vector<std::string> ListStrategies();
std::vector<std::string> ListBetSystems();
std::string StrategyFilePath(const std::string& name);
std::string BetPatternFilePath(const std::string& name);
