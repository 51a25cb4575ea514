#pragma once
// The animatable property kinds: each is a Property<T> with its document getter and its blend.
//
//   kind                value       document getter          keyframe and tween blend
//   FixedProperty       16.16       GetInt (the raw word)    eased
//   IntProperty         int32       GetInt                   linear, integer division, easing ignored
//   SteppedIntProperty  int32       GetInt                   holds the earlier value
//   BoolProperty        bool        GetBool                  holds
//   StringProperty      BString     GetString                holds
//   ColorProperty       Color       GetColor                 linear per channel, easing ignored
//   Vector2Property     Vector2     GetVector2               eased per component
//   SizeProperty        SizePair    GetSize                  eased per component
//   Vector3Property     Vector3     GetVector3               eased per component
//   RectFProperty       RectF       GetRectF                 eased per component
//   MaskRectProperty    RectF       GetRect                  eased per component

#include "Bstrlib/BString.h"
#include "ondrel/Color.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/KeyframeTrack.h"
#include "ondrel/Property.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"
#include "tarnwell/fixed.h"

#include <cstdint>

namespace ondrel {

// A document getter of the node interface as a property kind's reader.
template <class T, bool (IDeserializerNode::*Getter)(std::uint32_t, T&)>
struct NodeValueReader {
    static bool Read(IDeserializerNode& node, std::uint32_t hash, T& out) { return (node.*Getter)(hash, out); }
};

// A 16.16 number is stored as its raw word.
struct FixedValueReader {
    static bool Read(IDeserializerNode& node, std::uint32_t hash, tarnwell::fixed& out) {
        std::int32_t raw = out.raw();
        if (!node.GetInt(hash, raw)) {
            return false;
        }
        out = tarnwell::fixed::FromRaw(raw);
        return true;
    }
};

using IntValueReader = NodeValueReader<std::int32_t, &IDeserializerNode::GetInt>;

class ONDREL_API FixedProperty : public Property<tarnwell::fixed, FixedValueReader> {
public:
    using Property::Property;
};

class ONDREL_API IntProperty : public Property<std::int32_t, IntValueReader> {
public:
    using Property::Property;
};

class ONDREL_API SteppedIntProperty : public Property<std::int32_t, IntValueReader, HoldBlend<std::int32_t>> {
public:
    using Property::Property;
};

class ONDREL_API BoolProperty
    : public Property<bool, NodeValueReader<bool, &IDeserializerNode::GetBool>, HoldBlend<bool>> {
public:
    using Property::Property;
};

class ONDREL_API StringProperty
    : public Property<Bstrlib::BString, NodeValueReader<Bstrlib::BString, &IDeserializerNode::GetString>,
                      HoldBlend<Bstrlib::BString>> {
public:
    using Property::Property;
};

class ONDREL_API ColorProperty : public Property<Color, NodeValueReader<Color, &IDeserializerNode::GetColor>> {
public:
    using Property::Property;
};

class ONDREL_API Vector2Property
    : public Property<Vector2, NodeValueReader<Vector2, &IDeserializerNode::GetVector2>> {
public:
    using Property::Property;
};

class ONDREL_API SizeProperty : public Property<SizePair, NodeValueReader<SizePair, &IDeserializerNode::GetSize>> {
public:
    // The script type of SizeProperty ("Size"; set when the engine's script module is first opened).
    static void* s_pvSwigType;

    using Property::Property;
};

class ONDREL_API Vector3Property
    : public Property<Vector3, NodeValueReader<Vector3, &IDeserializerNode::GetVector3>> {
public:
    using Property::Property;
};

class ONDREL_API RectFProperty : public Property<RectF, NodeValueReader<RectF, &IDeserializerNode::GetRectF>> {
public:
    using Property::Property;
};

class ONDREL_API MaskRectProperty : public Property<RectF, NodeValueReader<RectF, &IDeserializerNode::GetRect>> {
public:
    using Property::Property;
};

}  // namespace ondrel
