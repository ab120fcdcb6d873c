#include "simulator/ui/TBankrollStudyForm.h"

#include "engine/rules.h"
#include "results/ui/FormFont.h"
#include "simulator/exact_return.h"
#include "simulator/run_simulation.h"

#include "common/eucsjis.h"
#include "common/textvalues.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <functional>

namespace {

// Passes a study's progress to the window through queued calls and its cancel button back.
class QueuedObserver : public StudyObserver
{
public:
    QueuedObserver(TBankrollStudyForm* form, std::shared_ptr<std::atomic<bool>> cancel,
                   std::function<void(int, int, long long)> show)
        : form_(form), cancel_(std::move(cancel)), show_(std::move(show))
    {}

    void Progress(int trialsDone, int trials, long long roundsPlayed) override
    {
        QMetaObject::invokeMethod(
            form_,
            [show = show_, trialsDone, trials, roundsPlayed] {
                show(trialsDone, trials, roundsPlayed);
            },
            Qt::QueuedConnection);
    }
    bool CancelRequested() override { return cancel_->load(); }

private:
    TBankrollStudyForm* form_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::function<void(int, int, long long)> show_;
};

QLabel* Caption(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QChartView* NewChartView(const char* name, const char* title, QWidget* parent)
{
    auto* chart = new QChart();
    chart->setTitle(QString::fromUtf8(title));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(460, 250);
    return view;
}

QString Grouped(double value)
{
    return ToQt(GroupThousands(QString::number(value, 'f', 0).toStdString()));
}

QValueAxis* Axis(const char* title, double low, double high)
{
    auto* axis = new QValueAxis();
    axis->setTitleText(QString::fromUtf8(title));
    axis->setRange(low, high);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

TBankrollStudyForm::TBankrollStudyForm(const Game& table, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table)
{
    setObjectName(QStringLiteral("BankrollStudyForm"));
    setWindowTitle(QStringLiteral("資金分析（バンクロールシミュレーション）"));
    UseFormFont(this);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* settings = new QGroupBox(QStringLiteral("条件"), this);
    auto* grid = new QGridLayout(settings);
    StrategyCombo_ = new QComboBox(settings);
    StrategyCombo_->setObjectName(QStringLiteral("StudyStrategyCombo"));
    StrategyCombo_->setMinimumWidth(200);
    StrategyCombo_->setPlaceholderText(QStringLiteral("登録ストラテジを選択してください"));
    BetSysCombo_ = new QComboBox(settings);
    BetSysCombo_->setObjectName(QStringLiteral("StudyBetSysCombo"));
    BetSysCombo_->setMinimumWidth(200);
    BetSysCombo_->setPlaceholderText(QStringLiteral("登録システムを選択してください"));
    TrialsEdit_ = new QSpinBox(settings);
    TrialsEdit_->setObjectName(QStringLiteral("TrialsEdit"));
    TrialsEdit_->setRange(1, MaxStudyTrials);
    TrialsEdit_->setValue(1000);
    TrialsEdit_->setGroupSeparatorShown(true);
    RoundsEdit_ = new QSpinBox(settings);
    RoundsEdit_->setObjectName(QStringLiteral("RoundsEdit"));
    RoundsEdit_->setRange(1, MaxStudyRounds);
    RoundsEdit_->setValue(1000);
    RoundsEdit_->setGroupSeparatorShown(true);
    BalanceEdit_ = new QLineEdit(settings);
    BalanceEdit_->setObjectName(QStringLiteral("BalanceEdit"));
    SeedEdit_ = new QLineEdit(QStringLiteral("1"), settings);
    SeedEdit_->setObjectName(QStringLiteral("SeedEdit"));
    SeedEdit_->setToolTip(QStringLiteral("同じシードなら同じ結果になります"));
    grid->addWidget(Caption("基本戦略：", settings), 0, 0);
    grid->addWidget(StrategyCombo_, 0, 1);
    grid->addWidget(Caption("システム：", settings), 0, 2);
    grid->addWidget(BetSysCombo_, 0, 3);
    grid->addWidget(Caption("開始残高：", settings), 0, 4);
    grid->addWidget(BalanceEdit_, 0, 5);
    grid->addWidget(Caption("試行数：", settings), 1, 0);
    grid->addWidget(TrialsEdit_, 1, 1);
    grid->addWidget(Caption("1試行の回数：", settings), 1, 2);
    grid->addWidget(RoundsEdit_, 1, 3);
    grid->addWidget(Caption("シード：", settings), 1, 4);
    grid->addWidget(SeedEdit_, 1, 5);
    UseStopConditions_ =
        new QCheckBox(QStringLiteral("強制停止条件に達した試行はそこで終える"), settings);
    UseStopConditions_->setObjectName(QStringLiteral("UseStopConditions"));
    grid->addWidget(UseStopConditions_, 2, 1, 1, 3);

    BtnStudyStart_ = new QPushButton(QStringLiteral("分析開始"), this);
    BtnStudyStart_->setObjectName(QStringLiteral("BtnStudyStart"));
    BtnStudyCancel_ = new QPushButton(QStringLiteral("中断"), this);
    BtnStudyCancel_->setObjectName(QStringLiteral("BtnStudyCancel"));
    BtnStudyCancel_->setEnabled(false);
    StudyProgress_ = new QProgressBar(this);
    StudyProgress_->setObjectName(QStringLiteral("StudyProgress"));
    StudyProgress_->setRange(0, 1);
    StudyProgress_->setValue(0);
    ProgressText_ = new QLabel(this);
    ProgressText_->setObjectName(QStringLiteral("ProgressText"));
    ProgressText_->setMinimumWidth(300);
    auto* runRow = new QHBoxLayout();
    runRow->addWidget(BtnStudyStart_);
    runRow->addWidget(BtnStudyCancel_);
    runRow->addWidget(StudyProgress_, 1);
    runRow->addWidget(ProgressText_);

    auto* figures = new QGroupBox(QStringLiteral("結果"), this);
    auto* figureRow = new QHBoxLayout(figures);
    FigureLabels_ = new QLabel(figures);
    FigureLabels_->setObjectName(QStringLiteral("FigureLabels"));
    FigureLabels_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FigureValues_ = new QLabel(figures);
    FigureValues_->setObjectName(QStringLiteral("FigureValues"));
    FigureValues_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FigureValues_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figureRow->addWidget(FigureLabels_);
    figureRow->addWidget(FigureValues_, 1);

    HistogramView_ = NewChartView("HistogramView", "最終残高の分布", this);
    BandView_ = NewChartView("BandView", "残高の推移（5% / 50% / 95%）", this);
    // The busted trials end near 0 whatever the system: they are told apart here, and the
    // histogram shows the spread of the others.
    BustNote_ = new QLabel(this);
    BustNote_->setObjectName(QStringLiteral("BustNote"));
    BustNote_->setAlignment(Qt::AlignCenter);
    BustNote_->setWordWrap(true);
    QPalette notePalette = BustNote_->palette();
    notePalette.setColor(QPalette::WindowText, QColor(180, 0, 0));
    BustNote_->setPalette(notePalette);
    auto* histogramColumn = new QVBoxLayout();
    histogramColumn->addWidget(HistogramView_, 1);
    histogramColumn->addWidget(BustNote_);
    auto* charts = new QHBoxLayout();
    charts->addLayout(histogramColumn);
    charts->addWidget(BandView_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addLayout(runRow);
    layout->addWidget(figures);
    layout->addLayout(charts, 1);
    resize(1000, 700);

    // Escape closes the window as its close box does (a study in progress is cancelled).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(BtnStudyStart_, &QPushButton::clicked, this, &TBankrollStudyForm::BtnStudyStartClick);
    connect(BtnStudyCancel_, &QPushButton::clicked, this, &TBankrollStudyForm::BtnStudyCancelClick);
    ShowFigures();
}

TBankrollStudyForm::~TBankrollStudyForm()
{
    if (worker_ != nullptr) {
        cancel_->store(true);
        worker_->wait();
    }
}

namespace {

// Fills a list with names and chooses `wanted` when listed; without it the choice made in the
// list before stays when that name is still listed, else nothing is chosen (the placeholder
// shows), so that no chart or system is studied that the user did not pick.
void FillChoice(QComboBox* list, const std::vector<std::string>& names, const std::string& wanted)
{
    const QString before = list->currentIndex() >= 0 ? list->currentText() : QString();
    list->clear();
    for (const std::string& name : names)
        list->addItem(ToQt(name));
    int chosen = list->findText(ToQt(wanted));
    if (chosen < 0 && !before.isEmpty())
        chosen = list->findText(before);
    list->setCurrentIndex(chosen);
}

} // namespace

void TBankrollStudyForm::Prepare(const std::string& strategy, const std::string& system,
                                 const std::string& balance)
{
    FillChoice(StrategyCombo_, ListStrategies(), strategy);
    FillChoice(BetSysCombo_, ListBetSystems(), system);
    BalanceEdit_->setText(ToQt(balance));
}

void TBankrollStudyForm::SetRunning(bool running)
{
    for (QWidget* input : std::initializer_list<QWidget*>{StrategyCombo_, BetSysCombo_, TrialsEdit_,
                                                          RoundsEdit_, BalanceEdit_, SeedEdit_,
                                                          UseStopConditions_, BtnStudyStart_})
        input->setEnabled(!running);
    BtnStudyCancel_->setEnabled(running);
}

void TBankrollStudyForm::BtnStudyStartClick()
{
    if (worker_ != nullptr)
        return;
    if (StrategyCombo_->currentIndex() < 0 || BetSysCombo_->currentIndex() < 0) {
        MessageBoxCentered(this, SJIS("システムとストラテジを選択してください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    StudyRequest request;
    request.strategyName = FromQt(StrategyCombo_->currentText());
    request.systemName = FromQt(BetSysCombo_->currentText());
    request.trials = TrialsEdit_->value();
    request.rounds = RoundsEdit_->value();
    const std::string balance = FromQt(BalanceEdit_->text().trimmed());
    if (!balance.empty() && CheckNumberText(balance, ".", 1, 1000000) != 0) {
        MessageBoxCentered(this, SJIS("開始残高は1から1,000,000までの金額を入力してください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    request.startingBalance = balance;
    request.useStopConditions = UseStopConditions_->isChecked();
    bool seedIsNumber = false;
    request.seed = SeedEdit_->text().trimmed().toULongLong(&seedIsNumber);
    if (!seedIsNumber) {
        MessageBoxCentered(this, SJIS("シードは0以上の整数を入力してください"),
                           QMessageBox::Warning, QMessageBox::Ok);
        return;
    }

    cancel_ = std::make_shared<std::atomic<bool>>(false);
    SetRunning(true);
    // The figures of an earlier study go: those shown belong to the study in progress.
    outcome_ = StudyOutcome{};
    ShowFigures();
    StudyProgress_->setRange(0, request.trials);
    StudyProgress_->setValue(0);
    ProgressText_->setText(QStringLiteral("準備中…"));
    startedAt_ = QDateTime::currentMSecsSinceEpoch();
    roundsPerTrial_ = request.rounds;
    auto observer = std::make_shared<QueuedObserver>(
        this, cancel_,
        [this](int done, int trials, long long rounds) { ShowProgress(done, trials, rounds); });
    exactLines_.clear();
    const RuleSettings rules = CurrentRules(table_);
    worker_ = QThread::create([this, request, observer, rules] {
        auto outcome = std::make_shared<StudyOutcome>(RunBankrollStudy(request, *observer));
        // The chart's exact return, on this thread too (a second or so for eight decks).
        std::vector<std::string> exact;
        if (outcome->result != StudyResult::Failed && outcome->summary.Trials() > 0) {
            try {
                const StudyFigures figures = outcome->summary.Figures();
                exact = ExactReturnLines(
                    ExactReturnOfRun(request.strategyName, request.systemName, rules),
                    StudyMeasuredReturn(figures, FlatStakeOf(request.systemName)));
            } catch (const std::exception&) {
                // The chart became unreadable after the study: no exact figure then.
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this, outcome, exact] {
                exactLines_ = exact;
                Finish(outcome);
            },
            Qt::QueuedConnection);
    });
    worker_->setObjectName(QStringLiteral("BankrollStudy"));
    worker_->start();
}

void TBankrollStudyForm::BtnStudyCancelClick()
{
    if (cancel_)
        cancel_->store(true);
    ProgressText_->setText(QStringLiteral("中断しています…"));
}

void TBankrollStudyForm::closeEvent(QCloseEvent* event)
{
    // A study in progress is cancelled with the window: its trials end within a few rounds.
    if (worker_ != nullptr) {
        cancel_->store(true);
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
        SetRunning(false);
    }
    event->accept();
}

void TBankrollStudyForm::ShowProgress(int trialsDone, int trials, long long roundsPlayed)
{
    if (worker_ == nullptr || (cancel_ && cancel_->load()))
        return;
    const double done =
        std::min<double>(trials, StudyProgressInTrials(trialsDone, roundsPlayed, roundsPerTrial_));
    StudyProgress_->setMaximum(trials);
    StudyProgress_->setValue(static_cast<int>(done));
    const double seconds = (QDateTime::currentMSecsSinceEpoch() - startedAt_) / 1000.0;
    const double rate = seconds > 0 ? roundsPlayed / seconds : 0;
    QString left = QStringLiteral("--:--");
    if (done > 0) {
        const int s = static_cast<int>(seconds * (trials - done) / done);
        left = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    ProgressText_->setText(QStringLiteral("%1 / %2 試行  毎秒 %3 回  残り %4")
                               .arg(Grouped(trialsDone), Grouped(trials), Grouped(rate), left));
}

void TBankrollStudyForm::Finish(std::shared_ptr<StudyOutcome> outcome)
{
    if (worker_ != nullptr) {
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    SetRunning(false);
    outcome_ = std::move(*outcome);
    const double seconds = (QDateTime::currentMSecsSinceEpoch() - startedAt_) / 1000.0;
    switch (outcome_.result) {
    case StudyResult::Completed:
        StudyProgress_->setValue(StudyProgress_->maximum());
        ProgressText_->setText(QStringLiteral("完了（%1 秒）").arg(seconds, 0, 'f', 1));
        break;
    case StudyResult::Cancelled:
        ProgressText_->setText(QStringLiteral("中断しました（%1 試行までの集計）")
                                   .arg(Grouped(outcome_.summary.Trials())));
        break;
    case StudyResult::Failed:
        ProgressText_->setText(QStringLiteral("実行できませんでした"));
        MessageBoxCentered(this, outcome_.message, QMessageBox::Warning, QMessageBox::Ok);
        break;
    }
    ShowFigures();
    emit StudyFinished();
}

void TBankrollStudyForm::ShowFigures()
{
    QString labels;
    QString values;
    const StudyFigures figures = outcome_.summary.Figures();
    for (const auto& [label, value] :
         StudyFigureRows(figures, outcome_.startingBalance, outcome_.roundsRequested, true)) {
        if (!labels.isEmpty()) {
            labels += QLatin1Char('\n');
            values += QLatin1Char('\n');
        }
        labels += ToQt(label);
        values += outcome_.summary.Trials() == 0 ? QStringLiteral("-") : ToQt(value);
    }
    // The exact return: each line's label before its first space, the rest as its value.
    for (const std::string& line : exactLines_) {
        const QString text = ToQt(line);
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        labels += QLatin1Char('\n') + text.left(space);
        values += QLatin1Char('\n') + text.mid(space + 1).trimmed();
    }
    FigureLabels_->setText(labels);
    FigureValues_->setText(values);

    // The final balances as a histogram drawn as steps.
    QChart* histogram = HistogramView_->chart();
    histogram->removeAllSeries();
    for (QAbstractAxis* axis : histogram->axes())
        histogram->removeAxis(axis);
    const std::vector<HistogramBin> bins = outcome_.summary.HistogramWithoutBusts(30);
    BustNote_->setText(BustNoteText(figures));
    if (!bins.empty()) {
        auto* upper = new QLineSeries();
        int highest = 0;
        for (const HistogramBin& bin : bins) {
            upper->append(bin.from, bin.count);
            upper->append(bin.to, bin.count);
            highest = std::max(highest, bin.count);
        }
        auto* lower = new QLineSeries();
        lower->append(bins.front().from, 0);
        lower->append(bins.back().to, 0);
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        area->setName(QStringLiteral("試行数"));
        area->setColor(QColor(70, 130, 180, 200));
        area->setBorderColor(QColor(40, 80, 130));
        histogram->addSeries(area);
        QValueAxis* x = Axis("最終残高", bins.front().from, bins.back().to);
        QValueAxis* y = Axis("試行数", 0, highest * 1.05 + 1);
        histogram->addAxis(x, Qt::AlignBottom);
        histogram->addAxis(y, Qt::AlignLeft);
        area->attachAxis(x);
        area->attachAxis(y);
        histogram->legend()->hide();
    }

    // The 5/50/95 % balances over the rounds, the band between 5 and 95 % shaded.
    QChart* band = BandView_->chart();
    band->removeAllSeries();
    for (QAbstractAxis* axis : band->axes())
        band->removeAxis(axis);
    const std::vector<BalanceBand> bands = outcome_.summary.Bands();
    if (!bands.empty()) {
        auto* high = new QLineSeries();
        auto* low = new QLineSeries();
        auto* median = new QLineSeries();
        double lowest = bands.front().low;
        double highest = bands.front().high;
        for (const BalanceBand& b : bands) {
            high->append(b.round, b.high);
            low->append(b.round, b.low);
            median->append(b.round, b.median);
            lowest = std::min(lowest, b.low);
            highest = std::max(highest, b.high);
        }
        auto* area = new QAreaSeries(high, low);
        high->setParent(area);
        low->setParent(area);
        area->setName(QStringLiteral("5% ～ 95%"));
        area->setColor(QColor(255, 165, 0, 90));
        area->setBorderColor(QColor(230, 140, 0));
        median->setName(QStringLiteral("中央値"));
        median->setPen(QPen(QColor(180, 60, 0), 2));
        band->addSeries(area);
        band->addSeries(median);
        QValueAxis* x = Axis("回数", 0, bands.back().round);
        const double margin = std::max(1.0, (highest - lowest) * 0.05);
        QValueAxis* y = Axis("残高", std::max(0.0, lowest - margin), highest + margin);
        band->addAxis(x, Qt::AlignBottom);
        band->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries* series : band->series()) {
            series->attachAxis(x);
            series->attachAxis(y);
        }
        band->legend()->show();
    }
}

QString TBankrollStudyForm::BustNoteText(const StudyFigures& figures)
{
    if (figures.trials == 0 || figures.busted == 0)
        return {};
    const QString share = QString::number(100.0 * figures.busted / figures.trials, 'f', 1);
    if (figures.busted == figures.trials)
        return QStringLiteral("全 %1 試行が破産しました（分布はありません）")
            .arg(Grouped(figures.trials));
    return QStringLiteral("破産した %1 試行（%2 %）は分布から除いています")
        .arg(Grouped(figures.busted), share);
}
