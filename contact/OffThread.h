#pragma once

// Moved beside the other window helpers; this name stays for code that still includes it.
#include "common/ui/OffThread.h"
