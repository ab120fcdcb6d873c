#include "launcher/info/CommunityBoard.h"

#include "contact/AppSettings.h"
#include "contact/TWebBrowserForm.h"

#include "common/eucsjis.h"
#include "common/ui/Dialogs.h"

void OpenCommunityBoard(QWidget* owner)
{
    CloseWebBrowser();
    const AppSettings settings = AppSettings::Load();
    MessageBoxCentered(
        owner, SJIS("パスワードは") + "\r\n" + settings.boardPassword + "\r\n" + SJIS("です"),
        QMessageBox::Information, QMessageBox::Ok);
    ShowWebBrowser(owner, SJIS("交流掲示板"), settings.boardAddress);
}
