/*
 * Asks which action to use when a double, split or surrender is not possible. The constructor
 * picks the group caption from the wanted code and builds two buttons; a click stores its letter
 * in answer_ and accepts. The static Choose runs the dialog modally and hands that letter back, or
 * empty text when it was not accepted.
 */
#include "strategy/ui/TActionNGSelectForm.h"

#include "strategy/ui/ActionPanel.h"

#include "common/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

QString GroupCaption(std::string_view wanted)
{
    if (wanted == "D")
        return QStringLiteral(
            "残高不足や4枚目以降でダブルダウンが行えない時のアクションを選択してください");
    if (wanted == "P")
        return QStringLiteral(
            "残高不足や4枚目以降でスプリットが行えない時のアクションを選択してください");
    if (wanted == "R")
        return QStringLiteral("4枚目以降でサレンダーが行えない時のアクションを選択してください");
    // Another code gives the group an empty caption; the two buttons work the same.
    return {};
}

} // namespace

TActionNGSelectForm::TActionNGSelectForm(std::string_view wanted, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TActionNGSelectForm"));
    setWindowTitle(QStringLiteral("アクション選択が行えない場合"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    UseStrategyFormFont(this);
    setFixedSize(FormWidth, FormHeight);

    auto* group = new QGroupBox(GroupCaption(wanted), this);
    group->setObjectName(QStringLiteral("NGGroup"));
    group->setGeometry(4, 6, FormWidth - 8, FormHeight - 14);
    // The longest caption needs a pixel less per character than the form's font to fit the
    // fixed width; the buttons keep the form's font.
    QFont captionFont = font();
    captionFont.setPixelSize(11);
    group->setFont(captionFont);
    const struct
    {
        const char* name;
        QString caption;
        const char* answer;
        int left;
    } buttons[] = {
        {"StandBtn", QStringLiteral("S⇒スタンド"), "S", 50},
        {"HitBtn", QStringLiteral("H⇒ヒット"), "H", 220},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, group);
        // Set explicitly because a child of the group would otherwise take over its smaller
        // caption font.
        button->setFont(font());
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, 40, 136, 40);
        // With auto-default off, Enter does not press a button and so gives no answer.
        button->setAutoDefault(false);
        // Copied by value because the table ends with the constructor, while the string literal
        // pointed to lasts as long as the program.
        const char* answer = b.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] {
            answer_ = answer;
            accept();
        });
    }
}

void TActionNGSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (RunOnce(centred_))
        CenterOver(parentWidget(), this);
}

std::string TActionNGSelectForm::Choose(QWidget* owner, std::string_view wanted)
{
    TActionNGSelectForm form(wanted, owner);
    if (form.exec() != QDialog::Accepted)
        return {};
    return form.Answer();
}
