#include "table/CorvellaApplication.h"
#include "table/SingleInstance.h"
#include "table/TCorvellaMain.h"

#include "contact/ErrorReportUpload.h"
#include "contact/TWebBrowserForm.h"
#include "engine/engine_state.h"
#include "launcher/startup/LauncherUpdate.h"

#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"
#include "common/ui/JapaneseQtTexts.h"
#include "common/ui/QtText.h"
#include "common/ui/WindowHelpers.h"

#include <QApplication>
#include <QFont>

#include <clocale>

#include <unistd.h>

int main(int argc, char* argv[])
{
    PrepareWebEngine();
    CorvellaApplication app(argc, argv);
    // Files and logs write numbers with a decimal point whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("corvella"));
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    InstallJapaneseQtTexts();
    InstallQtMessagePump();

    // One instance per user and installation folder.
    SingleInstance instance(
        InstanceServerName(::getuid(), ToQt(BasePath()), InstanceSocketFolder()));
    if (!instance.Claim()) {
        MessageBoxCentered(nullptr, SJIS("すでに起動されています。"), QMessageBox::Information,
                           QMessageBox::Ok, SJIS("二重起動"));
        return 0;
    }

    // The launcher cannot replace its own file: the main program brings it up to date, and
    // restarts through it when it was new.
    if (RunLauncherUpdate())
        return 0;

    // Error reports go to the maker's server when one is set; they stay on the machine otherwise.
    const auto errorReports = MakeErrorReportUploader(BasePath());

    TCorvellaMain mainWindow;
    mainWindow.SetErrorReportSender(ErrorReportSenderOf(errorReports.get()));
    instance.SetWindowToRaise(&mainWindow);
    mainWindow.show();
    return QApplication::exec();
}
