#include "table/TCorvellaMain.h"

#include "engine/error_report.h"
#include "presentation/app_state.h"

#include "table/ActiveHandMark.h"
#include "table/ImageButton.h"
#include "table/ProductInfo.h"
#include "table/ResultTags.h"
#include "table/TableLayout.h"

#include "engine/engine_state.h"
#include "presentation/AnimateManeger.h"
#include "presentation/MouseEventManager.h"
#include "presentation/sound/SoundPlayers.h"
#include "presentation/soundui/SoundDevices.h"

#include "common/ui/QtText.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

using namespace TableLayout;

namespace {

QString PicturePath(const char* name)
{
    return ToQt(BasePath()) + QStringLiteral("image/") + QLatin1String(name);
}

struct ActionText
{
    const char* image;
    const char* stem;
    const char* picture;
    const char* japanese;
    const char* english;
    int slot;        // position along the bottom, shared by actions never shown together
    const char* key; // the key that takes the action, for its tooltip
};

constexpr ActionText ActionTexts[] = {
    {"ActionDealIMG", "Deal", "action_deal.bmp", "ディール", "DEAL", 0, "Enter"},
    {"ActionRebetIMG", "Rebet", "action_rebet.bmp", "再ベット", "REBET", 1, nullptr},
    {"ActionBetClearIMG", "BetClear", "action_betclear.bmp", "ベットクリア", "BETSCLEAR", 2,
     "Backspace"},
    {"ActionsurrenderIMG", "Surrender", "action_surrender.bmp", "サレンダー", "SURRENDER", 4, "R"},
    {"ActionHitIMG", "Hit", "action_hit.bmp", "ヒット", "HIT", 0, "H"},
    {"ActionStandIMG", "Stand", "action_stand.bmp", "スタンド", "STAND", 1, "S"},
    {"ActionDoubleIMG", "Double", "action_double.bmp", "ダブルダウン", "DOUBLEDOWN", 2, "D"},
    {"ActionSplitIMG", "Split", "action_split.bmp", "スプリット", "SPLIT", 3, "P"},
};

constexpr int ChipValues[8] = {1, 5, 25, 100, 250, 500, 1000, 5000};

const char* const LabelStyle = "color: white;";

// The second line of the betting spot's hints: the betting keys.
const char* const BettingKeysHint =
    "\n（キー：スペースでベット、1～8でチップを選択、Backspaceでベットクリア）";

} // namespace

TCorvellaMain::TCorvellaMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TCorvellaMain"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(ProductName),
                                               QString::fromUtf8(ProductVersion)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ResetEngineState(game_);
    ResetAppState();
    // An error report dumps the program's sound folder and open tool windows beside the game.
    errorReports_.shell = [] {
        const AppState& app = App();
        return DumpShell{app.F_SOUNDPATH, app.F_SEETHROUGHFLG, app.F_COUNTINGFLG,
                         app.F_DORMIOFLG, app.F_STRATEGYFLG,   app.F_TRAININGFLG};
    };

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    CreateTopBar(client);
    CreateTable(client);
    CreateStatusBar(client);
    CreateAutoGroup(client);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, this, &TCorvellaMain::Timer1Timer);
    WaitTimer_ = new QTimer(this);
    WaitTimer_->setObjectName(QStringLiteral("WaitTimer"));
    WaitTimer_->setSingleShot(true);

    sound_ = new SoundPlayers(this);
    // The system's output volume for ApplySoundSettings; without a sound server there is none
    // and the stored volume is simply not applied.
    sound_->InstallOutputVolumeControl(ActiveOutputVolume());

    setFixedSize(ClientWidth, FoldedHeight);
    ApplyStartupState();

    // Centred on the screen; at the origin when there is no screen to centre on.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    } else {
        move(0, 0);
    }
}

void TCorvellaMain::SetErrorReportSender(ErrorReportSender send)
{
    errorReports_.send = std::move(send);
}

Game& TCorvellaMain::TableGame()
{
    return game_;
}

TCorvellaMain::~TCorvellaMain()
{
    ClearHover();
}

QString TCorvellaMain::TotalStyleSheet(bool flashing)
{
    return QStringLiteral("color: %1; background-color: rgb(16, 34, 24); border: 1px solid "
                          "rgba(255, 255, 255, 110); border-radius: 4px; padding: 0 5px;")
        .arg(flashing ? QStringLiteral("red") : QStringLiteral("white"));
}

ImageButton* TCorvellaMain::AddImageButton(QWidget* parent, const char* name, const char* picture,
                                           QRect geometry, const char* hint)
{
    auto* button = new ImageButton(parent);
    button->setObjectName(QLatin1String(name));
    if (picture != nullptr) {
        button->setPixmap(QPixmap(PicturePath(picture)));
        button->setScaledContents(true);
    }
    button->setGeometry(geometry);
    if (hint != nullptr)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

QLabel* TCorvellaMain::AddLabel(QWidget* parent, const char* name, QRect geometry, int pointSize,
                                bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void TCorvellaMain::CreateTopBar(QWidget* parent)
{
    Panel2_ = new QWidget(parent);
    Panel2_->setObjectName(QStringLiteral("Panel2"));
    Panel2_->setGeometry(0, 0, ClientWidth, TopBarHeight);
    Panel2_->setAutoFillBackground(true);
    Panel2_->setStyleSheet(QStringLiteral("#Panel2 { background-color: #202a24; }"));

    ImageButton* ledger =
        AddImageButton(Panel2_, "BtnRecordDayIMG", "btn_recordday.bmp", QRect(4, 0, 100, 36));
    auto* board =
        AddImageButton(Panel2_, "KeijibanIMG", "btn_keijiban.bmp", QRect(108, 0, 100, 36));
    connect(board, &ImageButton::clicked, this, &TCorvellaMain::KeijibanIMGClick);
    ImageButton* trainer =
        AddImageButton(Panel2_, "TrainingIMG", "btn_training.bmp", QRect(212, 0, 100, 36));
    PelloriaIMG_ = AddImageButton(Panel2_, "PelloriaIMG", nullptr, QRect(316, 0, 100, 36));
    pelloria_ = new QMovie(PicturePath("pelloria.gif"), QByteArray(), this);
    PelloriaIMG_->setMovie(pelloria_);
    pelloria_->start();
    connect(trainer, &ImageButton::clicked, this, &TCorvellaMain::TrainingIMGClick);
    connect(ledger, &ImageButton::clicked, this, &TCorvellaMain::BtnRecordDayIMGClick);
    connect(PelloriaIMG_, &ImageButton::clicked, this, &TCorvellaMain::PelloriaIMGClick);

    Label15_ = AddLabel(Panel2_, "Label15", QRect(430, 2, 370, 15), 9, true);
    Label13_ = AddLabel(Panel2_, "Label13", QRect(430, 18, 370, 15), 8);
    Label15_->setStyleSheet(QLatin1String(LabelStyle));
    Label13_->setStyleSheet(QLatin1String(LabelStyle));
}

void TCorvellaMain::CreateTable(QWidget* parent)
{
    Panel4_ = new QWidget(parent);
    Panel4_->setObjectName(QStringLiteral("Panel4"));
    Panel4_->setGeometry(0, TopBarHeight, ClientWidth, TableHeight);
    TableIMG_ = new QLabel(Panel4_);
    TableIMG_->setObjectName(QStringLiteral("TableIMG"));
    TableIMG_->setGeometry(0, 0, ClientWidth, TableHeight);
    TableIMG_->setPixmap(QPixmap(PicturePath("table.bmp")));
    // On the felt, under every card created after it.
    handMark_ = std::make_unique<ActiveHandMark>(Panel4_);

    Image1_ = AddImageButton(Panel4_, "Image1", "icon_setting.bmp", QRect(10, 8, 32, 32),
                             "各種設定を行います");
    Image2_ = AddImageButton(Panel4_, "Image2", "icon_view.bmp", QRect(48, 8, 32, 32),
                             "カウント状況やデック透視、BSを表示します");
    Image4_ = AddImageButton(Panel4_, "Image4", "icon_auto.bmp", QRect(86, 8, 32, 32),
                             "オートモードを利用します");
    connect(Image1_, &ImageButton::clicked, this, &TCorvellaMain::Image1Click);
    connect(Image2_, &ImageButton::clicked, this, &TCorvellaMain::Image2Click);
    connect(Image4_, &ImageButton::clicked, this, &TCorvellaMain::Image4Click);

    auto* minCaption = AddLabel(Panel4_, "LabelMin", QRect(130, 8, 36, 16), 9, true);
    minCaption->setText(QStringLiteral("MIN"));
    auto* maxCaption = AddLabel(Panel4_, "LabelMax", QRect(130, 25, 36, 16), 9, true);
    maxCaption->setText(QStringLiteral("MAX"));
    Label4_ = AddLabel(Panel4_, "Label4", QRect(168, 8, 80, 16), 9, true);
    Label5_ = AddLabel(Panel4_, "Label5", QRect(168, 25, 80, 16), 9, true);
    for (QLabel* label : {minCaption, maxCaption, Label4_, Label5_})
        label->setStyleSheet(QLatin1String(LabelStyle));

    // Betting spots, stakes and winnings, under the cards.
    BetsIMG_ =
        AddImageButton(Panel4_, "BetsIMG", nullptr, QRect(SeatCentre(1) - 38, 388 - 38, 76, 76));
    BetsIMG_->setToolTip(QString::fromUtf8("左クリックで選択チップのベッティングを行います") +
                         QString::fromUtf8(BettingKeysHint));
    connect(BetsIMG_, &ImageButton::clicked, this, &TCorvellaMain::BetsIMGClick);
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const QByteArray betName = QByteArray("BetsChip") + QByteArray::number(sheet) + "IMG";
        const QByteArray winName = QByteArray("WinChip") + QByteArray::number(sheet) + "IMG";
        auto* bet = AddImageButton(
            Panel4_, betName.constData(), nullptr,
            QRect(SeatCentre(sheet) - 25, ChipStackBottom - ChipSize, ChipSize, ChipSize));
        if (sheet == 1) {
            bet->setToolTip(
                QString::fromUtf8("左クリックで選択チップレートでのベッティングを行います") +
                QString::fromUtf8(BettingKeysHint));
            connect(bet, &ImageButton::clicked, this, &TCorvellaMain::BetsIMGClick);
        } else {
            // A split hand's stake: shown, never clicked.
            bet->setCursor(Qt::ArrowCursor);
            bet->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        betChips_[static_cast<size_t>(sheet - 1)] = bet;
        winChips_[static_cast<size_t>(sheet - 1)] = AddLabel(
            Panel4_, winName.constData(),
            QRect(SeatCentre(sheet) + 32, ChipStackBottom - ChipSize, ChipSize, ChipSize), 9);
    }

    // Cards: the dealer's along the top, each seat's hand above its spot.
    for (int slot = 0; slot < 9; ++slot) {
        const QByteArray name = QByteArray("DCard") + QByteArray::number(slot + 1) + "IMG";
        QLabel* card =
            AddLabel(Panel4_, name.constData(),
                     QRect(DealerCardLeft(slot), DealerCards.y(), CardWidth, CardHeight), 9);
        card->setScaledContents(true);
        dealerCards_[static_cast<size_t>(slot)] = card;
    }
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const int left = SeatCentre(sheet) - 60;
        for (int slot = 0; slot < 9; ++slot) {
            const QByteArray name = QByteArray("P") + QByteArray::number(sheet) + "Card" +
                                    QByteArray::number(slot + 1) + "IMG";
            QLabel* card =
                AddLabel(Panel4_, name.constData(),
                         QRect(left + slot * CardStep, HandTop, CardWidth, CardHeight), 9);
            card->setScaledContents(true);
            playerCards_[static_cast<size_t>(sheet - 1)][static_cast<size_t>(slot)] = card;
        }
        const QByteArray doubled = QByteArray("P") + QByteArray::number(sheet) + "CardDIMG";
        QLabel* sideways =
            AddLabel(Panel4_, doubled.constData(),
                     QRect(left + 2 * CardStep + 10, HandTop + 30, CardHeight, CardWidth), 9);
        sideways->setScaledContents(true);
        doubledCards_[static_cast<size_t>(sheet - 1)] = sideways;

        const QByteArray totalName = QByteArray("PCardTotal") + QByteArray::number(sheet);
        QLabel* total =
            AddLabel(Panel4_, totalName.constData(), QRect(left, HandTotalTop, 120, 22), 11, true);
        total->setStyleSheet(TotalStyleSheet(false));
        playerTotals_[static_cast<size_t>(sheet - 1)] = total;
    }
    DCardTotal_ = AddLabel(Panel4_, "DCardTotal", DealerTotal, 11, true);
    DCardTotal_->setStyleSheet(TotalStyleSheet(false));
    DCardTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resultTags_ = std::make_unique<ResultTags>(Panel4_);

    Telop_ = AddLabel(Panel4_, "Telop", Banner, 24, true);
    Telop_->setAlignment(Qt::AlignCenter);

    // Chip buttons along the bottom.
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = QByteArray("ChipIMG") + QByteArray::number(ChipValues[i]);
        const QByteArray picture = QByteArray("chip") + QByteArray::number(ChipValues[i]) + ".bmp";
        const QRect place(ChipButtonsLeft + i * ChipButtonStep, ChipButtonsTop, ChipSize, ChipSize);
        ImageButton* chip = AddImageButton(Panel4_, name.constData(), picture.constData(), place);
        const int value = ChipValues[i];
        chip->setToolTip(QString::fromUtf8("チップ%1を選びます（キー：%2）").arg(value).arg(i + 1));
        // The chip's key under it, on the felt's bottom edge.
        QLabel* key =
            AddLabel(Panel4_, (QByteArray("ChipKey") + QByteArray::number(i + 1)).constData(),
                     QRect(place.left(), place.bottom() + 1, ChipSize, 13), 7, true);
        key->setText(QString::number(i + 1));
        key->setAlignment(Qt::AlignCenter);
        key->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 190);"));
        connect(chip, &ImageButton::clicked, this, [this, value] { ChipClick(value); });
        chipImages_[static_cast<size_t>(i)] = chip;
        // A chip under the mouse breathes.
        RegisterHover(
            chip, [](QLabel* left) { StopPulse(left); },
            [](QLabel* entered) { StartPulse(entered, 70, 70, 150); });
    }
    CreateActions(Panel4_);
    CreatePanels(Panel4_);
    CreateBettingKeys();

    // The speed of a run with the table, where the table's own icons are while it lasts.
    AutoSpeedCombo_ = new QComboBox(Panel4_);
    AutoSpeedCombo_->setObjectName(QStringLiteral("AutoSpeedCombo"));
    AutoSpeedCombo_->setGeometry(10, 10, 112, 24);
    for (const char* item : {"★　遅い", "★★　普通", "★★★　早い", "最速"})
        AutoSpeedCombo_->addItem(QString::fromUtf8(item));
    AutoSpeedCombo_->setToolTip(QStringLiteral("オート実行GUIの速度です。実行中に変更できます"));
    AutoSpeedCombo_->setFocusPolicy(Qt::NoFocus);
    AutoSpeedCombo_->hide();
}

void TCorvellaMain::CreateBettingKeys()
{
    const auto shortcut = [this](QKeySequence key, auto handler) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    for (int i = 0; i < 8; ++i) {
        const int value = ChipValues[i];
        const size_t index = static_cast<size_t>(i);
        const auto choose = [this, value, index] {
            if (chipImages_[index]->isEnabled() && chipImages_[index]->isVisible())
                ChipClick(value);
        };
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + i);
        shortcut(QKeySequence(digit), choose);
        shortcut(QKeySequence(QKeyCombination(Qt::KeypadModifier, digit)), choose);
    }
    shortcut(QKeySequence(Qt::Key_Space), [this] {
        if (BetsIMG_->isEnabled())
            BetsIMGClick();
    });
    shortcut(QKeySequence(Qt::Key_Backspace), [this] {
        if (actions_[BetClear].image->isVisible())
            ActionBetClearIMGClick();
    });
}

void TCorvellaMain::CreateActions(QWidget* table)
{
    for (int i = 0; i < ActionCount; ++i) {
        const ActionText& text = ActionTexts[i];
        const int left = ActionsLeft + text.slot * ActionStep;
        Action& action = actions_[static_cast<size_t>(i)];
        action.image = AddImageButton(
            table, text.image, text.picture,
            QRect(left + (ActionStep - ActionSize) / 2, ActionsTop, ActionSize, ActionSize));
        const QByteArray stem(text.stem);
        action.label1 =
            AddLabel(table, (stem + "Label1").constData(),
                     QRect(left - 8, ActionsTop + ActionSize + 1, ActionStep + 16, 15), 9, true);
        action.label2 =
            AddLabel(table, (stem + "Label2").constData(),
                     QRect(left - 8, ActionsTop + ActionSize + 16, ActionStep + 16, 12), 7);
        action.label1->setText(QString::fromUtf8(text.japanese));
        action.label2->setText(QString::fromUtf8(text.english));
        if (text.key != nullptr)
            action.image->setToolTip(
                QString::fromUtf8("%1（キー：%2）")
                    .arg(QString::fromUtf8(text.japanese), QLatin1String(text.key)));
        else
            action.image->setToolTip(QString::fromUtf8(text.japanese));
        for (QLabel* label : {action.label1, action.label2}) {
            label->setAlignment(Qt::AlignCenter);
            label->setStyleSheet(QLatin1String(LabelStyle));
        }
    }
    connect(actions_[Deal].image, &ImageButton::clicked, this, &TCorvellaMain::ActionDealIMGClick);
    connect(actions_[Rebet].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionRebetIMGClick);
    connect(actions_[BetClear].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionBetClearIMGClick);
    connect(actions_[Surrender].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionsurrenderIMGClick);
    connect(actions_[Hit].image, &ImageButton::clicked, this, &TCorvellaMain::ActionHitIMGClick);
    connect(actions_[Stand].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionStandIMGClick);
    connect(actions_[Double].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionDoubleIMGClick);
    connect(actions_[Split].image, &ImageButton::clicked, this,
            &TCorvellaMain::ActionSplitIMGClick);
}

void TCorvellaMain::CreatePanels(QWidget* table)
{
    const auto makePanel =
        [table](const char* name, QPoint at,
                std::initializer_list<std::pair<const char*, const char*>> buttons) {
            auto* panel = new QFrame(table);
            panel->setObjectName(QLatin1String(name));
            panel->setFrameShape(QFrame::StyledPanel);
            panel->setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(panel);
            layout->setContentsMargins(6, 6, 6, 6);
            layout->setSpacing(4);
            for (const auto& [buttonName, caption] : buttons) {
                auto* button = new QPushButton(QString::fromUtf8(caption), panel);
                button->setObjectName(QLatin1String(buttonName));
                layout->addWidget(button);
            }
            panel->move(at);
            panel->setFixedWidth(160);
            panel->adjustSize();
            return panel;
        };
    SettingPanel_ = makePanel("SettingPanel", QPoint(10, 44),
                              {{"RuleSettingBtn", "ルール設定"},
                               {"BtnInfo", "お問い合わせ"},
                               {"BtnUpdateInfo", "アップデート情報"},
                               {"BtnManualView", "マニュアル表示"}});
    ViewPanel_ = makePanel("ViewPanel", QPoint(48, 44),
                           {{"StrategyViewBtn", "基本戦略"},
                            {"BtnSeeThroughBtn", "カード透視"},
                            {"CountingSetBtn", "カウンティング"},
                            {"DormioBtn", "ドルミオ"}});
    connect(SettingPanel_->findChild<QPushButton*>(QStringLiteral("RuleSettingBtn")),
            &QPushButton::clicked, this, &TCorvellaMain::RuleSettingBtnClick);
    connect(SettingPanel_->findChild<QPushButton*>(QStringLiteral("BtnManualView")),
            &QPushButton::clicked, this, &TCorvellaMain::BtnManualViewClick);
    connect(ViewPanel_->findChild<QPushButton*>(QStringLiteral("StrategyViewBtn")),
            &QPushButton::clicked, this, &TCorvellaMain::StrategyViewBtnClick);
    connect(ViewPanel_->findChild<QPushButton*>(QStringLiteral("CountingSetBtn")),
            &QPushButton::clicked, this, &TCorvellaMain::CountingSetBtnClick);
    connect(ViewPanel_->findChild<QPushButton*>(QStringLiteral("BtnSeeThroughBtn")),
            &QPushButton::clicked, this, &TCorvellaMain::BtnSeeThroughBtnClick);
    connect(SettingPanel_->findChild<QPushButton*>(QStringLiteral("BtnInfo")),
            &QPushButton::clicked, this, &TCorvellaMain::BtnInfoClick);
    connect(SettingPanel_->findChild<QPushButton*>(QStringLiteral("BtnUpdateInfo")),
            &QPushButton::clicked, this, &TCorvellaMain::BtnUpdateInfoClick);
    connect(ViewPanel_->findChild<QPushButton*>(QStringLiteral("DormioBtn")), &QPushButton::clicked,
            this, &TCorvellaMain::DormioBtnClick);
}

void TCorvellaMain::CreateStatusBar(QWidget* parent)
{
    Panel3_ = new QWidget(parent);
    Panel3_->setObjectName(QStringLiteral("Panel3"));
    Panel3_->setGeometry(0, TopBarHeight + TableHeight, ClientWidth, StatusBarHeight);
    Panel3_->setAutoFillBackground(true);
    Panel3_->setStyleSheet(
        QStringLiteral("#Panel3 { background-color: #202a24; } QLabel { color: white; }"));

    const struct
    {
        const char* caption;
        const char* captionName;
        const char* valueName;
        int left;
    } fields[] = {{"残高", "Label12", "Label9", 10},
                  {"ベット額", "Label16", "Label11", 215},
                  {"獲得賞金", "Label14", "Label10", 420}};
    for (const auto& field : fields) {
        QLabel* caption = AddLabel(Panel3_, field.captionName, QRect(field.left, 8, 60, 18), 10);
        caption->setText(QString::fromUtf8(field.caption));
        AddLabel(Panel3_, field.valueName, QRect(field.left + 62, 6, 130, 22), 12, true);
    }
    Label9_ = Panel3_->findChild<QLabel*>(QStringLiteral("Label9"));
    Label11_ = Panel3_->findChild<QLabel*>(QStringLiteral("Label11"));
    Label10_ = Panel3_->findChild<QLabel*>(QStringLiteral("Label10"));

    BtnAutoCancel_ = new QPushButton(QStringLiteral("オート実行中断"), Panel3_);
    BtnAutoCancel_->setObjectName(QStringLiteral("BtnAutoCancel"));
    BtnAutoCancel_->setGeometry(610, 5, 104, 24);

    Image3_ = AddImageButton(Panel3_, "Image3", "icon_volume.bmp", QRect(730, 1, 32, 32),
                             "音声ボリュームを設定します");
    Image5_ = AddImageButton(Panel3_, "Image5", "icon_screenshot.bmp", QRect(768, 1, 32, 32),
                             "現在の画面のスクリーンショットを撮影します");
    connect(Image3_, &ImageButton::clicked, this, &TCorvellaMain::Image3Click);
    connect(Image5_, &ImageButton::clicked, this, &TCorvellaMain::Image5Click);
}

void TCorvellaMain::CreateAutoGroup(QWidget* parent)
{
    AutoGroup_ = new QGroupBox(QStringLiteral("オートシミュレータ"), parent);
    AutoGroup_->setObjectName(QStringLiteral("AutoGroup"));
    AutoGroup_->setGeometry(4, FoldedHeight, ClientWidth - 8, AutoGroupHeight - 4);

    const auto caption = [this](const char* name, const char* text, QRect geometry) {
        QLabel* label = AddLabel(AutoGroup_, name, geometry, 9);
        label->setText(QString::fromUtf8(text));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto button = [this](const char* name, const char* text, QRect geometry) {
        auto* b = new QPushButton(QString::fromUtf8(text), AutoGroup_);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(geometry);
        return b;
    };

    caption("Label8", "システム：", QRect(6, 22, 64, 24));
    BetSysCombo_ = new QComboBox(AutoGroup_);
    BetSysCombo_->setObjectName(QStringLiteral("BetSysCombo"));
    BetSysCombo_->setGeometry(72, 22, 210, 24);
    BetSysCombo_->setPlaceholderText(QStringLiteral("登録システムを選択してください"));
    caption("Label17", "基本戦略：", QRect(288, 22, 70, 24));
    StrategyCombo_ = new QComboBox(AutoGroup_);
    StrategyCombo_->setObjectName(QStringLiteral("StrategyCombo"));
    StrategyCombo_->setGeometry(360, 22, 210, 24);
    StrategyCombo_->setPlaceholderText(QStringLiteral("登録ストラテジを選択してください"));
    // The choices are remembered for the next start.
    connect(BetSysCombo_, &QComboBox::activated, this,
            [this] { RememberSimulatorChoice("System", BetSysCombo_); });
    connect(StrategyCombo_, &QComboBox::activated, this,
            [this] { RememberSimulatorChoice("Strategy", StrategyCombo_); });
    caption("Label19", "試行回数：", QRect(576, 22, 70, 24));
    AutoCnt_ = new QLineEdit(QStringLiteral("100"), AutoGroup_);
    AutoCnt_->setObjectName(QStringLiteral("AutoCnt"));
    AutoCnt_->setGeometry(648, 22, 90, 24);

    caption("Label18", "ログファイル：", QRect(6, 54, 84, 24));
    OutFilePath_ = new QLineEdit(AutoGroup_);
    OutFilePath_->setObjectName(QStringLiteral("OutFilePath"));
    OutFilePath_->setReadOnly(true);
    OutFilePath_->setGeometry(92, 54, 478, 24);
    QPushButton* open = button("BtnFileOpen", "参照", QRect(576, 54, 70, 24));
    QPushButton* view = button("BtnLogView", "ログを見る", QRect(650, 54, 88, 24));

    QPushButton* withTable = button("BtnAutoExecGUI", "オート実行GUI", QRect(6, 86, 122, 26));
    QPushButton* alone = button("BtnAutoExec", "オート実行処理のみ", QRect(132, 86, 134, 26));
    QPushButton* stops =
        button("BtnAutoExecStopSet", "強制停止条件の設定", QRect(270, 86, 134, 26));
    QPushButton* graph = button("BtnGraphView", "グラフ表示", QRect(408, 86, 96, 26));
    QPushButton* strategy = button("BtnStrategy", "基本戦略の追加", QRect(508, 86, 112, 26));
    QPushButton* system = button("BtnBetSysAdd", "ベットシステムの追加", QRect(624, 86, 160, 26));
    // In the free corner right of the first two rows, so no other control moves.
    QPushButton* study = button("BtnBankrollStudy", "資金\n分析", QRect(744, 22, 46, 56));
    study->setToolTip(QStringLiteral("資金分析：多数の試行で破産率と収支の分布を調べます"));
    // On the group's title line at its right end, the only free room left: no control moves.
    QPushButton* expected = button("BtnExpectedValue", "期待値分析", QRect(694, 1, 96, 19));
    expected->setToolTip(
        QStringLiteral("期待値分析：ルールどおりの厳密な期待値と最適チャート、チャートの損失"));

    connect(withTable, &QPushButton::clicked, this, &TCorvellaMain::BtnAutoExecGUIClick);
    connect(alone, &QPushButton::clicked, this, &TCorvellaMain::BtnAutoExecClick);
    connect(open, &QPushButton::clicked, this, &TCorvellaMain::BtnFileOpenClick);
    connect(view, &QPushButton::clicked, this, &TCorvellaMain::BtnLogViewClick);
    connect(stops, &QPushButton::clicked, this, &TCorvellaMain::BtnAutoExecStopSetClick);
    connect(graph, &QPushButton::clicked, this, &TCorvellaMain::BtnGraphViewClick);
    connect(strategy, &QPushButton::clicked, this, &TCorvellaMain::BtnStrategyClick);
    connect(system, &QPushButton::clicked, this, &TCorvellaMain::BtnBetSysAddClick);
    connect(study, &QPushButton::clicked, this, &TCorvellaMain::BtnBankrollStudyClick);
    connect(expected, &QPushButton::clicked, this, &TCorvellaMain::BtnExpectedValueClick);
    connect(BtnAutoCancel_, &QPushButton::clicked, this, &TCorvellaMain::BtnAutoCancelClick);

    // The progress line of a run without the table.
    Panel11_ = AddLabel(Panel4_, "Panel11", QRect(202, 200, 400, 40), 14, true);
    Panel11_->setAlignment(Qt::AlignCenter);
    Panel11_->setStyleSheet(
        QStringLiteral("color: white; background-color: rgba(0, 0, 0, 170); border-radius: 8px;"));
    Panel11_->hide();
}

void TCorvellaMain::ApplyStartupState()
{
    AutoGroup_->hide();
    SettingPanel_->hide();
    ViewPanel_->hide();
    Label9_->setText(QStringLiteral("1000.00"));
    Label10_->setText(QStringLiteral("0.00"));
    Label11_->setText(QStringLiteral("0.00"));
    for (QLabel* total : playerTotals_)
        total->clear();
    DCardTotal_->clear();
    Telop_->clear();
    for (QLabel* label : {Label4_, Label5_, Label13_, Label15_})
        label->clear();
    ClearTable();
    for (int i = 0; i < ActionCount; ++i)
        ShowAction(static_cast<ActionIndex>(i), i == Deal);
    SetDealLabels(false);
    ShowBetSpotMark(true);
    BtnAutoCancel_->setEnabled(false);
    for (QLabel* total : playerTotals_)
        total->hide();
    DCardTotal_->hide();
}
