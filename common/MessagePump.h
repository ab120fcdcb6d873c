#pragma once

#include <functional>

// Lets long-running library work (retries, waits) keep the windows responsive without
// knowing about them: the window layer installs a function that processes pending events,
// and the library calls ProcessMessages() while it waits. Without one installed it does
// nothing.
void SetMessagePump(std::function<void()> pump);
void ProcessMessages();
