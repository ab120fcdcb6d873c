/*
 * Edits one chart cell whose action depends on a count: an action below a threshold, the
 * threshold, and an action from it upwards. The constructor splits the cell text over three
 * panels, and from then on the panels' own texts hold the working values. StepThreshold and
 * ChooseAction rewrite those texts, and SetBtnClick checks them and joins them into answer_. The
 * static Choose runs the dialog and returns the text it was given unless the dialog was accepted.
 */
#include "strategy/ui/TActionSelectCntForm.h"

#include "strategy/ui/ActionPanel.h"
#include "strategy/ui/TActionSelectForm.h"

#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"

#include "common/strctrl.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QPushButton>

#include <limits>

namespace {

// Besides being the prompt, this text marks a panel that has no action yet: SetBtnClick compares
// against it.
const QString ClickText = QStringLiteral("クリック");
constexpr int ThresholdPoints = 50;
constexpr int ActionPoints = 30;
constexpr int ClickPoints = 9;

// Shows an action in a panel: large, or the prompt small when there is none.
void ShowAction(ActionPanel* panel, const std::string& action)
{
    if (action.empty())
        panel->Show(ClickText, ClickPoints);
    else
        panel->Show(ToQt(action), ActionPoints);
}

} // namespace

TActionSelectCntForm::TActionSelectCntForm(std::string_view current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TActionSelectCntForm"));
    setWindowTitle(QStringLiteral("カウント別アクション選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    UseStrategyFormFont(this);
    setFixedSize(FormWidth, FormHeight);

    auto* countGroup = new QGroupBox(QStringLiteral("基準カウントの指定"), this);
    countGroup->setObjectName(QStringLiteral("CountGroup"));
    countGroup->setGeometry(10, 8, 360, 156);
    countPanel_ = new ActionPanel(countGroup);
    countPanel_->setObjectName(QStringLiteral("CountPanel"));
    countPanel_->setGeometry(90, 20, 180, 88);
    auto* down = new QPushButton(QStringLiteral("↓"), countGroup);
    down->setObjectName(QStringLiteral("DownBtn"));
    down->setGeometry(90, 116, 86, 30);
    auto* up = new QPushButton(QStringLiteral("↑"), countGroup);
    up->setObjectName(QStringLiteral("UpBtn"));
    up->setGeometry(184, 116, 86, 30);

    auto* underGroup = new QGroupBox(QStringLiteral("基準値未満の場合"), this);
    underGroup->setObjectName(QStringLiteral("UnderGroup"));
    underGroup->setGeometry(10, 172, 175, 150);
    underPanel_ = new ActionPanel(underGroup);
    underPanel_->setObjectName(QStringLiteral("UnderPanel"));
    underPanel_->setGeometry(10, 22, 155, 118);
    auto* overGroup = new QGroupBox(QStringLiteral("基準値以上の場合"), this);
    overGroup->setObjectName(QStringLiteral("OverGroup"));
    overGroup->setGeometry(195, 172, 175, 150);
    overPanel_ = new ActionPanel(overGroup);
    overPanel_->setObjectName(QStringLiteral("OverPanel"));
    overPanel_->setGeometry(10, 22, 155, 118);
    for (ActionPanel* panel : {underPanel_, overPanel_})
        panel->setCursor(Qt::PointingHandCursor);

    auto* set = new QPushButton(QStringLiteral("設定"), this);
    set->setObjectName(QStringLiteral("SetBtn"));
    set->setGeometry(180, 336, 90, 30);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setGeometry(280, 336, 90, 30);
    // Push buttons in a QDialog are auto-default unless told otherwise; switching it off keeps
    // Enter from pressing one of these.
    for (QPushButton* button : {down, up, set, cancel})
        button->setAutoDefault(false);

    // The preset: the cell's three comma fields (a plain code is its first field only).
    countPanel_->Show(ToQt(ThresholdText(ChartIntegerOrZero(GetField(current, ",", 2)))),
                      ThresholdPoints);
    // "H,3,S" puts H in the lower panel, 3 in the count panel and S in the upper one. A plain "H"
    // fills only the lower panel; the upper one shows the prompt and must be chosen before the
    // cell can be set.
    ShowAction(underPanel_, GetField(current, ",", 1));
    ShowAction(overPanel_, GetField(current, ",", 3));

    connect(down, &QPushButton::clicked, this, [this] { StepThreshold(-1); });
    connect(up, &QPushButton::clicked, this, [this] { StepThreshold(1); });
    connect(underPanel_, &ActionPanel::clicked, this, [this] { ChooseAction(underPanel_); });
    connect(overPanel_, &ActionPanel::clicked, this, [this] { ChooseAction(overPanel_); });
    connect(set, &QPushButton::clicked, this, &TActionSelectCntForm::SetBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TActionSelectCntForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (RunOnce(centred_))
        CenterOver(parentWidget(), this);
}

void TActionSelectCntForm::StepThreshold(int step)
{
    // The panel's text is the only store of the threshold, so ThresholdValue has to read back
    // whatever ThresholdText wrote.
    int value = ThresholdValue(FromQt(countPanel_->text()));
    // No limit but the integer's own: the step stops there instead of wrapping round.
    if (step > 0 && value < std::numeric_limits<int>::max())
        ++value;
    else if (step < 0 && value > std::numeric_limits<int>::min())
        --value;
    countPanel_->Show(ToQt(ThresholdText(value)), ThresholdPoints);
}

// Serves both action panels. The nested dialog returns a finished code such as "D/H", which
// replaces the panel's text and with it the prompt.
void TActionSelectCntForm::ChooseAction(ActionPanel* panel)
{
    // Closing the action dialog without a choice leaves the panel as it was.
    const std::string action = TActionSelectForm::Choose(this);
    if (!action.empty())
        ShowAction(panel, action);
}

void TActionSelectCntForm::SetBtnClick()
{
    const QString below = underPanel_->text();
    const QString above = overPanel_->text();
    // Both actions are required. Returning without accept() keeps the dialog open with everything
    // entered so far.
    if (below.isEmpty() || above.isEmpty() || below == ClickText || above == ClickText) {
        MessageBoxCentered(this, FromQt(QStringLiteral("未入力項目があります")),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Equal actions would make the threshold meaningless. Whole codes are compared, so "D/H" and
    // "D/S" count as different.
    if (below == above) {
        MessageBoxCentered(this,
                           FromQt(QStringLiteral("選択アクションがカウント値に影響しません\r\n"
                                                 "「カウントストラテジーを作成する」のチェックボタ"
                                                 "ンを外して設定してください")),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The order must match the fields the constructor reads: H, 3 and S give "H,3,S". A code with
    // a fallback joins its letters with a slash, so it adds no comma that would shift the fields.
    answer_ = FromQt(below) + "," + std::to_string(ThresholdValue(FromQt(countPanel_->text()))) +
              "," + FromQt(above);
    accept();
}

std::string TActionSelectCntForm::Choose(QWidget* owner, std::string_view current)
{
    TActionSelectCntForm form(current, owner);
    // Returning the old text instead of an empty one lets the caller write the result back without
    // checking for a cancel.
    if (form.exec() != QDialog::Accepted)
        return std::string(current);
    return form.Answer();
}
