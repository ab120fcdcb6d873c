#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QShowEvent;

// The fallback dialog "アクション選択が行えない場合": what to do when the wanted double, split
// or surrender cannot be carried out, stand or hit. It has no close button; closing it
// anyway (Escape, the window manager) answers nothing. Controls: NGGroup, StandBtn, HitBtn.
class TActionNGSelectForm : public QDialog
{
    Q_OBJECT

public:
    // wanted: "D", "P" or "R", which sets the group's caption.
    explicit TActionNGSelectForm(std::string_view wanted, QWidget* parent = nullptr);
    TActionNGSelectForm(const TActionNGSelectForm&) = delete;
    TActionNGSelectForm& operator=(const TActionNGSelectForm&) = delete;

    const std::string& Answer() const { return answer_; }

    // Shows the dialog modally over the owner: "S", "H", or empty when it was closed.
    static std::string Choose(QWidget* owner, std::string_view wanted);

    static constexpr int FormWidth = 415;
    static constexpr int FormHeight = 130;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string answer_;
    bool centred_ = false;
};
