#include "engine/play_log.h"

#include "engine/engine_state.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/textvalues.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The lines of a log are kept in blocks of this size; a new block is begun when the last one
// has less room than a line of usual length (a longer line makes its block grow).
constexpr std::size_t BlockBytes = std::size_t{4} << 20;
constexpr std::size_t LineRoom = 1024;

// A fixed piece of a line (a label, a bracket), kept padded so that it is copied in one
// move of a constant size.
struct Piece
{
    explicit Piece(std::string_view text) : whole(text)
    {
        std::memcpy(padded, text.data(), std::min(text.size(), sizeof padded));
    }
    std::string_view whole;
    char padded[32] = {};
};

// The log's texts of a card code or marker, written once from the engine's own.
struct EntryText
{
    char text[16];
    std::uint8_t size = 0;
};

// A line put together in a buffer large enough for it (worked out by the caller, with
// LineSlack bytes more: a piece or an entry is copied whole, padding and all, and the next
// one writes over its padding), so that no piece of it checks for room.
constexpr std::size_t LineSlack = 32;

class LineBuilder
{
public:
    explicit LineBuilder(char* buffer) : begin_(buffer), p_(buffer) {}

    void Put(std::string_view text)
    {
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }
    void Put(const Piece& piece)
    {
        if (piece.whole.size() <= sizeof piece.padded)
            std::memcpy(p_, piece.padded, sizeof piece.padded);
        else
            std::memcpy(p_, piece.whole.data(), piece.whole.size());
        p_ += piece.whole.size();
    }
    void Put(const EntryText& entry)
    {
        std::memcpy(p_, entry.text, sizeof entry.text);
        p_ += entry.size;
    }
    void Put(char c) { *p_++ = c; }
    void Decimal(long long value) { p_ = std::to_chars(p_, p_ + 24, value).ptr; }
    std::string_view Text() const
    {
        return std::string_view(begin_, static_cast<std::size_t>(p_ - begin_));
    }

private:
    char* begin_;
    char* p_;
};

const std::array<EntryText, 256>& EntryTexts()
{
    static const std::array<EntryText, 256> texts = [] {
        std::array<EntryText, 256> all{};
        const auto keep = [&all](int code, const std::string& text) {
            EntryText& entry = all[static_cast<std::size_t>(code)];
            entry.size = static_cast<std::uint8_t>(std::min(text.size(), sizeof entry.text));
            std::memcpy(entry.text, text.data(), entry.size);
        };
        for (int code = 1; code <= 52; ++code) {
            std::string text;
            AppendCardCode(text, Card::FromCode(static_cast<std::uint8_t>(code)));
            keep(code, text);
        }
        keep(static_cast<int>(HandMarker::Surrender), MarkerText(HandMarker::Surrender));
        return all;
    }();
    return texts;
}

// The most a hand's text adds to its label: the total, the brackets and every slot's entry
// with its arrow.
constexpr std::size_t HandTextRoom = 64 + HandSlots::SlotCount * (16 + 4);

// "%s【%s】：(c1→c2→…)": the entries are the hand's cards up to its end marker or an empty
// slot, trimmed of blanks (card codes and markers never contain any).
template <typename Label>
void PutHand(LineBuilder& out, const Label& label, const HandSlots& hand, const Total& total)
{
    static const Piece open(SJIS("【"));
    static const Piece close(SJIS("】："));
    static const Piece arrow(SJIS("→"));
    const std::array<EntryText, 256>& entries = EntryTexts();
    out.Put(label);
    out.Put(open);
    out.Decimal(total.low);
    if (total.high != 0) {
        out.Put('/');
        out.Decimal(total.high);
    }
    out.Put(close);
    out.Put('(');
    for (int slot = 0; slot < hand.Size() && slot < HandSlots::SlotCount; ++slot) {
        const HandMarker marker = hand.MarkerAt(slot);
        if (hand.IsEmptyAt(slot) || marker == HandMarker::End || marker == HandMarker::Burst)
            break;
        if (slot != 0)
            out.Put(arrow);
        const EntryText& entry =
            entries[marker == HandMarker::Surrender ? static_cast<std::size_t>(marker)
                                                    : hand.CardAt(slot).Code()];
        out.Put(entry);
    }
    out.Put(')');
}

// Built by concatenation: the dealing-mode label comes from the rules file, so its length
// is not bounded by anything here.
std::string MarkLine(const Game& e, const std::string& kind, const DateTime& at)
{
    std::string line = "---" + kind + "---" + SJIS("【") + FormatDateTime("yyyy/mm/dd hh:nn", at) +
                       SJIS("】") + e.F_RANDOMMODE + SJIS(" 試行回数:");
    AppendDecimal(line, e.F_AUTOEXEC);
    line += " ----------";
    return line;
}

std::string CountLine(const Game& e, const char* format, int count)
{
    const float percent =
        e.F_ExecNo > 0 ? static_cast<float>(count) / static_cast<float>(e.F_ExecNo) * 100.0f : 0.0f;
    char buffer[200];
    const int n = std::snprintf(buffer, sizeof buffer, format, count, static_cast<double>(percent));
    return Utf8ToShiftJis(std::string_view(buffer, static_cast<size_t>(n)));
}

} // namespace

void AppendHandText(std::string& out, std::string_view label, const HandSlots& hand,
                    const Total& total)
{
    std::string buffer(label.size() + HandTextRoom + LineSlack, '\0');
    LineBuilder line(buffer.data());
    PutHand(line, label, hand, total);
    out += line.Text();
}

std::string HandText(std::string_view label, const HandSlots& hand, const Total& total)
{
    std::string text;
    text.reserve(96);
    AppendHandText(text, label, hand, total);
    return text;
}

std::string StartLine(const Game& e, const DateTime& at)
{
    return MarkLine(e, SJIS("開始"), at);
}

std::string EndLine(const Game& e, const DateTime& at)
{
    return MarkLine(e, SJIS("終了"), at);
}

std::vector<std::string> ReportLines(const Game& e)
{
    char buffer[200];
    std::vector<std::string> lines;
    lines.push_back(SJIS("【戦績詳細】※下記にはスプリットにより増加したハンドのダブル、スプリット、"
                         "サレンダーの出現回数は含まれません"));
    std::snprintf(buffer, sizeof buffer, "試行回数：%d 回", e.F_AUTOEXEC);
    lines.push_back(Utf8ToShiftJis(buffer));
    lines.push_back(SJIS("戦績内訳：") + e.F_ALLHISTORY.Text());
    std::snprintf(buffer, sizeof buffer, "最大連勝数：%d 回", e.F_WINMAX);
    lines.push_back(Utf8ToShiftJis(buffer));
    std::snprintf(buffer, sizeof buffer, "最大連敗数：%d 回", e.F_LOSEMAX);
    lines.push_back(Utf8ToShiftJis(buffer));
    lines.push_back(CountLine(e, "BJ回数：%d 回（%.2f %%）", e.F_P_BJ_CNT));
    lines.push_back(CountLine(e, "バースト回数：%d 回（%.2f %%）", e.F_P_BURST_CNT));
    lines.push_back(CountLine(e, "ダブル回数：%d 回（%.2f %%）", e.F_DOUBLE_CNT));
    lines.push_back(CountLine(e, "スプリット回数：%d 回（%.2f %%）", e.F_SPLIT_CNT));
    lines.push_back(CountLine(e, "サレンダー回数：%d 回（%.2f %%）", e.F_SURRENDER_CNT));
    lines.emplace_back();
    lines.push_back(CountLine(e, "ディーラーBJ回数：%d 回（%.2f %%）", e.F_D_BJ_CNT));
    lines.push_back(CountLine(e, "ディーラーバースト回数：%d 回（%.2f %%）", e.F_D_BURST_CNT));
    lines.emplace_back();
    return lines;
}

void AppendRoundLine(std::string& out, const Game& e, std::string_view mode,
                     std::string_view unitText)
{
    static const Piece round(SJIS("ラウンド:"));
    static const Piece stake(SJIS(" ベット額:"));
    static const Piece returned(SJIS(" 獲得賞金:"));
    static const Piece balance(SJIS(" 【残高:"));
    static const Piece balanceEnd(SJIS("】"));
    static const Piece dealer(SJIS("  ディーラー"));
    static const Piece players[] = {
        Piece(SJIS("  プレーヤー")), Piece(SJIS("  プレーヤー（シート2）")),
        Piece(SJIS("  プレーヤー（シート3）")), Piece(SJIS("  プレーヤー（シート4）"))};
    static const Piece units(SJIS("  残ユニット：("));
    const HandSlots* const hands[] = {&e.F_P1CARDTBL, &e.F_P2CARDTBL, &e.F_P3CARDTBL,
                                      &e.F_P4CARDTBL};
    const Total* const totals[] = {&e.F_PTOTALNO, &e.F_PTOTALNO2, &e.F_PTOTALNO3, &e.F_PTOTALNO4};
    const bool special = mode == "Special";
    const std::string& stakeText = e.F_BETSTOTAL.Text();
    const std::string& returnedText = e.F_REPAYMENT.Text();
    const std::string& balanceText = e.F_BALANCE.Text();

    // Every piece's length is known before the line is written: a line of usual length is put
    // together on the stack and appended at once.
    std::size_t room = 256 + LineSlack + stakeText.size() + returnedText.size() +
                       balanceText.size() + dealer.whole.size() + HandTextRoom +
                       (special ? unitText.size() : 0);
    for (const Piece& label : players)
        room += label.whole.size() + HandTextRoom;
    char stack[4096];
    std::string heap;
    char* buffer = stack;
    if (room > sizeof stack) {
        heap.resize(room);
        buffer = heap.data();
    }
    LineBuilder line(buffer);
    line.Put(round);
    line.Decimal(e.F_ExecNo);
    line.Put(stake);
    line.Put(stakeText);
    line.Put(returned);
    line.Put(returnedText);
    line.Put(balance);
    line.Put(balanceText);
    line.Put(balanceEnd);
    PutHand(line, dealer, e.F_DCARDTBL, e.F_DTOTALNO);
    for (int sheet = 0; sheet < 4 && (sheet == 0 || e.F_HANDTOTAL > sheet); ++sheet) {
        line.Put(' ');
        PutHand(line, players[sheet], *hands[sheet], *totals[sheet]);
    }
    if (special) {
        line.Put(units);
        line.Put(unitText);
        line.Put(')');
    }
    out += line.Text();
}

std::string RoundLine(const Game& e, std::string_view mode, std::string_view unitText)
{
    std::string line;
    line.reserve(320);
    AppendRoundLine(line, e, mode, unitText);
    return line;
}

void AddRoundLine(const Game& e, std::string_view mode, std::string_view unitText, PlayLog& log)
{
    log.AddWith([&](std::string& out) { AppendRoundLine(out, e, mode, unitText); });
}

PlayLog::PlayLog(std::string logPath, std::size_t keptBytes)
    : logPath_(std::move(logPath)), bodyPath_(logPath_ + ".run"), keptBytes_(keptBytes)
{
    body_ = std::make_unique<FileWriter>(bodyPath_, FileWriter::Mode::Replace);
}

PlayLog::~PlayLog()
{
    body_.reset();
    DeleteFileRetry(bodyPath_);
}

std::string& PlayLog::Room()
{
    if (!blocks_.empty()) {
        std::string& last = blocks_.back();
        if (last.capacity() - last.size() >= LineRoom)
            return last;
        if (spilled_) {
            // A run too long to keep: its lines go on in the work file, a block at a time.
            body_->Write(last);
            last.clear();
            return last;
        }
        keptSize_ += last.size();
    }
    std::string& block = blocks_.emplace_back();
    block.reserve(BlockBytes);
    return block;
}

void PlayLog::Ended(std::size_t start)
{
    std::string& block = blocks_.back();
    lastStart_ = start;
    lastLength_ = block.size() - start;
    block += "\r\n";
    ++lineCount_;
    if (!spilled_ && keptSize_ + block.size() > keptBytes_)
        Spill();
}

void PlayLog::Spill()
{
    // Every full block goes to the work file; the last one, which holds the last line, stays
    // until it is full in its turn.
    for (std::size_t i = 0; i + 1 < blocks_.size(); ++i)
        body_->Write(blocks_[i]);
    blocks_.erase(blocks_.begin(), blocks_.end() - 1);
    keptSize_ = 0;
    spilled_ = true;
}

void PlayLog::Add(std::string_view line)
{
    AddWith([line](std::string& out) { out += line; });
}

void PlayLog::Add(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Add(line);
}

std::string PlayLog::LastLine() const
{
    return lineCount_ == 0 ? std::string() : blocks_.back().substr(lastStart_, lastLength_);
}

void PlayLog::WriteReport(const Game& e, const DateTime& endTime)
{
    Add(EndLine(e, endTime));
    if (spilled_)
        body_->Write(blocks_.back());
    body_->Close();

    // The report goes first, so the lines of the run follow it: from memory, written once, or
    // copied from the work file of a run too long to keep.
    const std::string partPath = logPath_ + ".part";
    {
        FileWriter out(partPath, FileWriter::Mode::Replace);
        for (const std::string& line : ReportLines(e))
            out.WriteLine(line);
        if (spilled_) {
            out.WriteFileContents(bodyPath_);
        } else {
            for (const std::string& block : blocks_)
                out.Write(block);
        }
        out.Close();
    }
    if (!MoveFileOver(partPath, logPath_)) {
        DeleteFileRetry(partPath);
        throw FileError(errno, logPath_, "rename");
    }
}
