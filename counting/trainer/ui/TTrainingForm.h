#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
struct Game;

// The trainer's setup: the kind of training, its strategy chart or counting system, the decks
// and the game speed; "トレーニングを開始する" opens the training window modally, its session
// with the rules of the table's game.
class TTrainingForm : public QDialog
{
public:
    explicit TTrainingForm(const Game& table, QWidget* parent = nullptr);

    // Refills both chart lists from the strategy folder: plain charts ("Nomal") in one, count
    // charts in the other, each behind the placeholder.
    void FillStrategyLists();
    // The parameter lines for the training window, or empty after telling the user why not.
    std::vector<std::string> TrainingParameters();

    void StartButtonClick();
    void AddStrategyClick();
    void RadioClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Game& table_;
    QRadioButton* radio1_ = nullptr;
    QRadioButton* radio2_ = nullptr;
    QRadioButton* radio3_ = nullptr;
    QComboBox* strategyCombo_ = nullptr;
    QComboBox* cntStrategyCombo_ = nullptr;
    QGroupBox* countGroup_ = nullptr;
    QRadioButton* countRadios_[3] = {};
    QPushButton* button4_ = nullptr;
    QPushButton* button5_ = nullptr;
    QComboBox* deckCombo_ = nullptr;
    QComboBox* speedCombo_ = nullptr;
    bool filled_ = false;
};
