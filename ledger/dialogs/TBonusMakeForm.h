#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"

#include <string>

class QLineEdit;

// The dialog "ボーナスの追加": a bonus name and the wager required to clear it. "追加" checks
// the name, the amount (1 ... 100000) and the name's characters in that order, asks before
// replacing a bonus of the same name, writes a new bonus file (nothing wagered yet) and
// closes. Enter in the name moves to the amount; Enter in the amount presses "追加".
class TBonusMakeForm : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TBonusMakeForm(QWidget* parent = nullptr);

    // The name of the bonus written, code page 932.
    const std::string& BonusName() const { return bonusName_; }

private:
    void EditNameEnter();
    void EditAmountEnter();
    void BtnAddClick();
    // Shows the message and puts the focus on the field.
    void Refuse(std::string_view message, QLineEdit* field);

    QLineEdit* name_ = nullptr;
    QLineEdit* amount_ = nullptr;
    std::string bonusName_;
};
