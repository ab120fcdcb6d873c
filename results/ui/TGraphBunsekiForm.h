#pragma once

#include <QDialog>

#include <string_view>

class QTableWidget;

// The summary table "詳細解析値" of a graph: a grid of 2 columns and 20 rows, a label and its
// value on each row, every cell centred. Shown beside the graph window, not modally.
class TGraphBunsekiForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGraphBunsekiForm(QWidget* parent = nullptr);
    TGraphBunsekiForm(const TGraphBunsekiForm&) = delete;
    TGraphBunsekiForm& operator=(const TGraphBunsekiForm&) = delete;

    static constexpr int ColumnCount = 2;
    static constexpr int RowCount = 20;
    static constexpr int ColumnWidth = 180;
    static constexpr int RowHeight = 25;

    // Empties every cell and fills the rows from a graph's summary text (code page 932).
    void ShowSummary(std::string_view summaryText);

private:
    QTableWidget* grid_ = nullptr; // MLStringGrid1
};
