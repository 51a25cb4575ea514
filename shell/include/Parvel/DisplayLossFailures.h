#pragma once
// A failure that the display's loss causes is that loss, not a crash. Mesa's software driver can fault (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL), or a call fail beyond any check of ours, when the X server goes away under it; such a process ends as the display's loss:
// 7 and "Parvel: the display went away", the shared windows and the device-events socket withdrawn and the hives
// saved, rather than 4 and a crash report. A failure while the connection is whole, or without a display, stays
// what it is.
//
// The handlers only ask the connection (poll) and tell the display's watch (a write to an event descriptor), both
// safe inside a fault; the failed thread then waits, never to return, and the watch's thread, which is outside
// the fault, ends the process (platform::ReportXDriverFault, EndShellAtOnce). A thread whose report nobody
// hears (the watch has ended) ends the process itself after a while, with the display's code.

namespace Parvel {

// Installs the handlers over those in place: the top-level failure handlers (Parvel/CrashDump.h) or a
// sanitizer's, which every failure not caused by the display's loss is handed on to. Call once, on the main
// thread, after InstallTopLevelFailureHandlers and before any other thread starts.
void InstallDisplayLossFailureHandlers();

}  // namespace Parvel
