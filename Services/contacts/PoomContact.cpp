/*
 * Moves property values between callers, a cache in each contact and one store item. GetProps
 * answers from the cache and fetches the rest through ReadProperties; SetProps puts values into
 * the cache as changed, and WriteChangedProperties then sends all changed entries to the item and
 * saves it. A changed value survives ClearUnchangedCache and stays flagged until a save succeeds
 * or Detach empties the cache. InvalidateCache only lowers m_CacheValid, so stale values are
 * dropped at the next GetProps.
 */
#include "PoomContact.h"

#include "ApplicationAccess.h"
#include "ContactPropertyTable.h"
#include "PoomDatabase.h"
#include "PropertyValues.h"

#include <cstring>

namespace Parvel::services::contacts {

namespace pim = platform::pim;
using platform::HRESULT;

void* PoomContact::s_pvSwigType = nullptr;

// Without a database the contact still works but follows no changes; m_Following records whether
// the connection was made, so that Detach knows whether there is one to undo.
PoomContact::PoomContact(pim::ItemPtr item) : m_Item(std::move(item)) {
    if (PoomDatabase* database = PoomDatabase::Find()) {
        database->OnContactChanged.Connect(this, &PoomContact::OnFavoriteChanged);
        m_Following = true;
    }
}

PoomContact::~PoomContact() { Detach(); }

void PoomContact::ClearUnchangedCache() {
    // Changed values are kept: they are what a contact without an item still has to hand to Insert.
    for (auto it = m_Cache.begin(); it != m_Cache.end();) {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = it->second->IsChanged() ? std::next(it) : m_Cache.erase(it);
    }
}

GetPropertyResult PoomContact::GetProps(ContactPropertyCollection& collection) {
    // Dropping the stale entries makes them count as missing below, so they are read again;
    // changed values still answer from the cache.
    if (!m_CacheValid) ClearUnchangedCache();
    std::vector<ContactProperty*> missing;
    for (ContactProperty* property : collection.GetProperties()) {
        if (property == nullptr) continue;
        const auto cached = m_Cache.find(property->GetID());
        if (cached != m_Cache.end()) {
            property->SetValue(cached->second->GetValue());
            // A raised flag tells the caller that this value has not reached the store yet.
            property->SetChanged(cached->second->IsChanged());
        } else {
            missing.push_back(property);
        }
    }
    if (missing.empty()) {
        m_CacheValid = true;
        return GetPropertyResult::Success;
    }
    // On failure the missing properties keep what the caller had in them, although those found in
    // the cache are already filled.
    if (ReadProperties(missing) < 0) return GetPropertyResult::Failure;
    m_CacheValid = true;
    return GetPropertyResult::Success;
}

HRESULT PoomContact::ReadProperties(const std::vector<ContactProperty*>& properties) {
    if (m_Item == nullptr) return pim::E_UNEXPECTED;
    // Built in the order of the properties, because the loop below pairs ids[i] and values[i] with
    // properties[i].
    std::vector<pim::CEPROPID> ids;
    ids.reserve(properties.size());
    for (const ContactProperty* property : properties) ids.push_back(StoreIdOf(property->GetID()));
    std::vector<pim::PropValue> values;
    const HRESULT result = m_Item->GetProps(ids, &values);
    if (result < 0) return result;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        ContactProperty* property = properties[i];
        auto read = std::make_unique<ContactProperty>(property->GetID());
        // A stream's bytes are fetched through OpenProperty, not taken from values. If that fails,
        // the property is left Empty and the read as a whole still succeeds.
        if (pim::TypeOf(ids[i]) == pim::kTypeStream) {
            ByteArray bytes;
            if (ReadStreamProperty(ids[i], &bytes) >= 0) read->SetValue(bytes);
        } else if (i < values.size()) {
            read->SetValue(FromStoreValue(values[i], ids[i]));
        }
        property->SetValue(read->GetValue());
        property->SetChanged(false);
        // Empty results are cached too, so a property the item lacks is not requested again until
        // the cache is invalidated. A Picture read here is not kept, and the next request opens
        // its stream again.
        if (property->GetID() != Picture) m_Cache[property->GetID()] = std::move(read);
    }
    return result;
}

HRESULT PoomContact::ReadStreamProperty(std::uint32_t storeId, ByteArray* bytes) {
    if (m_Item == nullptr) return platform::E_INVALIDARG;
    std::unique_ptr<pim::PropertyStream> stream;
    if (m_Item->OpenProperty(storeId, false, &stream) < 0 || stream == nullptr) return platform::E_INVALIDARG;
    std::uint64_t size = 0;
    // Seeking to the end yields the size, and seeking back makes Read start at the first byte. An
    // empty stream, or one whose size does not fit ByteArray's 32-bit size, is refused.
    if (stream->Seek(0, pim::SeekOrigin::End, &size) < 0 || stream->Seek(0, pim::SeekOrigin::Begin, nullptr) < 0 ||
        size == 0 || size > UINT32_MAX) {
        return pim::E_UNEXPECTED;
    }
    boost::shared_array<unsigned char> data(new (std::nothrow) unsigned char[size]());
    if (data == nullptr) return pim::E_OUTOFMEMORY;
    platform::DWORD read = 0;
    const HRESULT result = stream->Read(data.get(), static_cast<platform::DWORD>(size), &read);
    if (result < 0) return result;
    bytes->data = data;
    bytes->size = static_cast<std::uint32_t>(size);
    return platform::S_OK;
}

SetPropertyResult PoomContact::SetProps(ContactPropertyCollection& collection) {
    for (const ContactProperty* property : collection.GetProperties()) {
        // Entries before the null are already cached as changed and go out with the next write.
        if (property == nullptr) return SetPropertyResult::NullProperty;
        // For an id not yet cached, operator[] inserts a null pointer, which the next line
        // replaces with a property.
        std::unique_ptr<ContactProperty>& cached = m_Cache[property->GetID()];
        if (cached == nullptr) cached = std::make_unique<ContactProperty>(property->GetID());
        cached->SetValue(property->GetValue());
        cached->SetChanged(true);
    }
    // Without an item this answers WriteFailed, yet the values remain cached as changed for a
    // later write to a target.
    return WriteChangedProperties(nullptr) < 0 ? SetPropertyResult::WriteFailed : SetPropertyResult::Success;
}

HRESULT PoomContact::WriteStreamProperty(const pim::ItemPtr& item, std::uint32_t storeId, const ByteArray& bytes) {
    std::unique_ptr<pim::PropertyStream> stream;
    HRESULT result = item->OpenProperty(storeId, true, &stream);
    if (result < 0) return result;
    platform::DWORD written = 0;
    result = stream->Write(bytes.data.get(), bytes.size, &written);
    if (result < 0) return result;
    return stream->Commit();
}

HRESULT PoomContact::WriteChangedProperties(const pim::ItemPtr& target) {
    const pim::ItemPtr item = target != nullptr ? target : m_Item;
    if (item == nullptr) return platform::E_INVALIDARG;
    std::vector<ContactProperty*> changed;
    for (const auto& [id, property] : m_Cache) {
        // These raw pointers lead into m_Cache, so no entry may be erased or replaced before the
        // flags are cleared below.
        if (property->IsChanged()) changed.push_back(property.get());
    }
    // With nothing changed there is no save, and a contact without an item does not take over the
    // target either.
    if (changed.empty()) return platform::S_OK;

    std::vector<pim::PropValue> values;
    for (const ContactProperty* property : changed) {
        const std::uint32_t storeId = StoreIdOf(property->GetID());
        if (const ByteArray* bytes = boost::get<ByteArray>(&property->GetValue())) {
            // Streams are written at once; the value set on the item keeps only the id.
            const HRESULT result = WriteStreamProperty(item, storeId, *bytes);
            if (result < 0) return result;
            pim::PropValue streamValue;
            streamValue.id = storeId;
            values.push_back(std::move(streamValue));
            continue;
        }
        std::optional<pim::PropValue> value = ToStoreValue(property->GetValue(), storeId);
        // One value without a store form ends the call before SetProps, so none of the collected
        // values is sent.
        if (!value.has_value()) return pim::E_UNEXPECTED;
        values.push_back(std::move(*value));
    }
    HRESULT result = item->SetProps(values);
    if (result < 0) {
        Bstrlib::BString line;
        line.format(u"Setting props failed with hr = 0x%x\n", static_cast<std::uint32_t>(result));
        LogContacts(3, line);
        return result;
    }
    result = item->Save();
    if (result >= 0) {
        // Lowered only after Save succeeds: any earlier failure leaves all these values changed,
        // and the next call sends them again, streams included.
        for (ContactProperty* property : changed) property->SetChanged(false);
        if (m_Item == nullptr) m_Item = item;
    }
    return result;
}

std::int64_t PoomContact::GetOid() const {
    pim::CEOID oid = 0;
    // A store that fails to give the id is also answered with -1.
    if (m_Item == nullptr || m_Item->GetOid(&oid) < 0) return -1;
    return oid;
}

Bstrlib::BString PoomContact::GetIDForLua() {
    Bstrlib::BString text;
    text.format(u"%ld", static_cast<std::int32_t>(GetOid()));
    return text;
}

HRESULT PoomContact::ShowDetails() {
    return m_Item != nullptr ? m_Item->Display(MainWindow()) : platform::E_INVALIDARG;
}
HRESULT PoomContact::EditDetails() { return m_Item != nullptr ? m_Item->Edit(MainWindow()) : platform::E_INVALIDARG; }

HRESULT PoomContact::Delete() {
    if (m_Item == nullptr) return platform::E_INVALIDARG;
    const HRESULT result = m_Item->Delete();
    // Runs whatever the store answered, so the contact has no item afterwards even if the deletion
    // failed.
    Detach();
    return result;
}

void PoomContact::OnFavoriteChanged(PoomContact* changed) {
    if (changed == nullptr || !changed->IsOrvoFavorite()) return;
    PoomDatabase* database = PoomDatabase::Find();
    if (database == nullptr) return;
    // The changed contact's own copies in the favourites result re-read it; other favourites keep their cache.
    const std::int64_t own = changed->GetOid();
    const database::QueryResultPtr<PoomContact> favorites = database->GetFavorite();
    const std::uint32_t count = favorites->GetCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        PoomContact* favorite = favorites->GetItem(i);
        // The favourites result can hold other objects for the same item, so they are matched by
        // object id: if the changed contact has id 7 and the favourites have 3 and 7, only the
        // second is invalidated.
        if (favorite != nullptr && favorite->GetOid() == own) {
            favorite->InvalidateCache();
            favorite->DropPicture();
        }
    }
}

// A deleted contact comes here twice, from Delete and from the destructor; the second pass finds
// nothing left to undo. Changed values not yet written are lost with the cache.
void PoomContact::Detach() {
    if (m_Following) {
        // The database may already be gone when a contact outlives it, hence Find and the null
        // test.
        if (PoomDatabase* database = PoomDatabase::Find()) {
            database->OnContactChanged.Disconnect(this, &PoomContact::OnFavoriteChanged);
        }
        m_Following = false;
    }
    m_CacheValid = false;
    m_Cache.clear();
    m_Item.reset();
}

}  // namespace Parvel::services::contacts

namespace ondrel {
template <>
std::shared_ptr<Parvel::services::contacts::PoomContact>
ICollection<Parvel::services::contacts::PoomContact>::GetItemHandle(std::uint32_t index) {
    using Parvel::services::contacts::PoomContact;
    PoomContact* contact = GetItem(index);
    if (contact == nullptr) return nullptr;
    // The deleter's body is empty because the contact is counted: the captured reference keeps it
    // alive and is released when the shared_ptr's control block is destroyed.
    return std::shared_ptr<PoomContact>(contact,
                                        [reference = boost::intrusive_ptr<PoomContact>(contact)](PoomContact*) {});
}
}  // namespace ondrel
