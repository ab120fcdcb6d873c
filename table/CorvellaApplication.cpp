#include "table/CorvellaApplication.h"

#include "presentation/MMTimer.h"

#include "engine/error_report.h"

#include "common/error_text.h"
#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"

#include <QWidget>

#include <stdexcept>

CorvellaApplication::CorvellaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    TMMTimer::SetErrorHandler(&CorvellaApplication::ShowUnexpectedError);
}

bool CorvellaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowUnexpectedError(std::current_exception());
    }
    return false;
}

std::string CorvellaApplication::UnexpectedErrorText(std::exception_ptr error)
{
    std::string detail = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const FileError& e) {
        // A file that cannot be read or written: what and why, in words the user can act on.
        return FileErrorText(e);
    } catch (const std::exception& e) {
        detail = e.what();
    } catch (...) {
    }
    // The technical text is for the maker, kept in the error folder; the user gets the
    // program's own message.
    RecordErrorDetail(detail);
    return SJIS("予期せぬエラーが発生しました") + "\r\n" +
           SJIS("ご迷惑をお掛けしますがラモンティカを再起動してください") + "\r\n";
}

void CorvellaApplication::ShowUnexpectedError(std::exception_ptr error)
{
    MessageBoxCentered(QApplication::activeWindow(), UnexpectedErrorText(error),
                       QMessageBox::Critical, QMessageBox::Ok);
}
