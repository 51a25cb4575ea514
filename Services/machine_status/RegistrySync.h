#pragma once
// The background refresh of the push-mail registry values: requests run one after another on a worker thread
// that starts with the first request. The worker ends with the application (tarnwell/ProcessWide.h), and with
// StopRegistrySync: the refreshes already asked for finish and the thread is joined, so nothing writes once
// either has returned.

namespace Parvel::Services {

// Queues one refresh and returns at once.
void RequestRegistrySync();
// Ends the worker; a later request starts a new one.
void StopRegistrySync();

}  // namespace Parvel::Services
