#include "betsystem/ui/TBetSysPatternForm.h"

#include "betsystem/ui/TCardSettingDlg.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString ListPrompt = QStringLiteral("登録システムを選択してください");
const char* const ImportPattern = "*_betpattern.txt";

void Tell(QWidget* owner, const std::string& message, QMessageBox::Icon kind)
{
    MessageBoxCentered(owner, message, kind, QMessageBox::Ok);
}

QLabel* ValueLabel(QWidget* parent, const QString& name, int width)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedWidth(width);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* Explanation(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QLineEdit* StakeEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(100);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// "初期ベットに戻る" (id 0) and "最大額をベットする" (id 1) in a box named after the group.
QButtonGroup* MaxStakeChoice(QWidget* parent, const QString& name, QVBoxLayout* into)
{
    auto* box = new QGroupBox(QStringLiteral("最大ベット額を超える場合"), parent);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const QString captions[] = {QStringLiteral("初期ベットに戻る"),
                                QStringLiteral("最大額をベットする")};
    for (int id = 0; id < 2; ++id) {
        auto* radio = new QRadioButton(captions[id], box);
        radio->setObjectName(name + QStringLiteral("_Item%1").arg(id));
        group->addButton(radio, id);
        layout->addWidget(radio);
    }
    layout->addStretch();
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

QTableWidget* UnitGrid(QWidget* parent, const QString& name, int cells)
{
    auto* grid = new QTableWidget(1, cells, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    // Cells typed into are made from the prototype: numbers to the right.
    auto* prototype = new QTableWidgetItem;
    prototype->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItemPrototype(prototype);
    for (int column = 0; column < cells; ++column) {
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::number(column + 1)));
        grid->setColumnWidth(column, 56);
    }
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedSize(56 * cells + 2 * grid->frameWidth(),
                       grid->horizontalHeader()->sizeHint().height() + grid->rowHeight(0) +
                           2 * grid->frameWidth());
    return grid;
}

std::string CellText(const QTableWidget* grid, int column)
{
    const QTableWidgetItem* item = grid->item(0, column);
    return item ? FromQt(item->text()) : std::string();
}

template <std::size_t N>
void ShowCells(QTableWidget* grid, const std::array<std::string, N>& cells)
{
    for (std::size_t column = 0; column < N; ++column) {
        QTableWidgetItem* item = grid->itemPrototype()->clone();
        item->setText(ToQt(cells[column]));
        grid->setItem(0, static_cast<int>(column), item);
    }
}

void ChooseItem(QComboBox* combo, const std::string& item)
{
    combo->setCurrentIndex(item.empty() ? -1 : combo->findText(ToQt(item)));
}

std::string ChosenItem(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? std::string() : FromQt(combo->currentText());
}

} // namespace

TBetSysPatternForm::TBetSysPatternForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBetSysPatternForm"));
    setWindowTitle(QStringLiteral("ベットシステム設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    setFont(font);
    BuildControls();
    FillList();
    ShowModel(PatternModel{});
    MarkUnmodified();
}

// ---- Controls ----

void TBetSysPatternForm::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    tsNormal_ = BuildCardTab();
    tsCount_ = BuildCountTab();
    tsSpecial_ = BuildSpecialTab();
    pageControl1_->addTab(tsNormal_, QStringLiteral("カード型ベットシステム"));
    pageControl1_->addTab(tsCount_, QStringLiteral("カウントベットシステム"));
    pageControl1_->addTab(tsSpecial_, QStringLiteral("ベットシステム自動構築"));
    layout->addWidget(pageControl1_);

    auto* bar = new QHBoxLayout;
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    comboBox1_->setPlaceholderText(ListPrompt);
    comboBox1_->setMinimumWidth(220);
    comboBox1_->installEventFilter(this);
    bar->addWidget(comboBox1_);
    bar->addWidget(new QLabel(QStringLiteral("システム名"), this));
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setMinimumWidth(160);
    bar->addWidget(edit1_, 1);
    const struct
    {
        const char* name;
        QString caption;
        void (TBetSysPatternForm::*click)();
    } buttons[] = {
        {"BtnInput", QStringLiteral("入力"), &TBetSysPatternForm::BtnInputClick},
        {"BtnOutput", QStringLiteral("出力"), &TBetSysPatternForm::BtnOutputClick},
        {"BtnAllClear", QStringLiteral("オールクリア"), &TBetSysPatternForm::BtnAllClearClick},
        {"BtnSave", QStringLiteral("保存"), nullptr},
        {"BtnDelete", QStringLiteral("パターン削除"), &TBetSysPatternForm::BtnDeleteClick},
        {"BtnClose", QStringLiteral("閉じる"), nullptr},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        bar->addWidget(button);
        if (b.click != nullptr)
            connect(button, &QPushButton::clicked, this, b.click);
        else if (QLatin1String(b.name) == QLatin1String("BtnSave"))
            connect(button, &QPushButton::clicked, this, [this] { Save(); });
        else
            connect(button, &QPushButton::clicked, this, &TBetSysPatternForm::reject);
    }
    layout->addLayout(bar);

    connect(comboBox1_, &QComboBox::activated, this, &TBetSysPatternForm::ComboBox1Select);
}

QWidget* TBetSysPatternForm::BuildCardTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Ts_Normal"));
    auto* layout = new QVBoxLayout(tab);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ページ"), tab));
    pageBar_ = new QSlider(Qt::Horizontal, tab);
    pageBar_->setObjectName(QStringLiteral("PageBar"));
    pageBar_->setFixedWidth(260);
    pageBar_->setPageStep(1);
    pageBar_->setTickPosition(QSlider::TicksBelow);
    pageBar_->setTickInterval(1);
    top->addWidget(pageBar_);
    pageLabel_ = new QLabel(tab);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    pageLabel_->setMinimumWidth(60);
    top->addWidget(pageLabel_);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("※引分けの場合は同一のカードが選択されます"), tab));
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i < CardsPerPage; ++i) {
        const int row = i;
        cardNo_[i] = new QLabel(tab);
        cardNo_[i]->setObjectName(QStringLiteral("CardNo%1").arg(i + 1));
        cardNo_[i]->setMinimumWidth(64);
        grid->addWidget(cardNo_[i], row, 0);
        grid->addWidget(new QLabel(QStringLiteral("ベット額："), tab), row, 1);
        bets_[i] = ValueLabel(tab, QStringLiteral("Bets%1").arg(i + 1), 70);
        grid->addWidget(bets_[i], row, 2);
        grid->addWidget(new QLabel(QStringLiteral("勝ち移動先カード："), tab), row, 3);
        winNext_[i] = ValueLabel(tab, QStringLiteral("WinNext%1").arg(i + 1), 150);
        grid->addWidget(winNext_[i], row, 4);
        grid->addWidget(new QLabel(QStringLiteral("負け移動先カード："), tab), row, 5);
        loseNext_[i] = ValueLabel(tab, QStringLiteral("LoseNext%1").arg(i + 1), 120);
        grid->addWidget(loseNext_[i], row, 6);
        auto* setting = new QPushButton(QStringLiteral("設定する"), tab);
        setting->setObjectName(QStringLiteral("Card%1Setting").arg(i + 1));
        setting->setAutoDefault(false);
        grid->addWidget(setting, row, 7);
        connect(setting, &QPushButton::clicked, this, [this, i] { CardSettingClick(i); });
    }
    grid->setColumnStretch(8, 1);
    layout->addLayout(grid);
    layout->addStretch();

    connect(pageBar_, &QSlider::valueChanged, this, &TBetSysPatternForm::PageBarChange);
    return tab;
}

QWidget* TBetSysPatternForm::BuildCountTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Ts_Count"));
    auto* layout = new QVBoxLayout(tab);

    auto* kindBox = new QGroupBox(QStringLiteral("カウントの種類"), tab);
    auto* kinds = new QGridLayout(kindBox);
    const struct
    {
        QRadioButton** radio;
        const char* name;
        QString caption;
        QString explanation;
    } counts[] = {
        {&hiLoRadio_, "HiLoRadio", QStringLiteral("Hi.Lo"),
         QStringLiteral("2～6：+1　7～9：±0　10～A：-1　（トゥルーカウントで判定）")},
        {&koRadio_, "KoRadio", QStringLiteral("Ko"),
         QStringLiteral("2～7：+1　8～9：±0　10～A：-1　（トゥルーカウントで判定）")},
        {&hiOptRadio_, "HiOptRadio", QStringLiteral("Hi-Opt I"),
         QStringLiteral("3～6：+1　2,7～9,A：±0　10～K：-1　（エース補正後の値で判定）")},
    };
    int row = 0;
    for (const auto& c : counts) {
        *c.radio = new QRadioButton(c.caption, kindBox);
        (*c.radio)->setObjectName(QString::fromLatin1(c.name));
        kinds->addWidget(*c.radio, row, 0);
        kinds->addWidget(new QLabel(c.explanation, kindBox), row, 1);
        ++row;
    }
    kinds->setColumnStretch(1, 1);
    layout->addWidget(kindBox);

    auto* baseBox = new QGroupBox(
        QStringLiteral("基準ベット（テーブルゲーム開始時でカウントが±0の時の初期ベット）"), tab);
    auto* base = new QGridLayout(baseBox);
    defBetRadio1_ = new QRadioButton(
        QStringLiteral("ルール設定で指定したMINベットを基準ベットとする"), baseBox);
    defBetRadio1_->setObjectName(QStringLiteral("DefBetRadio1"));
    defBetRadio2_ = new QRadioButton(QStringLiteral("数値で直接指定する"), baseBox);
    defBetRadio2_->setObjectName(QStringLiteral("DefBetRadio2"));
    cntDefBets_ = StakeEdit(baseBox, QStringLiteral("CntDefBets"));
    base->addWidget(defBetRadio1_, 0, 0, 1, 3);
    base->addWidget(defBetRadio2_, 1, 0);
    base->addWidget(cntDefBets_, 1, 1);
    base->setColumnStretch(2, 1);
    layout->addWidget(baseBox);

    auto* conditionBox = new QGroupBox(
        QStringLiteral("ベット変動条件（上の条件から順に判定し、最初に当てはまった条件の倍率を基準"
                       "ベットに掛けます）"),
        tab);
    auto* conditions = new QGridLayout(conditionBox);
    conditions->setVerticalSpacing(4);
    QStringList values, comparisons, factors;
    for (const std::string& item : CountValueItems())
        values << ToQt(item);
    for (const std::string& item : ComparisonItems())
        comparisons << ToQt(item);
    for (const std::string& item : FactorItems())
        factors << ToQt(item);
    for (int i = 0; i < ConditionRows; ++i) {
        jyokenCheck_[i] = new QCheckBox(QStringLiteral("条件%1").arg(i + 1), conditionBox);
        jyokenCheck_[i]->setObjectName(QStringLiteral("Jyoken%1Check").arg(i + 1));
        conditions->addWidget(jyokenCheck_[i], i, 0);
        conditions->addWidget(new QLabel(QStringLiteral("カウント値が"), conditionBox), i, 1);
        const QStringList* lists[] = {&values, &comparisons, &factors};
        const int columns[] = {2, 3, 5};
        for (int k = 0; k < 3; ++k) {
            auto* combo = new QComboBox(conditionBox);
            combo->setObjectName(QStringLiteral("JyokenCombo%1_%2").arg(i + 1).arg(k + 1));
            combo->addItems(*lists[k]);
            combo->setCurrentIndex(-1);
            combo->setMaxVisibleItems(16);
            combo->installEventFilter(this);
            combo->setMinimumWidth(k == 1 ? 130 : 70);
            conditions->addWidget(combo, i, columns[k]);
            jyokenCombo_[i][k] = combo;
        }
        conditions->addWidget(new QLabel(QStringLiteral("ベット額を"), conditionBox), i, 4);
        conditions->addWidget(new QLabel(QStringLiteral("倍にする"), conditionBox), i, 6);
    }
    conditions->setColumnStretch(7, 1);
    layout->addWidget(conditionBox);
    layout->addStretch();
    return tab;
}

QWidget* TBetSysPatternForm::BuildSpecialTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("Ts_Special"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(Explanation(
        tab, QStringLiteral("代表的なベットシステムを、初期ベット額と最大ベット額を指定して自動で"
                            "構築します。使用するシステムのページを開いて保存してください。")));
    pageControl2_ = new QTabWidget(tab);
    pageControl2_->setObjectName(QStringLiteral("PageControl2"));
    layout->addWidget(pageControl2_);

    const auto maxRow = [](QWidget* page, QLineEdit*& edit, const QString& name,
                           QVBoxLayout* into) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("最大ベット額"), page));
        edit = StakeEdit(page, name);
        row->addWidget(edit);
        row->addStretch();
        into->addLayout(row);
    };

    auto* cocomo = new QWidget;
    cocomo->setObjectName(QStringLiteral("Ts_Cocomo"));
    auto* cocomoLayout = new QVBoxLayout(cocomo);
    cocomoLayout->addWidget(Explanation(
        cocomo,
        QStringLiteral("【ココモ法】\n負けたら直前2回のベット額の合計を次に賭けます（初期ベット、"
                       "初期ベット、2倍、3倍、5倍、8倍…）。勝てば直前2回分のベットを取り消し、"
                       "ダブルダウン等で大きく勝った場合は初期ベットに戻ります。")));
    auto* defRow = new QHBoxLayout;
    defRow->addWidget(new QLabel(QStringLiteral("初期ベット額"), cocomo));
    edCocomoDefBet_ = StakeEdit(cocomo, QStringLiteral("Ed_CocomoDefBet"));
    defRow->addWidget(edCocomoDefBet_);
    defRow->addStretch();
    cocomoLayout->addLayout(defRow);
    maxRow(cocomo, edCocomoMax_, QStringLiteral("Ed_CocomoMax"), cocomoLayout);
    rgCocomoIsMax_ = MaxStakeChoice(cocomo, QStringLiteral("RG_CocomoIsMax"), cocomoLayout);
    cocomoLayout->addStretch();
    pageControl2_->addTab(cocomo, QStringLiteral("ココモ法"));

    auto* unit = new QWidget;
    unit->setObjectName(QStringLiteral("Ts_Unit"));
    auto* unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(Explanation(
        unit, QStringLiteral("【ユニット法】\nユニットの列の最初と最後の合計を賭けます。負けたら"
                             "賭け額を列の最後に加え、勝ったら最初と最後のユニットを消します。列が"
                             "空になれば初期ベットユニットに戻ります。")));
    unitLayout->addWidget(new QLabel(
        QStringLiteral("初期ベットユニット（左詰めで2つ以上の整数を入力してください）"), unit));
    sgUnitUnit_ = UnitGrid(unit, QStringLiteral("Sg_UnitUnit"), UnitCells);
    unitLayout->addWidget(sgUnitUnit_);
    maxRow(unit, edUnitMax_, QStringLiteral("Ed_UnitMax"), unitLayout);
    rgUnitIsMax_ = MaxStakeChoice(unit, QStringLiteral("RG_UnitIsMax"), unitLayout);
    unitLayout->addStretch();
    pageControl2_->addTab(unit, QStringLiteral("ユニット法"));

    auto* unitCocomo = new QWidget;
    unitCocomo->setObjectName(QStringLiteral("Ts_UnitCocomo"));
    auto* unitCocomoLayout = new QVBoxLayout(unitCocomo);
    unitCocomoLayout->addWidget(Explanation(
        unitCocomo,
        QStringLiteral("【ユニットココモ法】\nユニットの列の最後の2つの合計を賭けます。負けたら"
                       "賭け額を列の最後に加え、勝ったら最後の2つのユニットを消します。列が空に"
                       "なれば初期ベットユニットに戻ります。")));
    unitCocomoLayout->addWidget(
        new QLabel(QStringLiteral("初期ベットユニット（左詰めで2つ以上の整数を入力してください）"),
                   unitCocomo));
    sgUnitCocomo_ = UnitGrid(unitCocomo, QStringLiteral("Sg_UnitCocomo"), UnitCocomoCells);
    unitCocomoLayout->addWidget(sgUnitCocomo_);
    maxRow(unitCocomo, edUnitCocomoMax_, QStringLiteral("Ed_UnitCocomoMax"), unitCocomoLayout);
    rgUnitCocomoIsMax_ =
        MaxStakeChoice(unitCocomo, QStringLiteral("RG_UnitCocomoIsMax"), unitCocomoLayout);
    unitCocomoLayout->addStretch();
    pageControl2_->addTab(unitCocomo, QStringLiteral("ユニットココモ法"));
    return tab;
}

void TBetSysPatternForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!centred_) {
        centred_ = true;
        CenterOver(parentWidget(), this);
    }
}

bool TBetSysPatternForm::eventFilter(QObject* watched, QEvent* event)
{
    // The pick lists take no typed keys (a typed letter would jump to another item); Tab
    // still moves on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && qobject_cast<QComboBox*>(watched))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Widgets and model ----

PatternModel TBetSysPatternForm::ReadModel() const
{
    PatternModel model;
    model.name = FromQt(edit1_->text());
    model.mode = ActiveMode();
    model.cards = cards_;
    TrimTrailingCards(model.cards);

    CountSettings& count = model.count;
    count.countType = koRadio_->isChecked() ? "KO" : hiOptRadio_->isChecked() ? "HIOPT" : "HILO";
    count.useTableMinimum = !defBetRadio2_->isChecked();
    count.defBet = FromQt(cntDefBets_->text());
    for (int i = 0; i < ConditionRows; ++i) {
        ConditionRow& row = count.rows[i];
        row.ticked = jyokenCheck_[i]->isChecked();
        row.value = ChosenItem(jyokenCombo_[i][0]);
        row.comparison = jyokenCombo_[i][1]->currentIndex();
        row.factor = ChosenItem(jyokenCombo_[i][2]);
    }

    SpecialSettings& special = model.special;
    special.kind = static_cast<SpecialKind>(pageControl2_->currentIndex());
    special.cocomoDefBet = FromQt(edCocomoDefBet_->text());
    special.cocomoMax = FromQt(edCocomoMax_->text());
    special.cocomoRestart = rgCocomoIsMax_->checkedId() != 1;
    for (int column = 0; column < UnitCells; ++column)
        special.unitCells[column] = CellText(sgUnitUnit_, column);
    special.unitMax = FromQt(edUnitMax_->text());
    special.unitRestart = rgUnitIsMax_->checkedId() != 1;
    for (int column = 0; column < UnitCocomoCells; ++column)
        special.unitCocomoCells[column] = CellText(sgUnitCocomo_, column);
    special.unitCocomoMax = FromQt(edUnitCocomoMax_->text());
    special.unitCocomoRestart = rgUnitCocomoIsMax_->checkedId() != 1;
    return model;
}

void TBetSysPatternForm::ShowModel(const PatternModel& model)
{
    cards_ = model.cards;
    ShowPage();

    const CountSettings& count = model.count;
    (count.countType == "KO"      ? koRadio_
     : count.countType == "HIOPT" ? hiOptRadio_
                                  : hiLoRadio_)
        ->setChecked(true);
    (count.useTableMinimum ? defBetRadio1_ : defBetRadio2_)->setChecked(true);
    cntDefBets_->setText(ToQt(count.defBet));
    for (int i = 0; i < ConditionRows; ++i) {
        const ConditionRow& row = count.rows[i];
        jyokenCheck_[i]->setChecked(row.ticked);
        ChooseItem(jyokenCombo_[i][0], row.value);
        jyokenCombo_[i][1]->setCurrentIndex(
            row.comparison >= 0 && row.comparison <= 4 ? row.comparison : -1);
        ChooseItem(jyokenCombo_[i][2], row.factor);
    }

    const SpecialSettings& special = model.special;
    edCocomoDefBet_->setText(ToQt(special.cocomoDefBet));
    edCocomoMax_->setText(ToQt(special.cocomoMax));
    rgCocomoIsMax_->button(special.cocomoRestart ? 0 : 1)->setChecked(true);
    ShowCells(sgUnitUnit_, special.unitCells);
    edUnitMax_->setText(ToQt(special.unitMax));
    rgUnitIsMax_->button(special.unitRestart ? 0 : 1)->setChecked(true);
    ShowCells(sgUnitCocomo_, special.unitCocomoCells);
    edUnitCocomoMax_->setText(ToQt(special.unitCocomoMax));
    rgUnitCocomoIsMax_->button(special.unitCocomoRestart ? 0 : 1)->setChecked(true);
}

void TBetSysPatternForm::ShowPage()
{
    TrimTrailingCards(cards_);
    const int pages = PageCount(cards_);
    page_ = std::clamp(page_, 1, pages);
    {
        const QSignalBlocker blocker(pageBar_);
        pageBar_->setRange(1, pages);
        pageBar_->setValue(page_);
    }
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_).arg(pages));
    for (int i = 0; i < CardsPerPage; ++i) {
        const int number = i + 1 + CardsPerPage * (page_ - 1);
        cardNo_[i]->setText(QStringLiteral("カード%1").arg(number));
        const bool used = number <= static_cast<int>(cards_.size()) && cards_[number - 1].used;
        const EditorCard card = used ? cards_[number - 1] : EditorCard{};
        bets_[i]->setText(ToQt(card.stake));
        winNext_[i]->setText(ToQt(card.winList));
        loseNext_[i]->setText(ToQt(card.loseList));
    }
}

void TBetSysPatternForm::ShowModeTab(const PatternModel& model)
{
    switch (model.mode) {
    case PatternMode::Nomal:
        pageControl1_->setCurrentWidget(tsNormal_);
        break;
    case PatternMode::Count:
        pageControl1_->setCurrentWidget(tsCount_);
        break;
    case PatternMode::Special:
        pageControl1_->setCurrentWidget(tsSpecial_);
        pageControl2_->setCurrentIndex(static_cast<int>(model.special.kind));
        break;
    }
}

PatternMode TBetSysPatternForm::ActiveMode() const
{
    const QWidget* tab = pageControl1_->currentWidget();
    return tab == tsCount_     ? PatternMode::Count
           : tab == tsSpecial_ ? PatternMode::Special
                               : PatternMode::Nomal;
}

bool TBetSysPatternForm::IsModified() const
{
    if (modified_)
        return true;
    // The name, the tab shown and the automatic sub-page shown are no edits.
    PatternModel now = ReadModel();
    now.name = baseline_.name;
    now.mode = baseline_.mode;
    now.special.kind = baseline_.special.kind;
    return now != baseline_;
}

void TBetSysPatternForm::MarkUnmodified()
{
    baseline_ = ReadModel();
    modified_ = false;
}

// ---- The list and clearing ----

void TBetSysPatternForm::FillList()
{
    comboBox1_->clear();
    for (const std::string& name : SavedPatternNames())
        comboBox1_->addItem(ToQt(name));
    SelectListName({});
}

void TBetSysPatternForm::SelectListName(const std::string& name)
{
    const int index = name.empty() ? -1 : comboBox1_->findText(ToQt(name), Qt::MatchExactly);
    comboBox1_->setCurrentIndex(index);
    listName_ = index < 0 ? std::string() : name;
}

void TBetSysPatternForm::ClearAll(bool resetList)
{
    edit1_->clear();
    ShowModel(PatternModel{});
    if (resetList)
        SelectListName({});
    MarkUnmodified();
}

TBetSysPatternForm::Proceed TBetSysPatternForm::AskDiscard()
{
    if (!IsModified())
        return Proceed::Go;
    switch (MessageBoxCentered(
        this, SJIS("内容が保存されていません。現在のシステムを破棄しますか？"),
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Proceed::Go;
    case QMessageBox::No:
        return Save() ? Proceed::Go : Proceed::Stay;
    default:
        return Proceed::Stay;
    }
}

// ---- Handlers ----

void TBetSysPatternForm::reject()
{
    if (AskDiscard() == Proceed::Go)
        QDialog::reject();
}

void TBetSysPatternForm::ComboBox1Select(int index)
{
    const std::string chosen = FromQt(comboBox1_->itemText(index));
    if (AskDiscard() == Proceed::Stay) {
        // The list goes back to the system still shown.
        SelectListName(listName_);
        return;
    }
    PatternModel model;
    model.name = chosen;
    const PatternLoad load = LoadPatternFile(SavedPatternPath(chosen), model);
    ShowModel(model);
    edit1_->setText(ToQt(model.name));
    ShowModeTab(model);
    SelectListName(chosen);
    MarkUnmodified();
    if (!load.message.empty())
        Tell(this, load.message, QMessageBox::Warning);
}

bool TBetSysPatternForm::CheckBeforeWriting(PatternMode mode, std::string& name)
{
    name = TrimBlanks(FromQt(edit1_->text()));
    if (const std::string message = CheckSystemName(name); !message.empty()) {
        Tell(this, message, QMessageBox::Warning);
        return false;
    }
    // The name becomes a file name and a value of code page 932 files.
    if (const QString character = FirstCharWithoutCp932Code(edit1_->text().trimmed());
        !character.isEmpty()) {
        Tell(this, NoCp932CodeMessage(character), QMessageBox::Warning);
        return false;
    }
    const PatternModel model = ReadModel();
    if (const std::string message = CheckModeSettings(model, mode); !message.empty()) {
        Tell(this, message, QMessageBox::Warning);
        return false;
    }
    if (mode == PatternMode::Nomal) {
        const std::string warning = CardSystemWarning(model.cards);
        if (!warning.empty() &&
            MessageBoxCentered(this, warning, QMessageBox::Question,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    return true;
}

bool TBetSysPatternForm::Save()
{
    const PatternMode mode = ActiveMode();
    std::string name;
    if (!CheckBeforeWriting(mode, name))
        return false;
    ForceFolders(PatternFolder());
    const std::string path = SavedPatternPath(name);
    const bool listed = comboBox1_->findText(ToQt(name), Qt::MatchExactly) >= 0;
    if ((listed || FileExists(path)) &&
        MessageBoxCentered(this, SJIS("同じシステム名が存在します\r\n上書きしますか？"),
                           QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    const FileOutcome written =
        WritePatternFile(path, PatternFileText(ReadModel(), mode, false), PatternBackupPath());
    if (!written.ok) {
        Tell(this, written.message, QMessageBox::Critical);
        return false;
    }
    if (!listed) {
        FillList();
    }
    SelectListName(name);
    MarkUnmodified();
    Tell(this, SJIS("保存しました"), QMessageBox::Information);
    return true;
}

void TBetSysPatternForm::BtnInputClick()
{
    const ChosenFile file =
        ChooseFile(this, SJIS("入力するベットシステムファイルを選択してください。"), ImportPattern);
    if (!file.chosen)
        return;
    if (!FileExists(file.path)) {
        Tell(this, SJIS("設定ファイルが存在しません"), QMessageBox::Warning);
        return;
    }
    PatternModel model;
    model.name = FromQt(edit1_->text());
    const PatternLoad load = LoadPatternFile(file.path, model);
    if (load.code != 0) {
        // The editor keeps what it showed: nothing of a file it cannot read is taken.
        if (!load.message.empty())
            Tell(this, load.message, QMessageBox::Warning);
        Tell(this, SJIS("設定ファイルの内容が正しくありません"), QMessageBox::Warning);
        return;
    }
    ShowModel(model);
    edit1_->setText(ToQt(model.name));
    ShowModeTab(model);
    SelectListName({});
    MarkUnmodified();
    modified_ = true;
    Tell(this, SJIS("入力が完了しました"), QMessageBox::Information);
}

void TBetSysPatternForm::BtnOutputClick()
{
    const ChosenFile file =
        ChooseFile(this, SJIS("ベットシステムファイルの出力先を選択してください。"), ImportPattern);
    if (!file.chosen)
        return;
    const PatternMode mode = ActiveMode();
    std::string name;
    if (!CheckBeforeWriting(mode, name))
        return;
    PatternModel model = ReadModel();
    model.name = name;
    const FileOutcome written =
        WritePatternFile(ExportPatternPath(file.path), PatternFileText(model, mode, true), "");
    if (!written.ok) {
        Tell(this, written.message, QMessageBox::Critical);
        return;
    }
    Tell(this, SJIS("出力が完了しました"), QMessageBox::Information);
}

void TBetSysPatternForm::BtnAllClearClick()
{
    ClearAll(true);
}

void TBetSysPatternForm::BtnDeleteClick()
{
    const int index = comboBox1_->currentIndex();
    if (index < 0) {
        Tell(this, SJIS("削除したいシステムを選択してください"), QMessageBox::Warning);
        return;
    }
    const std::string name = FromQt(comboBox1_->itemText(index));
    if (MessageBoxCentered(this, name + SJIS(" 選択のシステムを破棄します。よろしいですか？"),
                           QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const FileOutcome deleted = DeletePatternFile(SavedPatternPath(name));
    if (!deleted.ok) {
        Tell(this, deleted.message, QMessageBox::Warning);
        return;
    }
    FillList();
    ClearAll(true);
    Tell(this, SJIS("削除しました"), QMessageBox::Information);
}

void TBetSysPatternForm::CardSettingClick(int row)
{
    const int number = row + 1 + CardsPerPage * (page_ - 1);
    if (static_cast<int>(cards_.size()) < number)
        cards_.resize(number);
    EditorCard card = cards_[number - 1];
    if (!EditCard(this, number, card)) {
        ShowPage();
        return;
    }
    cards_[number - 1] = card;
    modified_ = true;
    ShowPage();
}

void TBetSysPatternForm::PageBarChange(int value)
{
    page_ = value;
    ShowPage();
}
