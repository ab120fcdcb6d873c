#pragma once

// The open-state flags of the tool windows live in the engine state, whose reset sets them
// back to false. A window that stays open across such a reset keeps its flag through this.
struct ToolWindowFlags
{
    bool seeThrough = false;
    bool counting = false;
    bool dormio = false;
    bool strategy = false;
    bool training = false;
};

// The flags as the engine state holds them now.
ToolWindowFlags CurrentToolWindowFlags();
// Puts the flags back into the engine state.
void RestoreToolWindowFlags(const ToolWindowFlags& flags);
