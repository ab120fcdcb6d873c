#include "counting/tool_window_flags.h"

#include "engine/engine_state.h"

ToolWindowFlags CurrentToolWindowFlags()
{
    const EngineState& e = Engine;
    return {e.F_SEETHROUGHFLG, e.F_COUNTINGFLG, e.F_DORMIOFLG, e.F_STRATEGYFLG, e.F_TRAININGFLG};
}

void RestoreToolWindowFlags(const ToolWindowFlags& flags)
{
    EngineState& e = Engine;
    e.F_SEETHROUGHFLG = flags.seeThrough;
    e.F_COUNTINGFLG = flags.counting;
    e.F_DORMIOFLG = flags.dormio;
    e.F_STRATEGYFLG = flags.strategy;
    e.F_TRAININGFLG = flags.training;
}
