#include "engine/play_log.h"

#include "engine/engine_state.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/textvalues.h"

#include <cerrno>
#include <cstdio>

namespace {

// The lines of a log are kept in blocks of this size; a new block is begun when the last one
// has less room than a line of usual length (a longer line makes its block grow).
constexpr std::size_t BlockBytes = std::size_t{4} << 20;
constexpr std::size_t LineRoom = 1024;

// Entry text of a hand's slot for the log, trimmed of blanks (card codes and markers never
// contain any).
void AppendEntries(std::string& out, const HandSlots& hand)
{
    const std::string& arrow = SJIS("→");
    bool first = true;
    for (int slot = 0; slot < hand.Size() && slot < HandSlots::SlotCount; ++slot) {
        const HandMarker marker = hand.MarkerAt(slot);
        if (hand.IsEmptyAt(slot) || marker == HandMarker::End || marker == HandMarker::Burst)
            break;
        if (!first)
            out += arrow;
        first = false;
        if (marker == HandMarker::Surrender)
            out += MarkerText(marker);
        else
            AppendCardCode(out, hand.CardAt(slot));
    }
}

// Built by concatenation: the dealing-mode label comes from the rules file, so its length
// is not bounded by anything here.
std::string MarkLine(const EngineState& e, const std::string& kind, const DateTime& at)
{
    std::string line = "---" + kind + "---" + SJIS("【") + FormatDateTime("yyyy/mm/dd hh:nn", at) +
                       SJIS("】") + e.F_RANDOMMODE + SJIS(" 試行回数:");
    AppendDecimal(line, e.F_AUTOEXEC);
    line += " ----------";
    return line;
}

std::string CountLine(const EngineState& e, const char* format, int count)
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
    out += label;
    out += SJIS("【");
    AppendDecimal(out, total.low);
    if (total.high != 0) {
        out += '/';
        AppendDecimal(out, total.high);
    }
    out += SJIS("】：");
    out += '(';
    AppendEntries(out, hand);
    out += ')';
}

std::string HandText(std::string_view label, const HandSlots& hand, const Total& total)
{
    std::string text;
    text.reserve(96);
    AppendHandText(text, label, hand, total);
    return text;
}

std::string StartLine(const EngineState& e, const DateTime& at)
{
    return MarkLine(e, SJIS("開始"), at);
}

std::string EndLine(const EngineState& e, const DateTime& at)
{
    return MarkLine(e, SJIS("終了"), at);
}

std::vector<std::string> ReportLines(const EngineState& e)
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

void AppendRoundLine(std::string& line, const EngineState& e, std::string_view mode,
                     std::string_view unitText)
{
    line += SJIS("ラウンド:");
    AppendDecimal(line, e.F_ExecNo);
    line += SJIS(" ベット額:");
    line += e.F_BETSTOTAL.Text();
    line += SJIS(" 獲得賞金:");
    line += e.F_REPAYMENT.Text();
    line += SJIS(" 【残高:");
    line += e.F_BALANCE.Text();
    line += SJIS("】");
    AppendHandText(line, SJIS("  ディーラー"), e.F_DCARDTBL, e.F_DTOTALNO);
    line += ' ';
    AppendHandText(line, SJIS("  プレーヤー"), e.F_P1CARDTBL, e.F_PTOTALNO);
    if (e.F_HANDTOTAL > 1) {
        line += ' ';
        AppendHandText(line, SJIS("  プレーヤー（シート2）"), e.F_P2CARDTBL, e.F_PTOTALNO2);
    }
    if (e.F_HANDTOTAL > 2) {
        line += ' ';
        AppendHandText(line, SJIS("  プレーヤー（シート3）"), e.F_P3CARDTBL, e.F_PTOTALNO3);
    }
    if (e.F_HANDTOTAL > 3) {
        line += ' ';
        AppendHandText(line, SJIS("  プレーヤー（シート4）"), e.F_P4CARDTBL, e.F_PTOTALNO4);
    }
    if (mode == "Special") {
        line += SJIS("  残ユニット：(");
        line += unitText;
        line += ')';
    }
}

std::string RoundLine(const EngineState& e, std::string_view mode, std::string_view unitText)
{
    std::string line;
    line.reserve(320);
    AppendRoundLine(line, e, mode, unitText);
    return line;
}

void AddRoundLine(const EngineState& e, std::string_view mode, std::string_view unitText,
                  PlayLog& log)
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

void PlayLog::WriteReport(const EngineState& e, const DateTime& endTime)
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
