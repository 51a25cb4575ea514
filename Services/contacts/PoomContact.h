#pragma once
// PoomContact: one contact of the store, a counted object over one store item. It reads properties lazily
// (all missing ones of a request in one store call) and keeps them in its cache; values a caller gives are
// cached as changed and written to the item at once, or kept for Insert while the contact has no item. A
// contact without an item answers reads with no value. Every holder keeps its own counted reference.
// UI thread only.

#include "Bstrlib/BString.h"
#include "ContactPicture.h"
#include "ContactProperty.h"
#include "ContactPropertyCollection.h"
#include "ContactPropertyList.h"
#include "platform/ContactStore.h"
#include "tarnwell/CountedObject.h"
#include "tarnwell/event.h"
#include "tarnwell/optional.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Parvel::services::contacts {

enum class GetPropertyResult { Success = 0, Failure = 1 };
enum class SetPropertyResult { Success = 0, WriteFailed = 2, NullProperty = 3 };

#define PARVEL_CONTACT_ACCESSORS_Other(accessor)
#define PARVEL_CONTACT_ACCESSORS_Text(accessor)           \
    tarnwell::optional<Bstrlib::BString> Get##accessor(); \
    void Set##accessor(const Bstrlib::BString& value);
#define PARVEL_CONTACT_ACCESSORS_TextReadOnly(accessor) tarnwell::optional<Bstrlib::BString> Get##accessor();
#define PARVEL_CONTACT_ACCESSORS_Date(accessor)                 \
    tarnwell::optional<boost::gregorian::date> Get##accessor(); \
    void Set##accessor(const boost::gregorian::date& value);
#define PARVEL_CONTACT_ACCESSORS(kind, id, name, storeId, accessor) PARVEL_CONTACT_ACCESSORS_##kind(accessor)

class PoomContact : public tarnwell::CountedObject {
public:
    // Takes its own reference to the item (null: a contact not in the store) and follows the database's
    // changes of favourites.
    explicit PoomContact(platform::pim::ItemPtr item);
    ~PoomContact() override;
    PoomContact(const PoomContact&) = delete;
    PoomContact& operator=(const PoomContact&) = delete;

    // For scripts; nothing here fires it.
    tarnwell::LuaEvent<> ContactChanged;

    // Fills every property of the collection, from the cache or in one store read.
    GetPropertyResult GetProps(ContactPropertyCollection& collection);
    // Caches every property as changed (a null entry ends the call) and writes them to the item.
    SetPropertyResult SetProps(ContactPropertyCollection& collection);

    PARVEL_CONTACT_PROPERTIES(PARVEL_CONTACT_ACCESSORS)

    bool IsOrvoFavorite();
    void SetOrvoFavorite(bool favorite);
    // The stored preferred method when it is one of the 14 method properties, else the first of them with a
    // value, else MobileTelephoneNumber.
    ContactPropertyID GetDefaultContactMethodID();
    // Ignores ids that are not method properties.
    void SetDefaultContactMethod(ContactPropertyID id);
    // Calls or writes to the contact by that property: true when a call or a composer was started.
    bool ConnectVia(ContactPropertyID id);
    // The object id in decimal; "-1" without an item.
    Bstrlib::BString GetIDForLua();
    // The store's own screens for the item, over the main window.
    platform::HRESULT ShowDetails();
    platform::HRESULT EditDetails();
    // The item deletes itself, then the contact detaches; the store's answer (E_INVALIDARG without an item).
    platform::HRESULT Delete();

    // The picture as a texture: the cached one, else the stored picture decoded (and cached); empty when the
    // contact has none or it does not decode. Logs its size and the time it took.
    tarnwell::optional<ContactPicture> GetPicture();
    // Stores the image file, its shorter side reduced to 256 pixels, as a JPEG of quality 50: 0 when stored, 2
    // on any failure. The cached picture stays until it is dropped.
    int SetPictureByPath(const Bstrlib::BString& path);

    // Connected to the database's OnContactChanged: when the changed contact is a favourite, its copies in the
    // favourites result drop their cache, so the favourites list shows the change.
    void OnFavoriteChanged(PoomContact* changed);
    // Stops following the database, drops the cache and the item.
    void Detach();

    // Writes the changed properties to the target (or the own item when null) and saves it; a contact without
    // an item takes the target as its own once saved. The last store call's answer.
    platform::HRESULT WriteChangedProperties(const platform::pim::ItemPtr& target);
    bool HasItem() const { return m_Item != nullptr; }
    // The item's object id; -1 without an item.
    std::int64_t GetOid() const;
    void InvalidateCache() { m_CacheValid = false; }
    // Releases the cached picture's texture; the next GetPicture reads the store again.
    void DropPicture() { m_Picture.Clear(); }

    static void* s_pvSwigType;

private:
    tarnwell::optional<Bstrlib::BString> GetText(ContactPropertyID id);
    void SetText(ContactPropertyID id, const Bstrlib::BString& value);
    tarnwell::optional<boost::gregorian::date> GetDate(ContactPropertyID id);
    void SetDate(ContactPropertyID id, const boost::gregorian::date& value);
    // Reads one property; Empty when it has none.
    ContactProperty ReadOne(ContactPropertyID id);
    void WriteOne(ContactProperty property);

    platform::HRESULT ReadProperties(const std::vector<ContactProperty*>& properties);
    platform::HRESULT ReadStreamProperty(std::uint32_t storeId, ByteArray* bytes);
    platform::HRESULT WriteStreamProperty(const platform::pim::ItemPtr& item, std::uint32_t storeId,
                                          const ByteArray& bytes);
    void ClearUnchangedCache();

    bool m_CacheValid = false;
    std::map<ContactPropertyID, std::unique_ptr<ContactProperty>> m_Cache;
    platform::pim::ItemPtr m_Item;
    ContactPicture m_Picture;
    bool m_Following = false;
};

#undef PARVEL_CONTACT_ACCESSORS
#undef PARVEL_CONTACT_ACCESSORS_Date
#undef PARVEL_CONTACT_ACCESSORS_TextReadOnly
#undef PARVEL_CONTACT_ACCESSORS_Text
#undef PARVEL_CONTACT_ACCESSORS_Other

using PoomContactPtr = boost::intrusive_ptr<PoomContact>;

}  // namespace Parvel::services::contacts

namespace ondrel {
// A handle to a contact holds a counted reference of its own, so the contact outlives a refill of the result
// it came from for as long as the handle is kept.
template <>
std::shared_ptr<Parvel::services::contacts::PoomContact>
ICollection<Parvel::services::contacts::PoomContact>::GetItemHandle(std::uint32_t index);
}  // namespace ondrel
