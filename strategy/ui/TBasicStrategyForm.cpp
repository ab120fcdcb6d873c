/*
 * Passes its object name and parent to BasicStrategyWindow, which does the work.
 */
#include "strategy/ui/TBasicStrategyForm.h"

TBasicStrategyForm::TBasicStrategyForm(QWidget* parent)
    : BasicStrategyWindow("TBasicStrategyForm", parent)
{}
