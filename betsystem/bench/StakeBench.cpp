// One simulated round of each kind of bet system: the stake, then the result fed back, as
// the automatic simulator does it a million times in a run. The pattern files live in a
// temporary folder and are read once, as in a run.

#include "betsystem/bet_pattern_file.h"
#include "betsystem/card_pattern_stake.h"
#include "betsystem/count_pattern_stake.h"
#include "betsystem/current_bet_system.h"
#include "betsystem/progression_stake.h"
#include "engine/engine_state.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

class PatternFolder
{
public:
    PatternFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvella-bets-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
    }
    ~PatternFolder() { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path path = folder_ / (name + "_syspattern.txt");
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::filesystem::path folder_;
};

// Alternating wins and losses: even money won, then lost.
void SettleAlternately(Game& game, int round, float stake)
{
    const bool won = round % 2 == 0;
    game.F_WINJUDGE = won ? "P,20" : "D,20";
    game.F_BETSTOTAL.Set(stake);
    game.F_REPAYMENT.Set(won ? 2 * stake : 0.0f);
}

void BM_CardRound(benchmark::State& state)
{
    const PatternFolder folder;
    const std::string file = folder.Write(
        "Card", "[BETTYPE]\r\nMode=Nomal\r\n[BETPATTERN]\r\nCardNo1=10,2,2,2,2,3,3,3\r\n"
                "CardNo2=5%,1,1,1,1,3,3,3\r\nCardNo3=20,1,1,1,1,2,2,2\r\n");
    Game game;
    ResetEngineState(game);
    BetPatternFile pattern(file);
    int card = 1;
    int round = 0;
    for (auto _ : state) {
        game.F_BALANCE.Set(1000.0f);
        benchmark::DoNotOptimize(CardPatternStake(game, pattern, card));
        SettleAlternately(game, round++, 10.0f);
        card = NextCardNumber(game, pattern.Card(card), 10.0f);
    }
}
BENCHMARK(BM_CardRound);

void BM_CountRound(benchmark::State& state)
{
    const PatternFolder folder;
    const std::string file =
        folder.Write("Count", "[BETTYPE]\r\nMode=Count\r\n[COUNTPATTERN]\r\nCountType=HILO\r\n"
                              "DefBet=10\r\nJyoken1=2,3,2.0\r\nJyoken2=1,1,1.5\r\n"
                              "Jyoken3=-1,4,0.5\r\n");
    Game game;
    ResetEngineState(game);
    BetPatternFile pattern(file);
    game.F_USE_COUNT = 20;
    int round = 0;
    for (auto _ : state) {
        game.F_BALANCE.Set(1000.0f);
        game.F_COUNT_HILO = static_cast<float>(round++ % 7 - 3) * 0.9f;
        benchmark::DoNotOptimize(CountPatternStake(game, pattern, "HILO"));
    }
}
BENCHMARK(BM_CountRound);

void BM_SpecialRound(benchmark::State& state)
{
    const PatternFolder folder;
    const std::string file =
        folder.Write("Unit", "[BETTYPE]\r\nMode=Special\r\nSubMode=Unit\r\n[BETPATTERN]\r\n"
                             "BaseUnit=1,1,1,1\r\nMaxBet=400\r\nIsTruncMaxBet=True\r\n");
    Game game;
    ResetEngineState(game);
    std::shared_ptr<IBetSystem> system;
    CreateBetSystem(file, system);
    unsigned seed = 12345;
    for (auto _ : state) {
        game.F_BALANCE.Set(1000.0f);
        benchmark::DoNotOptimize(SpecialStake(game, *system));
        seed = seed * 1103515245u + 12345u;
        const unsigned pick = (seed >> 16) % 10;
        ApplyRoundResultTo(*system, pick < 5   ? RoundResultClass::LoseEven
                                    : pick < 8 ? RoundResultClass::WinEven
                                    : pick < 9 ? RoundResultClass::WinBlackjack
                                               : RoundResultClass::WinDouble);
    }
}
BENCHMARK(BM_SpecialRound);

} // namespace

BENCHMARK_MAIN();
