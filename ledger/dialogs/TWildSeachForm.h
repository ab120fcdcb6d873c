#pragma once

#include "ledger/dialogs/LedgerDialogBase.h"

#include <string>

class QLineEdit;

// The dialog "ワイルド検索" for the text a note must contain. OK (or Enter) refuses, with a
// message and the dialog left open: an empty text, a character code page 932 lacks, a text
// of 15 bytes or more (seven double-byte characters at most) and the characters names never
// hold; otherwise it closes with the text between two stars.
class TWildSeachForm : public LedgerDialogBase
{
    Q_OBJECT

public:
    explicit TWildSeachForm(QWidget* parent = nullptr);

    // The accepted text as "*text*", code page 932.
    const std::string& WildText() const { return wildText_; }

private:
    void BtnOKClick();
    void Refuse(std::string_view message);

    QLineEdit* edit_ = nullptr;
    std::string wildText_;
};
