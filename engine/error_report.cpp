#include "engine/error_report.h"

#include "engine/engine_state.h"

#include "common/datetime.h"
#include "common/eucsjis.h"
#include "common/fileio.h"

#include <string_view>
#include <vector>

std::string UnexpectedErrorMessage(const std::string& firstLine)
{
    return firstLine + SJIS("不具合レポートを開発元へ送信します") + "\r\n" +
           SJIS("ご迷惑をお掛けしますがラモンティカを再起動してください") + "\r\n";
}

void RecordErrorDetail(const std::string& detail)
{
    try {
        const std::string folder = BasePath() + "Errlog/" + FormatDateTime("yyyymmddhhnn", Now());
        ForceFolders(folder);
        AppendTextLine(FormatDateTime("yyyy/mm/dd hh:nn:ss", Now()) + " " + detail,
                       folder + "/error.txt");
    } catch (...) {
        // The detail never interrupts the user beyond the caller's message.
    }
}

std::string SendErrorReport(const Game& e, const ErrorReporting& reporting,
                            const std::string& patternFile, const std::string& strategyFile)
{
    try {
        const std::string folder = BasePath() + "Errlog/" + FormatDateTime("yyyymmddhhnn", Now());
        if (!FolderExists(folder))
            ForceFolders(folder);
        // A report made earlier in the same minute left its own copies here: they go first, so
        // that a file this run does not have is not sent as if it were its own.
        for (const auto& [source, copy] :
             {std::pair{patternFile, folder + "/BetSysPatternFile_Tmp.txt"},
              std::pair{strategyFile, folder + "/StrategyFile_Tmp.txt"}}) {
            DeleteFileRetry(copy);
            CopyFileRetry(source, copy);
        }

        // A dump that fails part way still goes out with the lines built so far.
        std::vector<std::string> lines;
        try {
            lines = DumpEngineState(e, reporting.shell ? reporting.shell() : DumpShell{});
        } catch (...) {
        }
        std::string text;
        for (const std::string& line : lines) {
            text += line;
            text += "\r\n";
        }
        WriteWholeFile(folder + "/" + FormatDateTime("yyyymmddhhnn", Now()) + ".txt", text);

        if (reporting.send)
            reporting.send(folder);
        return folder;
    } catch (...) {
        // The report never interrupts the user beyond the caller's message.
        return {};
    }
}
