#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;
struct Game;

// The stop-conditions dialog "オート実行　終了条件設定": the profit and the loss at which an
// automatic run ends by itself (0 or empty: no limit). "設定" checks both boxes
// (results/ui/AutoStopInput.h) and writes them with SaveAutoStopLimits. The limits are those of
// the game it is given (the table's), which its automatic runs stop at.
class TStopJyokenForm : public QDialog
{
    Q_OBJECT

public:
    explicit TStopJyokenForm(Game& game, QWidget* parent = nullptr);
    TStopJyokenForm(const TStopJyokenForm&) = delete;
    TStopJyokenForm& operator=(const TStopJyokenForm&) = delete;

    // Reads the settings file, when there is one, into the limits and the boxes. Done before
    // the dialog shows: a damaged file gets its message then (and both boxes show 0), never
    // from inside a paint.
    void ReadSettingsFile();

    static constexpr int FormWidth = 480;
    static constexpr int FormHeight = 170;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowLimits();
    void Button1Click();

    Game& game_;
    QLineEdit* edit1_ = nullptr; // profit
    QLineEdit* edit2_ = nullptr; // loss
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    bool centred_ = false;
};

// Shows the dialog for the game modally, centred over the owner: true when the limits were set.
bool ShowAutoStopDialog(QWidget* owner, Game& game);
