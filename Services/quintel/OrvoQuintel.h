#pragma once
// The home screen's side of the Quintel favourite contacts: the five contacts and the feature's settings
// read from the registry, six registry watches turned into script events on the UI thread, and the
// operator launcher's actions on a contact. Scripts address a contact by carousel position; the storage slot
// is (5 - position) mod 5, reduced into 0-4 for any position. UI thread, except the watches' broker thread,
// which only posts.

#include "RegistryNotify.h"

#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"

#include "Bstrlib/BString.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Parvel::Operator::Vexo::Quintel {

// Operations of NotifyQuinsetService.
enum QuinsetOperation : int {
    Quinset_MOP_ADD = 0,
    Quinset_MOP_OPEN = 1,
    Quinset_MOP_CALL = 2,
    Quinset_MOP_SMS = 3,
    Quinset_MOP_MMS = 4,
    Quinset_MOP_EMAIL = 5,
    Quinset_MOP_ACTLOG = 6,
    Quinset_MOP_EDIT = 7,
    Quinset_MOP_REPLACE = 8,
    Quinset_MOP_FAVORITE = 9,
    Quinset_MOP_SETTINGS = 10,
};

inline constexpr int kContactSlots = 5;

// The storage slot of a carousel position, in 0-4 for every position.
int SlotOfPosition(int position);

class OrvoQuintel {
public:
    // Reads the settings and the contacts and starts the six watches.
    OrvoQuintel();
    // Stops the watches and drops the handlers they posted that have not run yet.
    ~OrvoQuintel();
    OrvoQuintel(const OrvoQuintel&) = delete;
    OrvoQuintel& operator=(const OrvoQuintel&) = delete;

    tarnwell::LuaEvent<int> OnQuinsetUpdate;
    tarnwell::LuaEvent<int> OnSendKeyUpdate;
    tarnwell::LuaEvent<int> OnGizmoStatusUpdate;
    tarnwell::LuaEvent<int> OnTimeDateFmtUpdate;
    tarnwell::LuaEvent<int> OnMinimizeModeUpdate;

    Bstrlib::BString GetContactName(int position) const;
    Bstrlib::BString GetContactPhone(int position) const;
    Bstrlib::BString GetContactImagePath(int position) const;
    std::int32_t GetMissedCallCount(int position) const;
    std::int32_t GetUnReadMessagesCount(int position) const;
    std::int32_t GetBirthdayDaysCount(int position) const;
    std::int32_t GetAnniversaryDayCount(int position) const;
    std::int32_t GetNotifications(int position) const;

    bool GetMinimizedEnabled() const { return m_bMinimized; }
    platform::DWORD GetMinimizedTimerCount() const { return m_nMinimizeTimerCount; }
    platform::DWORD GetMicroIconDuration() const { return m_nMicroIconDuration; }
    platform::DWORD GetCarouselThreshold() const { return m_nCarouselThreshold; }
    bool IsParvelEnabled() const { return m_bParvelEnabled; }
    // Reads "WheelMsgFilter" now; 10 when it cannot be read.
    platform::DWORD GetWheelFilterCount() const;
    // Writes the gadget's "Enabled" when it differs from active.
    void SetQuinsetGizmoActive(bool active) const;
    // The clock's milliseconds.
    platform::DWORD GetTickCount() const;
    // The number truncated toward zero.
    double ToInteger(double number) const;

    // OPEN marks the slot's missed calls as seen; every other operation starts the operator's launcher.
    void NotifyQuinsetService(int position, int operation) const;
    // Reads the five slots again; a slot whose key does not open keeps its data.
    void UpdateQuinsetDB();

private:
    struct Contact {
        std::u16string name;
        std::u16string phone;
        std::u16string imagePath;
        std::int32_t missedCalls = 0;
        std::int32_t unreadMessages = 0;
        std::int32_t birthdayDays = 0;
        std::int32_t anniversaryDays = 0;
        std::int32_t notifications = 0;
    };

    // Posts the handler under this object's dispatcher key (broker thread).
    void PostToUi(void (OrvoQuintel::*handler)(int));
    void MainThreadQuinsetUpdate(int);
    void MainThreadSendKeyUpdate(int);
    void MainThreadGizmoStatus(int);
    void MainThreadTimeDateFmt(int);
    void MainThreadMinimizeMode(int);
    void MarkMissedCallsSeen(int slot) const;

    // The one key of this service's posts to the main dispatcher (none when there was none at its making).
    std::optional<CThreadDispatcher::ClientId> m_dispatcherKey;
    std::vector<std::unique_ptr<RegistryNotify>> m_watches;
    std::u16string m_launcherPath;
    std::array<Contact, kContactSlots> m_contacts;
    bool m_bMinimized = false;
    platform::DWORD m_nMinimizeTimerCount = 5;
    platform::DWORD m_nMicroIconDuration = 4;
    platform::DWORD m_nCarouselThreshold = 110;
    bool m_bParvelEnabled = false;
};

}  // namespace Parvel::Operator::Vexo::Quintel
