#include "launcher/TForm1.h"

#include "common/ui/JapaneseQtTexts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ramontica"));
    InstallJapaneseQtTexts();

    TForm1 window;
    window.show();
    return QApplication::exec();
}
