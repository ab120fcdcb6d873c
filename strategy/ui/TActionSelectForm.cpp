/*
 * Lets the user pick one playing action and returns it as a chart code. Each button's click goes
 * to the two-argument Choose, which either accepts at once or first asks TActionNGSelectForm for a
 * fallback letter. The static Choose shows the dialog and returns answer_, or empty text unless it
 * was accepted.
 */
#include "strategy/ui/TActionSelectForm.h"

#include "strategy/ui/ActionPanel.h"
#include "strategy/ui/TActionNGSelectForm.h"

#include "common/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QPushButton>

TActionSelectForm::TActionSelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TActionSelectForm"));
    setWindowTitle(QStringLiteral("アクション選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    UseStrategyFormFont(this);
    setFixedSize(FormWidth, FormHeight);

    auto* group = new QGroupBox(QStringLiteral("アクション"), this);
    group->setObjectName(QStringLiteral("ActionGroup"));
    group->setGeometry(8, 6, FormWidth - 16, FormHeight - 14);
    // wanted is the code's first letter and also what the fallback dialog is given to choose its
    // caption; needsFallback marks the codes that get a second letter.
    const struct
    {
        const char* name;
        QString caption;
        const char* wanted;
        bool needsFallback;
        int left, top;
    } buttons[] = {
        {"StandBtn", QStringLiteral("S⇒スタンド"), "S", false, 12, 24},
        {"HitBtn", QStringLiteral("H⇒ヒット"), "H", false, 154, 24},
        {"DoubleBtn", QStringLiteral("D⇒ダブルダウン"), "D", true, 12, 62},
        {"SplitBtn", QStringLiteral("P⇒スプリット"), "P", true, 154, 62},
        {"SurrenderBtn", QStringLiteral("R⇒サレンダー"), "R", true, 12, 100},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, group);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, b.top, 132, 30);
        button->setAutoDefault(false);
        // The click handler outlives this loop and the local table, so it captures copies; the
        // pointer stays valid because it refers to a string literal.
        const char* wanted = b.wanted;
        const bool needsFallback = b.needsFallback;
        connect(button, &QPushButton::clicked, this,
                [this, wanted, needsFallback] { Choose(wanted, needsFallback); });
    }
}

void TActionSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (RunOnce(centred_))
        CenterOver(parentWidget(), this);
}

void TActionSelectForm::Choose(const char* wanted, bool needsFallback)
{
    if (!needsFallback) {
        answer_ = wanted;
        accept();
        return;
    }
    // A fallback question closed without an answer leaves this dialog open to choose again.
    const std::string fallback = TActionNGSelectForm::Choose(this, wanted);
    if (fallback.empty())
        return;
    // Wanted D with fallback H gives "D/H". answer_ is written only right before accept(), so a
    // half-made choice never shows in it.
    answer_ = std::string(wanted) + "/" + fallback;
    accept();
}

std::string TActionSelectForm::Choose(QWidget* owner)
{
    TActionSelectForm form(owner);
    if (form.exec() != QDialog::Accepted)
        return {};
    return form.Answer();
}
