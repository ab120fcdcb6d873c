#include "launcher/startup/TSplashForm.h"

#include <QLabel>
#include <QProgressBar>

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    setFixedSize(360, 96);

    panel_ = new QLabel(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setGeometry(0, 0, width(), height());
    panel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    panel_->setContentsMargins(8, 24, 8, 0);
    panel_->setFrameShape(QFrame::Panel);
    panel_->setFrameShadow(QFrame::Raised);

    progressBar_ = new QProgressBar(panel_);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setGeometry(2, height() - 20, width() - 4, 18);
}

void TSplashForm::SetStatus(const QString& text)
{
    panel_->setText(text);
    panel_->repaint();
}
