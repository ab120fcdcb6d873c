#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"

#include <string>
#include <vector>

class QListWidget;
class QShowEvent;

// The dialog "一覧表示項目設定" for the columns of the ledger's result list: "デフォルト項目"
// lists the 29 display names, "カスタム項目" the chosen ones (both with multiple selection).
// "追加>>" appends the selected names, "挿入>>" inserts them before the first selected chosen
// name (a name already chosen is not added twice); "<<削除" removes the selected chosen names.
// OK refuses an empty choice and writes the display item file whole.
//
// When first shown it reads the display item file; a missing one is written with all 29
// names, and a damaged one is said once and treated as missing (OK then rewrites it).
class TItemSelectForm : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TItemSelectForm(QWidget* parent = nullptr);

    // The chosen names in order, code page 932.
    std::vector<std::string> ChosenItems() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadChosenItems();
    // The selected default names in list order that are not chosen yet.
    std::vector<std::string> NamesToAdd() const;

    void BtnAddClick();
    void BtnInsertClick();
    void BtnDeleteClick();
    void BtnOKClick();

    QListWidget* defaults_ = nullptr;
    QListWidget* chosen_ = nullptr;
    bool painted_ = false;
};
