/*
 * Builds a fixed-size table in which every cell gets an item up front, then reads, writes and
 * paints those cells. The constructor creates the items and hands the drawing to the delegate,
 * which asks the grid, as its parent, which cells are headings. Cell and SetCell take the column
 * first, while Qt's own calls take the row first.
 */
#include "strategy/ui/TMLStringGrid.h"

#include <QHeaderView>
#include <QPainter>

TMLStringGrid::TMLStringGrid(int columns, int rows, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The low minimum lets rows be 16 pixels high even where the style's own minimum section size
    // is larger.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TMLStringGridDelegate(this));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* item = new QTableWidgetItem;
            // Headings lack ItemIsSelectable, so a drag across them selects only the cells inside:
            // (0, 5) is a heading, (1, 1) is not.
            item->setFlags(IsFixed(column, row) ? Qt::ItemIsEnabled
                                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(row, column, item);
        }
    }
}

QString TMLStringGrid::Cell(int column, int row) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TMLStringGrid::SetCell(int column, int row, const QString& text)
{
    // Outside the grid item() returns null, and the text is dropped.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
}

void TMLStringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The parent has to be the grid: with any other parent no cell is painted as a heading.
    const auto* grid = qobject_cast<const TMLStringGrid*>(parent());
    const bool fixed = grid && grid->IsFixed(index.column(), index.row());
    painter->save();
    const QPalette& palette = option.palette;
    if (fixed)
        painter->fillRect(option.rect, palette.button());
    else if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, palette.highlight());
    else
        painter->fillRect(option.rect, palette.base());
    painter->setPen(!fixed && (option.state & QStyle::State_Selected)
                        ? palette.highlightedText().color()
                        : palette.text().color());
    painter->drawText(option.rect.adjusted(2, 2, -1, -1), Qt::AlignLeft | Qt::AlignTop,
                      index.data().toString());
    painter->restore();
}
