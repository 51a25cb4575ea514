#pragma once
// PropertyList: an owner's properties, registered under the NameHash of the names by which documents refer
// to them. It applies a document node's "Property" children to them and steps them once per frame while
// any of them is animated (keyframe-driven, or tweening).

#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/Property.h"
#include "ondrel/UpdateContext.h"

#include <boost/container/flat_map.hpp>

#include <cstdint>

namespace ondrel {

class ONDREL_API PropertyList {
public:
    PropertyList() = default;
    // The properties hold the address of the animated count: a list stays where it was made.
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;
    ~PropertyList();

    // Registers the property (not owned: it must outlive the list's use of it) under the hash, replacing one
    // registered there before, and hands it the animated count. False for a null property.
    bool Add(std::uint32_t hash, IProperty* property);

    // Applies the node's "Property" children in document order: each loads the registered property whose
    // name it carries in "Name"; children without a name or naming no property here are ignored. False when
    // the node can't list its children.
    bool Load(IDeserializerNode& node);

    // Steps every registered property in hash order, unless none is animated.
    void Update(UpdateContext& context, std::int32_t frame);

    // Keyframe-driven properties loaded into the list plus tweens running on its properties.
    std::int32_t GetAnimatedCount() const { return animatedCount_; }

private:
    // A sorted vector: an object registers a couple of dozen properties, and one node each would cost every
    // object of a movie a kilobyte of heap and as many allocations.
    boost::container::flat_map<std::uint32_t, IProperty*> properties_;
    std::int32_t animatedCount_ = 0;
};

}  // namespace ondrel
