/*
 * Gathers the choices for a training session in a modal dialog and turns them into "key=value"
 * lines for the training window. ShowTraining saves the table's rules and runs the dialog, whose
 * first showing fills the chart lists from the strategy folder. Starting goes through
 * TrainingParameters, where an empty result means the user has already been told why, so the start
 * handler just returns. Both chart lists keep a placeholder at index 0, and the filling and
 * checking code both rely on that position to mean "no choice".
 */
#include "counting/trainer/ui/TTrainingForm.h"

#include "counting/trainer/ui/TTrainingExecForm.h"
#include "counting/trainer/ui/TrainingWindows.h"

#include "engine/engine_state.h"
#include "engine/rules.h"
#include "presentation/app_state.h"
#include "presentation/sound/sound_settings.h"
#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"
#include "strategy/ui/StrategyWindows.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

// Must stay the first entry of both lists: TrainingParameters reads index 0 as nothing chosen, and
// FillStrategyLists falls back to it.
const QString Placeholder = QStringLiteral("登録ストラテジを選択してください");

QComboBox* ChartList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(false); // typing chooses nothing
    list->setMinimumWidth(300);
    return list;
}

} // namespace

// Keeps a reference to the table's game, not a copy, so the game must outlive the dialog.
TTrainingForm::TTrainingForm(const Game& table, QWidget* parent) : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("TTrainingForm"));
    setWindowTitle(QStringLiteral("トレーニング"));
    auto* layout = new QVBoxLayout(this);

    radio1_ = new QRadioButton(
        QStringLiteral("基本戦略（ベーシックストラテジー）のトレーニングする　初級トレーニング"),
        this);
    radio1_->setObjectName(QStringLiteral("RadioButton1"));
    layout->addWidget(radio1_);
    auto* row1 = new QHBoxLayout;
    strategyCombo_ = ChartList(this, "StrategyCombo");
    button4_ = new QPushButton(QStringLiteral("基本戦略の追加"), this);
    button4_->setObjectName(QStringLiteral("Button4"));
    row1->addSpacing(24);
    row1->addWidget(strategyCombo_);
    row1->addWidget(button4_);
    layout->addLayout(row1);

    radio2_ = new QRadioButton(QStringLiteral("カウンティングのトレーニングをする（ランドカジノ・"
                                              "ライブカジノ用　中級トレーニング）"),
                               this);
    radio2_->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(radio2_);
    countGroup_ = new QGroupBox(this);
    countGroup_->setObjectName(QStringLiteral("RadioGroup1"));
    auto* countLayout = new QHBoxLayout(countGroup_);
    // The order is part of the parameters: the position of the checked radio goes out as
    // countmode, so Hi-Lo is 0, KO 1 and Hi-Opt I 2.
    const char* systems[] = {"Hi-Lo", "KO", "Hi-Opt I"};
    for (int i = 0; i < 3; ++i) {
        countRadios_[i] = new QRadioButton(QString::fromLatin1(systems[i]), countGroup_);
        countLayout->addWidget(countRadios_[i]);
    }
    // These radios have the group box as parent, so they exclude each other but leave the three
    // training radios alone.
    countRadios_[0]->setChecked(true);
    layout->addWidget(countGroup_);

    radio3_ = new QRadioButton(QStringLiteral("カウンティング数値別ストラテジーのトレーニングをする"
                                              "（ランドカジノ・ライブカジノ用　上級トレーニング）"),
                               this);
    radio3_->setObjectName(QStringLiteral("RadioButton3"));
    layout->addWidget(radio3_);
    auto* row3 = new QHBoxLayout;
    row3->addSpacing(24);
    row3->addWidget(new QLabel(QStringLiteral("ベース戦略(必須)"), this));
    cntStrategyCombo_ = ChartList(this, "CntStrategyCombo");
    button5_ = new QPushButton(QStringLiteral("基本戦略の追加"), this);
    button5_->setObjectName(QStringLiteral("Button5"));
    row3->addWidget(cntStrategyCombo_);
    row3->addWidget(button5_);
    layout->addLayout(row3);

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("デック数"), this));
    deckCombo_ = new QComboBox(this);
    deckCombo_->setObjectName(QStringLiteral("DeckCombo"));
    for (int deck = 1; deck <= 8; ++deck)
        deckCombo_->addItem(QString::number(deck));
    // The list starts at 1, so index 5 is six decks.
    deckCombo_->setCurrentIndex(5);
    settings->addWidget(deckCombo_);
    settings->addWidget(new QLabel(QStringLiteral("ゲーム速度"), this));
    speedCombo_ = new QComboBox(this);
    speedCombo_->setObjectName(QStringLiteral("GameSpeedCombo"));
    speedCombo_->addItems({QStringLiteral("★"), QStringLiteral("★★"), QStringLiteral("★★★")});
    speedCombo_->setCurrentIndex(1);
    settings->addWidget(speedCombo_);
    settings->addStretch();
    layout->addLayout(settings);

    auto* start = new QPushButton(QStringLiteral("トレーニングを開始する"), this);
    start->setObjectName(QStringLiteral("StartButton"));
    layout->addWidget(start);

    // Checked before the signals are connected, so the handler doesn't run here; the RadioClick
    // call below sets the first enabled state once every control exists.
    radio1_->setChecked(true);
    for (QRadioButton* radio : {radio1_, radio2_, radio3_})
        connect(radio, &QRadioButton::toggled, this, &TTrainingForm::RadioClick);
    connect(button4_, &QPushButton::clicked, this, &TTrainingForm::AddStrategyClick);
    connect(button5_, &QPushButton::clicked, this, &TTrainingForm::AddStrategyClick);
    connect(start, &QPushButton::clicked, this, &TTrainingForm::StartButtonClick);
    RadioClick();
    strategyCombo_->installEventFilter(this);
    cntStrategyCombo_->installEventFilter(this);
}

bool TTrainingForm::eventFilter(QObject* watched, QEvent* event)
{
    // Typing into the chart lists chooses nothing (a list would otherwise jump to the entry
    // whose name starts with the typed letter); the arrows and the pop-up still work.
    if ((watched == strategyCombo_ || watched == cntStrategyCombo_) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A typed "p" is swallowed here. Arrow keys carry no text and Enter's is not printable, so
        // both pass; space is printable but let through by name, as it opens the pop-up. The empty
        // test must come first, since at(0) needs a character.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && key->key() != Qt::Key_Space)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTrainingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing fills the lists; a later one keeps them and the user's choice.
    if (!filled_) {
        filled_ = true;
        FillStrategyLists();
    }
}

// Switching radios toggles two of them and so calls this twice; it works each state out afresh
// from the radios, so the repeat changes nothing.
void TTrainingForm::RadioClick()
{
    strategyCombo_->setEnabled(radio1_->isChecked());
    button4_->setEnabled(radio1_->isChecked());
    countGroup_->setEnabled(radio2_->isChecked());
    cntStrategyCombo_->setEnabled(radio3_->isChecked());
    button5_->setEnabled(radio3_->isChecked());
}

void TTrainingForm::FillStrategyLists()
{
    // Choices are remembered by name, because a refill can shift a chart's index.
    const QString plain = strategyCombo_->currentText();
    const QString counted = cntStrategyCombo_->currentText();
    strategyCombo_->clear();
    cntStrategyCombo_->clear();
    strategyCombo_->addItem(Placeholder);
    cntStrategyCombo_->addItem(Placeholder);
    const std::string folder = BasePath() + "strategy/";
    for (const std::string& name : ListChartNames(folder)) {
        std::string category;
        try {
            // The category is known only from the loaded chart. One that fails with
            // StrategyFileError is left out of both lists and the rest still load. The spelling
            // "Nomal" is what the comparison needs; every other category counts as a count chart.
            category = StrategyChart::Load(ChartFilePath(folder, name))->Category();
        } catch (const StrategyFileError&) {
            continue;
        }
        (category == "Nomal" ? strategyCombo_ : cntStrategyCombo_)->addItem(ToQt(name));
    }
    // findText gives -1 for a chart that is gone, which max turns into 0, the placeholder.
    strategyCombo_->setCurrentIndex(std::max(0, strategyCombo_->findText(plain)));
    cntStrategyCombo_->setCurrentIndex(std::max(0, cntStrategyCombo_->findText(counted)));
}

// Serves both add buttons and refills both lists, since a chart's category, not the button
// pressed, decides where it appears.
void TTrainingForm::AddStrategyClick()
{
    ShowBasicStrategyEditor(this);
    FillStrategyLists();
}

// A successful result holds at least the sound, type, deck and speed lines, so empty can only mean
// refusal.
std::vector<std::string> TTrainingForm::TrainingParameters()
{
    const int kind = radio1_->isChecked() ? 1 : radio2_->isChecked() ? 2 : 3;
    std::vector<std::string> lines;
    const bool narration = App().NarrationVoice != 0 && !App().F_SOUNDPATH.empty();
    lines.push_back("soundexec=" + std::to_string(narration ? 1 : 0));
    lines.push_back("trainingtype=" + std::to_string(kind));
    if (kind != 2) {
        QComboBox* list = kind == 1 ? strategyCombo_ : cntStrategyCombo_;
        // Also catches -1, the index of a list not yet filled.
        if (list->currentIndex() <= 0) {
            MessageBoxCentered(this, SJIS("登録ストラテジが選択されていません"),
                               QMessageBox::Warning, QMessageBox::Ok);
            return {};
        }
        const std::string path =
            ChartFilePath(BasePath() + "strategy/", FromQt(list->currentText()));
        // The lists may be older than the folder: a chart deleted since the last fill is still
        // offered.
        if (!FileExists(path)) {
            MessageBoxCentered(this, SJIS("ストラテジファイルが存在しません"), QMessageBox::Warning,
                               QMessageBox::Ok);
            return {};
        }
        lines.push_back("strategyfile=" + path);
    }
    // Kind 3 reads the count radios too, although RadioClick has disabled their group: the last
    // choice made under kind 2 applies, or 0 if it was never changed.
    if (kind != 1) {
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (countRadios_[i]->isChecked())
                index = i;
        lines.push_back("countmode=" + std::to_string(index));
    }
    lines.push_back("deck=" + FromQt(deckCombo_->currentText()));
    lines.push_back("gamespeed=" + FromQt(speedCombo_->currentText()));
    return lines;
}

void TTrainingForm::StartButtonClick()
{
    const std::vector<std::string> parameters = TrainingParameters();
    if (parameters.empty())
        return;
    std::unique_ptr<TTrainingExecForm> form;
    try {
        // Only the construction is inside the try, so an error during the session itself is not
        // reported as a missing chart. The unique_ptr deletes the window on return, which also
        // takes it off this dialog's children.
        form = std::make_unique<TTrainingExecForm>(parameters, table_, this);
    } catch (const StrategyFileError&) {
        // The chart went away or became unreadable after the check.
        MessageBoxCentered(this, SJIS("ストラテジファイルが存在しません"), QMessageBox::Warning,
                           QMessageBox::Ok);
        return;
    }
    QRect box = form->frameGeometry();
    box.moveCenter(frameGeometry().center());
    form->move(box.topLeft());
    // Blocks until the training window closes; the setup dialog then remains for another session.
    form->exec();
}

void ShowTraining(QWidget* owner, const Game& table)
{
    SaveRules(table, App().GameSpeed);
    // The sessions play games of their own: the table's game is as it was.
    TTrainingForm form(table, owner);
    form.exec();
}
