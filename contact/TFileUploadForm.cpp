#include "contact/TFileUploadForm.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TFileUploadForm::TFileUploadForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFileUploadForm"));
    setWindowTitle(QStringLiteral("ファイルアップロード"));
    // Nothing to press: the window closes when the upload ends.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(FormWidth, FormHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* text = new QLabel(QStringLiteral("ファイルのアップロードを行っています．．．"), panel);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel);
}
