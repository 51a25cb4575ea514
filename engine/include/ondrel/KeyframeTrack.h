#pragma once
// Keyframe animation: a property's values at given frames of its clip's timeline, and the blend that gives
// the value at every frame in between. KeyframeTrack<T> keeps its keyframes sorted by frame, at most one per
// frame; the blend of two values of T is KeyframeBlend<T> unless the property kind holds its values
// (HoldBlend).

#include "ondrel/Color.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/EaseCurve.h"
#include "ondrel/Interpolate.h"
#include "ondrel/List.h"
#include "ondrel/NameHash.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"
#include "tarnwell/fixed.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace ondrel {

template <class T>
struct Keyframe {
    std::int32_t frame;
    T value;
};

// The earlier value holds until the next keyframe; the easing kind is ignored. Stepped integers, Booleans
// and strings blend this way.
template <class T>
struct HoldBlend {
    static T Blend(std::int32_t /*t*/, std::int32_t /*d*/, const T& from, const T& /*to*/, std::int32_t /*kind*/) {
        return from;
    }
};

// The blend of `from` and `to` at t of d frames along the easing `kind`.
template <class T>
struct KeyframeBlend : HoldBlend<T> {};

namespace detail {

// One 16.16 component eased over whole frames. The change is taken in 64 bits, so ends far apart (-20000 and
// 20000) blend instead of wrapping; the result saturates.
inline tarnwell::fixed EaseComponent(std::int32_t t, std::int32_t d, tarnwell::fixed from, tarnwell::fixed to,
                                     std::int32_t kind) {
    return EaseCurveFrames(t, d, from, std::int64_t{to.raw()} - from.raw(), kind);
}

// from + ((to − from) × t) / d, truncating toward zero. The difference and the product are 64-bit (they
// cannot overflow there for 32-bit operands) and the result saturates to 32 bits; d = 0 gives from.
inline std::int32_t LinearInteger(std::int32_t t, std::int32_t d, std::int32_t from, std::int32_t to) {
    if (d == 0) {
        return from;
    }
    const std::int64_t value = from + (std::int64_t{to} - from) * t / d;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The position of `frame` between two keyframes as t of d frames (earlier < frame < later). A span too wide
// for 32 bits is halved together with the position: the ratio is what the blend needs.
inline void FramePosition(std::int32_t earlier, std::int32_t frame, std::int32_t later, std::int32_t& t,
                          std::int32_t& d) {
    std::int64_t position = std::int64_t{frame} - earlier;
    std::int64_t span = std::int64_t{later} - earlier;
    if (span > std::numeric_limits<std::int32_t>::max()) {
        position /= 2;
        span /= 2;
    }
    t = static_cast<std::int32_t>(position);
    d = static_cast<std::int32_t>(span);
}

inline std::uint8_t LinearChannel(std::int32_t t, std::int32_t d, std::uint8_t from, std::uint8_t to) {
    return static_cast<std::uint8_t>(LinearInteger(t, d, from, to) & 0xFF);
}

}  // namespace detail

template <>
struct KeyframeBlend<tarnwell::fixed> {
    static tarnwell::fixed Blend(std::int32_t t, std::int32_t d, tarnwell::fixed from, tarnwell::fixed to,
                                 std::int32_t kind) {
        return detail::EaseComponent(t, d, from, to, kind);
    }
};

template <>
struct KeyframeBlend<Vector2> {
    static Vector2 Blend(std::int32_t t, std::int32_t d, const Vector2& from, const Vector2& to, std::int32_t kind) {
        return Vector2{detail::EaseComponent(t, d, from.x, to.x, kind),
                       detail::EaseComponent(t, d, from.y, to.y, kind)};
    }
};

template <>
struct KeyframeBlend<SizePair> {
    static SizePair Blend(std::int32_t t, std::int32_t d, const SizePair& from, const SizePair& to,
                          std::int32_t kind) {
        return SizePair{detail::EaseComponent(t, d, from.width, to.width, kind),
                        detail::EaseComponent(t, d, from.height, to.height, kind)};
    }
};

template <>
struct KeyframeBlend<Vector3> {
    static Vector3 Blend(std::int32_t t, std::int32_t d, const Vector3& from, const Vector3& to, std::int32_t kind) {
        return Vector3(detail::EaseComponent(t, d, from.GetX(), to.GetX(), kind),
                       detail::EaseComponent(t, d, from.GetY(), to.GetY(), kind),
                       detail::EaseComponent(t, d, from.GetZ(), to.GetZ(), kind));
    }
};

template <>
struct KeyframeBlend<RectF> {
    static RectF Blend(std::int32_t t, std::int32_t d, const RectF& from, const RectF& to, std::int32_t kind) {
        return RectF{detail::EaseComponent(t, d, from.x, to.x, kind), detail::EaseComponent(t, d, from.y, to.y, kind),
                     detail::EaseComponent(t, d, from.width, to.width, kind),
                     detail::EaseComponent(t, d, from.height, to.height, kind)};
    }
};

// Linear with integer division; the easing kind is ignored.
template <>
struct KeyframeBlend<std::int32_t> {
    static std::int32_t Blend(std::int32_t t, std::int32_t d, std::int32_t from, std::int32_t to,
                              std::int32_t /*kind*/) {
        return detail::LinearInteger(t, d, from, to);
    }
};

// Linear per byte channel with integer division; the easing kind is ignored.
template <>
struct KeyframeBlend<Color> {
    static Color Blend(std::int32_t t, std::int32_t d, const Color& from, const Color& to, std::int32_t /*kind*/) {
        return Color(detail::LinearChannel(t, d, from.r, to.r), detail::LinearChannel(t, d, from.g, to.g),
                     detail::LinearChannel(t, d, from.b, to.b), detail::LinearChannel(t, d, from.a, to.a));
    }
};

template <class T, class Blend = KeyframeBlend<T>>
class KeyframeTrack {
public:
    KeyframeTrack() = default;
    ~KeyframeTrack() {
        for (Keyframe<T>* keyframe : m_Keyframes) {
            delete keyframe;
        }
    }
    KeyframeTrack(const KeyframeTrack&) = delete;
    KeyframeTrack& operator=(const KeyframeTrack&) = delete;

    // The blend of from and to at t of d frames (d > 0) with the easing kind (ignored by linear and holding
    // kinds).
    static T InterpolateValue(std::int32_t t, std::int32_t d, const T& from, const T& to, std::int32_t kind) {
        return Blend::Blend(t, d, from, to, kind);
    }

    // Writes the value at `frame` and answers true; false, leaving `out`, when there are no keyframes.
    // Before the first keyframe its value holds, after the last one the last value; in between the two
    // neighbours blend linearly.
    bool Evaluate(std::int32_t frame, T& out) const {
        const Keyframe<T>* earlier = nullptr;
        for (const Keyframe<T>* keyframe : m_Keyframes) {
            if (keyframe->frame == frame) {
                out = keyframe->value;
                return true;
            }
            if (keyframe->frame < frame) {
                earlier = keyframe;
                continue;
            }
            if (earlier == nullptr) {
                out = keyframe->value;
                return true;
            }
            std::int32_t t = 0;
            std::int32_t d = 0;
            detail::FramePosition(earlier->frame, frame, keyframe->frame, t, d);
            out = InterpolateValue(t, d, earlier->value, keyframe->value, Interpolate::Linear);
            return true;
        }
        if (earlier == nullptr) {
            return false;
        }
        out = earlier->value;
        return true;
    }

    // Sets the value at `frame`, replacing the keyframe of that frame if there is one. False (after an
    // assertion report) when the list can't grow.
    bool AddKeyframe(std::int32_t frame, const T& value) {
        for (Keyframe<T>* keyframe : m_Keyframes) {
            if (keyframe->frame == frame) {
                keyframe->value = value;
                return true;
            }
        }
        auto keyframe = std::make_unique<Keyframe<T>>(Keyframe<T>{frame, value});
        if (!m_Keyframes.Add(keyframe.get())) {
            return false;
        }
        keyframe.release();
        m_Keyframes.Sort([](const Keyframe<T>* a, const Keyframe<T>* b) { return a->frame < b->frame; });
        return true;
    }

    // Adds the keyframes of a document node: the "Keyframe" children of its "Keyframes" child, in document
    // order, each with "Frame" (0 when absent) and "Value", which `readValue(node, hash, out)` reads with the
    // property kind's getter. False without "Keyframes", at the first keyframe without a readable "Value"
    // (the keyframes before it stay) or when one can't be added.
    template <class ReadValue>
    bool Load(IDeserializerNode& node, ReadValue readValue) {
        constexpr std::uint32_t kKeyframesHash = NameHash(u"Keyframes");
        constexpr std::uint32_t kKeyframeHash = NameHash(u"Keyframe");
        constexpr std::uint32_t kFrameHash = NameHash(u"Frame");
        constexpr std::uint32_t kValueHash = NameHash(u"Value");

        DeserializerNodePtr keyframes;
        if (!node.GetChild(kKeyframesHash, keyframes)) {
            return false;
        }
        DeserializerNodeList children;
        if (!keyframes->GetChildren(kKeyframeHash, children)) {
            return false;
        }
        for (const DeserializerNodePtr& child : children) {
            std::int32_t frame = 0;
            child->GetInt(kFrameHash, frame);
            T value{};
            if (!readValue(*child, kValueHash, value) || !AddKeyframe(frame, value)) {
                return false;
            }
        }
        return true;
    }

    std::int32_t GetKeyframeCount() const { return m_Keyframes.GetCount(); }

private:
    // Owned: deleted with the track.
    List<Keyframe<T>> m_Keyframes;
};

}  // namespace ondrel
