#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The count advisor's own Hi-Lo count of a shoe played outside the program: the cards left of
// each rank, the cards entered, the running true count and the history of entered cards. It
// reads nothing of the table's shoe or counts. Ranks are 1 (ace) to 9 and 10 (every
// ten-value card). Texts are code page 932.
class CountAdvisor
{
public:
    static constexpr int MinDecks = 1;
    static constexpr int MaxDecks = 9;
    static constexpr int DefaultDecks = 8;
    static constexpr int RankCount = 10;

    // Why an entry was refused.
    enum class Result {
        Done,
        NoCardLeft, // the shoe has no card left
        RankEmpty,  // no card of that rank is left
    };

    explicit CountAdvisor(int decks = DefaultDecks) { Reset(decks); }

    // A full shoe of `decks` decks (taken into 1..9): 52 cards a deck, 4 of each rank 1..9 and
    // 16 ten-value cards; nothing entered, count 0, history empty.
    void Reset(int decks);

    // The Lo (2-6) step adds the weight of the position, the Hi (A,T) step subtracts it. A
    // step takes one card of the shoe without naming its rank.
    Result LoStep() { return Step(+1, 0); }
    Result HiStep() { return Step(-1, 0); }
    // One card of a rank seen: its Hi-Lo step (none for 7 to 9), one card fewer of the rank,
    // and the card at the top of the history.
    Result EnterCard(int rank);
    // Takes a card out of the history (line 0 is the newest) and leaves the state as if it had
    // never been entered: the cards after it move one position back and are weighed there.
    // So deleting the newest line gives back exactly the state before it. False when there
    // is no such line.
    bool DeleteHistoryLine(int line);

    int Decks() const { return decks_; }
    int StartTotal() const { return startTotal_; }
    int Used() const { return used_; }
    // Cards left in the shoe.
    int Remaining() const { return remaining_[0]; }
    int RemainingOf(int rank) const;
    float TrueCount() const { return trueCount_; }
    // The true count rounded half away from zero.
    long long RoundedCount() const;
    // The share of a rank in the rest of the shoe, in percent; 0 when no card is left.
    double Share(int rank) const;

    // The ranks of the history, newest first.
    int HistorySize() const;
    int HistoryRank(int line) const;

private:
    struct Entry
    {
        int tag;  // +1, -1 or 0
        int rank; // 0 for a step that names no rank
    };

    Result Step(int tag, int rank);
    void Apply(const Entry& entry);

    int decks_ = DefaultDecks;
    int startTotal_ = 0;
    int used_ = 0;
    float trueCount_ = 0.0f;
    std::array<int, RankCount + 1> remaining_{}; // [0] the shoe, [1..10] the ranks
    std::vector<Entry> entries_;                 // in the order entered
};

// The weight of a Hi-Lo tag with `remaining` cards left after the card: 1 / (remaining / 52)
// in single precision, as the engine's count weighs it, and 0 when no card remains.
float CountWeight(int remaining);

// The Hi-Lo tag of a rank: +1 for 2 to 6, -1 for the ace and ten-value cards, 0 otherwise.
int HiLoTag(int rank);

// The caption of a rank's button and history line: "A", "2" to "9", "T".
std::string RankCaption(int rank);
// The rank of a history line: "A" 1, "T" 10, "2" to "9" their number; 0 for any other text.
int RankFromCaption(std::string_view caption);

// A share as its grid cell shows it: "%.2f %" ("7.47 %").
std::string ShareText(double percent);

// The advice for a rounded true count.
const std::string& AdviceText(long long rounded);
