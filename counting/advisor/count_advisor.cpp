#include "counting/advisor/count_advisor.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

void CountAdvisor::Reset(int decks)
{
    decks_ = std::clamp(decks, MinDecks, MaxDecks);
    startTotal_ = decks_ * 52;
    used_ = 0;
    trueCount_ = 0.0f;
    remaining_[0] = startTotal_;
    for (int rank = 1; rank <= 9; ++rank)
        remaining_[static_cast<size_t>(rank)] = 4 * decks_;
    remaining_[10] = 16 * decks_;
    entries_.clear();
}

CountAdvisor::Result CountAdvisor::EnterCard(int rank)
{
    if (rank < 1 || rank > RankCount)
        return Result::RankEmpty;
    if (RemainingOf(rank) == 0)
        return Result::RankEmpty;
    return Step(HiLoTag(rank), rank);
}

CountAdvisor::Result CountAdvisor::Step(int tag, int rank)
{
    if (remaining_[0] == 0)
        return Result::NoCardLeft;
    const Entry entry{tag, rank};
    Apply(entry);
    entries_.push_back(entry);
    return Result::Done;
}

void CountAdvisor::Apply(const Entry& entry)
{
    remaining_[0] -= 1;
    used_ += 1;
    trueCount_ += static_cast<float>(entry.tag) * CountWeight(startTotal_ - used_);
    if (entry.rank != 0)
        remaining_[static_cast<size_t>(entry.rank)] -= 1;
}

bool CountAdvisor::DeleteHistoryLine(int line)
{
    // Line 0 is the newest card entry; steps that name no rank are not in the history.
    int seen = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->rank == 0)
            continue;
        if (seen++ != line)
            continue;
        std::vector<Entry> kept(entries_.begin(), std::prev(it.base()));
        kept.insert(kept.end(), it.base(), entries_.end());
        // Replayed in order, the entries before the deleted one give back the very same
        // single-precision sums as when they were first entered.
        Reset(decks_);
        for (const Entry& entry : kept)
            Apply(entry);
        entries_ = std::move(kept);
        return true;
    }
    return false;
}

int CountAdvisor::RemainingOf(int rank) const
{
    assert(rank >= 1 && rank <= RankCount);
    return remaining_[static_cast<size_t>(rank)];
}

long long CountAdvisor::RoundedCount() const
{
    return RoundHalfAway(static_cast<double>(trueCount_));
}

double CountAdvisor::Share(int rank) const
{
    if (remaining_[0] == 0)
        return 0.0;
    return static_cast<double>(RemainingOf(rank)) / remaining_[0] * 100.0;
}

int CountAdvisor::HistorySize() const
{
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.rank; }));
}

int CountAdvisor::HistoryRank(int line) const
{
    int seen = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->rank != 0 && seen++ == line)
            return it->rank;
    }
    return 0;
}

float CountWeight(int remaining)
{
    // Single precision in this order, as the engine's count computes it.
    return remaining > 0 ? 1.0f / (static_cast<float>(remaining) / 52.0f) : 0.0f;
}

int HiLoTag(int rank)
{
    if (rank >= 2 && rank <= 6)
        return +1;
    if (rank == 1 || rank == 10)
        return -1;
    return 0;
}

std::string RankCaption(int rank)
{
    if (rank == 1)
        return "A";
    if (rank == 10)
        return "T";
    return std::to_string(rank);
}

int RankFromCaption(std::string_view caption)
{
    if (caption == "A")
        return 1;
    if (caption == "T")
        return 10;
    if (caption.size() == 1 && caption[0] >= '2' && caption[0] <= '9')
        return caption[0] - '0';
    return 0;
}

std::string ShareText(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", percent);
    return text;
}

const std::string& AdviceText(long long rounded)
{
    if (rounded <= -15)
        return SJIS("逃げてーーー！早くーーー！！");
    if (rounded <= -10)
        return SJIS("勝負する価値なし！＾－＾");
    if (rounded <= -5)
        return SJIS("ミニマムベットだよ・・・");
    if (rounded <= 2)
        return SJIS("様子見だよ・・・慌てない！");
    if (rounded <= 4)
        return SJIS("流れが・・・来てる？");
    if (rounded <= 9)
        return SJIS("ベットアップタイミング！");
    if (rounded <= 14)
        return SJIS("ここで攻めずにいつ攻める！");
    if (rounded <= 19)
        return SJIS("専用ストラテジーモード発動！！！");
    return SJIS("暴れ馬ベット！ディーラーのオープン次第で専用ストラテジを使い分けろ！");
}
