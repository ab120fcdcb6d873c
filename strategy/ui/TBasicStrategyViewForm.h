#pragma once

#include "strategy/ui/BasicStrategyWindow.h"

// The strategy chart viewer: one window for the program's run, shown beside the table without
// blocking it; closing it hides it with its chart, name and modified flag kept. Its list is
// filled at its first showing and again after its own delete or clear-all.
class TBasicStrategyViewForm : public BasicStrategyWindow
{
    Q_OBJECT

public:
    explicit TBasicStrategyViewForm(QWidget* parent = nullptr);
};
