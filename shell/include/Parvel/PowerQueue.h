#pragma once
// Power and backlight: the render loop stops while the display's backlight is off. Start-up subscribes one
// message queue to every power notification; the loop polls it between render steps.

namespace Parvel {

// Creates the power queue (records up to 276 bytes, no count limit, read access) and subscribes it to all
// power notifications; both handles stay in the shell state for the rest of the process.
void OpenPowerQueue();

// Takes one waiting power record without waiting. A transition that finds the backlight "BKL1:" off blocks
// the UI thread on the queue until a later transition finds it on again; answers true then (rendering must
// resume), false otherwise.
bool PollPowerQueue();

// The shell is ending (any thread): a sleep in the dark under way returns at once, answering false, and no
// later poll starts one until the power queue is opened again, so the UI thread goes on to its quit message.
// An ending decided (Parvel/ShellEnding.h, which calls this) keeps every poll awake, a new power queue's too.
void EndPowerSleep();

}  // namespace Parvel
