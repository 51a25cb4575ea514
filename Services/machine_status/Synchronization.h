#pragma once
// Push mail and synchronisation: the provisioning documents that ask for and set the push-mail frequencies,
// the reading of the configuration call's answer, the registry refresh, and the start and stop of
// synchronisation.

#include "Bstrlib/BString.h"

#include <string>
#include <string_view>

namespace Parvel::Services {

// The query document and the set document (frequencies -1 for on, 0 for off): tab-indented lines, each ending
// with a line feed.
std::u16string PushMailQueryDocument();
std::u16string PushMailSetDocument(bool on);
// The push-mail state in a configuration answer: -1 when it holds an empty quoted value, 1 when
// PeakFrequency or OffPeakFrequency is "-1", else 0.
int ReadPushMailResult(std::u16string_view answer);
// Asks the configuration call: 1 push on, 0 off, -1 no answer.
int QueryPushMailSetting();
// Sends the set document; the answer is not used.
void ApplyPushMailSetting(const bool& on);
// Writes HKCU "Software\Orvo\Parvel" "PushMailOn" (1 only when push is on) and "ActiveSyncConfigured"
// (0 only without an answer) from QueryPushMailSetting.
void SyncPushMailRegistry();
// Starts (true) or stops synchronisation.
void StartOrStopSync(const bool& start);

}  // namespace Parvel::Services
