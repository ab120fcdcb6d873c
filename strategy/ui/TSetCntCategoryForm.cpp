/*
 * Asks which of three counting systems applies and returns its key as text. Choose builds the
 * dialog with a preset system checked, runs it modally and hands back the answer that the set
 * button stored from the radio buttons. Closing it another way gives an empty string, which
 * callers must treat as no choice.
 */
#include "strategy/ui/TSetCntCategoryForm.h"

#include "strategy/ui/ActionPanel.h"

#include "common/ui/WindowHelpers.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places one explanatory line at a fixed position; the parent widget owns the label.
QLabel* Line(QWidget* parent, const char* name, const QString& text, const char* colour, int left,
             int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
    label->move(left, top);
    // No layout manages these labels, so each must be sized to its text here.
    label->adjustSize();
    return label;
}

} // namespace

TSetCntCategoryForm::TSetCntCategoryForm(std::string_view preset, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSetCntCategoryForm"));
    setWindowTitle(QStringLiteral("カウント種別設定"));
    // CustomizeWindowHint turns off the default title bar buttons, so only the title itself is
    // asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    UseStrategyFormFont(this);
    setFixedSize(FormWidth, FormHeight);

    constexpr int RadioLeft = 14;
    constexpr int LineLeft = 100;
    hilo_ = new QRadioButton(QStringLiteral("Hi.Lo"), this);
    hilo_->setObjectName(QStringLiteral("HiloRadio"));
    hilo_->setGeometry(RadioLeft, 16, 84, 20);
    ko_ = new QRadioButton(QStringLiteral("Ko"), this);
    ko_->setObjectName(QStringLiteral("KoRadio"));
    ko_->setGeometry(RadioLeft, 56, 84, 20);
    hiopt_ = new QRadioButton(QStringLiteral("Hi-Opt I"), this);
    hiopt_->setObjectName(QStringLiteral("HiOptRadio"));
    hiopt_->setGeometry(RadioLeft, 96, 84, 20);

    Line(this, "HiloLabel",
         QStringLiteral("※【A、10、J、K、Q】 = マイナス1(-1) 【7、8、9】 = ゼロ(0)  "
                        "【2、3、4、5、6】 = プラス1(+1)"),
         "blue", LineLeft, 19);
    Line(this, "KoLabel",
         QStringLiteral("※【A、10、J、K、Q】 = マイナス1(-1) 【8、9】 = ゼロ(0)  "
                        "【2、3、4、5、6、7】 = プラス1(+1)"),
         "blue", LineLeft, 59);
    Line(this, "HiOptLabel",
         QStringLiteral("※【10、J、K、Q】 = マイナス1(-1) 【2、7、8、9、A】 = ゼロ(0)  "
                        "【3、4、5、6】 = プラス1(+1)"),
         "blue", LineLeft, 99);
    Line(this, "HiOptLabel2",
         QStringLiteral("※エースサイドIndex　デック1/4でAなしの場合+1 1/4でA2枚出た場合は-1"),
         "blue", LineLeft, 119);
    Line(this, "NoteLabel",
         QStringLiteral("※上記はすべてトゥルーカウント値になります　トゥルーカウント=ランニング"
                        "カウント ÷ 残りのデック数"),
         "red", RadioLeft, 156);

    // Exactly one system starts checked, so the set button always has an answer: "Ko" checks Ko,
    // while "" or "Nomal" ends at Hi-Lo.
    if (preset == "Ko")
        ko_->setChecked(true);
    else if (preset == "HiOpt")
        hiopt_->setChecked(true);
    else
        hilo_->setChecked(true);

    auto* set = new QPushButton(QStringLiteral("設定"), this);
    set->setObjectName(QStringLiteral("SetBtn"));
    set->setGeometry(FormWidth - 110, FormHeight - 46, 96, 30);
    // Without this, Enter in the dialog could press the button and accept the preset unasked.
    set->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, [this] {
        // The radio buttons share a parent and so exclude each other; with neither Ko nor Hi-Opt
        // checked it is Hi-Lo.
        answer_ = ko_->isChecked() ? "Ko" : hiopt_->isChecked() ? "HiOpt" : "Hilo";
        accept();
    });
}

void TSetCntCategoryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (RunOnce(centred_))
        CenterOver(parentWidget(), this);
}

std::string TSetCntCategoryForm::Choose(QWidget* owner, std::string_view preset)
{
    TSetCntCategoryForm form(preset, owner);
    if (form.exec() != QDialog::Accepted)
        return {};
    // The answer is copied out before the local form is destroyed.
    return form.Answer();
}
