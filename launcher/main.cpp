#include "launcher/TForm1.h"

#include "common/ui/JapaneseQtTexts.h"
#include "common/ui/WindowHelpers.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ramontica"));
    InstallJapaneseQtTexts();
    InstallQtMessagePump();

    TForm1 window;
    // The launcher's work ends with the start of the main program, or with the message that
    // it could not be started. When it stopped at an earlier message, the window stays until
    // the user closes it.
    QObject::connect(&window, &TForm1::Finished, &app, &QApplication::quit);
    window.show();
    return QApplication::exec();
}
