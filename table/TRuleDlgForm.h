#pragma once

#include "engine/rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPaintEvent;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QWidget;

// The rules dialog "ルール設定": decks, dealing mode, shuffle policy, surrender, split, game
// speed, table limits and starting balance. On its first paint it shows the rules file's
// values (the defaults when there is no file); "設定" checks the input, stores it in the engine
// state and writes the rules file. Until then the engine state is left alone, so "キャンセル"
// changes nothing. The rules it applies live in table/RulesInput.h.
class TRuleDlgForm : public QDialog
{
    Q_OBJECT

public:
    // With mustConfirm the dialog can only be left with "設定" ("キャンセル" is disabled).
    explicit TRuleDlgForm(Game& game, QWidget* parent = nullptr, bool mustConfirm = false);
    TRuleDlgForm(const TRuleDlgForm&) = delete;
    TRuleDlgForm& operator=(const TRuleDlgForm&) = delete;

    static constexpr int FormWidth = 550;
    static constexpr int FormHeight = 615;

    // Escape and the window manager's close leave the dialog only while "キャンセル" may.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FormPaint();
    void Button1Click();
    void Button2Click();
    void ShuffleRadioFalseClick();
    void PlayModeComboChange();

    // Sets every control to the settings; the interlocks stay silent meanwhile.
    void ShowRules(const RuleSettings& rules);
    // The settings the controls hold, with the given (checked) texts of the three edits.
    RuleSettings ChosenRules(const std::string& balance, const std::string& minimum,
                             const std::string& maximum) const;
    bool FairModeChosen() const;

    QComboBox* deckCombo_ = nullptr;
    QComboBox* playModeCombo_ = nullptr;
    QRadioButton* shuffleRadioTrue_ = nullptr;
    QRadioButton* shuffleRadioFalse_ = nullptr;
    QRadioButton* surrenderRadioNone_ = nullptr;
    QRadioButton* surrenderRadioESR_ = nullptr;
    QRadioButton* surrenderRadioLSR_ = nullptr;
    QComboBox* splitCombo_ = nullptr;
    QCheckBox* splitDasCheck_ = nullptr;
    QCheckBox* splitAceReSplit_ = nullptr;
    QCheckBox* checkBox3_ = nullptr;
    QComboBox* gameSpeedCombo_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QCheckBox* blanceMemoryCheck_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;

    Game& game_;                 // the game the confirmed rules go to
    bool painted_ = false;       // the first paint's reading is done
    bool centred_ = false;       // placed over the owner once
    bool showingValues_ = false; // controls are being set from the file: no interlock messages
};

// Creates the rules dialog centred over its owner, shows it modally and destroys it: 0 when
// the user confirmed with "設定", -1 otherwise. With mustConfirm "キャンセル" is disabled.
int ShowRulesDialog(QWidget* owner, Game& game, bool mustConfirm);
