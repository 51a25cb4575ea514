/*
 * Copies tray requests from shared memory into a small array of entries and sends taps back to the
 * windows that own the icons. Opening maps two named blocks, prepares the lock, sets a registry
 * watch and queues the first refresh. A registry notice only posts work; the main dispatcher later
 * runs the refresh, which fills the entries under the lock and then fires the event. Image lookups
 * and taps use the copied entries and do not touch the shared memory. Teardown stops the sources
 * of new work before it releases what that work reads.
 */
#include "CShellNotifyIcon.h"

#include "IconLoader.h"

#include "platform/DebugOutput.h"
#include "platform/FileMapping.h"
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <cstring>
#include <string>

namespace Parvel::Services::ShellNotifyIcon {
namespace {

using platform::DWORD;

// Message word of a slot that holds no request. It differs from zero, which is a valid "add"
// request.
constexpr DWORD kEmptySlot = 255;
constexpr DWORD kAdd = 0;
constexpr DWORD kModify = 1;
constexpr DWORD kIconFlag = 0x2;  // NIF_ICON
constexpr platform::LPARAM kTap = 513;  // WM_LBUTTONDOWN

// Field offsets of a record: the proxy's message word, then the tray request's own fields.
constexpr std::size_t kMessageField = 0;
// The four bytes at offset 4 are not read. The last field used ends at byte 28, well inside the
// 156-byte record.
constexpr std::size_t kWindowField = 8;
constexpr std::size_t kIdentifierField = 12;
constexpr std::size_t kFlagsField = 16;
constexpr std::size_t kCallbackMessageField = 20;
constexpr std::size_t kIconField = 24;

// The little-endian 32-bit field of a record. Handles are 32-bit values in records that other programs write.
DWORD Field(const std::uint8_t* record, std::size_t offset) {
    DWORD value = 0;
    // Copying the bytes avoids reading through a cast pointer, which would depend on the alignment
    // and declared type of the shared memory.
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

template <class Handle>
Handle HandleField(const std::uint8_t* record, std::size_t offset) {
    // Goes through an integer of pointer size, since the 32-bit field and a handle may differ in
    // width.
    return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(Field(record, offset)));
}

template <class... Args>
void DebugLine(const char16_t* format, const Args&... args) {
    platform::OutputDebugString(platform::Format(format, args...) + u"\r\n");
}

}  // namespace

CShellNotifyIcon::CShellNotifyIcon()
    : clientId_(CThreadDispatcher::GetMainDispatcher().NewClientId()),
      iconWidth_(platform::GetSystemMetrics(platform::SM_CXICON)),
      iconHeight_(platform::GetSystemMetrics(platform::SM_CYICON)) {
    DebugLine(u">> [CShellNotifyIcon::CShellNotifyIcon()] - Done(iIconWidth : %d, iIconHeight : %d)", iconWidth_,
              iconHeight_);
}

CShellNotifyIcon::~CShellNotifyIcon() {
    DeInitShareMemory();
    DebugLine(u">> [CShellNotifyIcon::~CShellNotifyIcon()] - Done");
}

void CShellNotifyIcon::InitializeShareMemory() {
    if (initializeCalled_) return;
    // Set before the attempt, so a failed opening is not tried again either.
    initializeCalled_ = true;
    constexpr DWORD kProtection = platform::PAGE_READWRITE | platform::SEC_COMMIT;
    // INVALID_HANDLE_VALUE asks for memory backed by the system and not by a file. If a mapping of
    // this name exists already, the call returns a handle to that one, which is how both programs
    // reach the same block.
    dataMapping_ = platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr, kProtection, 0,
                                               static_cast<DWORD>(kDataSize), u"DataMapping_Parvel");
    lockMapping_ = platform::CreateFileMapping(platform::INVALID_HANDLE_VALUE, nullptr, kProtection, 0,
                                               static_cast<DWORD>(kLockSize), u"CSMapping_Parvel");
    if (dataMapping_ != nullptr) {
        // A length of 0 maps the block from the offset to its end.
        dataView_ = static_cast<const std::uint8_t*>(
            platform::MapViewOfFile(dataMapping_, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }
    if (lockMapping_ != nullptr) {
        lockView_ = static_cast<platform::CRITICAL_SECTION*>(
            platform::MapViewOfFile(lockMapping_, platform::FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }
    if (dataMapping_ == nullptr || lockMapping_ == nullptr || dataView_ == nullptr || lockView_ == nullptr) {
        DebugLine(u">> [CShellNotifyIcon::InitializeShareMemory()] - Initialize share memory error");
        // Whatever was opened before the failure stays in the members until DeInitShareMemory
        // releases it.
        return;
    }
    platform::InitializeCriticalSection(lockView_);
    lockInitialized_ = true;
    DebugLine(u">> [CShellNotifyIcon::InitializeShareMemory()] - Done");
    // The object's own address is the callback's context, so it must not move or die while the
    // watch is open; the destructor closes the watch first.
    platform::RegistryNotifyCallback(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Tavrin", nullptr,
                                     &NotifyCallbackProcedure, reinterpret_cast<platform::DWORD_PTR>(this),
                                     &notification_);
    // Picks up records written before the watch existed, for which no notice would come.
    PostUpdate();
}

void CShellNotifyIcon::NotifyCallbackProcedure(platform::HREGNOTIFY, platform::DWORD_PTR context,
                                               const platform::BYTE*, platform::UINT) {
    reinterpret_cast<CShellNotifyIcon*>(context)->PostUpdate();
    DebugLine(u">> [CShellNotifyIcon::NotifyCallbackProcedure()] - Done");
}

// Any thread: reads nothing of the object but its client id, which never changes.
void CShellNotifyIcon::PostUpdate() {
    // The queued call holds a bare pointer to this object. Posting under clientId_ is what lets
    // DeInitShareMemory cancel it in time.
    CThreadDispatcher::PostToMainDispatcher(clientId_, [this] { UpdateIcons(); });
}

void CShellNotifyIcon::UpdateIcons() {
    GetAPIHookInfo();
    // Fired after the lock has been released, so listeners do not hold up a program that waits to
    // write records.
    OnUpdate.Invoke();
}

void CShellNotifyIcon::GetAPIHookInfo() {
    if (dataMapping_ != nullptr && dataView_ != nullptr) {
        platform::EnterCriticalSection(lockView_);
        std::size_t next = 0;
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            // Slots follow each other without gaps: slot 3 starts at byte 468 and ends at 624, the
            // size of the data block.
            const std::uint8_t* record = dataView_ + kRecordSize * slot;
            // Cleared even when the slot turns out unusable, which drops the image left there by
            // the previous refresh.
            entries_[slot] = Entry{};
            const DWORD message = Field(record, kMessageField);
            const int index = static_cast<int>(slot);
            if (message == kEmptySlot) {
                DebugLine(u">> [CShellNotifyIcon::GetAPIHookInfo()] - (%d)No Data", index);
                continue;
            }
            const DWORD icon = Field(record, kIconField);
            DebugLine(u">> [CShellNotifyIcon::GetAPIHookInfo()] - (%d) - dwMessage(%d), hIcon(0x%x) ", index,
                      static_cast<int>(message), icon);
            // The icon test also rejects a record of zeros, whose message word alone would pass as
            // an "add".
            if ((message != kAdd && message != kModify) || icon == 0 || (Field(record, kFlagsField) & kIconFlag) == 0) {
                continue;
            }
            // The entry being filled is at or before the slot just cleared, so no entry is overwritten unread.
            entries_[next] = Entry{Orvo::Services::Launcher::IconLoader::CreateImageFromIcon(
                                       HandleField<platform::HICON>(record, kIconField), iconWidth_, iconHeight_),
                                   HandleField<platform::HWND>(record, kWindowField),
                                   Field(record, kCallbackMessageField), Field(record, kIdentifierField)};
            DebugLine(u">> [CShellNotifyIcon::GetAPIHookInfo()] - (%d)Get image", index);
            // Advances for usable records only, so entry numbers are not slot numbers: with
            // requests in slots 1 and 3, the entries filled are 0 and 1.
            ++next;
        }
        platform::LeaveCriticalSection(lockView_);
    }
    DebugLine(u">> [CShellNotifyIcon::GetAPIHookInfo()] - Done");
}

boost::intrusive_ptr<ondrel::Image> CShellNotifyIcon::GetIconImage(int index) const {
    // The unsigned cast turns a negative index into a huge number, so one comparison covers both
    // ends.
    if (static_cast<unsigned>(index) >= kSlotCount) return nullptr;
    return entries_[static_cast<std::size_t>(index)].image;
}

void CShellNotifyIcon::SendEvent(int index) const {
    if (static_cast<unsigned>(index) >= kSlotCount) return;
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.image == nullptr || entry.owner == nullptr) return;
    // Posted and not sent, so the caller does not wait for the owner's window to handle it.
    platform::PostMessage(entry.owner, entry.message, entry.identifier, kTap);
}

void CShellNotifyIcon::DeInitShareMemory() {
    if (notification_ != nullptr) {
        // The watch goes before the queue is cancelled; the other way round, a late notice could
        // post a refresh for an object that is being destroyed.
        platform::RegistryCloseNotification(notification_);
        notification_ = nullptr;
    }
    // The dispatcher may already be gone at shutdown, hence the lookup that can return null.
    if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) dispatcher->Cancel(clientId_);
    if (lockInitialized_) {
        // The critical section lies inside the mapped view, so it has to be deleted before the
        // unmapping below.
        platform::DeleteCriticalSection(lockView_);
        lockInitialized_ = false;
    }
    if (dataView_ != nullptr) platform::UnmapViewOfFile(dataView_);
    if (lockView_ != nullptr) platform::UnmapViewOfFile(lockView_);
    if (lockMapping_ != nullptr) platform::CloseHandle(lockMapping_);
    if (dataMapping_ != nullptr) platform::CloseHandle(dataMapping_);
    // Clearing the members keeps a repeated call from releasing the same view or handle twice.
    dataView_ = nullptr;
    lockView_ = nullptr;
    lockMapping_ = nullptr;
    dataMapping_ = nullptr;
    DebugLine(u">> [CShellNotifyIcon::DeInitShareMemory()] - Done");
}

}  // namespace Parvel::Services::ShellNotifyIcon
