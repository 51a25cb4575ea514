/*
 * Builds a log entry from the phone's record and the contact behind its number. The contact is
 * fetched once, during construction, by number or by the id of one already found; the getters then
 * read only the two stored members.
 */
#include "CallLogContact.h"

#include "PoomDatabase.h"
#include "platform/WallClock.h"

namespace Parvel::database {

void* CallLogContact::s_pvSwigType = nullptr;

namespace {

// Stored times stay in UTC file time; the conversion happens on each call.
Services::Time LocalTimeOf(std::uint64_t fileTime) {
    return Services::Time::FromFileTime(platform::UInt64ToFileTime(fileTime)).UtcToLocal();
}

}  // namespace

CallLogContact::CallLogContact(platform::CallLogEntry entry) : m_Entry(std::move(entry)) {
    if (m_Entry.number) {
        m_Contact = services::contacts::PoomDatabase::Instance()->GetContactByNumber(
            Bstrlib::BString(m_Entry.number->c_str()));
    }
}

CallLogContact::CallLogContact(platform::CallLogEntry entry, const services::contacts::PoomContactPtr& found)
    : m_Entry(std::move(entry)) {
    // Only the id of the found contact is used; the pointer itself is not kept.
    if (found != nullptr) {
        m_Contact = services::contacts::PoomDatabase::Instance()->GetContactByOid(
            static_cast<std::uint32_t>(found->GetOid()));
    }
}

Services::Time CallLogContact::GetStartTime() const { return LocalTimeOf(m_Entry.startTime); }

Services::Time CallLogContact::GetEndTime() const { return LocalTimeOf(m_Entry.endTime); }

tarnwell::optional<services::contacts::PoomContactPtr> CallLogContact::GetPoomContact() const {
    if (m_Contact == nullptr) return {};
    return m_Contact;
}

tarnwell::optional<Bstrlib::BString> CallLogContact::Text(const std::optional<std::u16string>& text) {
    // Absent and empty differ: a recorded text of length 0 gives a present, empty string.
    if (!text) return {};
    return Bstrlib::BString(text->data(), static_cast<std::int32_t>(text->size()));
}

}  // namespace Parvel::database
