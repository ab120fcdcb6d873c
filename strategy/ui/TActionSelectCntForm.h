#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class ActionPanel;
class QLabel;
class QShowEvent;

// The count-action dialog "カウント別アクション選択": a threshold moved with "↑" and "↓", the
// action below it and the action at or above it (each chosen with TActionSelectForm by a
// click on its panel). Controls: CountGroup, CountPanel, DownBtn, UpBtn, UnderGroup,
// UnderPanel, OverGroup, OverPanel, SetBtn, CancelBtn.
class TActionSelectCntForm : public QDialog
{
    Q_OBJECT

public:
    // current: the cell's text; a count cell ("H,3,S") presets the three parts, a plain code
    // the below-threshold action.
    explicit TActionSelectCntForm(std::string_view current, QWidget* parent = nullptr);
    TActionSelectCntForm(const TActionSelectCntForm&) = delete;
    TActionSelectCntForm& operator=(const TActionSelectCntForm&) = delete;

    // "below,threshold,above" once set; empty before.
    const std::string& Answer() const { return answer_; }

    // Shows the dialog modally over the owner: the new count cell text, or `current`
    // unchanged when it was cancelled or closed.
    static std::string Choose(QWidget* owner, std::string_view current);

    static constexpr int FormWidth = 380;
    static constexpr int FormHeight = 380;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StepThreshold(int step);
    void ChooseAction(ActionPanel* panel);
    void SetBtnClick();

    ActionPanel* countPanel_ = nullptr;
    ActionPanel* underPanel_ = nullptr;
    ActionPanel* overPanel_ = nullptr;
    std::string answer_;
    bool centred_ = false;
};
