#include "results/ui/TStopJyokenForm.h"

#include "results/ui/AutoStopInput.h"
#include "results/ui/FormFont.h"

#include "results/auto_stop.h"

#include "engine/engine_state.h"

#include "common/fileio.h"
#include "common/ui/Dialogs.h"
#include "common/ui/DiscardGuard.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// The two texts, each with the blank run its edit box covers.
const QString ProfitText =
    QStringLiteral("合計利益が　　　　　　　　　　を超えたらオートプレーを終了する。");
const QString LossText =
    QStringLiteral("合計損失が   　　　　　　 　　を超えたらオートプレーを終了する。");
const QString HintText =
    QStringLiteral("※設定を行わない場合は0または空白にして設定ボタンを押してください。");

constexpr int Left = 16;
constexpr int ProfitTop = 20;
constexpr int LossTop = 56;
constexpr int HintTop = 94;
constexpr int ButtonTop = 126;
constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 26;
constexpr int EditHeight = 22;

// Where the blanks of a text begin and how wide they are, in the label's font.
std::pair<int, int> BlankRun(const QString& text, const QFontMetrics& metrics)
{
    qsizetype start = 0;
    while (start < text.size() && !text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return {metrics.horizontalAdvance(text.left(start)),
            metrics.horizontalAdvance(text.mid(start, end - start))};
}

} // namespace

TStopJyokenForm::TStopJyokenForm(Game& game, QWidget* parent) : QDialog(parent), game_(game)
{
    setObjectName(QStringLiteral("TStopJyokenForm"));
    setWindowTitle(QStringLiteral("オート実行　終了条件設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    UseFormFont(this);
    setFixedSize(FormWidth, FormHeight);
    BuildControls();
    ShowLimits();

    connect(button1_, &QPushButton::clicked, this, &TStopJyokenForm::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &QDialog::reject);
    // Limits typed and not set are asked about before Escape or the close box drops them.
    DiscardGuard::Install(this);
}

void TStopJyokenForm::BuildControls()
{
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    auto* profitLabel = new QLabel(ProfitText, this);
    profitLabel->setObjectName(QStringLiteral("Label1"));
    auto* lossLabel = new QLabel(LossText, this);
    lossLabel->setObjectName(QStringLiteral("Label2"));
    auto* hint = new QLabel(HintText, this);
    hint->setObjectName(QStringLiteral("Label3"));
    profitLabel->move(Left, ProfitTop + (EditHeight - textHeight) / 2);
    lossLabel->move(Left, LossTop + (EditHeight - textHeight) / 2);
    hint->move(Left, HintTop);

    // Each box covers the blanks of its text; both take the narrower run, so they line up.
    const auto [profitStart, profitWidth] = BlankRun(ProfitText, metrics);
    const auto [lossStart, lossWidth] = BlankRun(LossText, metrics);
    const int editLeft = Left + std::max(profitStart, lossStart) + 4;
    const int editWidth = std::min(profitWidth, lossWidth) - 10;
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(editLeft, ProfitTop, editWidth, EditHeight);
    edit2_ = new QLineEdit(this);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit2_->setGeometry(editLeft, LossTop, editWidth, EditHeight);
    for (QLineEdit* edit : {edit1_, edit2_})
        edit->setAlignment(Qt::AlignRight);

    button1_ = new QPushButton(QStringLiteral("設定"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button2_ = new QPushButton(QStringLiteral("キャンセル"), this);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(FormWidth - Left - ButtonWidth, ButtonTop, ButtonWidth, ButtonHeight);
    button1_->setGeometry(FormWidth - Left - 2 * ButtonWidth - 8, ButtonTop, ButtonWidth,
                          ButtonHeight);
    button1_->setDefault(true);
}

void TStopJyokenForm::ShowLimits()
{
    edit1_->setText(QString::number(game_.F_AUTOSTOPMAX));
    edit2_->setText(QString::number(game_.F_AUTOSTOPMIN));
}

void TStopJyokenForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CenterOver(parentWidget(), this);
    }
}

void TStopJyokenForm::ReadSettingsFile()
{
    // The game state's balance is left as it is: nothing here needs it shortened.
    if (!FileExists(AutoStopFilePath()))
        return;
    try {
        LoadAutoStopLimits(game_);
    } catch (const AutoStopFileDamaged&) {
        ShowLimits();
        MessageBoxCentered(parentWidget() ? parentWidget() : this, AutoStopFileDamagedMessage(),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    ShowLimits();
}

void TStopJyokenForm::Button1Click()
{
    const AutoStopInput input = CheckAutoStopInput(FromQt(edit1_->text()), FromQt(edit2_->text()));
    switch (input.result) {
    case AutoStopInput::NeedsBoth:
        MessageBoxCentered(this, NeedsBothMessage(), QMessageBox::Warning, QMessageBox::Ok);
        return;
    case AutoStopInput::NotInRange:
        MessageBoxCentered(this, NotInRangeMessage(), QMessageBox::Warning, QMessageBox::Ok);
        return;
    case AutoStopInput::Accepted:
        break;
    }
    SaveAutoStopLimits(game_, input.profit, input.loss);
    accept();
}

bool ShowAutoStopDialog(QWidget* owner, Game& game)
{
    TStopJyokenForm form(game, owner);
    form.ReadSettingsFile();
    return form.exec() == QDialog::Accepted;
}
