#include "table/TCorvellaMain.h"

#include "table/ProductInfo.h"

#include <QString>

TCorvellaMain::TCorvellaMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TCorvellaMain"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(ProductName),
                                               QString::fromUtf8(ProductVersion)));
    setFixedSize(ClientWidth, FoldedClientHeight);
}
