#include "table/TCorvellaMain.h"

#include "table/ProductInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

TCorvellaMain::TCorvellaMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TCorvellaMain"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(ProductName),
                                               QString::fromUtf8(ProductVersion)));
    setFixedSize(ClientWidth, FoldedClientHeight);

    // The table: the felt picture that the cards, chips and actions are laid on.
    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("Panel4"));
    auto* tablePicture = new QLabel(table);
    tablePicture->setObjectName(QStringLiteral("TableIMG"));
    tablePicture->setPixmap(QPixmap(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("image/table.bmp"))));
    tablePicture->adjustSize();
    setCentralWidget(table);

    // Centred on the screen; at the origin when there is no screen to centre on.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    } else {
        move(0, 0);
    }
}
