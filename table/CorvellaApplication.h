#pragma once

#include <QApplication>

#include <exception>

// The main program's application object: an exception that escapes an event handler is
// caught here, before it can cross Qt's event loop, and shown in the standard error box.
class CorvellaApplication : public QApplication
{
public:
    CorvellaApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an unexpected error to the user.
    static void ShowUnexpectedError(std::exception_ptr error);
};
