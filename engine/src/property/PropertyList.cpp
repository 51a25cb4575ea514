#include "ondrel/PropertyList.h"

#include "ondrel/NameHash.h"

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
    property->SetAnimationCounter(&animatedCount_);
    properties_[hash] = property;
    return true;
}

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
    for (const auto& [hash, property] : properties_) {
        property->Update(context, frame);
    }
}

}  // namespace ondrel
