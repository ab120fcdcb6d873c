#include "table/ProductInfo.h"
#include "table/TCorvellaMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvella"));

    TCorvellaMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
