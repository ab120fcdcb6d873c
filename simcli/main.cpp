// corvella-sim: runs the automatic simulator without windows.
//
// The simulator itself is not built yet; until it is, the program checks its arguments
// and says what it will run.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void PrintHelp()
{
    std::puts(
        "Usage: corvella-sim --strategy NAME --system NAME [--rounds N] [--seed S]\n"
        "                    [--base DIR] [--quiet]\n"
        "       corvella-sim --list | --help\n"
        "\n"
        "Plays N rounds (default 100) of the automatic simulator with a strategy chart\n"
        "from the strategy folder and a bet system from the betpattern folder of the\n"
        "installation folder DIR (default: the folder of this program).");
}

} // namespace

int main(int argc, char* argv[])
{
    std::string strategy;
    std::string system;
    std::string rounds = "100";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--quiet" || arg == "--list")
            continue;
        if (!hasValue) {
            std::fprintf(stderr, "corvella-sim: %s needs a value (see --help)\n", argv[i]);
            return 2;
        }
        if (arg == "--strategy")
            strategy = argv[++i];
        else if (arg == "--system")
            system = argv[++i];
        else if (arg == "--rounds")
            rounds = argv[++i];
        else if (arg == "--seed" || arg == "--base")
            ++i;
        else {
            std::fprintf(stderr, "corvella-sim: unknown argument %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    std::printf("corvella-sim: the simulator is not part of this build yet.\n"
                "It will play %s rounds with the strategy \"%s\" and the bet system \"%s\",\n"
                "and print where the play log (log/) and the graph file (Graph/) went.\n",
                rounds.c_str(), strategy.c_str(), system.c_str());
    return 0;
}
