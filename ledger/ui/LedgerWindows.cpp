#include "ledger/ui/LedgerWindows.h"

#include "ledger/ledger_files.h"
#include "ledger/ui/TRecordBalanceForm.h"

#include "common/fileio.h"
#include "common/ui/WindowHelpers.h"

#include <cstdlib>
#include <unistd.h>

void ShowLedger(QWidget* owner)
{
    TRecordBalanceForm form(owner);
    CenterOver(owner, &form);
    form.exec();
}

bool LedgerFolderWritable()
{
    // The ledger folder is made when missing; a trial folder of a name of its own shows that
    // entries can be made inside it (permission bits alone say nothing for root or on a
    // read-only mount).
    if (ForceFolders(BalanceFolder()) != 0)
        return false;
    std::string trial = BalanceFolder() + "tmpXXXXXX";
    if (!::mkdtemp(trial.data()))
        return false;
    ::rmdir(trial.c_str());
    return true;
}
