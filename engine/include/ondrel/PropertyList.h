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
#include <utility>
#include <vector>

namespace ondrel {

class ONDREL_API PropertyList {
public:
    PropertyList() = default;
    // The properties hold the list's address: a list stays where it was made.
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;
    ~PropertyList();

    // Registers the property (not owned: it must outlive the list's use of it) under the hash, replacing one
    // registered there before, and makes this list the one the property counts itself in (a property
    // registered in a second list is stepped by that one only). False for a null property.
    bool Add(std::uint32_t hash, IProperty* property);

    // Applies the node's "Property" children in document order: each loads the registered property whose
    // name it carries in "Name"; children without a name or naming no property here are ignored. False when
    // the node can't list its children.
    bool Load(IDeserializerNode& node);

    // Steps the registered properties in hash order, unless none is animated. Only those with keyframes or a
    // running tween are visited: stepping the others does nothing. One that starts or stops stepping during
    // the pass (a tween's callback may start another tween) is visited or not by its place in that order.
    void Update(UpdateContext& context, std::int32_t frame);

    // Keyframe-driven properties loaded into the list plus tweens running on its properties.
    std::int32_t GetAnimatedCount() const { return animatedCount_; }

private:
    friend void detail::ChangeAnimatedCount(PropertyList& list, std::int32_t change);
    friend void detail::SetStepping(PropertyList& list, IProperty& property, bool stepping);

    // What a frame reads first (the count, on every object), then what it reads of animated objects.
    std::int32_t animatedCount_ = 0;
    // The registered properties with keyframes or a running tween, by hash: a frame visits only these (an
    // object registers a couple of dozen properties, and a keyframed one animates one or two).
    std::vector<std::pair<std::uint32_t, IProperty*>> stepping_;
    // A sorted vector: an object registers a couple of dozen properties, and one node each would cost every
    // object of a movie a kilobyte of heap and as many allocations.
    boost::container::flat_map<std::uint32_t, IProperty*> properties_;
};

}  // namespace ondrel
