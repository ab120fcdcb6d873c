#include "table/TRuleDlgForm.h"

#include "table/RulesInput.h"

#include "engine/shoe.h"

#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Widths of the controls that do not take the width of their group.
constexpr int DeckComboWidth = 60;
constexpr int PlayModeComboWidth = 210;
constexpr int SplitComboWidth = 130;
constexpr int GameSpeedComboWidth = 150;
constexpr int LimitEditWidth = 80;
constexpr int BalanceEditWidth = 110;
constexpr int ButtonWidth = 100;

// A control with its objectName.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* NewListCombo(const char* name, const std::vector<std::string>& items, int width)
{
    auto* combo = Named(new QComboBox, name);
    for (const std::string& item : items)
        combo->addItem(ToQt(item));
    combo->setFixedWidth(width);
    return combo;
}

// A note below the controls of a group; long notes wrap rather than widen the dialog.
QLabel* NewNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    return note;
}

QGroupBox* NewGroup(const QString& caption, QLayout* content)
{
    auto* group = new QGroupBox(caption);
    group->setLayout(content);
    return group;
}

// A row of widgets pushed to the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch(1);
    return row;
}

QVBoxLayout* Column()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    return column;
}

int WholeNumber(const std::string& text)
{
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TRuleDlgForm::TRuleDlgForm(Game& game, QWidget* parent, bool mustConfirm)
    : QDialog(parent), game_(game)
{
    setObjectName(QStringLiteral("TRuleDlgForm"));
    setWindowTitle(QStringLiteral("ルール設定"));
    // A title bar without the close, minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(FormWidth, FormHeight);

    BuildControls();
    ShowRules(DefaultRules());
    button2_->setEnabled(!mustConfirm);

    connect(button1_, &QPushButton::clicked, this, &TRuleDlgForm::Button1Click);
    connect(button2_, &QPushButton::clicked, this, &TRuleDlgForm::Button2Click);
    connect(shuffleRadioFalse_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            ShuffleRadioFalseClick();
    });
    connect(playModeCombo_, &QComboBox::currentIndexChanged, this,
            &TRuleDlgForm::PlayModeComboChange);
}

void TRuleDlgForm::BuildControls()
{
    deckCombo_ = NewListCombo("DeckCombo", DeckItems(), DeckComboWidth);
    auto* deckColumn = Column();
    deckColumn->addLayout(Row({deckCombo_}));
    deckColumn->addWidget(NewNote(QStringLiteral("※トランプを何組使うかの選択です")));
    QGroupBox* deckGroup = NewGroup(QStringLiteral("デック数"), deckColumn);

    std::vector<std::string> modes;
    for (int mode = 0; mode < RandomModeCount; ++mode)
        modes.push_back(RandomModeLabel(static_cast<RandomMode>(mode)));
    playModeCombo_ = NewListCombo("PlayModeCombo", modes, PlayModeComboWidth);
    auto* modeColumn = Column();
    modeColumn->addLayout(Row({playModeCombo_}));
    modeColumn->addWidget(NewNote(QStringLiteral("※乱数生成のモードです")));
    QGroupBox* modeGroup = NewGroup(QStringLiteral("乱数エミュレートモード"), modeColumn);

    shuffleRadioTrue_ = Named(new QRadioButton(QStringLiteral("する")), "ShuffleRadioTrue");
    shuffleRadioFalse_ = Named(new QRadioButton(QStringLiteral("しない")), "ShuffleRadioFalse");
    auto* shuffleColumn = Column();
    QHBoxLayout* shuffleRow = Row({shuffleRadioTrue_, shuffleRadioFalse_});
    shuffleRow->setSpacing(24);
    shuffleColumn->addLayout(shuffleRow);
    shuffleColumn->addWidget(
        NewNote(QStringLiteral("※1ゲーム毎にシャッフルを行うかどうかの設定です")));
    QGroupBox* shuffleGroup = NewGroup(QStringLiteral("毎ゲームシャッフル"), shuffleColumn);

    surrenderRadioNone_ = Named(new QRadioButton(QStringLiteral("なし")), "SurrenderRadioNone");
    surrenderRadioESR_ =
        Named(new QRadioButton(QStringLiteral("ESR（アーリーサレンダー）")), "SurrenderRadioESR");
    surrenderRadioLSR_ =
        Named(new QRadioButton(QStringLiteral("LSR（レイトサレンダー）")), "SurrenderRadioLSR");
    auto* surrenderColumn = Column();
    QHBoxLayout* surrenderRow = Row({surrenderRadioNone_, surrenderRadioESR_, surrenderRadioLSR_});
    surrenderRow->setSpacing(24);
    surrenderColumn->addLayout(surrenderRow);
    surrenderColumn->addWidget(NewNote(QStringLiteral(
        "※ESR・・・ディーラーがブラックジャックを確認する前にサレンダーが可能です")));
    surrenderColumn->addWidget(NewNote(QStringLiteral(
        "※LSR・・・ディーラーがブラックジャックではない場合のみサレンダーが可能です")));
    QGroupBox* surrenderGroup = NewGroup(QStringLiteral("サレンダー"), surrenderColumn);

    checkBox3_ =
        Named(new QCheckBox(QStringLiteral("DOA（最初の2枚の状態ならダブルダウン可能　DAS含）")),
              "CheckBox3");
    // Doubling on any first two cards is a fixed rule of the table.
    checkBox3_->setChecked(true);
    checkBox3_->setEnabled(false);
    auto* doubleColumn = Column();
    doubleColumn->addWidget(checkBox3_);
    doubleColumn->addWidget(NewNote(QStringLiteral("※設定の変更はできません")));
    QGroupBox* doubleGroup = NewGroup(QStringLiteral("ダブルダウン"), doubleColumn);

    splitCombo_ = NewListCombo("SplitCombo", SplitItems(), SplitComboWidth);
    splitDasCheck_ =
        Named(new QCheckBox(QStringLiteral("DAS（スプリット後のダブル可）")), "SplitDasCheck");
    splitAceReSplit_ = Named(new QCheckBox(QStringLiteral("Aの再スプリットが可能（制限4ハンド）")),
                             "SplitAceReSplit");
    auto* splitColumn = Column();
    splitColumn->addLayout(Row({new QLabel(QStringLiteral("制限")), splitCombo_}));
    splitColumn->addWidget(splitDasCheck_);
    splitColumn->addWidget(splitAceReSplit_);
    QGroupBox* splitGroup = NewGroup(QStringLiteral("スプリット"), splitColumn);

    gameSpeedCombo_ = NewListCombo("GameSpeedCombo", GameSpeedItems(), GameSpeedComboWidth);
    auto* speedColumn = Column();
    speedColumn->addLayout(Row({gameSpeedCombo_}));
    speedColumn->addWidget(NewNote(QStringLiteral("※ゲーム速度の設定を行います")));
    QGroupBox* speedGroup = NewGroup(QStringLiteral("ゲーム速度"), speedColumn);

    edit2_ = Named(new QLineEdit, "Edit2");
    edit3_ = Named(new QLineEdit, "Edit3");
    edit2_->setFixedWidth(LimitEditWidth);
    edit3_->setFixedWidth(LimitEditWidth);
    auto* rateColumn = Column();
    QHBoxLayout* rateRow =
        Row({new QLabel(QStringLiteral("MIN")), edit2_, new QLabel(QStringLiteral("MAX")), edit3_});
    rateRow->insertSpacing(2, 12);
    rateColumn->addLayout(rateRow);
    rateColumn->addWidget(NewNote(QStringLiteral("※1から10000までの設定が可能です")));
    QGroupBox* rateGroup = NewGroup(QStringLiteral("テーブルレート"), rateColumn);

    edit1_ = Named(new QLineEdit, "Edit1");
    edit1_->setFixedWidth(BalanceEditWidth);
    blanceMemoryCheck_ =
        Named(new QCheckBox(QStringLiteral("残高を記憶する")), "BlanceMemoryCheck");
    auto* balanceColumn = Column();
    QHBoxLayout* balanceRow = Row({edit1_, blanceMemoryCheck_});
    balanceRow->setSpacing(16);
    balanceColumn->addLayout(balanceRow);
    // The note keeps its wording although the check allows up to 1,000,000.
    balanceColumn->addWidget(NewNote(QStringLiteral("※1から100000までの設定が可能です")));
    QGroupBox* balanceGroup = NewGroup(QStringLiteral("開始残高"), balanceColumn);

    button1_ = Named(new QPushButton(QStringLiteral("設定")), "Button1");
    button2_ = Named(new QPushButton(QStringLiteral("キャンセル")), "Button2");
    // Enter in an edit box confirms nothing: only a click or the space bar on a button does.
    for (QPushButton* button : {button1_, button2_}) {
        button->setAutoDefault(false);
        button->setFixedWidth(ButtonWidth);
    }

    auto* groups = new QGridLayout;
    groups->setHorizontalSpacing(8);
    groups->setVerticalSpacing(10);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);
    groups->addWidget(deckGroup, 0, 0);
    groups->addWidget(modeGroup, 0, 1);
    groups->addWidget(shuffleGroup, 1, 0, 1, 2);
    groups->addWidget(surrenderGroup, 2, 0, 1, 2);
    groups->addWidget(doubleGroup, 3, 0, 1, 2);
    groups->addWidget(splitGroup, 4, 0);
    groups->addWidget(rateGroup, 4, 1);
    groups->addWidget(speedGroup, 5, 0);
    groups->addWidget(balanceGroup, 5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    buttons->addWidget(button2_);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(10, 8, 10, 10);
    form->addLayout(groups);
    form->addStretch(1);
    form->addLayout(buttons);
}

void TRuleDlgForm::ShowRules(const RuleSettings& rules)
{
    const QScopedValueRollback<bool> silent(showingValues_, true);
    edit1_->setText(ToQt(rules.balance));
    edit2_->setText(QString::number(rules.minimum));
    edit3_->setText(QString::number(rules.maximum));
    blanceMemoryCheck_->setChecked(rules.balanceMemory);
    gameSpeedCombo_->setCurrentIndex(GameSpeedItemIndex(rules.gameSpeed));
    // A label outside the seven shows as the fair mode, which the shoe also falls back to.
    playModeCombo_->setCurrentIndex(static_cast<int>(RandomModeFromLabel(rules.randomMode)));
    deckCombo_->setCurrentIndex(std::clamp(rules.decks, 1, 8) - 1);
    (rules.shuffle == 1 ? shuffleRadioFalse_ : shuffleRadioTrue_)->setChecked(true);
    splitCombo_->setCurrentIndex(SplitMaxItemIndex(rules.splitMax));
    splitDasCheck_->setChecked(rules.splitDas);
    splitAceReSplit_->setChecked(rules.splitAceResplit);
    switch (rules.surrender) {
    case 1:
        surrenderRadioESR_->setChecked(true);
        break;
    case 2:
        surrenderRadioLSR_->setChecked(true);
        break;
    default:
        surrenderRadioNone_->setChecked(true);
        break;
    }
}

RuleSettings TRuleDlgForm::ChosenRules(const std::string& balance, const std::string& minimum,
                                       const std::string& maximum) const
{
    RuleSettings rules;
    rules.balance = balance;
    rules.minimum = WholeNumber(minimum);
    rules.maximum = WholeNumber(maximum);
    rules.balanceMemory = blanceMemoryCheck_->isChecked();
    rules.gameSpeed = GameSpeedFromItem(FromQt(gameSpeedCombo_->currentText()));
    rules.randomMode = FromQt(playModeCombo_->currentText());
    rules.decks = DecksFromItem(FromQt(deckCombo_->currentText()));
    rules.shuffle = shuffleRadioFalse_->isChecked() ? 1 : 0;
    rules.splitMax = SplitMaxFromItem(FromQt(splitCombo_->currentText()));
    rules.splitDas = splitDasCheck_->isChecked();
    rules.splitAceResplit = splitAceReSplit_->isChecked();
    rules.surrender = surrenderRadioESR_->isChecked() ? 1 : surrenderRadioLSR_->isChecked() ? 2 : 0;
    return rules;
}

bool TRuleDlgForm::FairModeChosen() const
{
    return FromQt(playModeCombo_->currentText()) == RandomModeLabel(RandomMode::Fair);
}

void TRuleDlgForm::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (RunOnce(painted_))
        FormPaint();
}

void TRuleDlgForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed once its size is final; later shows keep where the user moved it.
    if (!centred_) {
        centred_ = true;
        CenterOver(parentWidget(), this);
    }
}

void TRuleDlgForm::reject()
{
    if (button2_->isEnabled())
        QDialog::reject();
}

void TRuleDlgForm::FormPaint()
{
    if (const std::optional<RuleSettings> rules = ReadRulesForDialog())
        ShowRules(*rules);
}

void TRuleDlgForm::Button1Click()
{
    const std::string balance = TrimBlanks(FromQt(edit1_->text()));
    const std::string minimum = TrimBlanks(FromQt(edit2_->text()));
    const std::string maximum = TrimBlanks(FromQt(edit3_->text()));
    edit1_->setText(ToQt(balance));
    edit2_->setText(ToQt(minimum));
    edit3_->setText(ToQt(maximum));

    RulesField bad = RulesField::None;
    const std::vector<std::string> messages = CheckRulesInput(balance, minimum, maximum, &bad);
    for (const std::string& message : messages)
        MessageBoxCentered(this, message, QMessageBox::Warning, QMessageBox::Ok);
    if (!messages.empty()) {
        // The field to mend has the focus, its text selected.
        QLineEdit* field = bad == RulesField::Balance   ? edit1_
                           : bad == RulesField::Minimum ? edit2_
                                                        : edit3_;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }

    // A file that cannot be written is said so; the rules hold until the program ends, and
    // the dialog closes all the same (at the first start it could not be left otherwise).
    if (!StoreConfirmedRules(game_, ChosenRules(balance, minimum, maximum)))
        MessageBoxCentered(this,
                           RulesNotSavedMessage() + "\r\n" +
                               SJIS("設定した内容はプログラムの終了まで使われます"),
                           QMessageBox::Warning, QMessageBox::Ok);
    accept();
}

void TRuleDlgForm::Button2Click()
{
    reject();
}

void TRuleDlgForm::ShuffleRadioFalseClick()
{
    if (showingValues_)
        return;
    if (!FairModeChosen()) {
        MessageBoxCentered(this, ShuffleNeedsFairModeMessage(), QMessageBox::Warning,
                           QMessageBox::Ok);
        shuffleRadioTrue_->setChecked(true);
        return;
    }
    MessageBoxCentered(this, ShuffleTimingMessage(), QMessageBox::Information, QMessageBox::Ok);
}

void TRuleDlgForm::PlayModeComboChange()
{
    if (showingValues_ || FairModeChosen() || !shuffleRadioFalse_->isChecked())
        return;
    shuffleRadioTrue_->setChecked(true);
    MessageBoxCentered(this, ShuffleEveryRoundForcedMessage(), QMessageBox::Information,
                       QMessageBox::Ok);
}

int ShowRulesDialog(QWidget* owner, Game& game, bool mustConfirm)
{
    TRuleDlgForm dialog(game, owner, mustConfirm);
    return dialog.exec() == QDialog::Accepted ? 0 : -1;
}
