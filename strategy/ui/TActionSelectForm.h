#pragma once

#include <QDialog>

#include <string>

class QShowEvent;

// The action dialog "アクション選択": five buttons for stand, hit, double down, split and
// surrender. A double, split or surrender asks its fallback (TActionNGSelectForm). Controls:
// ActionGroup, StandBtn, HitBtn, DoubleBtn, SplitBtn, SurrenderBtn.
class TActionSelectForm : public QDialog
{
    Q_OBJECT

public:
    explicit TActionSelectForm(QWidget* parent = nullptr);
    TActionSelectForm(const TActionSelectForm&) = delete;
    TActionSelectForm& operator=(const TActionSelectForm&) = delete;

    // "S", "H", "D/H", "D/S", "P/H", "P/S", "R/H" or "R/S"; empty until a choice is made.
    const std::string& Answer() const { return answer_; }

    // Shows the dialog modally over the owner: the chosen code, or empty when it was closed
    // (also when the fallback question was closed without an answer).
    static std::string Choose(QWidget* owner);

    static constexpr int FormWidth = 315;
    static constexpr int FormHeight = 160;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(const char* wanted, bool needsFallback);

    std::string answer_;
    bool centred_ = false;
};
