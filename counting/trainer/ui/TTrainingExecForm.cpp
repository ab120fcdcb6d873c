#include "counting/trainer/ui/TTrainingExecForm.h"
#include "presentation/app_state.h"

#include "counting/trainer/ui/TCountingAnswerForm.h"

#include "analysis/decision_values.h"

#include "engine/engine_state.h"
#include "engine/round.h"
#include "engine/rules.h"
#include "engine/shoe.h"
#include "presentation/sound/SoundPlayers.h"
#include "presentation/sound/sound_settings.h"
#include "strategy/strategy_chart.h"

#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <exception>

namespace {

bool instantWaits = false;

constexpr int CardWidth = 71;
constexpr int CardHeight = 96;

QString ImagePath(const QString& name)
{
    return ToQt(BasePath()) + QStringLiteral("image/") + name;
}

std::string Parameter(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines)
        if (line.size() > key.size() && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    return {};
}

int IntParameter(const std::vector<std::string>& lines, const std::string& key, int missing)
{
    const std::string text = Parameter(lines, key);
    if (text.empty())
        return missing;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return missing;
    }
}

QLabel* TextLabel(QWidget* parent, const char* name, const QRect& where)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(where);
    return label;
}

void SetColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

void TTrainingExecForm::SetInstantWaits(bool instant)
{
    instantWaits = instant;
}

TTrainingExecForm::TTrainingExecForm(const std::vector<std::string>& parameters, const Game& table,
                                     QWidget* parent)
    : QDialog(parent)
{
    soundOn_ = IntParameter(parameters, "soundexec", 0) == 1;
    kind_ = static_cast<TrainingKind>(IntParameter(parameters, "trainingtype", -1));
    const int countMode = IntParameter(parameters, "countmode", -1);
    const int deck = IntParameter(parameters, "deck", 6);
    speedText_ = Parameter(parameters, "gamespeed");
    speedMs_ = speedText_ == SJIS("★") ? 300 : speedText_ == SJIS("★★★") ? 25 : 150;

    // The session plays a game of its own, with the rules of the table (a reset alone leaves
    // deck 0 and no dealing mode); the table's game is left as it is.
    const RuleSettings rules = CurrentRules(table);
    ResetEngineState(game_);
    ApplyRules(game_, rules);
    App().F_TRAININGFLG = true;
    game_.F_DECK = std::clamp(deck, 1, 8);

    if (kind_ == TrainingKind::Strategy || kind_ == TrainingKind::Both) {
        chart_ = StrategyChart::Load(Parameter(parameters, "strategyfile"));
        // A count chart is read under the counting system its category names, and that
        // system is the one quizzed.
        const CountKind chartKind = CountKindFromCategory(chart_->Category());
        game_.F_COUNT_MODE = CountModeText(chartKind);
        if (kind_ == TrainingKind::Both)
            countKind_ =
                chartKind != CountKind::None ? chartKind : static_cast<CountKind>(countMode);
        // The exact values of the session's decisions (a second or so for eight decks).
        decisionValues_ = std::make_shared<DecisionValues>(
            TrainingAnalysisRules(rules, game_.F_DECK), FullShoe(game_.F_DECK));
        valuesCancel_ = std::make_shared<std::atomic<bool>>(false);
        valuesReady_ =
            std::async(std::launch::async, [values = decisionValues_, cancel = valuesCancel_] {
                return values->PrepareOpeningHands(cancel.get());
            });
    } else {
        game_.F_COUNT_MODE = "Nomal";
        if (kind_ == TrainingKind::Counting)
            countKind_ = static_cast<CountKind>(std::clamp(countMode, 0, 2));
    }

    // Training starts on a new shoe.
    ResetTrainingCounts(game_, counts_);
    BuildShoe(game_);

    BuildWindow();

    titleTimer_.setInterval(1000);
    connect(&titleTimer_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        SetColour(panel1_, blinkOn_ ? QColor(Qt::red) : palette().color(QPalette::Highlight));
    });
    totalTimer_.setInterval(500);
    connect(&totalTimer_, &QTimer::timeout, this, [this] { ShowTotalBlink(!totalBlinkOn_); });
    titleTimer_.start();
}

TTrainingExecForm::~TTrainingExecForm()
{
    StopTimers();
    if (valuesReady_.valid()) {
        valuesCancel_->store(true);
        valuesReady_.wait();
    }
    App().F_TRAININGFLG = false;
}

void TTrainingExecForm::BuildWindow()
{
    setObjectName(QStringLiteral("TTrainingExecForm"));
    setWindowTitle(QStringLiteral("トレーニングモード"));
    setFixedSize(1000, 560);

    panel1_ = TextLabel(this, "Panel1", QRect(0, 0, 1000, 36));
    panel1_->setText(QStringLiteral("トレーニングモード"));
    panel1_->setAlignment(Qt::AlignCenter);
    QFont titleFont = panel1_->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    panel1_->setFont(titleFont);
    SetColour(panel1_, Qt::red);

    auto* kind = TextLabel(this, "Label2", QRect(10, 40, 400, 20));
    kind->setText(kind_ == TrainingKind::Strategy ? QStringLiteral("(ベーシックストラテジー)")
                  : kind_ == TrainingKind::Counting
                      ? QStringLiteral("（カウンティング）")
                      : QStringLiteral("(ベーシックストラテジー＆カウンティング)"));
    auto* settings = TextLabel(this, "Label3", QRect(420, 40, 380, 20));
    settings->setText(ToQt(SJIS("デック数：") + std::to_string(game_.F_DECK) + "   " +
                           SJIS("ゲーム速度：") + speedText_));
    roundLabel_ = TextLabel(this, "Label15", QRect(810, 40, 180, 20));
    roundLabel_->setText(QStringLiteral("ラウンド0"));

    table_ = TextLabel(this, "TableIMG", QRect(10, 64, 800, 400));
    table_->setPixmap(QPixmap(ImagePath(QStringLiteral("trainingtable.bmp")))
                          .scaled(800, 400, Qt::IgnoreAspectRatio));
    table_->setAutoFillBackground(true);
    QPalette felt = table_->palette();
    felt.setColor(QPalette::Window, QColor(0, 100, 40));
    table_->setPalette(felt);

    for (int i = 0; i < 9; ++i) {
        dealerCards_[i] = TextLabel(table_, QStringLiteral("DCard%1IMG").arg(i + 1).toLatin1(),
                                    QRect(250 + i * 36, 30, CardWidth, CardHeight));
        for (int row = 0; row < 2; ++row)
            playerCards_[row][i] =
                TextLabel(table_, QStringLiteral("P%1Card%2IMG").arg(row + 1).arg(i + 1).toLatin1(),
                          QRect(120 + row * 330 + i * 36, 230 + i * 6, CardWidth, CardHeight));
    }
    for (int row = 0; row < 2; ++row) {
        doubleCards_[row] = TextLabel(table_, row == 0 ? "P1CardDIMG" : "P2CardDIMG",
                                      QRect(120 + row * 330, 330, CardHeight, CardWidth));
        playerTotal_[row] = TextLabel(table_, row == 0 ? "PCardTotal1" : "PCardTotal2",
                                      QRect(120 + row * 330, 200, 120, 24));
        playerJudge_[row] = TextLabel(table_, row == 0 ? "PCardJudge1" : "PCardJudge2",
                                      QRect(236 + row * 330, 194, 96, 34));
    }
    dealerTotal_ = TextLabel(table_, "DCardTotal", QRect(250, 4, 120, 24));
    for (QLabel* label :
         {dealerTotal_, playerTotal_[0], playerTotal_[1], playerJudge_[0], playerJudge_[1]}) {
        QFont font = label->font();
        font.setPointSize(14);
        font.setBold(true);
        label->setFont(font);
        SetColour(label, Qt::white);
    }
    for (QLabel* judge : playerJudge_) {
        QFont font = judge->font();
        font.setPointSize(18);
        judge->setFont(font);
        judge->setAlignment(Qt::AlignCenter);
        judge->hide();
    }
    telop_ = TextLabel(table_, "Telop", QRect(0, 370, 800, 26));
    telop_->setAlignment(Qt::AlignCenter);
    SetColour(telop_, Qt::yellow);
    // The band between the dealer's cards and the player's where a wrong decision is told.
    missTelop_ = TextLabel(table_, "MissTelop", QRect(20, 132, 760, 62));
    missTelop_->setAlignment(Qt::AlignCenter);
    missTelop_->setWordWrap(true);
    missTelop_->setStyleSheet(QStringLiteral(
        "QLabel { background: rgba(0, 0, 0, 170); color: #ffe14d; border: 2px solid #ff7f50;"
        " border-radius: 6px; font-size: 15px; font-weight: bold; padding: 2px 8px; }"));
    missTelop_->hide();
    mark_ = TextLabel(table_, "Label1", QRect(250, 20, 300, 360));
    mark_->setAlignment(Qt::AlignCenter);
    QFont markFont = mark_->font();
    markFont.setPixelSize(267);
    mark_->setFont(markFont);

    const struct
    {
        const char* name;
        const char* text;
        void (TTrainingExecForm::*handler)();
    } buttons[] = {
        {"HitButton", "ヒット", &TTrainingExecForm::HitButtonClick},
        {"StandButton", "スタンド", &TTrainingExecForm::StandButtonClick},
        {"SplitButton", "スプリット", &TTrainingExecForm::SplitButtonClick},
        {"DoubleButton", "ダブルダウン", &TTrainingExecForm::DoubleButtonClick},
        {"SurrenderButton", "サレンダー", &TTrainingExecForm::SurrenderButtonClick},
    };
    QPushButton** targets[] = {&hit_, &stand_, &split_, &double_, &surrender_};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].text), this);
        button->setObjectName(QString::fromLatin1(buttons[i].name));
        button->setGeometry(10 + static_cast<int>(i) * 130, 476, 120, 36);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, buttons[i].handler);
        *targets[i] = button;
    }

    auto* scores = new QGroupBox(QStringLiteral("正解率"), this);
    scores_ = scores;
    scores->setObjectName(QStringLiteral("GroupBox1"));
    scores->setGeometry(820, 64, 170, 140);
    auto* strategyCaption = TextLabel(scores, "Label4", QRect(8, 20, 160, 20));
    strategyCaption->setText(QStringLiteral("ストラテジ正解率："));
    strategyLabel_ = TextLabel(scores, "Label6", QRect(8, 42, 160, 20));
    auto* countCaption = TextLabel(scores, "Label5", QRect(8, 70, 160, 20));
    countCaption->setText(QStringLiteral("カウンティング正解率："));
    countLabel_ = TextLabel(scores, "Label7", QRect(8, 92, 160, 20));
    strategyLabel_->setText(ToQt(strategyScore_.Text()));
    countLabel_->setText(ToQt(countScore_.Text()));

    start_ = new QPushButton(QStringLiteral("トレーニング開始"), this);
    start_->setObjectName(QStringLiteral("StartButton"));
    start_->setGeometry(820, 380, 170, 40);
    connect(start_, &QPushButton::clicked, this, &TTrainingExecForm::StartButtonClick);
    next_ = new QPushButton(QStringLiteral("次のハンドへ（Enter）"), this);
    next_->setObjectName(QStringLiteral("NextButton"));
    next_->setGeometry(820, 380, 170, 40);
    next_->setFocusPolicy(Qt::NoFocus);
    next_->hide();
    connect(next_, &QPushButton::clicked, this, &TTrainingExecForm::NextButtonClick);
    end_ = new QPushButton(QStringLiteral("トレーニング終了"), this);
    end_->setObjectName(QStringLiteral("EndButton"));
    end_->setGeometry(820, 424, 170, 40);
    connect(end_, &QPushButton::clicked, this, &TTrainingExecForm::EndButtonClick);
    for (QPushButton* button : {start_, end_})
        button->setFocusPolicy(Qt::NoFocus);

    ClearTable();
    SetActionsEnabled(false);
}

bool TTrainingExecForm::Wait(int ms)
{
    if (instantWaits || ms <= 0) {
        QCoreApplication::processEvents();
    } else {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !closing_;
}

void TTrainingExecForm::StopTimers()
{
    titleTimer_.stop();
    totalTimer_.stop();
}

// ---- The table ----

int TTrainingExecForm::Row(int sheet) const
{
    return sheet == 1 ? 0 : 1;
}

QLabel* TTrainingExecForm::PlayerSlot(int sheet, int index)
{
    return playerCards_[Row(sheet)][std::clamp(index, 0, 8)];
}

QLabel* TTrainingExecForm::DoubleSlot(int sheet)
{
    return doubleCards_[Row(sheet)];
}

QLabel* TTrainingExecForm::TotalLabel(int sheet)
{
    return playerTotal_[Row(sheet)];
}

QLabel* TTrainingExecForm::JudgeLabel(int sheet)
{
    return playerJudge_[Row(sheet)];
}

void TTrainingExecForm::ClearTable()
{
    for (QLabel* card : dealerCards_)
        card->clear();
    for (auto& row : playerCards_)
        for (QLabel* card : row)
            card->clear();
    for (int row = 0; row < 2; ++row) {
        doubleCards_[row]->clear();
        playerTotal_[row]->clear();
        playerJudge_[row]->clear();
        playerJudge_[row]->hide();
    }
    ShowTotalBlink(false);
    dealerTotal_->clear();
    telop_->clear();
    ClearMark();
    ClearDecisionMiss();
}

void TTrainingExecForm::ShowCard(QLabel* slot, Card card, bool sideways)
{
    QPixmap face(ImagePath(ToQt(CardCode(card)) + QStringLiteral(".bmp")));
    if (sideways)
        face = face.transformed(QTransform().rotate(90));
    slot->setPixmap(face);
    slot->raise();
}

void TTrainingExecForm::ShowFaceDown(QLabel* slot)
{
    slot->setPixmap(QPixmap(ImagePath(QStringLiteral("card.bmp"))));
    slot->raise();
}

void TTrainingExecForm::ShowTotal(int sheet)
{
    TotalLabel(sheet)->setText(ToQt(game_.SheetTotal(sheet).Text()));
}

// The hand's result as a badge above its cards: 勝ち in red, 負け in blue, 引分 in magenta, on
// white so that each reads on the felt.
void TTrainingExecForm::ShowJudge(int sheet, int resultCode)
{
    QLabel* judge = JudgeLabel(sheet);
    const char* colour = resultCode == 0 ? "#e00000" : resultCode == 1 ? "#0030d0" : "#c000c0";
    judge->setText(resultCode == 0   ? QStringLiteral("勝ち")
                   : resultCode == 1 ? QStringLiteral("負け")
                                     : QStringLiteral("引分"));
    judge->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: %1; border: 3px solid %1;"
                       " border-radius: 8px; }")
            .arg(QLatin1String(colour)));
    judge->show();
    judge->raise();
}

void TTrainingExecForm::ShowDecisionMiss(const std::string& message, char rightLetter)
{
    missTelop_->setText(ToQt(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    missTelop_->show();
    missTelop_->raise();
    if (QPushButton* right = ActionButton(rightLetter))
        right->setStyleSheet(
            QStringLiteral("QPushButton { background: #ffd84d; color: black; font-weight: bold;"
                           " border: 3px solid #ff7f00; border-radius: 4px; }"));
}

void TTrainingExecForm::ClearDecisionMiss()
{
    missTelop_->clear();
    missTelop_->hide();
    for (QPushButton* button : {hit_, stand_, split_, double_, surrender_})
        button->setStyleSheet(QString());
}

QPushButton* TTrainingExecForm::ActionButton(char letter) const
{
    switch (letter) {
    case 'H':
        return hit_;
    case 'S':
        return stand_;
    case 'D':
        return double_;
    case 'P':
        return split_;
    case 'R':
        return surrender_;
    default:
        return nullptr;
    }
}

// The active hand's total blinks in colour and never disappears.
void TTrainingExecForm::ShowTotalBlink(bool on)
{
    totalBlinkOn_ = on;
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const bool active = on && sheet == game_.F_PLAYERSHEETNO;
        SetColour(TotalLabel(sheet), active ? QColor(255, 215, 0) : QColor(Qt::white));
    }
}

void TTrainingExecForm::SetMark(bool right)
{
    mark_->setText(right ? QStringLiteral("○") : QStringLiteral("×"));
    SetColour(mark_, right ? QColor(Qt::red) : QColor(Qt::magenta));
    mark_->raise();
    Narrate(BasePath() +
            (right ? "sound/nomal/04_effect/maru.mp3" : "sound/nomal/04_effect/batu.mp3"));
}

void TTrainingExecForm::ClearMark()
{
    mark_->clear();
}

void TTrainingExecForm::Narrate(const std::string& path)
{
    if (soundOn_)
        PlayNarration(path);
}

void TTrainingExecForm::SetActionsEnabled(bool enabled)
{
    const ActionOffer allowed = enabled && driver_ ? driver_->Offered() : ActionOffer{};
    hit_->setEnabled(allowed.hit);
    stand_->setEnabled(allowed.stand);
    double_->setEnabled(allowed.doubleDown);
    split_->setEnabled(allowed.split);
    surrender_->setEnabled(allowed.surrender);
    if (enabled) {
        totalTimer_.start();
    } else {
        totalTimer_.stop();
        ShowTotalBlink(false);
    }
}

// A card turned face up, counted once into the running counts (the round counts it in the
// engine). A failure is said and training goes on.
void TTrainingExecForm::Count(Card card)
{
    try {
        counts_.See(card);
    } catch (const std::exception&) {
        MessageBoxCentered(
            this,
            SJIS("予期せぬエラーが発生しました\r\nご迷惑をお掛けしますがラモンティカを"
                 "再起動してください エラーコード:-30"),
            QMessageBox::Critical, QMessageBox::Ok);
    }
}

void TTrainingExecForm::ShowScores()
{
    try {
        strategyLabel_->setText(ToQt(strategyScore_.Text()));
        countLabel_->setText(ToQt(countScore_.Text()));
    } catch (const std::exception&) {
        MessageBoxCentered(
            this,
            SJIS("予期せぬエラーが発生しましたアプリケーションを一度再起動してください"
                 " エラーコード:-20"),
            QMessageBox::Critical, QMessageBox::Ok);
    }
}

// ---- A round ----

void TTrainingExecForm::StartButtonClick()
{
    if (busy_ || closing_)
        return;
    StartRound();
}

void TTrainingExecForm::NextButtonClick()
{
    if (busy_ || closing_ || !next_->isVisible())
        return;
    StartRound();
}

void TTrainingExecForm::StartRound()
{
    if (closing_)
        return;
    busy_ = true;
    next_->hide();
    ClearTable();
    titleTimer_.stop();
    SetColour(panel1_, Qt::red);
    SetActionsEnabled(false);
    end_->setEnabled(false);
    start_->hide();
    ++round_;
    roundLabel_->setText(ToQt(SJIS("ラウンド") + std::to_string(round_)));
    ApplyTrainingSettings(game_);

    std::vector<std::string> messages;
    if (NeedsReshuffle(game_, messages)) {
        std::string text;
        for (const std::string& line : messages)
            text += line;
        text += "\r\n" + SJIS("カウントを0へリセットします");
        MessageBoxCentered(this, text, QMessageBox::Information, QMessageBox::Ok);
        if (closing_)
            return;
        ResetTrainingCounts(game_, counts_);
        BuildShoe(game_);
    }

    // Played by hand like the table's rounds: the engine counts each card as it turns face
    // up, in the order the window shows them.
    driver_.emplace(game_, RoundRecording::Table, static_cast<RoundEvents*>(this));
    phase_ = Phase::Dealing;
    surrendered_ = false;
    const bool over = driver_->Deal();
    phase_ = Phase::Player;
    if (closing_)
        return;
    if (over) {
        // A blackjack ended the round.
        EndRound();
        return;
    }

    SetActionsEnabled(true);
    end_->setEnabled(true);
    if (countKind_ != CountKind::None &&
        QuizChanceHits(static_cast<int>(QRandomGenerator::global()->bounded(101)))) {
        SetActionsEnabled(false);
        end_->setEnabled(false);
        if (!AskQuiz())
            return;
        SetActionsEnabled(true);
        end_->setEnabled(true);
    }
    busy_ = false;
}

void TTrainingExecForm::OnRoundEvent(const RoundEvent& event)
{
    // A closing window shows nothing more of the round (its table is cleared).
    if (closing_)
        return;
    switch (event.kind) {
    case RoundEventKind::CardDealt:
        ShowDealtCard(event);
        break;
    case RoundEventKind::SplitMoved:
        // The second card goes over to the new hand; both show as soon as each has its card.
        phase_ = Phase::Splitting;
        PlayerSlot(event.who, 1)->clear();
        ShowCard(PlayerSlot(event.slot, 0), event.card);
        for (const int sheet : {event.who, event.slot})
            TotalLabel(sheet)->setText(ToQt(event.total.Text()));
        break;
    case RoundEventKind::ActiveHand:
        if (phase_ == Phase::Splitting) {
            phase_ = Phase::Player;
            Wait(speedMs_);
        }
        break;
    case RoundEventKind::HandClosed:
        if (event.close == HandClose::Surrendered)
            surrendered_ = true;
        break;
    case RoundEventKind::HoleTurned:
        phase_ = Phase::Dealer;
        ShowCard(dealerCards_[1], event.card);
        Count(event.card);
        dealerTotal_->setText(ToQt(event.total.Text()));
        // A surrender only shows the card: the round is over.
        if (!surrendered_)
            Wait(speedMs_);
        break;
    case RoundEventKind::DealerDone:
        if (!surrendered_) {
            dealerTotal_->setText(ToQt(event.total.Text()));
            Narrate(TotalNarrationPath(event.total, false));
        }
        break;
    case RoundEventKind::HandSettled:
        ShowJudge(event.who, event.result);
        break;
    case RoundEventKind::RoundStarted:
    case RoundEventKind::StakeChanged:
    case RoundEventKind::HolePeeked:
    case RoundEventKind::RoundOver:
        break;
    }
}

void TTrainingExecForm::ShowDealtCard(const RoundEvent& event)
{
    if (!event.faceUp) {
        ShowFaceDown(dealerCards_[std::min(event.slot, 8)]);
        return;
    }
    Count(event.card);
    if (event.who == Dealer) {
        ShowCard(dealerCards_[std::min(event.slot, 8)], event.card);
        dealerTotal_->setText(ToQt(event.total.Text()));
        Wait(phase_ == Phase::Dealer ? 2 * speedMs_ : speedMs_);
        return;
    }
    const int sheet = event.who;
    TotalLabel(sheet)->setText(ToQt(event.total.Text()));
    if (event.doubled) {
        ShowCard(DoubleSlot(sheet), event.card, true);
        Wait(speedMs_);
        return;
    }
    ShowCard(PlayerSlot(sheet, event.slot), event.card);
    switch (phase_) {
    case Phase::Dealing:
        // The player hears the opening hand, unless the dealer has a blackjack to show.
        if (event.slot == 1 && !(game_.F_DTOTALNO == Total{21, 0}))
            Narrate(TotalNarrationPath(event.total, true));
        Wait(speedMs_);
        return;
    case Phase::Splitting:
        return;
    case Phase::Player:
    case Phase::Dealer:
        break;
    }
    // A hit: the hand's total is said, and a hand still in play may be asked the counts.
    Narrate(TotalNarrationPath(event.total, false));
    if (!Wait(1000 + speedMs_))
        return;
    const Total total = event.total;
    if ((total.IsSoft() || total.low < 21) && countKind_ != CountKind::None &&
        QuizChanceHits(static_cast<int>(QRandomGenerator::global()->bounded(101))))
        AskQuiz();
}

bool TTrainingExecForm::CheckDecision(char letter)
{
    if (!chart_)
        return true;
    const std::string expected = ExpectedDecision(game_, *chart_);
    const Verdict verdict = JudgeDecision(expected, letter);
    if (verdict == Verdict::NotScored)
        return true;
    ++strategyScore_.tries;
    if (verdict == Verdict::Right) {
        ++strategyScore_.right;
        SetMark(true);
    } else {
        SetMark(false);
        missed_.Record(
            CellOfHand(CardsOf(game_, game_.F_PLAYERSHEETNO), game_.F_DCARDTBL.CardAt(0)),
            expected);
        std::string message = DecisionWrongMessage(expected);
        if (const std::optional<double> loss = WrongDecisionLoss(expected.front(), letter)) {
            totalLoss_ += *loss;
            ++lossCount_;
            message += "\r\n" + DecisionLossText(*loss);
            // A chart may be worse than the play chosen against it.
            if (*loss <= -0.0005)
                message += SJIS("（選んだアクションの方が期待値が高い）");
            if (kind_ == TrainingKind::Both)
                message += SJIS("（カウント0の値）");
        }
        if (closing_)
            return false;
        ShowDecisionMiss(message, expected.front());
    }
    ShowScores();
    return Wait(500);
}

std::optional<double> TTrainingExecForm::WrongDecisionLoss(char rightLetter, char chosenLetter)
{
    if (!decisionValues_ || !valuesReady_.valid())
        return std::nullopt;
    while (valuesReady_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        if (!Wait(20))
            return std::nullopt;
    const int sheet = game_.F_PLAYERSHEETNO;
    return DecisionLoss(*decisionValues_, CardsOf(game_, sheet), game_.F_DCARDTBL.CardAt(0),
                        rightLetter, chosenLetter, game_.F_HANDTOTAL > 1);
}

bool TTrainingExecForm::AskQuiz()
{
    ++countScore_.tries;
    const QRect scores = scores_->frameGeometry().translated(mapToGlobal(QPoint(0, 0)));
    const auto [running, trueCount] = TCountingAnswerForm::AskCounts(this, scores);
    if (closing_)
        return false;
    const QuizAnswer expected = ExpectedQuizAnswer(game_, countKind_, counts_);
    if (IsQuizAnswerRight(expected, running, trueCount)) {
        ++countScore_.right;
        SetMark(true);
    } else {
        SetMark(false);
        MessageBoxCentered(this, QuizWrongMessage(expected), QMessageBox::Information,
                           QMessageBox::Ok);
        if (closing_)
            return false;
    }
    ShowScores();
    if (!Wait(500))
        return false;
    ClearMark();
    return true;
}

void TTrainingExecForm::HitButtonClick()
{
    PlayAction('H');
}

void TTrainingExecForm::StandButtonClick()
{
    PlayAction('S');
}

void TTrainingExecForm::DoubleButtonClick()
{
    PlayAction('D');
}

void TTrainingExecForm::SplitButtonClick()
{
    PlayAction('P');
}

void TTrainingExecForm::SurrenderButtonClick()
{
    PlayAction('R');
}

void TTrainingExecForm::PlayAction(char letter)
{
    if (busy_ || closing_ || !driver_ || !stand_->isEnabled())
        return;
    // Only an action the round offers now is played.
    const ActionOffer offer = driver_->Offered();
    const bool offered = (letter == 'H' && offer.hit) || (letter == 'S' && offer.stand) ||
                         (letter == 'D' && offer.doubleDown) || (letter == 'P' && offer.split) ||
                         (letter == 'R' && offer.surrender);
    if (!offered)
        return;
    busy_ = true;
    SetActionsEnabled(false);
    end_->setEnabled(false);
    ClearMark();
    ClearDecisionMiss();
    if (!CheckDecision(letter))
        return;
    ClearMark();

    bool over = false;
    switch (letter) {
    case 'H':
        over = driver_->Hit();
        break;
    case 'S':
        over = driver_->Stand();
        break;
    case 'D':
        over = driver_->Double();
        break;
    case 'P':
        over = driver_->Split();
        break;
    case 'R':
        over = driver_->Surrender();
        break;
    default:
        break;
    }
    AfterStep(over, letter);
}

void TTrainingExecForm::AfterStep(bool over, char letter)
{
    if (closing_)
        return;
    if (!over && letter == 'P' && countKind_ != CountKind::None &&
        QRandomGenerator::global()->bounded(4) == 0 && !AskQuiz())
        return;
    if (over) {
        // After the dealer's play the counts are asked every fourth round.
        if (!surrendered_ && countKind_ != CountKind::None && round_ % 4 == 0 && !AskQuiz())
            return;
        EndRound();
        return;
    }
    for (int sheet = 1; sheet <= game_.F_HANDTOTAL; ++sheet)
        ShowTotal(sheet);
    SetActionsEnabled(true);
    end_->setEnabled(true);
    busy_ = false;
}

void TTrainingExecForm::EndRound()

{
    SetActionsEnabled(false);
    end_->setEnabled(true);
    titleTimer_.start();
    OfferNextHand();
}

void TTrainingExecForm::OfferNextHand()
{
    next_->show();
    next_->setEnabled(true);
    busy_ = false;
}

// ---- Ending ----

std::string TTrainingExecForm::SummaryText() const
{
    std::string text = SJIS("トレーニングを終了します") + "\r\n\r\n" + SJIS("ストラテジ正解率：") +
                       strategyScore_.Text() + "\r\n" + SJIS("カウンティング正解率：") +
                       countScore_.Text();
    if (lossCount_ > 0)
        text += "\r\n" + SJIS("期待値の損失の合計：") + LossFigure(totalLoss_) + SJIS("（") +
                std::to_string(lossCount_) + SJIS("回の間違い）");
    if (!missed_.Empty()) {
        text += "\r\n\r\n" + SJIS("間違いの多かった場面：");
        for (const std::string& line : missed_.SummaryLines(5))
            text += "\r\n" + line;
    }
    return text;
}

void TTrainingExecForm::Finish()
{
    if (closing_)
        return;
    closing_ = true;
    StopTimers();
    SetActionsEnabled(false);
    next_->hide();
    start_->show();
    if (round_ > 0)
        MessageBoxCentered(this, SummaryText(), QMessageBox::Information, QMessageBox::Ok);
    ClearTable();
}

void TTrainingExecForm::EndButtonClick()
{
    if (!end_->isEnabled() && round_ > 0)
        return;
    Finish();
    accept();
}

void TTrainingExecForm::reject()
{
    // Escape and the close box end the training as its button does, also during a wait: the
    // running handler sees the closing flag when its wait returns.
    Finish();
    QDialog::reject();
}

void TTrainingExecForm::closeEvent(QCloseEvent* event)
{
    Finish();
    QDialog::closeEvent(event);
}

void TTrainingExecForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_H:
        if (hit_->isEnabled())
            HitButtonClick();
        return;
    case Qt::Key_S:
        if (stand_->isEnabled())
            StandButtonClick();
        return;
    case Qt::Key_D:
        if (double_->isEnabled())
            DoubleButtonClick();
        return;
    case Qt::Key_P:
        if (split_->isEnabled())
            SplitButtonClick();
        return;
    case Qt::Key_R:
        if (surrender_->isEnabled())
            SurrenderButtonClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (next_->isVisible() && next_->isEnabled())
            NextButtonClick();
        else if (start_->isVisible() && start_->isEnabled())
            StartButtonClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
