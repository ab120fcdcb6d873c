#include "PageOf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <cmath>

namespace {

int PageAt(const QTextDocument& doc, qreal y)
{
    const qreal pageHeight = doc.pageSize().height();
    return pageHeight > 0 ? static_cast<int>(std::floor(y / pageHeight)) : 0;
}

} // namespace

int PageOfLine(const QTextDocument& doc, const QTextBlock& block, WhichLine which)
{
    // blockBoundingRect() is in document coordinates, also for blocks inside tables; the
    // lines are placed relative to it, pushed down past page ends by the layout.
    qreal y = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    if (layout != nullptr && layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(which == FirstLine ? 0 : layout->lineCount() - 1);
        y += line.y() + line.height() / 2;
    }
    return PageAt(doc, y);
}

int PageOfFrameTop(const QTextDocument& doc, QTextFrame* frame)
{
    // Top-level frames are placed relative to the root frame, which has no margin here.
    return PageAt(doc, doc.documentLayout()->frameBoundingRect(frame).top());
}
