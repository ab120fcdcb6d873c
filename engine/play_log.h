#pragma once

// The play log of an automatic run: a start line, one line per round, the engine's notices
// and an end line; when the run ends, the statistics report is written first and the run's
// lines follow it. All text is code page 932.

#include "common/datetime.h"
#include "common/filewriter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class HandSlots;
struct Game;
struct Total;

// "%s【%s】：(c1→c2→…)": the label, the total, and the hand's entries up to its marker.
std::string HandText(std::string_view label, const HandSlots& hand, const Total& total);
// The same appended to a text.
void AppendHandText(std::string& out, std::string_view label, const HandSlots& hand,
                    const Total& total);

// "---開始---【yyyy/mm/dd hh:nn】mode 試行回数:n ----------" and the end line alike.
std::string StartLine(const Game& e, const DateTime& at);
std::string EndLine(const Game& e, const DateTime& at);

// The statistics report from the engine's counters (percentages over F_ExecNo rounds).
std::vector<std::string> ReportLines(const Game& e);

// The run's lines, kept in memory while the run lasts (in blocks that are filled in place, so
// a growing log is never copied), or, for a run too long for that, in a temporary file beside
// the log file.
class PlayLog
{
public:
    // Creates the temporary file; raises FileError when the log folder cannot be written.
    // keptBytes: how much of the run's lines is kept in memory before they go on in the work
    // file (a run of a million rounds is about 130 MB).
    explicit PlayLog(std::string logPath, std::size_t keptBytes = std::size_t{256} << 20);
    ~PlayLog();
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    void Add(std::string_view line);
    void Add(const std::vector<std::string>& lines);
    // Adds the line that append(std::string& text) appends to text, written in place where
    // the log keeps it: the text holds earlier lines, which append leaves alone.
    template <typename Append>
    void AddWith(Append&& append)
    {
        std::string& block = Room();
        const std::size_t start = block.size();
        append(block);
        Ended(start);
    }
    long long LineCount() const { return lineCount_; }
    // The line added last (empty when there is none).
    std::string LastLine() const;
    const std::string& Path() const { return logPath_; }

    // Appends the end line, then writes the log file: the report, then every line of the
    // run. The file appears whole or not at all.
    void WriteReport(const Game& e, const DateTime& endTime);

private:
    // The block the next line goes to, with room for a line of usual length.
    std::string& Room();
    // The line that starts at start of the last block is complete.
    void Ended(std::size_t start);
    void Spill();

    std::string logPath_;
    std::string bodyPath_;
    // The work file, made at once so that a folder that cannot be written refuses the run
    // before it starts; the lines are kept in memory up to keptBytes_, and only a longer run
    // writes them there.
    std::unique_ptr<FileWriter> body_;
    std::size_t keptBytes_;
    // The lines kept, each "\r\n"-ended, in blocks of about BlockBytes; a line never spans
    // two blocks.
    std::vector<std::string> blocks_;
    std::size_t keptSize_ = 0; // bytes in the blocks before the last one
    bool spilled_ = false;
    long long lineCount_ = 0;
    // The last line: where it starts in the last block, and its length.
    std::size_t lastStart_ = 0;
    std::size_t lastLength_ = 0;
};

// Appends the round line of the round just played. mode is the bet system's mode; for
// "Special" the bet system's unit list is added.
void AddRoundLine(const Game& e, std::string_view mode, std::string_view unitText, PlayLog& log);
// The round line itself, and the same appended to a text.
std::string RoundLine(const Game& e, std::string_view mode, std::string_view unitText);
void AppendRoundLine(std::string& out, const Game& e, std::string_view mode,
                     std::string_view unitText);
