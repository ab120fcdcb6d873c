#pragma once

class QWidget;

// The ledger window as the main window's ledger button opens it: created, centred over the
// owner, shown modally and destroyed when closed.
void ShowLedger(QWidget* owner);

// Whether the ledger folder inside the installation can be written: a folder is made there and
// removed again. The ledger keeps all its files there, and an installation folder owned by
// another user cannot take them.
bool LedgerFolderWritable();
