#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"
#include "ledger/dialogs/dialog_rules.h"

#include <array>

class QLineEdit;

// The bonus progress dialog "ボーナス消化進捗": seven rows "【n】反映率 [rate] ％のゲームに
// [bet] ベットした". Enter moves to the next field, and in the last bet field presses OK. OK
// checks the rows (CheckBonusProgress) and closes with the amount newly wagered; a refused
// row shows its message with the focus on the offending field.
class TBonusConditionForm : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TBonusConditionForm(QWidget* parent = nullptr);

    // The amount wagered after OK; 0 before.
    long long Wagered() const { return wagered_; }

private:
    void BtnOKClick();

    std::array<QLineEdit*, kBonusProgressRows> rates_{};
    std::array<QLineEdit*, kBonusProgressRows> bets_{};
    long long wagered_ = 0;
};
