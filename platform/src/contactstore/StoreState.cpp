#include "StoreState.h"

#include "ContactFile.h"

#include "PropertyNames.h"
#include "platform/Text.h"

#include <cstdio>

namespace platform::contact_store {

StoreState::StoreState() = default;
StoreState::~StoreState() = default;

StoreState& StoreState::Instance() {
    static StoreState* const state = new StoreState;
    return *state;
}

std::optional<HRESULT> StoreState::Enter(Call call, std::string line) {
    journal.push_back(std::move(line));
    return failures.Take(static_cast<int>(call));
}

CEPROPID StoreState::LookUpName(std::u16string_view name) const {
    if (const CEPROPID builtIn = BuiltInPropertyId(name); builtIn != 0) return builtIn;
    const auto found = names.find(LowerCase(name));
    return found != names.end() ? found->second : 0;
}

CEPROPID StoreState::DefineName(std::u16string_view name, std::uint16_t type) {
    const std::u16string key = LowerCase(name);
    const auto found = names.find(key);
    if (found != names.end()) return found->second;
    const CEPROPID id = (nextNamedNumber++ << 16) | type;
    names.emplace(key, id);
    if (file != nullptr) file->SaveName(key, id, nextNamedNumber);
    return id;
}

void StoreState::Touched(CEOID oid) {
    ++generation;
    if (file != nullptr) file->SaveContact(*this, oid);
}

std::vector<ChangePost> StoreState::Changed(UINT localMessage, bool remote, CEOID oid) {
    Touched(oid);
    std::vector<ChangePost> posts;
    if ((notifications & (remote ? pim::kNotifyRemote : pim::kNotifyLocal)) == 0) return posts;
    // The remote messages follow the local ones at a distance of five.
    const UINT message = remote ? localMessage + (pim::kItemCreatedRemote - pim::kItemCreatedLocal) : localMessage;
    for (const auto& [application, window] : logons) posts.push_back(ChangePost{window, message, oid});
    return posts;
}

void StoreState::Clear() {
    contacts.clear();
    nextOid = 1;
    names.clear();
    nextNamedNumber = pim::kFirstNamedProperty;
    logons.clear();
    notifications = 0;
    ++generation;
    journal.clear();
    failures.Clear();
    chooser = nullptr;
    file.reset();
}

void Post(const std::vector<ChangePost>& posts) {
    for (const ChangePost& post : posts) {
        PostMessage(post.window, post.message, post.oid, pim::kContactsFolder);
    }
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

}  // namespace platform::contact_store
