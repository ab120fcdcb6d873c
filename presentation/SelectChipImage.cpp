#include "presentation/SelectChipImage.h"

#include "presentation/PictureKey.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// The distance between the chip and the copy under it.
constexpr int LiftOffset = 4;

struct Selection
{
    QPointer<QLabel> image;
    // Its own picture (an image: this outlives the application object, which pixmaps must not).
    QImage saved;
};

Selection& Selected()
{
    static Selection selection;
    return selection;
}

// The picture cleared with its bottom-left colour and the chip drawn twice, stretched into the
// squares (4, 4)-(w, w) and (0, 0)-(w - 4, w - 4), w being the picture's width; the felt
// around the chip is see-through, so the lower copy shows round the upper one.
QPixmap LiftedChip(const QImage& source)
{
    const QImage chip = KeyedOutBottomLeft(source);
    const int w = source.width();
    QImage lifted(source.size(), QImage::Format_ARGB32_Premultiplied);
    lifted.fill(BottomLeftColour(source));
    QPainter painter(&lifted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(LiftOffset, LiftOffset, w - LiftOffset, w - LiftOffset), chip);
    painter.drawImage(QRect(0, 0, w - LiftOffset, w - LiftOffset), chip);
    painter.end();
    lifted.setDevicePixelRatio(source.devicePixelRatio());
    return QPixmap::fromImage(lifted);
}

} // namespace

void SelectChipImage(QLabel* image)
{
    Selection& selection = Selected();
    if (image && image == selection.image)
        return;
    if (selection.image)
        selection.image->setPixmap(QPixmap::fromImage(selection.saved));
    selection.image = image;
    selection.saved = image ? image->pixmap().toImage() : QImage();
    if (image && !selection.saved.isNull())
        image->setPixmap(LiftedChip(selection.saved));
}

QLabel* SelectedChipImage()
{
    return Selected().image;
}
