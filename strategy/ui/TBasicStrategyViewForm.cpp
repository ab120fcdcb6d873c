/*
 * Sets up the strategy chart window as non-modal, under its own name.
 */
#include "strategy/ui/TBasicStrategyViewForm.h"

TBasicStrategyViewForm::TBasicStrategyViewForm(QWidget* parent)
    : BasicStrategyWindow("TBasicStrategyViewForm", parent)
{
    setModal(false);
}
