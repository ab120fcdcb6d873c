#pragma once

#include <QApplication>

#include <exception>
#include <string>

// The main program's application object: an exception that escapes an event handler is
// caught here, before it can cross Qt's event loop, and shown in the standard error box.
class CorvellaApplication : public QApplication
{
public:
    CorvellaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an unexpected error to the user.
    static void ShowUnexpectedError(std::exception_ptr error);
    // Its text (code page 932): a file error in words; anything else the program's own
    // message, with the exception's text kept in the error folder.
    static std::string UnexpectedErrorText(std::exception_ptr error);
};
