#pragma once
// The background refresh of the push-mail registry values: requests run one after another on a worker thread
// that starts with the first request. StopRegistrySync, which the application calls as it shuts down, lets the
// refreshes already asked for finish and joins the thread, so nothing writes once it has returned.

namespace Parvel::Services {

// Queues one refresh and returns at once.
void RequestRegistrySync();
// Ends the worker; a later request starts a new one.
void StopRegistrySync();

}  // namespace Parvel::Services
