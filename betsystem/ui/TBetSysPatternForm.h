#pragma once

#include "betsystem/pattern_editor_file.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTableWidget;
class QWidget;

// The bet system editor "ベットシステム設定": three tabs (card-type systems with pages of 20
// cards, count systems, the automatic systems), the list of saved systems, and import,
// export, save, delete, clear-all and close. The rules it applies live in
// betsystem/pattern_editor_file.h; this class holds the widgets and their wiring.
class TBetSysPatternForm : public QDialog
{
    Q_OBJECT

public:
    explicit TBetSysPatternForm(QWidget* parent = nullptr);
    TBetSysPatternForm(const TBetSysPatternForm&) = delete;
    TBetSysPatternForm& operator=(const TBetSysPatternForm&) = delete;

    // Whether anything differs from what was last loaded, saved or cleared (every tab), or a
    // card was set or a file imported since.
    bool IsModified() const;

    // Esc, the close box and "閉じる": asks about unsaved changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Proceed { Go, Stay };

    void BuildControls();
    QWidget* BuildCardTab();
    QWidget* BuildCountTab();
    QWidget* BuildSpecialTab();

    // Widgets to model and back.
    PatternModel ReadModel() const;
    void ShowModel(const PatternModel& model);
    void ShowPage();
    void ShowModeTab(const PatternModel& model);
    PatternMode ActiveMode() const;
    void MarkUnmodified();

    void FillList();
    // Shows the name in the list (the prompt for an empty name or one not listed).
    void SelectListName(const std::string& name);
    void ClearAll(bool resetList);
    // Yes: go on without saving; No: save first (stay when that fails); Cancel, Esc: stay.
    Proceed AskDiscard();
    // The name and the active tab's checks; messages shown. The trimmed name when they pass.
    bool CheckBeforeWriting(PatternMode mode, std::string& name);
    bool Save();

    void ComboBox1Select(int index);
    void BtnInputClick();
    void BtnOutputClick();
    void BtnAllClearClick();
    void BtnDeleteClick();
    void CardSettingClick(int row);
    void PageBarChange(int value);

    QComboBox* comboBox1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QWidget* tsNormal_ = nullptr;
    QWidget* tsCount_ = nullptr;
    QWidget* tsSpecial_ = nullptr;

    QSlider* pageBar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    std::array<QLabel*, CardsPerPage> cardNo_{};
    std::array<QLabel*, CardsPerPage> bets_{};
    std::array<QLabel*, CardsPerPage> winNext_{};
    std::array<QLabel*, CardsPerPage> loseNext_{};

    QRadioButton* hiLoRadio_ = nullptr;
    QRadioButton* koRadio_ = nullptr;
    QRadioButton* hiOptRadio_ = nullptr;
    QRadioButton* defBetRadio1_ = nullptr;
    QRadioButton* defBetRadio2_ = nullptr;
    QLineEdit* cntDefBets_ = nullptr;
    std::array<QCheckBox*, ConditionRows> jyokenCheck_{};
    std::array<std::array<QComboBox*, 3>, ConditionRows> jyokenCombo_{};

    QTabWidget* pageControl2_ = nullptr;
    QLineEdit* edCocomoDefBet_ = nullptr;
    QLineEdit* edCocomoMax_ = nullptr;
    QButtonGroup* rgCocomoIsMax_ = nullptr;
    QTableWidget* sgUnitUnit_ = nullptr;
    QLineEdit* edUnitMax_ = nullptr;
    QButtonGroup* rgUnitIsMax_ = nullptr;
    QTableWidget* sgUnitCocomo_ = nullptr;
    QLineEdit* edUnitCocomoMax_ = nullptr;
    QButtonGroup* rgUnitCocomoIsMax_ = nullptr;

    std::vector<EditorCard> cards_ = std::vector<EditorCard>(CardsPerPage);
    int page_ = 1;
    std::string listName_; // the saved system the list shows; empty: the prompt
    PatternModel baseline_;
    bool modified_ = false;
    bool centred_ = false;
};
