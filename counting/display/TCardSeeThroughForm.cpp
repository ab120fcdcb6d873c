#include "counting/display/TCardSeeThroughForm.h"
#include "presentation/app_state.h"

#include "counting/see_through.h"

#include "engine/engine_state.h"

#include "common/ui/QtText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int Columns = 6;
constexpr int SlotWidth = TCardSeeThroughForm::FormWidth / Columns;
constexpr int SlotHeight = TCardSeeThroughForm::FormHeight / 2;
constexpr int ImageWidth = 57;
constexpr int ImageHeight = 83;

} // namespace

TCardSeeThroughForm::TCardSeeThroughForm(QWidget* owner, const Game& game)
    : ToolWindow(owner, ToolSide::Right, [] { App().F_SEETHROUGHFLG = false; }), game_(&game)
{
    setObjectName(QStringLiteral("TCardSeeThroughForm"));
    setWindowTitle(QStringLiteral("カードシューター透視"));
    setFixedSize(FormWidth, FormHeight);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TCardSeeThroughForm { background-color: black; }"
                                 "QGroupBox { color: white; border: 1px solid #606060;"
                                 " margin-top: 8px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; }"
                                 "QLabel { color: white; }"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    setFont(font);

    for (int i = 0; i < SeeThroughSlots; ++i) {
        const QString number = QString::number(i + 1);
        auto* group = new QGroupBox(number, this);
        group->setObjectName(QStringLiteral("GroupBox") + number);
        group->setGeometry((i % Columns) * SlotWidth + 4, (i / Columns) * SlotHeight + 4,
                           SlotWidth - 8, SlotHeight - 8);
        auto* image = new QLabel(group);
        image->setObjectName(QStringLiteral("Image") + number);
        image->setGeometry((group->width() - ImageWidth) / 2, 22, ImageWidth, ImageHeight);
        image->setScaledContents(true);
        auto* label = new QLabel(group);
        label->setObjectName(QStringLiteral("Label") + number);
        label->setGeometry(2, 22 + ImageHeight + 6, group->width() - 4, 18);
        label->setAlignment(Qt::AlignCenter);
        slots_[static_cast<size_t>(i)] = group;
        images_[static_cast<size_t>(i)] = image;
        labels_[static_cast<size_t>(i)] = label;
    }
    // In the middle of the window, in place of the slots.
    shuffleNote_ = new QLabel(QStringLiteral("次の配札でシャッフルされます"), this);
    shuffleNote_->setObjectName(QStringLiteral("ShuffleNote"));
    shuffleNote_->setAlignment(Qt::AlignCenter);
    shuffleNote_->setStyleSheet(QStringLiteral("QLabel { color: #ffd34d; background-color: black;"
                                               " border: 1px solid #ffd34d; font-size: 16px;"
                                               " font-weight: bold; }"));
    shuffleNote_->setGeometry((FormWidth - 320) / 2, FormHeight / 2 - 22, 320, 44);
    shuffleNote_->hide();
    move(1, 1);
}

void TCardSeeThroughForm::RefreshSeeThrough()
{
    const std::array<Card, SeeThroughSlots> cards = NextShoeCards(*game_);
    for (int i = 0; i < SeeThroughSlots; ++i) {
        const Card card = cards[static_cast<size_t>(i)];
        QLabel* image = images_[static_cast<size_t>(i)];
        QLabel* label = labels_[static_cast<size_t>(i)];
        const QPixmap picture = card.IsCard()
                                    ? QPixmap(ToQt(BasePath() + "image/" + CardCode(card) + ".bmp"))
                                    : QPixmap();
        if (picture.isNull())
            image->clear();
        else
            image->setPixmap(picture);
        label->setText(ToQt(SeeThroughCardName(card)));
    }
    const bool shuffles = NextDealShuffles(*game_);
    for (QWidget* slot : slots_)
        slot->setVisible(!shuffles);
    shuffleNote_->setVisible(shuffles);
    if (isVisible())
        repaint();
}
