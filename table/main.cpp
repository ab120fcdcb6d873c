#include "table/ProductInfo.h"
#include "table/TCorvellaMain.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Files and logs write numbers with a decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("corvella"));

    TCorvellaMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
