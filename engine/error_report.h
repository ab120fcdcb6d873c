#pragma once

// The error report of an automatic run that failed unexpectedly: the whole engine state as
// a dump, with copies of the run's strategy and bet pattern files, in a new folder
// "Errlog/<yyyymmddhhnn>" below the program folder. Packing that folder into an archive and
// sending it to the maker's server is done by the sender the program gives (the network part
// of the program makes one); without one the folder stays for the user to send.

#include <functional>
#include <string>

// Receives the report folder (code page 932 path, no trailing "/") once it is written.
// Failures stay silent: the report never interrupts the user.
using ErrorReportSender = std::function<void(const std::string& reportFolder)>;

struct DumpShell;
// Gives the dump the program's own state beside the game's.
using ErrorReportShell = std::function<DumpShell()>;

// Where a program's error reports go and what they dump beside the game, handed to whatever
// may report an error (the table window, a run through its host). Either may be empty: the
// report then stays on the machine, or the program's fields are dumped empty.
struct ErrorReporting
{
    ErrorReportSender send;
    ErrorReportShell shell;
};

struct Game;
// Writes the report folder, with the dump of the game given, and hands it to the sender;
// returns the folder.
std::string SendErrorReport(const Game& e, const ErrorReporting& reporting,
                            const std::string& patternFile, const std::string& strategyFile);

// Keeps the technical detail of an unexpected error (an exception's text, any encoding) for
// the maker, away from the user's message: a line with the time is appended to
// "Errlog/<yyyymmddhhnn>/error.txt", the folder a report of the same minute is packed from.
// Failures stay silent.
void RecordErrorDetail(const std::string& detail);

// The message a handler shows for an unexpected error: its first line (code page 932, naming
// the handler's fixed code, "予期せぬエラーが発生しました エラーコード:-50\r\n"), then
// "不具合レポートを開発元へ送信します" and
// "ご迷惑をお掛けしますがラモンティカを再起動してください", each ended by "\r\n".
std::string UnexpectedErrorMessage(const std::string& firstLine);
