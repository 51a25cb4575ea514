// The contacts store's restriction parser: any text is refused or selects some of the store's contacts, never
// more than there are, and a view of a view selects no more than the view.

#include "platform/ContactStore.h"
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

namespace pim = platform::pim;
namespace store = platform::contact_store_simulation;

constexpr int kContacts = 4;

pim::Items& AllContacts() {
    static std::unique_ptr<pim::Application> application;
    static std::unique_ptr<pim::Folder> folder;
    static pim::ItemsPtr items;
    if (items == nullptr) {
        const pim::CEPROPID favorite = store::DefineNamedProperty(u"OrvoFavorite", pim::kTypeBool);
        const pim::CEPROPID method = store::DefineNamedProperty(u"OrvoFavoriteNumber", pim::kTypeUnsigned);
        store::AddContact(
            store::ContactSpec().Text(0x0080001F, u"Ann").Bool(favorite, true).Number(method, 0x0096001F));
        store::AddContact(store::ContactSpec().Text(0x0080001F, u"b\"o\"b").Date(0x00F00040, 1999, 12, 31));
        store::AddContact(store::ContactSpec().NullText(0x0080001F).Text(0x0096001F, u"555"));
        store::AddContact(store::ContactSpec());
        pim::CreateApplication(&application);
        application->GetDefaultFolder(pim::kContactsFolder, &folder);
        folder->GetItems(&items);
    }
    return *items;
}

int Count(pim::Items& items) {
    int count = -1;
    if (items.GetCount(&count) != platform::S_OK || count < 0 || count > kContacts) std::abort();
    return count;
}

// Restricts the store's contacts by the text, and the view by it again.
void RestrictTwice(std::u16string_view text) {
    pim::ItemsPtr restricted;
    if (AllContacts().Restrict(text, &restricted) != platform::S_OK) return;
    const int count = Count(*restricted);
    pim::ItemsPtr twice;
    if (restricted->Restrict(text, &twice) != platform::S_OK || Count(*twice) != count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RestrictTwice(platform::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    // The store journals every call, refused ones too; an input that left its lines behind would look to
    // libFuzzer like a leak and cost every later input a full leak check.
    store::ClearJournal();
    return 0;
}
