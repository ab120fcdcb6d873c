#include "betsystem/int_stack.h"

int TIntStack::Pop()
{
    if (items_.empty())
        return EmptyStack;
    const int value = items_.back();
    items_.pop_back();
    return value;
}

int TIntStack::PopFront()
{
    if (items_.empty())
        return EmptyStack;
    const int value = items_.front();
    items_.erase(items_.begin());
    return value;
}
