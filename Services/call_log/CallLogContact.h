#pragma once
// CallLogContact: one call of the log, as the phone recorded it, with the contact whose number it was (looked up
// when the entry is made). Each entry has a contact object of its own, as a look-up of its own would give it, so
// what one entry's contact holds unsaved never shows through another's. All read-only. Times are local. Entries
// live in shared pointers (a query result's), so a script's entry can join another result sharing it.

#include "Bstrlib/BString.h"
#include "PoomContact.h"
#include "Time.h"
#include "platform/PhoneCallLog.h"
#include "tarnwell/optional.h"

#include <memory>

namespace Parvel::database {

class CallLogContact : public std::enable_shared_from_this<CallLogContact> {
public:
    // Keeps the entry and, when it has a number, the contact with that number (none when no contact has it).
    explicit CallLogContact(platform::CallLogEntry entry);
    // Keeps the entry and a new contact object over the store item of the contact already looked up for its
    // number (null: none), so calls from one number can share one look-up.
    CallLogContact(platform::CallLogEntry entry, const services::contacts::PoomContactPtr& found);
    // No call and no contact: what the list templates fill before an item gets its entry.
    CallLogContact() = default;
    virtual ~CallLogContact() = default;

    // The start or end of the call in local time; the unset time for a zero time.
    Services::Time GetStartTime() const;
    Services::Time GetEndTime() const;

    bool IOMMissedCall() const { return m_Entry.direction == platform::CallDirection::Missed; }
    bool IOMIncomingCall() const { return m_Entry.direction == platform::CallDirection::Incoming; }
    bool IOMOutgoingCall() const { return m_Entry.direction == platform::CallDirection::Outgoing; }
    bool GetOutgoing() const { return (m_Entry.flags & platform::kCallOutgoing) != 0; }
    bool GetConnected() const { return (m_Entry.flags & platform::kCallConnected) != 0; }
    bool GetEnded() const { return (m_Entry.flags & platform::kCallEnded) != 0; }
    bool GetRoaming() const { return (m_Entry.flags & platform::kCallRoaming) != 0; }

    // Empty when the phone recorded no such text.
    tarnwell::optional<Bstrlib::BString> GetNumber() const { return Text(m_Entry.number); }
    tarnwell::optional<Bstrlib::BString> GetName() const { return Text(m_Entry.name); }
    tarnwell::optional<Bstrlib::BString> GetNameType() const { return Text(m_Entry.nameType); }
    tarnwell::optional<Bstrlib::BString> GetNote() const { return Text(m_Entry.note); }

    // The matching contact, a counted reference of its own; empty when none matched.
    tarnwell::optional<services::contacts::PoomContactPtr> GetPoomContact() const;

    const platform::CallLogEntry& GetEntry() const { return m_Entry; }

    static void* s_pvSwigType;

private:
    static tarnwell::optional<Bstrlib::BString> Text(const std::optional<std::u16string>& text);

    platform::CallLogEntry m_Entry;
    services::contacts::PoomContactPtr m_Contact;
};

using CallLogContactPtr = std::shared_ptr<CallLogContact>;

}  // namespace Parvel::database
