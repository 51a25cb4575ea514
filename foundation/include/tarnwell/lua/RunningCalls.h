#pragma once
// Whether a script is running. Native code that would destroy what a script belongs to (its page, its clip,
// its state) while that script runs asks this and puts the destruction off until the call stack has left
// every script: a state closed under its own running call leaves the script VM in freed memory.

namespace tarnwell {

// Whether a call through LuaStateContext::Call, into any state, is running on this thread.
bool IsAnyScriptCallRunning();

}  // namespace tarnwell
