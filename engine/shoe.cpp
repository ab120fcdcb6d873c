#include "engine/shoe.h"

#include "engine/engine_state.h"
#include "engine/random.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>

namespace {

struct Replacement
{
    int position;
    Card card;
};

constexpr int D = 0, S = 1, C = 2, H = 3;

constexpr Replacement HeavenChanges[] = {
    {3, {D, 10}},   {67, {S, 10}},  {131, {C, 10}}, {199, {H, 10}},
    {212, {D, 11}}, {275, {S, 11}}, {339, {C, 11}}, {405, {H, 11}},
};

constexpr Replacement HellChanges[] = {
    {11, {D, 2}},  {77, {S, 3}},  {141, {C, 2}}, {207, {H, 3}},
    {220, {D, 3}}, {284, {S, 2}}, {350, {C, 3}}, {414, {H, 2}},
};

constexpr Replacement SuperHeavenChanges[] = {
    {2, {D, 12}},   {30, {C, 13}},  {67, {S, 10}},  {94, {H, 13}},  {105, {D, 12}}, {134, {C, 12}},
    {171, {S, 10}}, {199, {H, 12}}, {211, {D, 10}}, {235, {C, 12}}, {275, {S, 13}}, {300, {H, 12}},
    {315, {D, 11}}, {341, {C, 12}}, {378, {S, 12}}, {404, {H, 12}},
};

constexpr Replacement SuperHellChanges[] = {
    {11, {D, 2}},  {38, {C, 3}},  {76, {S, 2}},  {103, {H, 3}}, {116, {D, 4}}, {141, {C, 4}},
    {180, {S, 4}}, {207, {H, 4}}, {218, {D, 5}}, {244, {C, 5}}, {282, {S, 4}}, {308, {H, 4}},
    {321, {D, 2}}, {347, {C, 3}}, {387, {S, 4}}, {413, {H, 2}},
};

std::array<Card, 416> Build(std::span<const Replacement> changes)
{
    std::array<Card, 416> order{};
    for (int i = 0; i < 416; ++i) {
        const int inDeck = i % 52;
        order[static_cast<size_t>(i)] = Card(inDeck / 13, inDeck % 13 + 1);
    }
    for (const Replacement& change : changes)
        order[static_cast<size_t>(change.position)] = change.card;
    return order;
}

} // namespace

const std::string& RandomModeLabel(RandomMode mode)
{
    switch (mode) {
    case RandomMode::Fair:
        return SJIS("完全確率モード");
    case RandomMode::Cryptologic:
        return SJIS("クリプトロジックモード");
    case RandomMode::Playtech:
        return SJIS("プレイテックモード");
    case RandomMode::Heaven:
        return SJIS("天国モード");
    case RandomMode::SuperHeaven:
        return SJIS("スーパー天国モード");
    case RandomMode::Hell:
        return SJIS("地獄モード");
    case RandomMode::SuperHell:
        return SJIS("スーパー地獄モード");
    }
    return SJIS("完全確率モード");
}

bool IsRandomModeLabel(const std::string& label)
{
    for (int i = 0; i < RandomModeCount; ++i)
        if (label == RandomModeLabel(static_cast<RandomMode>(i)))
            return true;
    return false;
}

RandomMode RandomModeFromLabel(const std::string& label)
{
    // The fair mode's label ("完全確率モード" in code page 932), the one nearly every shoe is
    // built in, compared as a text of known length, which the compiler does in a few loads.
    constexpr std::string_view fair = "\x8A\xAE\x91\x53\x8A\x6D\x97\xA6\x83\x82\x81\x5B\x83\x68";
    if (label.size() == fair.size() && std::memcmp(label.data(), fair.data(), fair.size()) == 0)
        return RandomMode::Fair;
    // The labels found once: a shoe renewed every round asks for its mode every round.
    static const std::array<const std::string*, RandomModeCount> labels = [] {
        std::array<const std::string*, RandomModeCount> found{};
        for (int i = 0; i < RandomModeCount; ++i)
            found[static_cast<std::size_t>(i)] = &RandomModeLabel(static_cast<RandomMode>(i));
        return found;
    }();
    for (int i = 0; i < RandomModeCount; ++i)
        if (label == *labels[static_cast<std::size_t>(i)])
            return static_cast<RandomMode>(i);
    return RandomMode::Fair;
}

const std::array<Card, 416>& BaseOrder(ShoeTable table)
{
    // Indexed by the table, built together on first use.
    static const std::array<std::array<Card, 416>, 5> orders = {
        Build({}),
        Build(HeavenChanges),
        Build(HellChanges),
        Build(SuperHeavenChanges),
        Build(SuperHellChanges),
    };
    const auto index = static_cast<std::size_t>(table);
    return index < orders.size() ? orders[index] : orders[0];
}

ShoeTable ChooseShoeTable(RandomMode mode, int r, float payout)
{
    switch (mode) {
    case RandomMode::Fair:
        return ShoeTable::Normal;
    case RandomMode::Cryptologic:
        return r % 2 == 0 ? ShoeTable::Heaven : ShoeTable::Hell;
    case RandomMode::Playtech:
        if (payout > 130.0f)
            return ShoeTable::Hell;
        if (r % 3 == 0)
            return ShoeTable::Hell;
        if (r % 3 == 1 && payout > 100.0f)
            return ShoeTable::SuperHell;
        return ShoeTable::SuperHeaven;
    case RandomMode::Heaven:
        return ShoeTable::Heaven;
    case RandomMode::SuperHeaven:
        return ShoeTable::SuperHeaven;
    case RandomMode::Hell:
        return ShoeTable::Hell;
    case RandomMode::SuperHell:
        return ShoeTable::SuperHell;
    }
    return ShoeTable::Normal;
}

void BuildShoe(Game& e)
{
    const int decks = std::clamp(e.F_DECK, 1, 8);
    const int n = decks * 52;
    const int r = e.F_CARDTBL.Random().UpTo(30);
    const ShoeTable table = ChooseShoeTable(RandomModeFromLabel(e.F_RANDOMMODE), r, e.F_PAYOUT);
    const std::array<Card, 416>& base = BaseOrder(table);

    e.F_CARDTBL.AssignLastingOrder(base.data(), static_cast<size_t>(n));
    e.F_CARDTBLIDX = 0;
}

int ReshuffleThreshold(int decks)
{
    const int percent = decks == 1 ? 65 : decks == 2 ? 75 : 80;
    return decks * 52 * percent / 100;
}

bool NeedsReshuffle(const Game& e, std::vector<std::string>& messages)
{
    if (e.F_SHUFFLE == 0)
        return true;
    if (e.F_CARDTBLIDX <= ReshuffleThreshold(e.F_DECK))
        return false;
    if (e.F_DECK == 1)
        messages.push_back(SJIS("1デックの65%を消化した為カードシャッフルを行います"));
    else if (e.F_DECK == 2)
        messages.push_back(SJIS("2デック数の75%を消化した為カードシャッフルを行います"));
    else
        messages.push_back(SJIS("総デック数の80%を消化した為カードシャッフルを行います"));
    return true;
}

void ResetCounts(Game& e)
{
    e.F_USE_COUNT = 0;
    e.F_COUNT_HIOPTACECNT = 0;
    e.F_COUNT_HIOPTACEAFTER = 0;
    e.F_COUNT_HILO = 0.0f;
    e.F_COUNT_KO = 0.0f;
    e.F_COUNT_HIOPT = 0.0f;
}

namespace {

constexpr int kMostCards = 8 * 52;

// The weight of a tag by the cards remaining after it, 1 / (remaining / 52), in single
// precision in exactly that order: 52.0 / remaining in double rounds differently in the last
// bit for a quarter of the possible values, which can flip a count comparison. The very last
// card of a shoe leaves no deck to weigh against and weighs nothing.
float TagWeight(int remaining)
{
    return remaining > 0 ? 1.0f / (static_cast<float>(remaining) / 52.0f) : 0.0f;
}

// The tags of a card by its code, worked out with CardValue: the Hi-Lo and KO tag and the
// Hi-Opt I tag as factors of the card's weight (1 adds it, -1 takes it away, -0 adds -0,
// which leaves every count exactly as it was), and 1 for an ace, which Hi-Opt I counts
// aside. Every code of a byte has its entry, so that a count needs no branch on the card.
struct CardTags
{
    float hilo = -0.0f;
    float hiopt = -0.0f;
    int ace = 0;
};

// The weights and the aces expected after n cards, n / 13, worked out once: the same
// operations give the same bits.
struct CountTables
{
    std::array<float, kMostCards + 1> weight{};
    std::array<double, kMostCards + 1> acesExpected{};
    std::array<CardTags, 256> tags{};
    CountTables()
    {
        for (int n = 0; n <= kMostCards; ++n) {
            weight[static_cast<std::size_t>(n)] = TagWeight(n);
            acesExpected[static_cast<std::size_t>(n)] = n / 13.0;
        }
        for (int code = 0; code < 256; ++code) {
            int v = CardValue(Card::FromCode(static_cast<std::uint8_t>(code)));
            if (v == AceValue)
                v = 1;
            CardTags& t = tags[static_cast<std::size_t>(code)];
            if (v == 1 || v == 10)
                t.hilo = -1.0f;
            else if (v >= 2 && v <= 6)
                t.hilo = 1.0f;
            if (v == 1)
                t.ace = 1;
            else if (v >= 3 && v <= 6)
                t.hiopt = 1.0f;
            else if (v == 10)
                t.hiopt = -1.0f;
        }
    }
};

const CountTables& Tables()
{
    static const CountTables tables;
    return tables;
}

} // namespace

namespace {

// One card's tags added to the counts, the cards seen counted. Each tag is weighted by the
// decks remaining when the card is seen; the factors are exact (w, -w or -0), so each sum is
// the one that adding or taking away w gives.
void AddCardTags(Game& e, const CountTables& tables, Card card)
{
    const CardTags& tags = tables.tags[card.Code()];
    e.F_USE_COUNT += 1;
    const int remaining = std::clamp(e.F_DECK, 1, 8) * 52 - e.F_USE_COUNT;
    const float w = remaining <= 0            ? 0.0f
                    : remaining <= kMostCards ? tables.weight[static_cast<std::size_t>(remaining)]
                                              : TagWeight(remaining);
    e.F_COUNT_HILO += tags.hilo * w;
    e.F_COUNT_KO += tags.hilo * w;
    e.F_COUNT_HIOPT += tags.hiopt * w;
    e.F_COUNT_HIOPTACECNT += tags.ace;
}

// The Hi-Opt I count with the aces seen set against those expected, from the counts as they
// stand: it depends on nothing else, so after several cards it is worked out once.
void SetAceAdjustedCount(Game& e, const CountTables& tables)
{
    const double acesExpected = e.F_USE_COUNT >= 0 && e.F_USE_COUNT <= kMostCards
                                    ? tables.acesExpected[static_cast<std::size_t>(e.F_USE_COUNT)]
                                    : e.F_USE_COUNT / 13.0;
    e.F_COUNT_HIOPTACEAFTER = RoundHalfAway(static_cast<double>(e.F_COUNT_HIOPT) +
                                            (acesExpected - e.F_COUNT_HIOPTACECNT));
}

} // namespace

void CountSeenCard(Game& e, Card card)
{
    const CountTables& tables = Tables();
    AddCardTags(e, tables, card);
    SetAceAdjustedCount(e, tables);
}

void CountSeenCards(Game& e, Card first, Card second, Card third)
{
    const CountTables& tables = Tables();
    AddCardTags(e, tables, first);
    AddCardTags(e, tables, second);
    AddCardTags(e, tables, third);
    SetAceAdjustedCount(e, tables);
}
