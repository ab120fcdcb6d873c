#include "common/ui/WindowHelpers.h"

#include "common/MessagePump.h"
#include "common/textvalues.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>

void CenterOver(const QWidget* owner, QWidget* window)
{
    QRect area;
    if (owner && owner->isVisible() && !owner->window()->isMinimized()) {
        area = owner->isWindow() ? owner->frameGeometry()
                                 : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
    }
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + static_cast<int>(RoundHalfAway((area.width() - size.width()) * 0.5)),
                 area.top() +
                     static_cast<int>(RoundHalfAway((area.height() - size.height()) * 0.5)));
}

bool RunOnce(bool& flag)
{
    if (flag)
        return false;
    flag = true;
    return true;
}

QImage RotateBitmapLeft(QImage bitmap)
{
    if (bitmap.isNull())
        return bitmap;
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB888);
    QImage rotated(source.height(), source.width(), QImage::Format_RGB888);
    if (source.isNull() || rotated.isNull())
        return bitmap;
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        const uchar* from = source.constScanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(rotated.scanLine(width - 1 - x) + 3 * y, from + 3 * x, 3);
    }
    return rotated;
}

void InstallQtMessagePump()
{
    SetMessagePump([] { QCoreApplication::processEvents(); });
}
