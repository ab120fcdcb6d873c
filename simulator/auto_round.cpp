#include "simulator/auto_round.h"

#include "engine/action_filter.h"
#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/round_driver.h"
#include "engine/shoe.h"

#include "common/eucsjis.h"
#include "strategy/strategy_chart.h"

#include <array>
#include <span>
#include <string_view>

namespace {

char FirstLetter(std::string_view code)
{
    return code.empty() ? '\0' : code[0];
}

// The chart's code for the active hand: its cards, handed to the chart (which finds the
// hand's row: a two-card hand by its cards, a longer one by its class), against the dealer's
// up card under the game's counts. The code is a view of the chart's own text. The card
// values are kept between decisions: a hit adds one, and only another hand reads them anew.
class ChartLookup
{
public:
    ChartLookup(Game& e, const StrategyChart& chart)
        : e_(e), chart_(chart), dealerValue_(CardValue(e.F_DCARDTBL.CardAt(0)))
    {}

    std::string_view Code()
    {
        Game& e = e_;
        const int sheet = e.F_PLAYERSHEETNO;
        const HandSlots& slots = e.SheetCards(sheet);
        const int cards = e.SheetIndex(sheet);
        if (sheet != sheet_ || cards != cards_ + 1) {
            sheet_ = sheet;
            cards_ = 0;
        }
        for (; cards_ < cards; ++cards_)
            hand_[static_cast<size_t>(cards_)] = CardValue(slots.CardAt(cards_));
        const CountView counts{e.F_COUNT_MODE, e.F_COUNT_HILO, e.F_COUNT_KO, e.F_COUNT_HIOPT};
        return chart_.Action(std::span<const int>(hand_.data(), static_cast<size_t>(cards_)),
                             dealerValue_, counts);
    }

private:
    Game& e_;
    const StrategyChart& chart_;
    int dealerValue_;
    std::array<int, HandSlots::SlotCount> hand_{};
    int sheet_ = 0;
    int cards_ = 0;
};

} // namespace

int PlayAutoRound(Game& e, const StrategyChart& chart, std::string& message, bool recordText)
{
    message.clear();
    RoundDriver round(e, recordText ? RoundRecording::Run : RoundRecording::Figures);
    if (round.Deal())
        return 0;

    ChartLookup chartCode(e, chart);
    std::string_view code = chartCode.Code();
    if (code.empty()) {
        message = SJIS("ストラテジー設定ファイルにエラーがあります") +
                  SJIS(" プレーヤーカード１:") + CardCode(e.F_P1CARDTBL.CardAt(0)) +
                  SJIS(" プレーヤーカード2:") + CardCode(e.F_P1CARDTBL.CardAt(1)) +
                  SJIS(" ディーラーオープンカード2:") + CardCode(e.F_DCARDTBL.CardAt(0));
        return -5;
    }

    // Only the opening decision of a round is counted.
    code = FilterCode(e, code, nullptr);
    switch (FirstLetter(code)) {
    case 'D':
        ++e.F_DOUBLE_CNT;
        break;
    case 'P':
        ++e.F_SPLIT_CNT;
        break;
    case 'R':
        ++e.F_SURRENDER_CNT;
        break;
    default:
        break;
    }

    while (true) {
        int splitTarget = 0;
        code = FilterCode(e, code, &splitTarget);
        bool over = false;
        switch (FirstLetter(code)) {
        case 'H':
            over = round.Hit();
            break;
        case 'D':
            over = round.Double();
            break;
        case 'P':
            over = round.Split(splitTarget);
            break;
        case 'R':
            over = round.Surrender();
            break;
        default:
            // "S", and any code that is no action at all: stand.
            over = round.Stand();
            break;
        }
        if (over)
            return 0;
        code = chartCode.Code();
        if (code.empty())
            code = "S";
    }
}
