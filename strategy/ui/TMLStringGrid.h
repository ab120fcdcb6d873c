#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

// The string grid of the table-like windows: columns x rows cells addressed as (column, row)
// from 0, the first row and the first column fixed headings (grey, never selected). Cells are
// not edited by typing. Its drawing writes a cell's text with its line breaks honoured, 2
// pixels in from the cell's left and top edges; a window that draws its cells itself installs
// its own delegate.
class TMLStringGrid : public QTableWidget
{
    Q_OBJECT

public:
    TMLStringGrid(int columns, int rows, QWidget* parent = nullptr);
    TMLStringGrid(const TMLStringGrid&) = delete;
    TMLStringGrid& operator=(const TMLStringGrid&) = delete;

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    bool IsFixed(int column, int row) const { return column == 0 || row == 0; }

    static constexpr int DefaultRowHeight = 16;
};

// The grid's own cell drawing: the fixed cells on the button colour, every text top-left with
// its line breaks.
class TMLStringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
