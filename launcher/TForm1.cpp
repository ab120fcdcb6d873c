#include "launcher/TForm1.h"

#include "common/ui/Dialogs.h"
#include "common/ui/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace {
const char* const MainProgramName = "corvella";
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("ラモンティカ 起動中"));
    setFixedSize(ClientWidth, ClientHeight);

    splash_ = new QLabel(this);
    splash_->setObjectName(QStringLiteral("Image1"));
    splash_->setGeometry(1, 1, 800, 383);
    splash_->setPixmap(QPixmap(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("image/splash.bmp"))));

    statusLabel_ = new QLabel(QStringLiteral("アップデートを行っています..."), this);
    statusLabel_->setObjectName(QStringLiteral("Label1"));
    statusLabel_->setGeometry(16, 350, 400, 24);
    statusLabel_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->setGeometry(0, 385, ClientWidth, 17);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    progressBar_->setValue(100);
    QTimer::singleShot(StartDelayMs, this, &TForm1::StartMainProgram);
}

void TForm1::StartMainProgram()
{
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(MainProgramName));
    if (!QProcess::startDetached(program, {})) {
        MessageBoxCentered(this,
                           FromQt(QStringLiteral("%1の起動に失敗しました\\(%2)")
                                      .arg(QString::fromLatin1(MainProgramName))
                                      .arg(-1)),
                           QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    QCoreApplication::quit();
}
