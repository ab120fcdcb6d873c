#include "counting/display/TCountingForm.h"
#include "presentation/app_state.h"

#include "counting/count_figures.h"

#include "engine/engine_state.h"

#include "common/ui/QtText.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr int TopBarHeight = 35;
constexpr int PanelHeight = (TCountingForm::FormHeight - TopBarHeight) / 3;

const char* const Grey = "rgb(128, 128, 128)";
const char* const Red = "rgb(255, 0, 0)";

// IPAPGothic stands in for "ＭＳ Ｐゴシック".
QFont FormFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                 int pixels, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(FormFont(pixels));
    label->setAlignment(alignment);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

void ShowFigure(QLabel* panel, const CountFigure& figure)
{
    panel->setText(ToQt(figure.text));
    // The big figure sits below the panel's heading.
    panel->setStyleSheet(QStringLiteral("#%1 { background-color: black; color: %2;"
                                        " border: 1px solid #505050; padding-top: 20px; }")
                             .arg(panel->objectName(), QLatin1String(figure.red ? Red : Grey)));
}

} // namespace

TCountingForm::TCountingForm(QWidget* owner, const Game& game)
    : ToolWindow(owner, ToolSide::Left, [] { App().F_COUNTINGFLG = false; }), game_(&game)
{
    setObjectName(QStringLiteral("TCountingForm"));
    setWindowTitle(QStringLiteral("カウンティング"));
    setFixedSize(FormWidth, FormHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TCountingForm { background-color: black; }"));

    Panel4_ = AddLabel(this, QStringLiteral("Panel4"), QString(),
                       QRect(0, 0, FormWidth, TopBarHeight), 13, Qt::AlignCenter);
    Panel4_->setStyleSheet(QStringLiteral("#Panel4 { color: white; background-color: #303030; }"));

    Panel1_ = AddPanel("Panel1", "Hi-Lo カウント", TopBarHeight, "HiLoTrueCntLabel", nullptr);
    Panel2_ =
        AddPanel("Panel2", "KO カウント", TopBarHeight + PanelHeight, "KOTrueCntLabel", nullptr);
    Panel3_ = AddPanel("Panel3", "Hi-Opt I カウント", TopBarHeight + 2 * PanelHeight,
                       "HiOptTrueCntLabel", "HiOptAceCnt");
    HiLoTrueCntLabel_ = Panel1_->findChild<QLabel*>(QStringLiteral("HiLoTrueCntLabel"));
    KOTrueCntLabel_ = Panel2_->findChild<QLabel*>(QStringLiteral("KOTrueCntLabel"));
    HiOptTrueCntLabel_ = Panel3_->findChild<QLabel*>(QStringLiteral("HiOptTrueCntLabel"));
    HiOptAceCnt_ = Panel3_->findChild<QLabel*>(QStringLiteral("HiOptAceCnt"));
    ResetTexts();
    move(1, 1);
}

// A black panel whose text is the big figure, with its heading above and its small figures
// below.
QLabel* TCountingForm::AddPanel(const char* name, const char* heading, int top,
                                const char* trueName, const char* aceName)
{
    auto* panel = new QLabel(this);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(0, top, FormWidth, PanelHeight);
    panel->setFont(FormFont(67, true));
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    const QString stem = QLatin1String(name);
    AddLabel(panel, stem + QStringLiteral("Heading"), QString::fromUtf8(heading),
             QRect(0, 3, FormWidth, 18), 13, Qt::AlignCenter);
    const int smallTop = aceName != nullptr ? PanelHeight - 40 : PanelHeight - 24;
    AddLabel(panel, stem + QStringLiteral("TrueCntCaption"), QStringLiteral("トゥルーカウント"),
             QRect(20, smallTop, 120, 18), 12, Qt::AlignLeft | Qt::AlignVCenter);
    AddLabel(panel, QLatin1String(trueName), QString(), QRect(140, smallTop, 130, 18), 12,
             Qt::AlignRight | Qt::AlignVCenter);
    if (aceName != nullptr) {
        AddLabel(panel, stem + QStringLiteral("AceCntCaption"), QStringLiteral("エースカウント"),
                 QRect(20, smallTop + 19, 100, 18), 12, Qt::AlignLeft | Qt::AlignVCenter);
        AddLabel(panel, QLatin1String(aceName), QString(), QRect(110, smallTop + 19, 160, 18), 12,
                 Qt::AlignRight | Qt::AlignVCenter);
    }
    return panel;
}

void TCountingForm::ResetTexts()
{
    const CountFigure zero = RoundedCountFigure(0.0);
    for (QLabel* panel : {Panel1_, Panel2_, Panel3_})
        ShowFigure(panel, zero);
    for (QLabel* label : {HiLoTrueCntLabel_, KOTrueCntLabel_, HiOptTrueCntLabel_, HiOptAceCnt_})
        label->setText(QStringLiteral("0"));
    Panel4_->clear();
}

void TCountingForm::ShowCounts()
{
    const CountFigures figures = CurrentCountFigures(*game_);
    Panel4_->setText(ToQt(figures.cardsSeen));
    ShowFigure(Panel1_, figures.hiLo);
    ShowFigure(Panel2_, figures.ko);
    ShowFigure(Panel3_, figures.hiOpt);
    HiLoTrueCntLabel_->setText(ToQt(figures.hiLoTrue));
    KOTrueCntLabel_->setText(ToQt(figures.koTrue));
    HiOptTrueCntLabel_->setText(ToQt(figures.hiOptTrue));
    HiOptAceCnt_->setText(ToQt(figures.aceCount));
    // The window repaints at once, between the table's animation steps.
    if (isVisible())
        repaint();
}
