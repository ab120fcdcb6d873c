#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"

#include <string>

class QLineEdit;

// The dialog "リスト追加" for a new entry of the place or game list: "追加" (or Enter) accepts
// the trimmed text. Refused, with a message and the dialog left open: an empty text, a
// character code page 932 lacks, and the characters list entries never hold (the comma and
// double quote would break the search conditions that quote these names).
class TListAddDlg : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TListAddDlg(QWidget* parent = nullptr);

    // The accepted entry, code page 932.
    const std::string& Entry() const { return entry_; }

private:
    void BtnAddClick();

    QLineEdit* edit_ = nullptr;
    std::string entry_;
};
