#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QRadioButton;
class QShowEvent;

// The counting-system dialog "カウント種別設定": the counting system whose true count the
// thresholds of a count chart refer to. It has no close button; closing it anyway (Escape,
// the window manager) answers nothing. Controls: HiloRadio, KoRadio, HiOptRadio (with their
// explanatory labels HiloLabel, KoLabel, HiOptLabel, HiOptLabel2), NoteLabel, SetBtn.
class TSetCntCategoryForm : public QDialog
{
    Q_OBJECT

public:
    // preset: "Hilo", "Ko" or "HiOpt" checks that system; anything else checks Hi-Lo.
    explicit TSetCntCategoryForm(std::string_view preset, QWidget* parent = nullptr);
    TSetCntCategoryForm(const TSetCntCategoryForm&) = delete;
    TSetCntCategoryForm& operator=(const TSetCntCategoryForm&) = delete;

    const std::string& Answer() const { return answer_; }

    // Shows the dialog modally over the owner: "Hilo", "Ko", "HiOpt", or empty when it was
    // closed without "設定".
    static std::string Choose(QWidget* owner, std::string_view preset);

    static constexpr int FormWidth = 580;
    static constexpr int FormHeight = 250;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* hilo_ = nullptr;
    QRadioButton* ko_ = nullptr;
    QRadioButton* hiopt_ = nullptr;
    std::string answer_;
    bool centred_ = false;
};
