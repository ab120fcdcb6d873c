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

// The run's lines, kept in a temporary file beside the log file while the run lasts, so a
// run of a million rounds needs no memory for them.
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
    long long LineCount() const { return lineCount_; }
    const std::string& LastLine() const { return lastLine_; }
    const std::string& Path() const { return logPath_; }

    // Appends the end line, then writes the log file: the report, then every line of the
    // run. The file appears whole or not at all.
    void WriteReport(const Game& e, const DateTime& endTime);

private:
    std::string logPath_;
    std::string bodyPath_;
    // The work file, made at once so that a folder that cannot be written refuses the run
    // before it starts; the lines are kept in memory up to keptBytes_, and only a longer run
    // writes them there.
    std::unique_ptr<FileWriter> body_;
    std::size_t keptBytes_;
    std::string kept_;
    bool spilled_ = false;
    long long lineCount_ = 0;
    std::string lastLine_;
};

// Appends the round line of the round just played. mode is the bet system's mode; for
// "Special" the bet system's unit list is added.
void AddRoundLine(const Game& e, std::string_view mode, std::string_view unitText, PlayLog& log);
// The round line itself.
std::string RoundLine(const Game& e, std::string_view mode, std::string_view unitText);
