#include "table/CorvellaApplication.h"

#include "presentation/MMTimer.h"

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

void CorvellaApplication::ShowUnexpectedError(std::exception_ptr error)
{
    std::string text = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    MessageBoxCentered(QApplication::activeWindow(), Utf8ToShiftJis(text), QMessageBox::Critical,
                       QMessageBox::Ok);
}
