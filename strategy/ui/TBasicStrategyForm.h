#pragma once

#include "strategy/ui/BasicStrategyWindow.h"

// The strategy chart editor, shown modally from the table window and destroyed on close.
class TBasicStrategyForm : public BasicStrategyWindow
{
    Q_OBJECT

public:
    explicit TBasicStrategyForm(QWidget* parent = nullptr);
};
