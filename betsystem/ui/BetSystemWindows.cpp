#include "betsystem/ui/BetSystemWindows.h"

#include "betsystem/ui/TBetSysPatternForm.h"

void ShowBetSysPatternEditor(QWidget* owner)
{
    TBetSysPatternForm form(owner);
    form.exec();
}
