#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"
#include "ledger/search_condition.h"

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QShowEvent;
class QVBoxLayout;

// The dialog "検索条件追加": up to five comparisons joined by AND or OR, and the saved
// condition patterns.
//
// Each row has an item list, a type field, a comparison list, a value list and (rows 1 to 4)
// a connector list. The rows fill in order: choosing in a list empties and disables every
// control after it, and a control is enabled only when the one before it holds a choice (the
// comparisons once an item is chosen, the values once a comparison other than "ワイルド" is,
// the connector once there is a value, the next row's item after AND or OR). The value list
// is filled from the item's value index file but also takes a typed value; "ワイルド" asks
// for the text with TWildSeachForm instead. OK builds the condition of the rows up to the
// first "終了" (or all five), checking each value for its item.
//
// The patterns store the texts of the 19 lists and 5 type fields under a name (the controls
// "ComboBox1" ... "ComboBox19" and "Edit1" ... "Edit5", see search_condition.h).
class TJyokenSerachForm : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TJyokenSerachForm(QWidget* parent = nullptr);

    // The condition text after OK, code page 932.
    const std::string& SearchCondition() const { return condition_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls of a row, in their order along the row.
    enum Column { ItemColumn, ComparisonColumn, ValueColumn, ConnectorColumn };
    struct RowControls
    {
        QComboBox* item = nullptr;
        QLineEdit* type = nullptr;
        QComboBox* comparison = nullptr;
        QComboBox* value = nullptr;
        QComboBox* connector = nullptr; // null in the last row
    };

    void BuildControls();
    void BuildPatternControls(QVBoxLayout* layout);

    void ItemChoose(int row);
    void ComparisonChoose(int row);
    void ValueChoose(int row);
    void ConnectorChoose(int row);
    // Empties and disables every control after the one of that row and column.
    void EmptyAfter(int row, Column column);
    // Enables exactly the controls whose predecessor holds a choice.
    void UpdateEnabling();
    // Fills a value list from its item's value index file; false when the file is missing
    // or unreadable (with a message when `tell`).
    bool FillValues(int row, bool tell);

    ConditionRows Rows() const;
    SearchPattern Pattern() const;
    void ApplyPattern(const SearchPattern& pattern);
    void FillPatternList();
    // The pattern name of the selected list entry, or nothing.
    std::optional<std::string> SelectedPattern() const;

    void BtnOKClick();
    void BtnClearClick();
    void BtnSavePatternClick();
    void BtnLoadPatternClick();
    void BtnDeletePatternClick();

    std::array<RowControls, kConditionRowCount> rows_;
    QListWidget* patterns_ = nullptr;
    QLineEdit* patternName_ = nullptr;
    bool painted_ = false;
    std::string condition_;
};
