#include "EngineFixture.h"

#include "engine/random.h"
#include "engine/shoe.h"
#include "engine/shoe_cards.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>

namespace {

std::map<std::string, int> Composition(const std::vector<Card>& cards)
{
    std::map<std::string, int> counts;
    for (const Card card : cards)
        ++counts[CardCode(card)];
    return counts;
}

int CountIf(const std::vector<Card>& cards, bool (*predicate)(Card))
{
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), predicate));
}

} // namespace

TEST(BaseOrders, EveryChangeReplacesTheCardItNames)
{
    // The plain order is D1..D13, S1..S13, C1..C13, H1..H13 eight times; each rigged order
    // differs from it exactly at its listed positions.
    const auto& normal = BaseOrder(ShoeTable::Normal);
    EXPECT_EQ(CardCode(normal[0]), "D1");
    EXPECT_EQ(CardCode(normal[51]), "H13");
    EXPECT_EQ(CardCode(normal[415]), "H13");
    const struct
    {
        ShoeTable table;
        int changes;
        int position;
        const char* from;
        const char* to;
    } cases[] = {
        {ShoeTable::Heaven, 8, 3, "D4", "D10"},       {ShoeTable::Heaven, 8, 405, "H3", "H11"},
        {ShoeTable::Hell, 8, 77, "S13", "S3"},        {ShoeTable::SuperHeaven, 16, 30, "C5", "C13"},
        {ShoeTable::SuperHell, 16, 282, "S10", "S4"},
    };
    for (const auto& c : cases) {
        const auto& rigged = BaseOrder(c.table);
        int differences = 0;
        for (size_t i = 0; i < 416; ++i)
            differences += rigged[i] == normal[i] ? 0 : 1;
        EXPECT_EQ(differences, c.changes);
        EXPECT_EQ(CardCode(normal[static_cast<size_t>(c.position)]), c.from);
        EXPECT_EQ(CardCode(rigged[static_cast<size_t>(c.position)]), c.to);
    }
}

TEST_F(EngineTest, OneDeckOfHeavenHasTwoTensOfDiamondsAndNoFour)
{
    game.F_DECK = 1;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::Heaven);
    BuildShoe(game);
    ASSERT_EQ(game.F_CARDTBL.size(), 52u);
    EXPECT_EQ(game.F_CARDTBLIDX, 0);
    const auto counts = Composition(game.F_CARDTBL.All());
    EXPECT_EQ(counts.at("D10"), 2);
    EXPECT_EQ(counts.count("D4"), 0u);
    EXPECT_EQ(counts.size(), 51u);
}

TEST_F(EngineTest, EightDecksOfSuperHellTradeSixteenTensForSmallCards)
{
    game.F_DECK = 8;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::SuperHell);
    BuildShoe(game);
    const auto tens = [](Card c) { return CardValue(c) == 10; };
    const auto small = [](Card c) { return c.Rank() >= 2 && c.Rank() <= 5; };
    EXPECT_EQ(CountIf(game.F_CARDTBL.All(), tens), 128 - 16);
    EXPECT_EQ(CountIf(game.F_CARDTBL.All(), small), 128 + 16);
}

TEST_F(EngineTest, ShuffledShoeIsAPermutationOfItsBaseOrderAndUnknownModesAreFair)
{
    for (const int decks : {1, 2, 6, 8}) {
        game.F_DECK = decks;
        game.F_RANDOMMODE = "no such mode";
        BuildShoe(game);
        const auto& base = BaseOrder(ShoeTable::Normal);
        const std::vector<Card> expected(base.begin(), base.begin() + decks * 52);
        EXPECT_EQ(Composition(game.F_CARDTBL.All()), Composition(expected));
        EXPECT_NE(game.F_CARDTBL.All(), expected) << "the shoe was not shuffled";
    }
    // A deck count outside 1..8 never leaves the shoe empty.
    game.F_DECK = 0;
    BuildShoe(game);
    EXPECT_EQ(game.F_CARDTBL.size(), 52u);
}

TEST_F(EngineTest, SeededShoesRepeatExactly)
{
    // Golden vector: changing the generator or the shuffle changes every seeded run, so it
    // must show up here.
    game.F_DECK = 1;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
    SeedRandom(game, 20261215);
    BuildShoe(game);
    std::string first;
    for (int i = 0; i < 8; ++i)
        first += CardCode(game.F_CARDTBL[static_cast<size_t>(i)]) + " ";
    const std::vector<Card> shoe = game.F_CARDTBL.All();
    SeedRandom(game, 20261215);
    BuildShoe(game);
    EXPECT_EQ(game.F_CARDTBL.All(), shoe);
    EXPECT_EQ(first, "H12 H3 H2 D11 C6 S4 D9 H4 ");
}

namespace {

// Every card of a freshly built shoe in the order it is dealt.
std::string DealtOrder(Game& game)
{
    std::string order;
    const size_t size = game.F_CARDTBL.size();
    for (size_t i = 0; i < size; ++i)
        order += CardCode(TakeNextCard(game)) + " ";
    return order;
}

std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

TEST_F(EngineTest, WholeSeededShoesAreDealtInTheirPinnedOrder)
{
    // One whole deck in full, and the digests of whole shoes of other sizes and modes: the
    // order every seeded run deals, card by card to the last one.
    game.F_DECK = 1;
    game.F_RANDOMMODE = RandomModeLabel(RandomMode::Fair);
    SeedRandom(game, 1);
    BuildShoe(game);
    EXPECT_EQ(DealtOrder(game),
              "C2 C5 S7 C12 D7 D4 S8 H8 C4 H11 H12 H9 C8 C3 H5 D3 S10 D2 D6 S11 S12 C7 "
              "S3 S5 D11 S6 H6 H1 H13 D1 H4 S4 S2 C10 D12 D13 H3 S9 C1 D8 D5 C9 "
              "C13 S1 C6 C11 H2 H10 D10 D9 H7 S13 ");

    const struct
    {
        int decks;
        RandomMode mode;
        std::uint64_t seed;
        std::uint64_t digest;
    } shoes[] = {
        {6, RandomMode::Fair, 20261215, 14559442742470029843ULL},
        {8, RandomMode::Fair, 987654321, 2230652091381244369ULL},
        {2, RandomMode::Heaven, 5, 15164510664794444866ULL},
        {8, RandomMode::SuperHell, 6, 2565935482647461774ULL},
        {4, RandomMode::Cryptologic, 7, 1148410807190608969ULL},
    };
    for (const auto& s : shoes) {
        SCOPED_TRACE(s.decks);
        game.F_DECK = s.decks;
        game.F_RANDOMMODE = RandomModeLabel(s.mode);
        SeedRandom(game, s.seed);
        BuildShoe(game);
        const std::string order = DealtOrder(game);
        EXPECT_EQ(std::count(order.begin(), order.end(), ' '), s.decks * 52);
        EXPECT_EQ(Fnv1a(order), s.digest);
    }
}

// The shoe settles its positions lazily and finds the cards left without moving them; the
// order must be that of shifting every drawn card to the front, for any way of reading it.
TEST(ShoeCardsOrder, EqualsShiftingEachDrawnCardToTheFront)
{
    std::vector<Card> base;
    for (int i = 0; i < 8 * 52; ++i)
        base.push_back(Card(i / 13 % 4, i % 13 + 1));
    const auto shifted = [&base](std::uint64_t seed, std::size_t shuffled) {
        RandomGenerator random;
        random.Seed(seed);
        std::vector<Card> cards = base;
        for (std::size_t i = 0; i < shuffled && i + 1 < cards.size(); ++i) {
            const auto j =
                i + static_cast<std::size_t>(random.UpTo(static_cast<int>(cards.size() - 1 - i)));
            std::rotate(cards.begin() + static_cast<std::ptrdiff_t>(i),
                        cards.begin() + static_cast<std::ptrdiff_t>(j),
                        cards.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        }
        return cards;
    };
    for (const std::uint64_t seed : {1u, 77u, 20261215u}) {
        SCOPED_TRACE(seed);
        const std::vector<Card> expected = shifted(seed, base.size());
        // Card by card, as a shoe is dealt through.
        ShoeCards dealt;
        dealt.Random().Seed(seed);
        dealt.AssignUnshuffled(base.data(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i)
            ASSERT_EQ(dealt[i], expected[i]) << i;
        // A far card first, then the whole shoe.
        ShoeCards jumped;
        jumped.Random().Seed(seed);
        jumped.AssignUnshuffled(base.data(), base.size());
        EXPECT_EQ(jumped[300], expected[300]);
        EXPECT_EQ(jumped.All(), expected);
        // A few dealt, then cards stacked behind: the rest stays as it stands.
        ShoeCards stacked;
        stacked.Random().Seed(seed);
        stacked.AssignUnshuffled(base.data(), base.size());
        for (std::size_t i = 0; i < 5; ++i)
            (void)stacked[i];
        stacked.push_back(Card(0, 1));
        std::vector<Card> partly = shifted(seed, 5);
        partly.push_back(Card(0, 1));
        EXPECT_EQ(stacked.All(), partly);
        // Read in place from a lasting order, through a copy made after a few cards.
        ShoeCards lasting;
        lasting.Random().Seed(seed);
        lasting.AssignLastingOrder(base.data(), base.size());
        for (std::size_t i = 0; i < 5; ++i)
            ASSERT_EQ(lasting[i], expected[i]) << i;
        const ShoeCards copied = lasting;
        EXPECT_EQ(copied.All(), expected);
    }
}

namespace {

// The plain shuffle the shoe must equal: the first `shuffled` positions of the order each
// take a drawn card, shifted to the front, the last position drawing nothing.
std::vector<Card> ShiftShuffled(std::vector<Card> cards, RandomGenerator& random,
                                std::size_t shuffled)
{
    for (std::size_t i = 0; i < shuffled && i < cards.size(); ++i) {
        if (i + 1 == cards.size())
            break;
        const auto j =
            i + static_cast<std::size_t>(random.UpTo(static_cast<int>(cards.size() - 1 - i)));
        std::rotate(cards.begin() + static_cast<std::ptrdiff_t>(i),
                    cards.begin() + static_cast<std::ptrdiff_t>(j),
                    cards.begin() + static_cast<std::ptrdiff_t>(j) + 1);
    }
    return cards;
}

// Sets the way the shoe finds its cards for one scope.
class BitDepositScope
{
public:
    explicit BitDepositScope(bool on) : saved_(ShoeCards::UsesBitDeposit())
    {
        ShoeCards::UseBitDeposit(on);
    }
    ~BitDepositScope() { ShoeCards::UseBitDeposit(saved_); }
    BitDepositScope(const BitDepositScope&) = delete;
    BitDepositScope& operator=(const BitDepositScope&) = delete;

private:
    bool saved_;
};

} // namespace

// Whole shoes of every size, many seeds, both ways of finding the cards, read in every way a
// game reads them, against the plain shuffle. The base order gives nearly every position a
// card of its own (codes repeat only 255 positions apart), so a card taken from a wrong
// position shows; the generator must end where the plain shuffle leaves it.
TEST(ShoeCardsOrder, WholeShoesOfEveryDeckCountEqualThePlainShuffleReadAnyWay)
{
    for (const bool deposit : {false, true}) {
        const BitDepositScope scope(deposit);
        SCOPED_TRACE(ShoeCards::UsesBitDeposit() ? "bit deposit" : "portable");
        for (std::size_t decks = 1; decks <= 8; ++decks) {
            const std::size_t n = decks * 52;
            std::vector<Card> base;
            for (std::size_t p = 0; p < n; ++p)
                base.push_back(Card::FromCode(static_cast<std::uint8_t>(1 + p % 255)));
            for (std::uint64_t seed = 1; seed <= 24; ++seed) {
                SCOPED_TRACE(testing::Message() << decks << " decks, seed " << seed);
                RandomGenerator reference;
                reference.Seed(seed);
                const std::vector<Card> expected = ShiftShuffled(base, reference, n);
                const auto fresh = [&](bool lasting) {
                    ShoeCards shoe;
                    shoe.Random().Seed(seed);
                    if (lasting)
                        shoe.AssignLastingOrder(base.data(), base.size());
                    else
                        shoe.AssignUnshuffled(base.data(), base.size());
                    return shoe;
                };

                // Card by card to the end.
                ShoeCards dealt = fresh(seed % 2 == 0);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(dealt[i], expected[i]) << "card " << i;
                EXPECT_TRUE(dealt.Random() == reference);

                // Far jumps: a card among the first few, one well past them, the last.
                ShoeCards jumped = fresh(seed % 2 == 1);
                const std::size_t jumps[] = {seed % 8, 9 + seed * 7 % (n - 10), n - 1};
                for (const std::size_t i : jumps)
                    ASSERT_EQ(jumped[i], expected[i]) << "card " << i;
                EXPECT_EQ(jumped.All(), expected);
                EXPECT_TRUE(jumped.Random() == reference);

                // Copied midway (before, at and past the change of bookkeeping), the copy and
                // the shoe each going on to the end with a generator of its own.
                for (const std::size_t midway : {std::size_t{1}, std::size_t{7}, std::size_t{8},
                                                 std::size_t{9}, n / 2, n - 1}) {
                    SCOPED_TRACE(testing::Message() << "copied after " << midway);
                    ShoeCards shoe = fresh(midway % 2 == 0);
                    for (std::size_t i = 0; i < midway; ++i)
                        (void)shoe[i];
                    ShoeCards assigned;
                    assigned = shoe;
                    const ShoeCards copied(shoe);
                    for (std::size_t i = midway; i < n; ++i)
                        ASSERT_EQ(shoe[i], expected[i]) << "card " << i;
                    for (std::size_t i = midway; i < n; ++i)
                        ASSERT_EQ(assigned[i], expected[i]) << "card " << i;
                    EXPECT_EQ(copied.All(), expected);
                    EXPECT_TRUE(copied.Random() == reference);
                }

                // Cards stacked behind after a few are read: the rest stays as it stands, in
                // base order past the cards taken, and the stacked ones follow, also past
                // eight decks.
                for (const std::size_t read : {std::size_t{0}, std::size_t{5}, std::size_t{12}}) {
                    SCOPED_TRACE(testing::Message() << "stacked after " << read);
                    ShoeCards stacked = fresh(read % 2 == 1);
                    for (std::size_t i = 0; i < read; ++i)
                        (void)stacked[i];
                    const Card extra[] = {Card(0, 1), Card(3, 13)};
                    for (const Card card : extra)
                        stacked.push_back(card);
                    RandomGenerator partly;
                    partly.Seed(seed);
                    std::vector<Card> standing = ShiftShuffled(base, partly, read);
                    standing.insert(standing.end(), std::begin(extra), std::end(extra));
                    EXPECT_EQ(stacked.size(), n + 2);
                    EXPECT_EQ(stacked[n + 1], extra[1]);
                    EXPECT_EQ(stacked.All(), standing);
                    EXPECT_TRUE(stacked.Random() == partly);
                }
            }
        }
    }
}

// The shoe settles cards ahead of its reads, but a draw from its generator between two reads
// (a new shoe's mode drawn, a reseed) comes after the cards read and before every later one,
// as in the plain shuffle, whichever way the cards are found.
TEST(ShoeCardsOrder, ADrawBetweenReadsComesBeforeTheCardsNotYetRead)
{
    for (const bool deposit : {false, true}) {
        const BitDepositScope scope(deposit);
        SCOPED_TRACE(ShoeCards::UsesBitDeposit() ? "bit deposit" : "portable");
        const std::size_t n = 6 * 52;
        std::vector<Card> base;
        for (std::size_t p = 0; p < n; ++p)
            base.push_back(Card::FromCode(static_cast<std::uint8_t>(1 + p % 255)));
        for (const std::size_t read :
             {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{5},
              std::size_t{9}, std::size_t{13}, std::size_t{100}, n - 2, n - 1}) {
            for (const bool reseed : {false, true}) {
                SCOPED_TRACE(testing::Message() << "after " << read << (reseed ? " reseeded" : ""));
                RandomGenerator reference;
                reference.Seed(read + 5);
                std::vector<Card> expected = base;
                const auto shiftFrom = [&](std::size_t from, std::size_t to) {
                    for (std::size_t i = from; i < to && i + 1 < n; ++i) {
                        const auto j = i + static_cast<std::size_t>(
                                               reference.UpTo(static_cast<int>(n - 1 - i)));
                        std::rotate(expected.begin() + static_cast<std::ptrdiff_t>(i),
                                    expected.begin() + static_cast<std::ptrdiff_t>(j),
                                    expected.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                    }
                };
                ShoeCards shoe;
                shoe.Random().Seed(read + 5);
                shoe.AssignLastingOrder(base.data(), base.size());
                shiftFrom(0, read);
                for (std::size_t i = 0; i < read; ++i)
                    ASSERT_EQ(shoe[i], expected[i]) << "card " << i;
                if (reseed) {
                    shoe.Random().Seed(99);
                    reference.Seed(99);
                } else {
                    EXPECT_EQ(shoe.Random().UpTo(30), reference.UpTo(30));
                }
                const ShoeCards copied = shoe;
                shiftFrom(read, n);
                for (std::size_t i = read; i < n; ++i)
                    ASSERT_EQ(shoe[i], expected[i]) << "card " << i;
                EXPECT_TRUE(shoe.Random() == reference);
                EXPECT_EQ(copied.All(), expected);
            }
        }
    }
}

TEST(ShoeTable, PlaytechFollowsPayoutAndR)
{
    const struct
    {
        int r;
        float payout;
        ShoeTable expected;
    } cases[] = {
        {1, 150.0f, ShoeTable::Hell},        {0, 0.0f, ShoeTable::Hell},
        {1, 120.0f, ShoeTable::SuperHell},   {1, 50.0f, ShoeTable::SuperHeaven},
        {2, 120.0f, ShoeTable::SuperHeaven}, {4, 100.0f, ShoeTable::SuperHeaven},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseShoeTable(RandomMode::Playtech, c.r, c.payout), c.expected)
            << c.r << " " << c.payout;
    EXPECT_EQ(ChooseShoeTable(RandomMode::Cryptologic, 4, 0.0f), ShoeTable::Heaven);
    EXPECT_EQ(ChooseShoeTable(RandomMode::Cryptologic, 7, 0.0f), ShoeTable::Hell);
}

TEST_F(EngineTest, ReshuffleAtThePenetrationPoint)
{
    const int thresholds[] = {33, 78, 124, 166, 208, 249, 291, 332};
    for (int decks = 1; decks <= 8; ++decks)
        EXPECT_EQ(ReshuffleThreshold(decks), thresholds[decks - 1]) << decks;

    game.F_SHUFFLE = 1;
    game.F_DECK = 6;
    std::vector<std::string> messages;
    game.F_CARDTBLIDX = 249;
    EXPECT_FALSE(NeedsReshuffle(game, messages));
    EXPECT_TRUE(messages.empty());
    game.F_CARDTBLIDX = 250;
    EXPECT_TRUE(NeedsReshuffle(game, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Utf8ToShiftJis("総デック数の80%を消化した為カードシャッフルを行います"));

    game.F_DECK = 1;
    game.F_CARDTBLIDX = 34;
    messages.clear();
    EXPECT_TRUE(NeedsReshuffle(game, messages));
    EXPECT_EQ(messages.at(0), Utf8ToShiftJis("1デックの65%を消化した為カードシャッフルを行います"));

    // A new shoe every round: always, and without a message.
    game.F_SHUFFLE = 0;
    game.F_CARDTBLIDX = 0;
    messages.clear();
    EXPECT_TRUE(NeedsReshuffle(game, messages));
    EXPECT_TRUE(messages.empty());
}

TEST_F(EngineTest, CountsWeighEachCardByTheDecksRemaining)
{
    game.F_DECK = 1;
    CountCard(game, ParseCardCode("D5"));
    const float w = 1.0f / (51.0f / 52.0f);
    EXPECT_FLOAT_EQ(game.F_COUNT_HILO, w);
    EXPECT_FLOAT_EQ(game.F_COUNT_KO, w);
    EXPECT_FLOAT_EQ(game.F_COUNT_HIOPT, w);
    EXPECT_EQ(game.F_COUNT_HIOPTACEAFTER, 1);
    EXPECT_EQ(game.F_USE_COUNT, 1);

    ResetCounts(game);
    CountCard(game, ParseCardCode("S7"));
    EXPECT_EQ(game.F_COUNT_HILO, 0.0f);
    EXPECT_EQ(game.F_COUNT_KO, 0.0f);

    ResetCounts(game);
    CountCard(game, ParseCardCode("C2"));
    EXPECT_GT(game.F_COUNT_HILO, 0.0f);
    EXPECT_EQ(game.F_COUNT_HIOPT, 0.0f);

    ResetCounts(game);
    CountCard(game, ParseCardCode("H1"));
    EXPECT_LT(game.F_COUNT_HILO, 0.0f);
    EXPECT_LT(game.F_COUNT_KO, 0.0f);
    EXPECT_EQ(game.F_COUNT_HIOPT, 0.0f);
    EXPECT_EQ(game.F_COUNT_HIOPTACECNT, 1);
}

// The weight is 1 / (remaining / 52) in single precision, in that order. The expected values
// are written out: remaining 1, 8, 23 and 25 are among those where 52.0 / remaining in double,
// rounded to single, comes out one bit different.
TEST_F(EngineTest, CountWeightIsComputedInSinglePrecisionAsWritten)
{
    const struct
    {
        int decks;
        int remaining;
        float weight;
    } cases[] = {
        {1, 51, 0x1.050506p+0f}, {8, 415, 0x1.009decp-3f}, {1, 1, 0x1.9ffffep+5f},
        {1, 8, 0x1.9ffffep+2f},  {1, 23, 0x1.21642ep+1f},  {1, 25, 0x1.0a3d72p+1f},
    };
    for (const auto& c : cases) {
        ResetCounts(game);
        game.F_DECK = c.decks;
        game.F_USE_COUNT = c.decks * 52 - c.remaining - 1;
        CountCard(game, ParseCardCode("D5"));
        EXPECT_EQ(game.F_COUNT_HILO, c.weight) << "remaining " << c.remaining;
        EXPECT_EQ(game.F_COUNT_HIOPT, c.weight) << "remaining " << c.remaining;
    }
}

// Counting by tag tables must give the bits of the plain rules: Hi-Lo and KO -1 for tens and
// aces, +1 for 2..6; Hi-Opt I -1 for tens, +1 for 3..6, aces counted aside. Three cards
// counted together must give what three single counts give.
TEST_F(EngineTest, CountsEqualThePlainRulesCardByCardAndThreeAtATime)
{
    struct Counts
    {
        float hilo = 0.0f, ko = 0.0f, hiopt = 0.0f;
        int aces = 0, seen = 0;
        long long aceAdjusted = 0;
    };
    const auto plain = [](Counts c, int decks, Card card) {
        int v = CardValue(card);
        if (v == AceValue)
            v = 1;
        ++c.seen;
        const int remaining = decks * 52 - c.seen;
        const float w = remaining > 0 ? 1.0f / (static_cast<float>(remaining) / 52.0f) : 0.0f;
        if (v == 1 || v == 10) {
            c.hilo -= w;
            c.ko -= w;
        } else if (v >= 2 && v <= 6) {
            c.hilo += w;
            c.ko += w;
        }
        if (v == 1)
            ++c.aces;
        else if (v >= 3 && v <= 6)
            c.hiopt += w;
        else if (v == 10)
            c.hiopt -= w;
        c.aceAdjusted = RoundHalfAway(static_cast<double>(c.hiopt) + (c.seen / 13.0 - c.aces));
        return c;
    };
    const auto expectCounts = [this](const Counts& c, const std::string& what) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(game.F_COUNT_HILO),
                  std::bit_cast<std::uint32_t>(c.hilo))
            << what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(game.F_COUNT_KO), std::bit_cast<std::uint32_t>(c.ko))
            << what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(game.F_COUNT_HIOPT),
                  std::bit_cast<std::uint32_t>(c.hiopt))
            << what;
        EXPECT_EQ(game.F_COUNT_HIOPTACECNT, c.aces) << what;
        EXPECT_EQ(game.F_USE_COUNT, c.seen) << what;
        EXPECT_EQ(game.F_COUNT_HIOPTACEAFTER, c.aceAdjusted) << what;
    };
    for (const int decks : {1, 6}) {
        game.F_DECK = decks;
        // Every card one by one, through a whole shoe and past its end.
        ResetCounts(game);
        Counts expected;
        for (int i = 0; i < decks * 52 + 2; ++i) {
            const Card card = Card::FromCode(static_cast<std::uint8_t>(1 + (i * 7) % 52));
            CountCard(game, card);
            expected = plain(expected, decks, card);
            expectCounts(expected, std::to_string(decks) + " decks, card " + std::to_string(i));
        }
        // Three at a time.
        ResetCounts(game);
        expected = Counts{};
        for (int i = 0; i + 3 <= 60; i += 3) {
            const auto card = [i](int k) {
                return Card::FromCode(static_cast<std::uint8_t>(1 + ((i + k) * 11) % 52));
            };
            CountCards(game, card(0), card(1), card(2));
            for (int k = 0; k < 3; ++k)
                expected = plain(expected, decks, card(k));
            expectCounts(expected,
                         std::to_string(decks) + " decks, three from " + std::to_string(i));
        }
    }
}

TEST_F(EngineTest, TheLastCardOfAShoeAndAnEmptyShoeAreGuarded)
{
    game.F_DECK = 1;
    for (int i = 0; i < 52; ++i)
        CountCard(game, ParseCardCode("D10"));
    EXPECT_TRUE(std::isfinite(game.F_COUNT_HILO));

    // Dealing past the end of the shoe builds a new one instead of reading past it.
    StackShoe({"D2"});
    EXPECT_EQ(CardCode(TakeNextCard(game)), "D2");
    const Card next = TakeNextCard(game);
    EXPECT_TRUE(next.IsCard());
    EXPECT_EQ(game.F_CARDTBL.size(), 52u);
    EXPECT_EQ(game.F_CARDTBLIDX, 1);
}
