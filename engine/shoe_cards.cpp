#include "engine/shoe_cards.h"

#include "engine/random.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define CORVELLA_BIT_DEPOSIT 1
#else
#define CORVELLA_BIT_DEPOSIT 0
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#define CORVELLA_FEW_VECTOR 1
#else
#define CORVELLA_FEW_VECTOR 0
#endif

using shoe_detail::Marks;

static_assert(Marks::kWords * 64 >= ShoeCards::kCapacity);

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Byte b of the result: the set bits in bytes 0..b of the word (at most 64, so every byte
// keeps its high bit clear).
std::uint64_t RunningCounts(std::uint64_t word)
{
    std::uint64_t counts = word - ((word >> 1) & 0x5555555555555555ULL);
    counts = (counts & 0x3333333333333333ULL) + ((counts >> 2) & 0x3333333333333333ULL);
    counts = (counts + (counts >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return counts * kOnes;
}

#if !CORVELLA_FEW_VECTOR
// Row w: one in each of the eight 16-bit counts of Marks::before that follows word w.
constexpr std::array<std::array<std::uint64_t, 2>, Marks::kWords + 1> kLaterCounts = [] {
    std::array<std::array<std::uint64_t, 2>, Marks::kWords + 1> rows{};
    for (unsigned w = 0; w <= Marks::kWords; ++w)
        for (unsigned v = w + 1; v <= Marks::kWords; ++v)
            rows[w][v / 4] |= std::uint64_t{1} << (16 * (v % 4));
    return rows;
}();
#endif

// The position of the r-th set bit (from 0) of each byte, for r below its number of bits.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kBitOfByte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned r = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if ((byte >> bit & 1) != 0)
                table[byte][r++] = static_cast<std::uint8_t>(bit);
    }
    return table;
}();

// The word of the k-th untaken position: the last with at most k before it. The first has
// none before it and the count past the words is every position left, so only the six
// between are compared, each on its own (a sum, not a chain). The words after it then have
// one fewer before them. Sets r to the position's rank within its word.
[[gnu::always_inline]] inline std::size_t TakeWord(Marks& marks, std::size_t k, std::size_t& r)
{
#if CORVELLA_FEW_VECTOR
    // The eight counts as one vector: those above k are the ones after the word (the first
    // count is 0 and the last every position left, above any k), and they are the ones that
    // lose the position, so the comparison is the update too and the next card waits on these
    // two steps alone.
    const __m128i counts = _mm_load_si128(reinterpret_cast<const __m128i*>(marks.before.data()));
    const __m128i later = _mm_cmpgt_epi16(counts, _mm_set1_epi16(static_cast<short>(k)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(later));
    // The last count is above k in any case; so it is counted even if it were not.
    const std::size_t w = static_cast<std::size_t>(std::countr_zero(mask | 0xC000u)) / 2 - 1;
    r = k - marks.before[w];
    _mm_store_si128(reinterpret_cast<__m128i*>(marks.before.data()), _mm_add_epi16(counts, later));
    return w;
#else
    const auto& before = marks.before;
    const std::size_t w =
        ((before[1] <= k ? 1u : 0u) + (before[2] <= k ? 1u : 0u) + (before[3] <= k ? 1u : 0u)) +
        ((before[4] <= k ? 1u : 0u) + (before[5] <= k ? 1u : 0u) + (before[6] <= k ? 1u : 0u));
    r = k - before[w];
    std::uint64_t counts[2];
    std::memcpy(counts, marks.before.data(), sizeof counts);
    counts[0] -= kLaterCounts[w][0];
    counts[1] -= kLaterCounts[w][1];
    std::memcpy(marks.before.data(), counts, sizeof counts);
    return w;
#endif
}

// Takes the bit out of word w and counts it out of the running counts of its byte and
// every later one.
[[gnu::always_inline]] inline std::size_t TakeBit(Marks& marks, std::size_t w, unsigned bit)
{
    marks.left[w] &= ~(std::uint64_t{1} << bit);
    marks.running[w] -= kOnes << (bit & ~7u);
    return w * 64 + bit;
}

// The k-th untaken position, taken, by arithmetic on whole words: the high bit of byte b of
// the word's running counts is set where r is at least that count, so the bytes wholly before
// the position are those set, and a table gives the bit within its byte. No branch on the
// draw, nothing beyond the basic instruction set.
std::size_t TakePortable(Marks& marks, std::size_t k)
{
    std::size_t r;
    const std::size_t w = TakeWord(marks, k, r);
    const std::uint64_t running = marks.running[w];
    const std::uint64_t passed = (((r * kOnes) | kHighs) - running) & kHighs;
    const auto shift = static_cast<unsigned>(((passed >> 7) * kOnes) >> 56) * 8;
    const auto inByte = r - (((running << 8) >> shift) & 0xFF);
    const std::uint64_t word = marks.left[w];
    return TakeBit(marks, w, shift + kBitOfByte[(word >> shift) & 0xFF][inByte]);
}

#if CORVELLA_BIT_DEPOSIT
// The same with the bit deposit: the r-th set bit of the word is where a lone bit r lands.
__attribute__((target("bmi2"))) std::size_t TakeDeposit(Marks& marks, std::size_t k)
{
    std::size_t r;
    const std::size_t w = TakeWord(marks, k, r);
    const std::uint64_t landed = _pdep_u64(std::uint64_t{1} << r, marks.left[w]);
    return TakeBit(marks, w, static_cast<unsigned>(std::countr_zero(landed)));
}
#endif

#if CORVELLA_FEW_VECTOR
// The gap k inserted among the eight slots of gaps (see ShoeCards::TakeFew), on vectors alone:
// the slots above k are the last ones, the first of them takes k, the ones after it the slot
// before them less one, and the ones before it stay. Returns the number of slots at most k.
[[gnu::always_inline]] inline std::size_t InsertGap(__m128i& gaps, std::size_t k)
{
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(k));
    const __m128i above = _mm_cmpgt_epi16(gaps, wanted);
    const __m128i aboveBefore = _mm_slli_si128(above, 2);
    const __m128i first = _mm_andnot_si128(aboveBefore, above);
    const __m128i moved = _mm_sub_epi16(_mm_slli_si128(gaps, 2), _mm_set1_epi16(1));
    gaps =
        _mm_or_si128(_mm_andnot_si128(above, gaps),
                     _mm_or_si128(_mm_and_si128(first, wanted), _mm_and_si128(aboveBefore, moved)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(above));
    return static_cast<std::size_t>(std::countr_zero(mask | 0x10000u)) / 2;
}
#endif

// Whether the processor has the bit deposit at all, and whether it runs it in hardware: AMD
// processors before family 19h (Zen 3) run it in microcode, slower than the portable way.
bool HasBitDeposit()
{
#if CORVELLA_BIT_DEPOSIT
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

bool HasFastBitDeposit()
{
#if CORVELLA_BIT_DEPOSIT
    if (!HasBitDeposit())
        return false;
    if (!__builtin_cpu_is("amd"))
        return true;
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    const unsigned baseFamily = (eax >> 8) & 0xF;
    const unsigned family = baseFamily + (baseFamily == 0xF ? (eax >> 20) & 0xFF : 0);
    return family >= 0x19;
#else
    return false;
#endif
}

// Read for every card taken from a marked shoe. Until it is set at start-up it reads false,
// the portable way, which deals the same cards.
std::atomic<bool> bitDeposit{HasFastBitDeposit()};

} // namespace

bool ShoeCards::UsesBitDeposit()
{
    return bitDeposit.load(std::memory_order_relaxed);
}

void ShoeCards::UseBitDeposit(bool on)
{
    bitDeposit.store(on && HasBitDeposit(), std::memory_order_relaxed);
}

ShoeCards& ShoeCards::operator=(const ShoeCards& other)
{
    if (this == &other)
        return *this;
    size_ = other.size_;
    settled_ = other.settled_;
    used_ = other.used_;
    ahead_ = other.ahead_;
    replay_ = other.replay_;
    aheadStart_ = other.aheadStart_;
    drawn_ = other.drawn_;
    takenCount_ = other.takenCount_;
    lasting_ = other.lasting_;
    marked_ = other.marked_;
    gaps_ = other.gaps_;
    marks_ = other.marks_;
    base_ = other.base_;
    more_ = other.more_;
    own_ = other.own_;
    random_ = other.random_;
    cards_ = more_.empty() ? own_.data() : more_.data();
    return *this;
}

void ShoeCards::Grow(Card card)
{
    if (more_.empty())
        more_.assign(cards_, cards_ + size_);
    more_.push_back(card);
    cards_ = more_.data();
    size_ = more_.size();
    settled_ = size_;
    used_ = size_;
}

void ShoeCards::AssignUnshuffled(const Card* cards, std::size_t count)
{
    count = std::min(count, kCapacity);
    base_.assign(cards, cards + count);
    lasting_ = nullptr;
    Restart(count);
}

void ShoeCards::AssignLastingOrder(const Card* cards, std::size_t count)
{
    base_.clear();
    lasting_ = cards;
    Restart(std::min(count, kCapacity));
}

void ShoeCards::Restart(std::size_t count)
{
    more_.clear();
    cards_ = own_.data();
    size_ = count;
    settled_ = 0;
    used_ = 0;
    ahead_ = 0;
    replay_ = false;
    ClearGaps();
    takenCount_ = 0;
    marked_ = false;
}

void ShoeCards::ClearGaps() const
{
#if CORVELLA_FEW_VECTOR
    // One store of the width TakeFew reads, which the read can then take from the store.
    _mm_store_si128(reinterpret_cast<__m128i*>(gaps_.data()),
                    _mm_set1_epi16(static_cast<short>(kNoGap)));
#else
    gaps_ = kNoGaps;
#endif
}

std::size_t ShoeCards::TakeFew(std::size_t k) const
{
    // The k-th card left in base order. Each taken position is kept as the number of untaken
    // positions before it (its gap), which grows along the sorted list: a taken position lies
    // before the k-th untaken one exactly when its gap is at most k. So the card is k plus the
    // count of such gaps, found by independent comparisons, without a chain or a branch on
    // the draw.
    const std::size_t taken = takenCount_;
#if CORVELLA_FEW_VECTOR
    // All eight slots at once, those past the taken ones holding kNoGap, above every draw.
    __m128i gaps = _mm_load_si128(reinterpret_cast<const __m128i*>(gaps_.data()));
    const std::size_t passed = InsertGap(gaps, k);
    _mm_store_si128(reinterpret_cast<__m128i*>(gaps_.data()), gaps);
#else
    std::size_t passed = 0;
    for (std::size_t t = 0; t < taken; ++t)
        passed += gaps_[t] <= k ? 1 : 0;
    // Inserted at that index with the gap k; the positions behind move up one index and have
    // one untaken position fewer before them. Each slot is chosen by a mask rather than a
    // branch on the draw.
    for (std::size_t u = taken; u > 0; --u) {
        const auto keep = static_cast<std::uint16_t>(u > passed ? 0 : 0xFFFF);
        const auto moved = static_cast<std::uint16_t>(gaps_[u - 1] - 1);
        gaps_[u] = static_cast<std::uint16_t>((gaps_[u] & keep) | (moved & ~keep));
    }
    gaps_[passed] = static_cast<std::uint16_t>(k);
#endif
    takenCount_ = taken + 1;
    return k + passed;
}

void ShoeCards::Mark() const
{
    const std::size_t n = size_;
    auto& left = marks_.left;
    for (std::size_t w = 0; w < Marks::kWords; ++w) {
        const std::size_t from = w * 64;
        const std::size_t bits = n > from ? std::min<std::size_t>(n - from, 64) : 0;
        left[w] = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    }
    for (std::size_t t = 0; t < takenCount_; ++t) {
        const std::size_t position = gaps_[t] + t;
        left[position / 64] &= ~(std::uint64_t{1} << (position % 64));
    }
    std::uint16_t before = 0;
    for (std::size_t w = 0; w < Marks::kWords; ++w) {
        marks_.before[w] = before;
        marks_.running[w] = RunningCounts(left[w]);
        before = static_cast<std::uint16_t>(before + (marks_.running[w] >> 56));
    }
    marks_.before[Marks::kWords] = before;
    marked_ = true;
}

std::size_t ShoeCards::Take(std::size_t k) const
{
    if (marked_) [[likely]] {
#if CORVELLA_BIT_DEPOSIT
        if (bitDeposit.load(std::memory_order_relaxed))
            return TakeDeposit(marks_, k);
#endif
        return TakePortable(marks_, k);
    }
    if (takenCount_ < kFewTaken)
        return TakeFew(k);
    Mark();
    return Take(k);
}

void ShoeCards::Settle(std::size_t count, bool shuffle) const
{
    count = std::min(count, size_);
    if (count <= used_)
        return;
    if (settled_ > used_) {
        if (shuffle) {
            // The positions ahead are read in the order they were drawn.
            if (count <= settled_) {
                used_ = count;
                return;
            }
            used_ = settled_;
        } else {
            // Cards that stay as they stand were never drawn.
            GiveUpAhead();
        }
    }
    if (replay_)
        Replay();
    SettleRange(count, shuffle, shuffle);
}

void ShoeCards::SettleRange(std::size_t count, bool shuffle, bool ahead) const
{
    const std::size_t n = size_;
    // A round reads four cards and then one at a time, most often a fifth and rarely many
    // more: a shoe renewed every round settles five, then one at a time (a card settled ahead
    // and not read is given up when the next shoe is built); a shoe dealt through, kAhead at a
    // time past its first few.
    const std::size_t step = settled_ < 5 ? 5 - settled_ : settled_ < 12 ? 1 : kAhead;
    const std::size_t end = ahead ? std::min(n, std::max(count, settled_ + step)) : count;
    const Card* base = Base();
    Card* cards = cards_;
    for (std::size_t i = settled_; i < end; ++i) {
        // Once per call, rather than a copy of the generator for every position ahead.
        if (i == count)
            aheadStart_ = random_;
        // The last position has only one card left to take.
        const std::size_t k =
            shuffle && i + 1 < n
                ? static_cast<std::size_t>(random_.UpTo(static_cast<int>(n - 1 - i)))
                : 0;
        if (i < kCapacity)
            drawn_[i] = static_cast<std::uint16_t>(k);
        cards[i] = base[Take(k)];
    }
    settled_ = end;
    used_ = count;
    ahead_ = count;
}

void ShoeCards::GiveUpAhead() const
{
    // The generator as the positions read left it: from its state before the first position
    // ahead, the draws of those read past it made again.
    random_ = aheadStart_;
    const std::size_t n = size_;
    for (std::size_t i = ahead_; i < used_; ++i)
        if (i + 1 < n)
            (void)random_.UpTo(static_cast<int>(n - 1 - i));
    settled_ = used_;
    replay_ = true;
}

void ShoeCards::Replay() const
{
    // The bookkeeping of a new shoe, then the draws of the positions read taken again: the
    // same positions leave the same cards untaken.
    ClearGaps();
    takenCount_ = 0;
    marked_ = false;
    const std::size_t read = std::min(used_, kCapacity);
    for (std::size_t i = 0; i < read; ++i)
        (void)Take(drawn_[i]);
    replay_ = false;
}
