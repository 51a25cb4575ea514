/*
 * Keeps five contacts and a handful of settings in memory and serves them to scripts by carousel
 * position. The constructor takes a dispatcher key, reads the settings, starts the registry
 * watches and then loads the contacts, and the contact getters answer from that loaded copy. A
 * registry change travels from a watch's callback through PostToUi to a MainThread handler, which
 * refreshes the data it is responsible for, if any, and then raises its script event. Actions go
 * the other way through NotifyQuinsetService, either as registry writes or as a started launcher
 * process.
 */
#include "OrvoQuintel.h"

#include "QuintelRegistry.h"

#include "DebugPrintf.h"

#include "platform/Clock.h"
#include "platform/Launch.h"
#include "platform/Text.h"

#include <cmath>

namespace Parvel::Operator::Vexo::Quintel {

namespace {

using Services::DebugPrintf;

constexpr const char16_t* kParvelKey = u"\\Software\\Orvo\\Quinset\\Parvel";
constexpr const char16_t* kCustomizedKey = u"\\Software\\Orvo\\Quinset\\CustomizedKey";
constexpr const char16_t* kQuinsetAppKey = u"\\Software\\Orvo\\Quinset\\QuinsetApp";
constexpr const char16_t* kGlidexKey = u"\\Software\\Microsoft\\Today\\Items\\3D Glidex";
constexpr const char16_t* kFormatsKey = u"nls\\overrides";
constexpr const char16_t* kDefaultLauncher = u"\\Windows\\quintelLauncher.exe";
constexpr platform::DWORD kDefaultWheelFilter = 10;
constexpr platform::DWORD kLaunchFlags = 16;
// The launcher reads texts of at most this many characters for contact ids and missed-call sums.
constexpr std::size_t kNumberTextLength = 10;

// The operation's value is the index, so the texts must stay in the order of QuinsetOperation, and
// Quinset_MOP_SETTINGS must stay its highest value for the bounds test to fit the table. The empty
// text at index 1 belongs to OPEN, which NotifyQuinsetService handles without a text; it keeps
// CALL at 2 and the later entries aligned.
const char16_t* ActionText(int operation) {
    static constexpr const char16_t* kTexts[] = {u"open", u"",     u"Call",    u"SMS",       u"MMS",     u"Email",
                                                 u"ActLog", u"Edit", u"Replace", u"Favourite", u"Settings"};
    return operation >= 0 && operation <= Quinset_MOP_SETTINGS ? kTexts[operation] : u"";
}

// The decimal value at the start of the text (0 when it has none).
long DecimalValue(const std::u16string& text) {
    int value = 0;
    return platform::Scan(text, u"%d", &value) == 1 ? value : 0;
}

// A value that is missing or not a DWORD leaves the counter as it was, so a reload keeps the
// earlier count.
void ReadInto(const QuintelKey& key, const char16_t* name, std::int32_t& counter) {
    if (const auto value = key.ReadDword(name)) counter = static_cast<std::int32_t>(*value);
}

}  // namespace

// Slots run against the direction of the positions: position 1 gives (5 - 1) % 5 = 4, and 7 gives
// (5 - 2) % 5 = 3. A negative position works too: -7 has remainder -2 and gives 7 % 5 = 2. The
// outer remainder brings the 5 of position 0 back to slot 0.
int SlotOfPosition(int position) {
    // The remainder of the position lies in -4..4, so the slot never goes negative.
    return (kContactSlots - position % kContactSlots) % kContactSlots;
}

OrvoQuintel::OrvoQuintel() {
    // The key is taken before any watch starts, because PostToUi reads it on the broker's thread.
    // Without a main dispatcher it stays empty, and PostToUi then drops each change.
    if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) {
        m_dispatcherKey = dispatcher->NextClientId();
    }
    DebugPrintf(u"OrvoQuintel OrvoQuintel::OrvoQuintel()");
    {
        const QuintelKey key(kParvelKey);
        if (key.opened()) m_launcherPath = key.ReadText(u"ContactCardLaunch").value_or(kDefaultLauncher);
        // Passing the member as its own fallback keeps the default from the class definition when
        // the value is absent or not a DWORD.
        m_nMicroIconDuration = key.ReadDword(u"MicroIconDuration").value_or(m_nMicroIconDuration);
        m_nCarouselThreshold = key.ReadDword(u"CarouselThreshold").value_or(m_nCarouselThreshold);
        m_nMinimizeTimerCount = key.ReadDword(u"MinimizeTimerCount").value_or(m_nMinimizeTimerCount);
        if (const auto minimized = key.ReadDword(u"MinimizeEnabled")) m_bMinimized = *minimized != 0;
    }
    if (const auto enabled = QuintelKey(kGlidexKey).ReadDword(u"Enabled")) m_bParvelEnabled = *enabled != 0;

    struct Watch {
        const char16_t* key;
        const char16_t* value;
        void (OrvoQuintel::*handler)(int);
    };
    // Each row ties one registry value to the handler that runs after it changes. The two format
    // values share a handler, so a change of either raises OnTimeDateFmtUpdate.
    const Watch watches[] = {
        {kParvelKey, u"LastUpdate", &OrvoQuintel::MainThreadQuinsetUpdate},
        {kCustomizedKey, u"SendKey", &OrvoQuintel::MainThreadSendKeyUpdate},
        {kCustomizedKey, u"Enabled", &OrvoQuintel::MainThreadGizmoStatus},
        {kFormatsKey, u"STFmt", &OrvoQuintel::MainThreadTimeDateFmt},
        {kFormatsKey, u"SSDte", &OrvoQuintel::MainThreadTimeDateFmt},
        {kParvelKey, u"MinimizeEnabled", &OrvoQuintel::MainThreadMinimizeMode},
    };
    for (const Watch& watch : watches) {
        // The handler is captured by copy because the table ends with the constructor, while the
        // callback lives as long as the watch. Each watch is allocated on its own because the
        // broker holds its address, which must not change when the vector grows.
        m_watches.push_back(std::make_unique<RegistryNotify>(platform::HKEY_LOCAL_MACHINE, watch.key, watch.value,
                                                             [this, handler = watch.handler] { PostToUi(handler); }));
        m_watches.back()->Start();
    }
    // Loading after the watches are started means that a change made during the load still posts
    // an update, instead of falling between the load and the start of the watch.
    UpdateQuinsetDB();
}

OrvoQuintel::~OrvoQuintel() {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::~OrvoQuintel()");
    // Closing each watch waits for its callback, so nothing is posted after the key is cancelled.
    m_watches.clear();
    // The posted functions hold a bare pointer to this object, so those still queued must be
    // cancelled before it goes. The dispatcher is looked up again because it may no longer exist
    // at this point.
    CThreadDispatcher* const dispatcher = CThreadDispatcher::FindMainDispatcher();
    if (dispatcher != nullptr && m_dispatcherKey) dispatcher->Cancel(*m_dispatcherKey);
}

// Carries a change from the broker's thread to the main dispatcher, where the handler may touch
// the contacts and raise events. The handlers get the constant 1, so that is the argument scripts
// see, whichever value changed.
void OrvoQuintel::PostToUi(void (OrvoQuintel::*handler)(int)) {
    if (m_dispatcherKey) {
        CThreadDispatcher::PostToMainDispatcher(*m_dispatcherKey, [this, handler] { (this->*handler)(1); });
    }
}

// Fills m_contacts from the numbered subkeys of the Parvel key; slot 3, for instance, is read from
// \Software\Orvo\Quinset\Parvel\3. It writes the strings the getters read without a lock, so it
// must run on the same thread as they do.
void OrvoQuintel::UpdateQuinsetDB() {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::UpdateQuinsetDB()");
    for (int slot = 0; slot < kContactSlots; ++slot) {
        const QuintelKey key(platform::Format(u"%s\\%d", kParvelKey, slot));
        // Opening a key creates it when missing, so this skips a slot only when its key can be
        // neither opened nor made.
        if (!key.opened()) continue;
        Contact& contact = m_contacts[static_cast<std::size_t>(slot)];
        // Logs the position that leads to this slot. The mapping is its own inverse: slot 1 prints
        // 4, and position 4 gives slot 1.
        DebugPrintf(u"OrvoQuintel People === %d ===", (kContactSlots - slot) % kContactSlots);
        if (auto name = key.ReadText(u"Name")) contact.name = std::move(*name);
        if (auto image = key.ReadText(u"Image")) contact.imagePath = std::move(*image);
        // A number that cannot be read becomes empty, whereas the name and the picture path above
        // keep their last values.
        contact.phone = key.ReadText(u"Phone").value_or(u"");
        // Names and numbers are personal: the trace shows their lengths only.
        DebugPrintf(u"OrvoQuintel %d, %d, %s", static_cast<int>(contact.name.size()),
                    static_cast<int>(contact.phone.size()), contact.imagePath.c_str());
        ReadInto(key, u"MissedCallCount", contact.missedCalls);
        ReadInto(key, u"MessageCount", contact.unreadMessages);
        ReadInto(key, u"BirthdayDaysCount", contact.birthdayDays);
        ReadInto(key, u"AnniversaryDaysCount", contact.anniversaryDays);
        ReadInto(key, u"Notifications", contact.notifications);
        DebugPrintf(u"OrvoQuintel %d, %d, %d, %d, %d", contact.missedCalls, contact.unreadMessages,
                    contact.birthdayDays, contact.anniversaryDays, contact.notifications);
    }
}

// Accepts any position, since SlotOfPosition reduces it into the array's range. The length is
// passed along with the characters, so an empty name gives a string of length 0.
Bstrlib::BString OrvoQuintel::GetContactName(int position) const {
    const int slot = SlotOfPosition(position);
    const std::u16string& name = m_contacts[static_cast<std::size_t>(slot)].name;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetContactName() %d %d", slot, static_cast<int>(name.size()));
    return Bstrlib::BString(name.data(), static_cast<std::int32_t>(name.size()));
}

Bstrlib::BString OrvoQuintel::GetContactPhone(int position) const {
    const int slot = SlotOfPosition(position);
    const std::u16string& phone = m_contacts[static_cast<std::size_t>(slot)].phone;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetContactPhone() %d %d", slot, static_cast<int>(phone.size()));
    return Bstrlib::BString(phone.data(), static_cast<std::int32_t>(phone.size()));
}

Bstrlib::BString OrvoQuintel::GetContactImagePath(int position) const {
    const int slot = SlotOfPosition(position);
    const std::u16string& path = m_contacts[static_cast<std::size_t>(slot)].imagePath;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetContactImagePath() %d %s", slot, path.c_str());
    return Bstrlib::BString(path.data(), static_cast<std::int32_t>(path.size()));
}

// The count dates from the last UpdateQuinsetDB. Marking calls as seen through
// NotifyQuinsetService changes the registry but not this copy.
std::int32_t OrvoQuintel::GetMissedCallCount(int position) const {
    const int slot = SlotOfPosition(position);
    const std::int32_t count = m_contacts[static_cast<std::size_t>(slot)].missedCalls;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetMissedCallCount() %d %d", slot, count);
    return count;
}

std::int32_t OrvoQuintel::GetUnReadMessagesCount(int position) const {
    const int slot = SlotOfPosition(position);
    const std::int32_t count = m_contacts[static_cast<std::size_t>(slot)].unreadMessages;
    DebugPrintf(u"OrvoQuintel::GetUnReadMessagesCount() %d %d", slot, count);
    return count;
}

std::int32_t OrvoQuintel::GetBirthdayDaysCount(int position) const {
    const int slot = SlotOfPosition(position);
    const std::int32_t count = m_contacts[static_cast<std::size_t>(slot)].birthdayDays;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetBirthdayDaysCount() %d %d", slot, count);
    return count;
}

std::int32_t OrvoQuintel::GetAnniversaryDayCount(int position) const {
    const int slot = SlotOfPosition(position);
    const std::int32_t count = m_contacts[static_cast<std::size_t>(slot)].anniversaryDays;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetAnniversaryDayCount() %d %d", slot, count);
    return count;
}

std::int32_t OrvoQuintel::GetNotifications(int position) const {
    const int slot = SlotOfPosition(position);
    const std::int32_t count = m_contacts[static_cast<std::size_t>(slot)].notifications;
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetNotifications() %d %d", slot, count);
    return count;
}

platform::DWORD OrvoQuintel::GetWheelFilterCount() const {
    const QuintelKey key(kCustomizedKey);
    const auto filter = key.ReadDword(u"WheelMsgFilter");
    // The trace separates an unreadable value from a key that did not open; the caller gets the
    // default in both cases.
    if (key.opened() && !filter) {
        DebugPrintf(u"OrvoQuintel OrvoQuintel::GetWheelFilterCount() read key REG_QUINSET_WHEEL_FILTER fail");
    }
    return filter.value_or(kDefaultWheelFilter);
}

void OrvoQuintel::SetQuinsetGizmoActive(bool active) const {
    const QuintelKey key(kCustomizedKey);
    const platform::DWORD wanted = active ? 1 : 0;
    // This value is also watched, so a write that changes it can come back as OnGizmoStatusUpdate.
    // A missing value counts as 0: switching off then writes nothing, and switching on writes 1.
    if (key.ReadDword(u"Enabled").value_or(0) != wanted) key.WriteDword(u"Enabled", wanted);
}

platform::DWORD OrvoQuintel::GetTickCount() const { return platform::GetTickCount(); }

// Differs from rounding down for negative numbers: -2.7 gives -2, not -3. The result stays a
// double, so large numbers are not cut to an integer type's range.
double OrvoQuintel::ToInteger(double number) const { return std::trunc(number); }

void OrvoQuintel::NotifyQuinsetService(int position, int operation) const {
    const int slot = SlotOfPosition(position);
    DebugPrintf(u"OrvoQuintel OrvoQuintel::NotifyQuinsetService() %d, %d", slot, operation);
    if (operation == Quinset_MOP_OPEN) {
        MarkMissedCallsSeen(slot);
        return;
    }
    // Position 1 with Quinset_MOP_CALL becomes "-open 4 -mop:Call". The launcher is given the
    // storage slot, not the position, and an operation outside the table still starts it, with
    // nothing after "-mop:".
    const std::u16string commandLine = platform::Format(u"-open %d -mop:%s", slot, ActionText(operation));
    platform::PROCESS_INFORMATION info{};
    platform::CreateProcess(m_launcherPath.c_str(), commandLine.c_str(), nullptr, nullptr, false, kLaunchFlags,
                            nullptr, nullptr, nullptr, &info);
    DebugPrintf(u"OrvoQuintel OrvoQuintel::NotifyQuinsetService() %s %s", m_launcherPath.c_str(),
                commandLine.c_str());
}

// Finds the contact in two steps: the text Pos_<slot> holds the contact's id, and the id names the
// key with its call sums. With "17" in Pos_2, slot 2 leads to Contact_17\Data under the QuinsetApp
// key.
void OrvoQuintel::MarkMissedCallsSeen(int slot) const {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::GetQuinsetAppContactIDByPosition()");
    const auto id = QuintelKey(kQuinsetAppKey).ReadText(platform::Format(u"Pos_%d", slot).c_str());
    if (!id || id->empty()) return;
    const long contactId = DecimalValue(id->substr(0, kNumberTextLength));
    const QuintelKey data(platform::Format(u"%s\\Contact_%d\\Data", kQuinsetAppKey, contactId));
    const auto sum = data.ReadText(u"MissedCallsSum");
    if (!sum) return;
    const std::u16string text = sum->substr(0, kNumberTextLength);
    // A sum of zero, or one that is no number, stops here, so the value kept in MissedCallsPrev is
    // not overwritten with it.
    if (DecimalValue(text) <= 0) return;
    // The sum is saved before it is reset, so a stop between the two writes leaves the count in
    // both values instead of losing it.
    data.WriteText(u"MissedCallsPrev", text);
    data.WriteText(u"MissedCallsSum", u"0");
}

// The contacts are loaded before the event is raised, so a script that calls the getters from its
// handler sees the new data.
void OrvoQuintel::MainThreadQuinsetUpdate(int value) {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::MainThreadQuinsetUpdate()");
    UpdateQuinsetDB();
    OnQuinsetUpdate.Invoke(value);
}

// Passes the change on only; the SendKey value itself is neither read nor stored here.
void OrvoQuintel::MainThreadSendKeyUpdate(int value) {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::MainThreadSendKeyUpdate()");
    OnSendKeyUpdate.Invoke(value);
}

void OrvoQuintel::MainThreadGizmoStatus(int value) {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::MainThreadGizmoStatus()");
    OnGizmoStatusUpdate.Invoke(value);
}

void OrvoQuintel::MainThreadTimeDateFmt(int value) {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::MainThreadTimeDateFmt()");
    OnTimeDateFmtUpdate.Invoke(value);
}

void OrvoQuintel::MainThreadMinimizeMode(int value) {
    DebugPrintf(u"OrvoQuintel OrvoQuintel::MainThreadMinimizeMode()");
    // Refreshed before the event so that GetMinimizedEnabled already answers with the new state;
    // an unreadable value leaves the old one. The other settings are read in the constructor alone
    // and do not follow later changes.
    if (const auto minimized = QuintelKey(kParvelKey).ReadDword(u"MinimizeEnabled")) m_bMinimized = *minimized != 0;
    OnMinimizeModeUpdate.Invoke(value);
}

}  // namespace Parvel::Operator::Vexo::Quintel
