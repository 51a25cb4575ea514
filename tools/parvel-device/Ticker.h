#pragma once
// The companion program's ticker mode: the news ticker's program, as the shell's ticker reader starts it (the
// command line "hidden", through the launch map). It publishes entries the way ticker programs do, in the
// running shell's registry as another program would: an entry's texts under HKCU
// "Software\Orvo\VendrillMessage", then a new "Id" that announces it.
//
// It publishes its next entry whenever the program pacing it asks, so a demo or a test decides when an entry
// arrives. That program listens on the socket that PARVEL_TICKER_CONTROL names (a peer of the same user only)
// and sends one line "next" a step; the ticker answers "published <id>", "failed" when the shell did not take
// the entry, "none" once it has published all of its entries, and "unknown" to any other line. It ends when the
// socket closes. A pacing program whose backlog stays full for 10 s counts as none: the ticker never waits for
// it longer than that.

namespace parvel_device {

// Runs the ticker until its pacing socket closes: 0 then, 1 when there is no such socket to connect to (or none
// that had a place for it in time).
int RunTicker();

}  // namespace parvel_device
