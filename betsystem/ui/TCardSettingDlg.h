#pragma once

#include "betsystem/pattern_editor_file.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The per-card dialog "システムカード設定": the stake of one card and the card to use next
// after each class of result. OK checks the fields (CheckCardFields) and closes with the new
// card, or with an unused card when every field is blank; CANCEL, Esc and the window's close
// box leave the card as it was.
class TCardSettingDlg : public QDialog
{
    Q_OBJECT

public:
    TCardSettingDlg(int cardNumber, const EditorCard& card, QWidget* parent = nullptr);
    TCardSettingDlg(const TCardSettingDlg&) = delete;
    TCardSettingDlg& operator=(const TCardSettingDlg&) = delete;

    // The card after OK.
    const EditorCard& Card() const { return card_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls(int cardNumber);
    void BtnOKClick();
    void BtnAllClearClick();

    QLineEdit* betsSetting_ = nullptr;
    std::array<QLineEdit*, 4> winNext_{};
    std::array<QLineEdit*, 3> loseNext_{};
    EditorCard card_;
    bool centred_ = false;
};

// Opens the dialog for card cardNumber: true and the new card in `card` after OK.
bool EditCard(QWidget* owner, int cardNumber, EditorCard& card);
