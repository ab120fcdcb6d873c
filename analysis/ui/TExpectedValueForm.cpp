#include "analysis/ui/TExpectedValueForm.h"

#include "strategy/strategy_chart.h"
#include "strategy/strategy_file.h"
#include "strategy/ui/ChartColours.h"

#include "engine/engine_state.h"
#include "engine/rules.h"

#include "common/error_text.h"
#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int CellWidth = 56;
constexpr int CellHeight = 20;
constexpr int HeadingWidth = 62;
constexpr int LossRole = Qt::UserRole + 1;  // the chosen chart's loss in the cell, per round
constexpr int ShareRole = Qt::UserRole + 2; // that loss against the largest (0..1)

const char* const RowHeadings[kChartRows] = {
    "8未満", "9",   "10",  "11",  "12",  "13",  "14",  "15",   "16",  "17～21",
    "A,2",   "A,3", "A,4", "A,5", "A,6", "A,7", "A,8", "A,9",  "A,A", "2,2",
    "3,3",   "4,4", "5,5", "6,6", "7,7", "8,8", "9,9", "10,10"};
const char* const ColumnHeadings[kChartColumns] = {"2", "3", "4", "5",  "6",
                                                   "7", "8", "9", "10", "A"};

QString Percent(double stakes)
{
    return QStringLiteral("%1 %").arg(stakes * 100, 0, 'f', 6);
}

QString CardText(int value)
{
    return value == 1 ? QStringLiteral("A") : QString::number(value);
}

QString ValueText(double value)
{
    return std::isnan(value) ? QStringLiteral("－") : QString::number(value, 'f', 4);
}

// Each cell filled with the colour of its best action and its code centred; below it a band
// whose red deepens with the chosen chart's loss in the cell.
class EvCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        painter->save();
        painter->fillRect(option.rect, ChartCellColour(text, option.palette));
        const double loss = index.data(LossRole).toDouble();
        if (loss > 0) {
            const double share = index.data(ShareRole).toDouble();
            const int alpha = 70 + static_cast<int>(185 * std::sqrt(std::clamp(share, 0.0, 1.0)));
            QRect band = option.rect;
            band.setTop(band.bottom() - 5);
            painter->fillRect(band, QColor(220, 0, 0, alpha));
            painter->setPen(QPen(QColor(200, 0, 0, alpha), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        if (option.state & QStyle::State_Selected) {
            QColor highlight = option.palette.color(QPalette::Highlight);
            highlight.setAlpha(80);
            painter->fillRect(option.rect, highlight);
        }
        painter->setPen(Qt::black);
        QRect textRect = option.rect;
        textRect.setBottom(textRect.bottom() - 3);
        painter->drawText(textRect, Qt::AlignCenter, text);
        painter->restore();
    }
};

QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("－"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// What a job hands back: the analysis (new or the one it was given) and the chart's figures.
struct TExpectedValueForm::Result
{
    int job = 0;
    bool cancelled = false;
    std::shared_ptr<const TableAnalysis> analysis;
    bool hasChart = false;
    TableChartReturn chartReturn;
    std::array<double, 280> losses{};
};

TExpectedValueForm::TExpectedValueForm(const Game& table, QWidget* parent)
    : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("TExpectedValueForm"));
    setWindowTitle(QStringLiteral("期待値分析"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    BuildWindow();
}

TExpectedValueForm::~TExpectedValueForm()
{
    StopWorker();
}

void TExpectedValueForm::BuildWindow()
{
    auto* layout = new QHBoxLayout(this);

    // The grid: 28 hand rows by 10 up cards, headings in the header sections.
    auto* left = new QVBoxLayout();
    auto* heading = new QLabel(QStringLiteral("ディーラーのオープンカード"), this);
    heading->setObjectName(QStringLiteral("DealerPanel"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    grid_ = new QTableWidget(kChartRows, kChartColumns, this);
    grid_->setObjectName(QStringLiteral("EVGrid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setItemDelegate(new EvCellDelegate(grid_));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList columns;
    for (const char* text : ColumnHeadings)
        columns << QString::fromUtf8(text);
    QStringList rows;
    for (const char* text : RowHeadings)
        rows << QString::fromUtf8(text);
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setVerticalHeaderLabels(rows);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setDefaultSectionSize(CellWidth);
    grid_->verticalHeader()->setDefaultSectionSize(CellHeight);
    grid_->verticalHeader()->setFixedWidth(HeadingWidth);
    grid_->horizontalHeader()->setFixedHeight(CellHeight + 2);
    for (int row = 0; row < kChartRows; ++row)
        for (int column = 0; column < kChartColumns; ++column)
            grid_->setItem(row, column, new QTableWidgetItem());
    grid_->setFixedSize(HeadingWidth + kChartColumns * CellWidth + 2 * grid_->frameWidth(),
                        CellHeight + 2 + kChartRows * CellHeight + 2 * grid_->frameWidth());
    heading->setFixedWidth(grid_->width());
    auto* legend = new QLabel(
        QStringLiteral("セルの色と文字：最適チャートのアクション（H ヒット、S スタンド、D ダブル、"
                       "P スプリット、R サレンダー）\n赤い帯：比べるチャートの損失（濃いほど大き"
                       "い）。セルに重ねると各アクションの期待値を表示します"),
        this);
    legend->setObjectName(QStringLiteral("LossLegend"));
    legend->setWordWrap(true);
    legend->setFixedWidth(grid_->width());
    left->addWidget(heading);
    left->addWidget(grid_);
    left->addWidget(legend);
    left->addStretch(1);
    layout->addLayout(left);

    // The figures and the controls.
    auto* right = new QVBoxLayout();
    rulesLabel_ = ValueLabel(this, "RulesLabel");
    rulesLabel_->setWordWrap(true);
    modeLabel_ = ValueLabel(this, "ModeLabel");
    modeLabel_->setWordWrap(true);
    right->addWidget(rulesLabel_);
    right->addWidget(modeLabel_);

    auto* figures =
        new QGroupBox(QStringLiteral("1ラウンドあたりの期待値（賭け金に対する割合）"), this);
    figures->setObjectName(QStringLiteral("FiguresGroup"));
    auto* form = new QFormLayout(figures);
    optimalValue_ = ValueLabel(figures, "OptimalValue");
    totalDependentValue_ = ValueLabel(figures, "TotalDependentValue");
    bestChartValue_ = ValueLabel(figures, "BestChartValue");
    chartValue_ = ValueLabel(figures, "ChartValue");
    form->addRow(QStringLiteral("最適戦略（構成依存）："), optimalValue_);
    form->addRow(QStringLiteral("最適戦略（合計依存）："), totalDependentValue_);
    form->addRow(QStringLiteral("最適チャート："), bestChartValue_);
    form->addRow(QStringLiteral("選んだチャート："), chartValue_);
    right->addWidget(figures);
    chartNote_ = ValueLabel(this, "ChartNote");
    chartNote_->setWordWrap(true);
    chartNote_->clear();
    right->addWidget(chartNote_);

    auto* split = ValueLabel(this, "SplitNoteLabel");
    split->setWordWrap(true);
    split->setText(ToQt(SplitMethodNote()));
    right->addWidget(split);

    auto* chooser = new QHBoxLayout();
    chooser->addWidget(new QLabel(QStringLiteral("比べるチャート："), this));
    chartCombo_ = new QComboBox(this);
    chartCombo_->setObjectName(QStringLiteral("ChartCombo"));
    chartCombo_->setPlaceholderText(QStringLiteral("登録ストラテジを選択してください"));
    chartCombo_->setMinimumWidth(220);
    chooser->addWidget(chartCombo_, 1);
    right->addLayout(chooser);

    auto* running = new QHBoxLayout();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("AnalysisProgress"));
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    cancelButton_ = new QPushButton(QStringLiteral("中断"), this);
    cancelButton_->setObjectName(QStringLiteral("BtnCancel"));
    cancelButton_->setEnabled(false);
    cancelButton_->setAutoDefault(false);
    analyzeButton_ = new QPushButton(QStringLiteral("再計算"), this);
    analyzeButton_->setObjectName(QStringLiteral("BtnAnalyze"));
    analyzeButton_->setAutoDefault(false);
    running->addWidget(progress_, 1);
    running->addWidget(cancelButton_);
    running->addWidget(analyzeButton_);
    right->addLayout(running);
    progressText_ = ValueLabel(this, "ProgressText");
    progressText_->clear();
    right->addWidget(progressText_);

    auto* save = new QGroupBox(QStringLiteral("最適チャートを戦略ファイルに保存"), this);
    auto* saveRow = new QHBoxLayout(save);
    saveRow->addWidget(new QLabel(QStringLiteral("名前："), save));
    nameEdit_ = new QLineEdit(save);
    nameEdit_->setObjectName(QStringLiteral("OptimalNameEdit"));
    nameEdit_->setPlaceholderText(QStringLiteral("ストラテジ名"));
    saveButton_ = new QPushButton(QStringLiteral("最適戦略を保存"), save);
    saveButton_->setObjectName(QStringLiteral("BtnSaveOptimal"));
    saveButton_->setAutoDefault(false);
    saveButton_->setEnabled(false);
    saveRow->addWidget(nameEdit_, 1);
    saveRow->addWidget(saveButton_);
    right->addWidget(save);
    right->addStretch(1);

    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    close->setAutoDefault(false);
    auto* closeRow = new QHBoxLayout();
    closeRow->addStretch(1);
    closeRow->addWidget(close);
    right->addLayout(closeRow);

    auto* rightWidget = new QWidget(this);
    rightWidget->setLayout(right);
    rightWidget->setFixedWidth(400);
    layout->addWidget(rightWidget);

    connect(chartCombo_, &QComboBox::currentIndexChanged, this,
            &TExpectedValueForm::ChartComboChange);
    connect(cancelButton_, &QPushButton::clicked, this, &TExpectedValueForm::BtnCancelClick);
    connect(analyzeButton_, &QPushButton::clicked, this, &TExpectedValueForm::BtnAnalyzeClick);
    connect(saveButton_, &QPushButton::clicked, this, &TExpectedValueForm::BtnSaveOptimalClick);
    connect(close, &QPushButton::clicked, this, &TExpectedValueForm::reject);
}

std::string TExpectedValueForm::StrategyFolder() const
{
    return BasePath() + "strategy/";
}

void TExpectedValueForm::FillChartList(const std::string& chosen)
{
    const QSignalBlocker quiet(chartCombo_);
    chartCombo_->clear();
    for (const std::string& name : ListChartNames(StrategyFolder()))
        chartCombo_->addItem(ToQt(name));
    chartCombo_->setCurrentIndex(chosen.empty() ? -1 : chartCombo_->findText(ToQt(chosen)));
}

void TExpectedValueForm::Prepare(const std::string& chartName)
{
    // Opened again after a cancel, the analysis starts again.
    cancelled_ = false;
    FillChartList(chartName);
    const TableShoes shoes = ShoesOfTable(CurrentRules(table_));
    const bool sameTable = analysis_ && shoes.rules == shoes_.rules &&
                           shoes.modeLabel == shoes_.modeLabel &&
                           shoes.freshShoe == shoes_.freshShoe;
    if (!sameTable && !IsRunning()) {
        shoes_ = shoes;
        analysis_.reset();
    }
    rulesLabel_->setText(QStringLiteral("ルール：") + ToQt(DescribeRulesJapanese(shoes_.rules)));
    if (IsRunning()) {
        ChartComboChange();
        return;
    }
    LoadChosenChart();
    ShowFigures();
    ShowGrid();
    if (!analysis_ && shoes_.Analysable() && !cancelled_)
        Start(true);
    else if (chart_ && analysis_)
        Start(false);
}

void TExpectedValueForm::LoadChosenChart()
{
    const std::string name =
        chartCombo_->currentIndex() < 0 ? std::string() : FromQt(chartCombo_->currentText());
    chart_.reset();
    hasChart_ = false;
    chartName_ = name;
    if (name.empty())
        return;
    try {
        chart_ = StrategyChart::Load(ChartFilePath(StrategyFolder(), name));
    } catch (const StrategyFileError&) {
        MessageBoxCentered(this, SJIS("ストラテジファイルが存在しません"), QMessageBox::Warning,
                           QMessageBox::Ok);
    }
}

void TExpectedValueForm::ChartComboChange()
{
    LoadChosenChart();
    if (IsRunning()) {
        pendingChart_ = true;
        return;
    }
    if (chart_ && analysis_) {
        Start(false);
        return;
    }
    ShowFigures();
    ShowGrid();
}

void TExpectedValueForm::BtnAnalyzeClick()
{
    if (IsRunning())
        return;
    cancelled_ = false;
    shoes_ = ShoesOfTable(CurrentRules(table_));
    analysis_.reset();
    rulesLabel_->setText(QStringLiteral("ルール：") + ToQt(DescribeRulesJapanese(shoes_.rules)));
    if (!shoes_.Analysable()) {
        ShowFigures();
        ShowGrid();
        return;
    }
    Start(true);
}

void TExpectedValueForm::BtnCancelClick()
{
    if (cancel_)
        cancel_->store(true);
    progressText_->setText(QStringLiteral("中断しています…"));
}

void TExpectedValueForm::Start(bool analyse)
{
    if (IsRunning() || !shoes_.Analysable())
        return;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    pendingChart_ = false;
    cancelButton_->setEnabled(true);
    analyzeButton_->setEnabled(false);
    saveButton_->setEnabled(false);
    progress_->setValue(0);
    progressText_->setText(analyse ? QStringLiteral("計算中…")
                                   : QStringLiteral("チャートを計算中…"));
    const TableShoes shoes = shoes_;
    const std::shared_ptr<const TableAnalysis> given = analyse ? nullptr : analysis_;
    const std::shared_ptr<const StrategyChart> chart = chart_;
    const std::shared_ptr<std::atomic<bool>> cancel = cancel_;
    const int job = ++job_;
    worker_ = QThread::create([this, shoes, given, chart, cancel, job] {
        auto result = std::make_shared<Result>();
        result->job = job;
        result->analysis = given;
        // The analysis takes the bar to 90 %, the chart's return the rest.
        const auto report = [this](double share) {
            QMetaObject::invokeMethod(
                this, [this, share] { progress_->setValue(static_cast<int>(share * 1000)); },
                Qt::QueuedConnection);
        };
        if (!result->analysis) {
            AnalysisControl control;
            control.cancel = cancel.get();
            control.progress = [&report, chart](double share) {
                report(chart ? 0.9 * share : share);
            };
            auto analysis = std::make_shared<TableAnalysis>(AnalyseTable(shoes, control));
            if (analysis->cancelled)
                result->cancelled = true;
            else
                result->analysis = analysis;
        }
        if (!result->cancelled && chart && result->analysis) {
            AnalysisControl control;
            control.cancel = cancel.get();
            const double from = given ? 0.0 : 0.9;
            control.progress = [&report, from](double share) { report(from + (1 - from) * share); };
            result->chartReturn = ChartReturnOnTable(*chart, shoes, control);
            result->cancelled = result->chartReturn.cancelled;
            if (!result->cancelled) {
                result->hasChart = true;
                result->losses = ::CellLosses(*chart, result->analysis->shown, shoes.rules);
            }
        }
        QMetaObject::invokeMethod(
            this, [this, result] { Finish(result); }, Qt::QueuedConnection);
    });
    worker_->setObjectName(QStringLiteral("ExpectedValueAnalysis"));
    worker_->start();
}

void TExpectedValueForm::Finish(std::shared_ptr<Result> result)
{
    if (result->job != job_)
        return; // stopped by a close; its worker is gone already
    if (worker_ != nullptr) {
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    cancelButton_->setEnabled(false);
    analyzeButton_->setEnabled(true);
    if (result->analysis)
        analysis_ = result->analysis;
    hasChart_ = result->hasChart;
    if (result->hasChart) {
        chartReturn_ = result->chartReturn;
        losses_ = result->losses;
    }
    cancelled_ = result->cancelled;
    if (result->cancelled) {
        progress_->setValue(0);
        progressText_->setText(QStringLiteral("中断しました（「再計算」で計算し直します）"));
    } else {
        progress_->setValue(1000);
        progressText_->setText(QStringLiteral("計算が終わりました"));
    }
    ShowFigures();
    ShowGrid();
    emit AnalysisFinished();
    // A chart chosen during the job is compared now.
    if (pendingChart_ && !result->cancelled) {
        pendingChart_ = false;
        ChartComboChange();
    }
}

void TExpectedValueForm::StopWorker()
{
    if (worker_ == nullptr)
        return;
    cancel_->store(true);
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    ++job_;
}

void TExpectedValueForm::reject()
{
    // Escape, the close box and 閉じる: a job in progress stops within a moment.
    StopWorker();
    cancelButton_->setEnabled(false);
    analyzeButton_->setEnabled(true);
    if (!analysis_) {
        progress_->setValue(0);
        progressText_->clear();
    }
    QDialog::reject();
}

void TExpectedValueForm::ShowFigures()
{
    QString mode = QStringLiteral("配牌モード：") + ToQt(shoes_.modeLabel);
    if (!shoes_.Analysable())
        mode += QStringLiteral("\n") + ToQt(shoes_.why);
    else if (shoes_.shoes.size() > 1)
        mode += QStringLiteral("（元になる並び %1 通りの混合。期待値はその重み付き平均、表は最も"
                               "出やすい並び（確率 %2）のもの）")
                    .arg(shoes_.shoes.size())
                    .arg(shoes_.shoes[shoes_.Heaviest()].weight, 0, 'f', 4);
    if (shoes_.Analysable() && !shoes_.freshShoe)
        mode += QStringLiteral("\n※ルールはカットカードまで同じシューで配りますが、値は新しいシュー"
                               "のものです");
    modeLabel_->setText(mode);

    const bool ready = analysis_ != nullptr;
    const QString none =
        shoes_.Analysable() ? QStringLiteral("－") : QStringLiteral("計算できません");
    optimalValue_->setText(ready ? Percent(analysis_->optimalReturn) : none);
    totalDependentValue_->setText(ready ? Percent(analysis_->totalDependentReturn) : none);
    bestChartValue_->setText(ready ? Percent(analysis_->chartReturn) : none);
    QString note;
    if (hasChart_ && chart_) {
        chartValue_->setText(Percent(chartReturn_.figures.expectedReturn));
        double total = 0;
        for (const double loss : losses_)
            total += loss;
        note =
            QStringLiteral("最適チャートとの差 %1（最善のプレーに対する最初の2枚の判断の損失 %2）")
                .arg(Percent(chartReturn_.figures.expectedReturn - analysis_->chartReturn),
                     Percent(total));
        if (chartReturn_.figures.countChart)
            note += QStringLiteral("\nカウント戦略のため、トゥルーカウント0での値です");
        if (chartReturn_.figures.missingCells)
            note += QStringLiteral("\n答えのないセルはスタンドとして計算しました");
    } else {
        chartValue_->setText(chartName_.empty() ? QStringLiteral("（チャートを選択してください）")
                                                : none);
    }
    chartNote_->setText(note);
    saveButton_->setEnabled(ready && !IsRunning());
}

void TExpectedValueForm::ShowGrid()
{
    const TableAnalysis* analysis = analysis_.get();
    double largest = 0;
    if (hasChart_)
        for (const double loss : losses_)
            largest = std::max(largest, loss);
    // The hands of each cell, for the tooltips.
    std::array<QString, 280> hands;
    if (analysis != nullptr) {
        for (const HandValue& hand : analysis->shown.values.hands) {
            const int a = hand.first == 1 ? ChartAceValue : hand.first;
            const int b = hand.second == 1 ? ChartAceValue : hand.second;
            const int row = StrategyRow(a, b);
            const int column = StrategyColumn(hand.up == 1 ? ChartAceValue : hand.up);
            if (row == 0 || column == 0)
                continue;
            QString& text = hands[size_t((column - 1) * 28 + row - 1)];
            text += QStringLiteral("\n%1,%2（確率 %3）：S %4  H %5  D %6  P %7  R %8")
                        .arg(CardText(hand.first), CardText(hand.second))
                        .arg(hand.probability, 0, 'f', 6)
                        .arg(ValueText(hand.stand), ValueText(hand.hit), ValueText(hand.doubled),
                             ValueText(hand.split), ValueText(hand.surrender));
        }
    }
    const CountView zero{chart_ ? std::string_view(chart_->Category()) : std::string_view(), 0, 0,
                         0};
    for (int column = 1; column <= kChartColumns; ++column) {
        for (int row = 1; row <= kChartRows; ++row) {
            QTableWidgetItem* item = grid_->item(row - 1, column - 1);
            const size_t index = size_t((column - 1) * 28 + row - 1);
            if (analysis == nullptr) {
                item->setText(QString());
                item->setData(LossRole, 0.0);
                item->setToolTip(QString());
                continue;
            }
            const QString best = ToQt(analysis->shown.chart.At(column, row));
            item->setText(best);
            const double loss = hasChart_ ? losses_[index] : 0.0;
            item->setData(LossRole, loss);
            item->setData(ShareRole, largest > 0 ? loss / largest : 0.0);
            QString tip = QStringLiteral("自分の手札 %1 × ディーラー %2\n最適チャート：%3")
                              .arg(QString::fromUtf8(RowHeadings[row - 1]),
                                   QString::fromUtf8(ColumnHeadings[column - 1]), best);
            if (hasChart_ && chart_)
                tip += QStringLiteral("\n%1：%2（損失 %3 / ラウンド）")
                           .arg(ToQt(chartName_), ToQt(chart_->ActionAt(row, column, zero)))
                           .arg(QString::number(loss * 100, 'f', 5) + QStringLiteral(" %"));
            tip += QStringLiteral("\n各アクションの期待値（1ラウンドあたり、賭け金に対する値）：") +
                   hands[index];
            item->setToolTip(tip);
        }
    }
    grid_->viewport()->update();
}

void TExpectedValueForm::BtnSaveOptimalClick()
{
    if (!analysis_ || IsRunning())
        return;
    const QString typed = nameEdit_->text().trimmed();
    const ChartCells& cells = analysis_->shown.chart;
    // The chart editor's checks of a name, in its order and with its messages.
    switch (CheckChartForSave(FromQt(typed), cells).problem) {
    case ChartProblem::EmptyName:
        MessageBoxCentered(this, SJIS("ストラテジ名を入力してください"), QMessageBox::Warning,
                           QMessageBox::Ok);
        nameEdit_->setFocus();
        return;
    case ChartProblem::ForbiddenNameChar:
        MessageBoxCentered(this, SJIS("\\/:*?\"<'>|.は禁止文字です"), QMessageBox::Warning,
                           QMessageBox::Ok);
        nameEdit_->setFocus();
        return;
    case ChartProblem::EmptyCell:
    case ChartProblem::BadCell:
        // The best chart fills every cell with an action code; never written otherwise.
        MessageBoxCentered(this, SJIS("最適チャートに空白のエリアがあります"),
                           QMessageBox::Critical, QMessageBox::Ok);
        return;
    case ChartProblem::None:
        break;
    }
    if (const QString character = FirstCharWithoutCp932Code(typed); !character.isEmpty()) {
        MessageBoxCentered(this, NoCp932CodeMessage(character), QMessageBox::Warning,
                           QMessageBox::Ok);
        return;
    }
    const std::string name = FromQt(typed);
    const std::string folder = StrategyFolder();
    if (ForceFolders(folder) != kFileOk) {
        MessageBoxCentered(this, SJIS("フォルダを作成できませんでした\r\n") + folder,
                           QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    const std::string path = ChartFilePath(folder, name);
    if (FileExists(path) &&
        MessageBoxCentered(this, SJIS("同じストラテジ名が存在します\r\n上書きしますか？"),
                           QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        WriteWholeFile(path, SavedChartText(cells, "Nomal"));
    } catch (const FileError& error) {
        MessageBoxCentered(this, FileErrorText(error), QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    const std::string chosen =
        chartCombo_->currentIndex() < 0 ? std::string() : FromQt(chartCombo_->currentText());
    FillChartList(chosen);
    if (onChartsChanged_)
        onChartsChanged_();
    MessageBoxCentered(this, SJIS("保存しました"), QMessageBox::Information, QMessageBox::Ok);
}
