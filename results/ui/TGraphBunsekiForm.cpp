#include "results/ui/TGraphBunsekiForm.h"

#include "results/ui/FormFont.h"
#include "results/ui/GraphRules.h"

#include "common/ui/QtText.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TGraphBunsekiForm::TGraphBunsekiForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TGraphBunsekiForm"));
    setWindowTitle(QStringLiteral("詳細解析値"));
    UseFormFont(this);

    grid_ = new QTableWidget(RowCount, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("MLStringGrid1"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    for (int column = 0; column < ColumnCount; ++column)
        grid_->setColumnWidth(column, ColumnWidth);
    for (int row = 0; row < RowCount; ++row)
        grid_->setRowHeight(row, RowHeight);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell is shown whole: the grid is as large as its rows and columns.
    const int frame = 2 * grid_->frameWidth();
    grid_->setFixedSize(ColumnCount * ColumnWidth + frame, RowCount * RowHeight + frame);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TGraphBunsekiForm::ShowSummary(std::string_view summaryText)
{
    for (int row = 0; row < RowCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(row, column, cell);
        }
    }
    int row = 0;
    for (const auto& [label, value] : SummaryRows(summaryText)) {
        if (row == RowCount)
            break;
        grid_->item(row, 0)->setText(ToQt(label));
        grid_->item(row, 1)->setText(ToQt(value));
        ++row;
    }
    // A table to read: no cell stands out as chosen.
    grid_->setCurrentItem(nullptr);
    grid_->clearSelection();
}
