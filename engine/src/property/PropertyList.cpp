/*
 * Maps name hashes to properties, fills those properties from a document node and steps the
 * animated ones each frame. It stores plain pointers and deletes none of them. SetStepping keeps
 * the stepping entries sorted by hash, and Update depends on that order to find its place again
 * after each step.
 */
#include "ondrel/PropertyList.h"

#include "ondrel/NameHash.h"

#include <algorithm>

namespace ondrel {

namespace {

constexpr std::uint32_t kPropertyHash = NameHash(u"Property");
constexpr std::uint32_t kNameHash = NameHash(u"Name");

}  // namespace

PropertyList::~PropertyList() = default;

bool PropertyList::Add(std::uint32_t hash, IProperty* property) {
    if (property == nullptr) {
        return false;
    }
    // A reference to the map slot: a new hash creates a null slot, so first registration and
    // replacement share the same path.
    IProperty*& registered = properties_[hash];
    if (registered != nullptr && registered != property) {
        // The replaced property is no longer stepped under this name.
        stepping_.erase(std::remove(stepping_.begin(), stepping_.end(), std::pair{hash, registered}), stepping_.end());
    }
    registered = property;
    property->SetPropertyList(this);
    return true;
}

// Returns false only when the children cannot be read. A child without a name, or with a name not
// registered here, is skipped, and a property's own failure to load does not change the result.
bool PropertyList::Load(IDeserializerNode& node) {
    DeserializerNodeList children;
    if (!node.GetChildren(kPropertyHash, children)) {
        return false;
    }
    for (const DeserializerNodePtr& child : children) {
        const char16_t* name = nullptr;
        if (!child->GetText(kNameHash, name)) {
            continue;
        }
        const auto found = properties_.find(NameHash(name));
        if (found != properties_.end()) {
            found->second->Load(*child);
        }
    }
    return true;
}

void PropertyList::Update(UpdateContext& context, std::int32_t frame) {
    if (animatedCount_ == 0) {
        return;
    }
    const auto byHash = [](std::uint32_t hash, const std::pair<std::uint32_t, IProperty*>& entry) {
        return hash < entry.first;
    };
    // A step may add or remove entries: the next one is looked up by hash each time.
    for (auto next = stepping_.begin(); next != stepping_.end();) {
        // Copied before the step, which may invalidate the iterator. Searching for the first
        // greater hash then resumes correctly: with entries 10, 20 and 30, if the step of 10
        // removes 20, the search for 10 lands on 30.
        const std::uint32_t hash = next->first;
        next->second->Update(context, frame);
        next = std::upper_bound(stepping_.begin(), stepping_.end(), hash, byHash);
    }
}

namespace detail {

void ChangeAnimatedCount(PropertyList& list, std::int32_t change) { list.animatedCount_ += change; }

// Repeating a call changes nothing. A property not registered in this list gets no entry.
void SetStepping(PropertyList& list, IProperty& property, bool stepping) {
    auto& entries = list.stepping_;
    const auto isProperty = [&property](const auto& entry) { return entry.second == &property; };
    if (!stepping) {
        entries.erase(std::remove_if(entries.begin(), entries.end(), isProperty), entries.end());
        return;
    }
    // Under every name the property is registered by here (one, in practice).
    for (const auto& [hash, registered] : list.properties_) {
        if (registered != &property) {
            continue;
        }
        const std::pair entry{hash, &property};
        const auto at = std::lower_bound(entries.begin(), entries.end(), entry);
        if (at == entries.end() || *at != entry) {
            entries.insert(at, entry);
        }
    }
}

}  // namespace detail

}  // namespace ondrel
