#pragma once
// Properties: the typed values of movies and scene objects. A document sets them when it loads, keyframes
// drive them frame by frame, scripts set them and tween them along an easing curve, and each one tells its
// owner through OnValueChanged. Owners register them in a PropertyList, which hands them its count of
// animated properties and steps them once per frame.
//
// When OnValueChanged fires: after every successful load (even of the value the property already had), on
// every frame its keyframes are evaluated, on every step of a running tween and once when the tween ends
// (after its callback, while the property still exists). Only a plain Set compares first: setting the
// current value fires nothing. Owners and listeners set themselves up from these events, so they hear a
// value even when it happens to equal the one before.
//
// IProperty is the interface every kind shares; Property<T, Reader, Blend> is the template behind the
// animatable kinds (PropertyKinds.h). UI thread only.

#include "ondrel/DestructionSignal.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/KeyframeTrack.h"
#include "ondrel/NameHash.h"
#include "ondrel/PropertyValueScript.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/event.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace ondrel {

class PropertyList;

class ONDREL_API IProperty {
public:
    IProperty(const IProperty&) = delete;
    IProperty& operator=(const IProperty&) = delete;
    virtual ~IProperty() = default;

    // True while the value follows keyframes loaded from a document.
    virtual bool IsAnimated() const = 0;
    // Whether a document may give this property keyframes; owners decide when they register it.
    bool IsAnimatable() const { return animatable_; }
    void SetAnimatable(bool animatable) { animatable_ = animatable; }
    // The list that registered the property (not owned; null: none). The property counts itself in the
    // list's animated count and tells the list when it starts or stops stepping.
    virtual void SetPropertyList(PropertyList* list) = 0;
    // One frame's step: a running tween, else the keyframes at `frame`.
    virtual void Update(UpdateContext& context, std::int32_t frame) = 0;
    // Reads the property from one "Property" node of a document; true when it gave a value or keyframes.
    virtual bool Load(IDeserializerNode& node) = 0;
    // Takes the value of another property of the same kind; false, changing nothing, for another kind.
    virtual bool Assign(const IProperty& other) = 0;

protected:
    IProperty() = default;

    static constexpr std::uint32_t kAnimatedHash = NameHash(u"Animated");
    static constexpr std::uint32_t kValueHash = NameHash(u"Value");

private:
    bool animatable_ = false;
};

namespace detail {

// Calls a finished tween's callback when it is a script function: on its own script state, with the context
// as its one argument and no results, through the state's protected call (which asks the movie for a frame).
ONDREL_API void CallTweenCallback(const tarnwell::LuaObjectRef& callback, const tarnwell::LuaObjectRef& context);

// A property's side of its list's bookkeeping (PropertyList.cpp): a change of the animated count, and whether
// the property has anything to do in the list's per-frame steps.
ONDREL_API void ChangeAnimatedCount(PropertyList& list, std::int32_t change);
ONDREL_API void SetStepping(PropertyList& list, IProperty& property, bool stepping);

}  // namespace detail

// The state of a running Interpolate.
template <class T>
struct PropertyTween {
    T from{};
    T to{};
    std::int32_t duration = 0;  // frames
    std::int32_t delay = 0;     // frames still to wait
    std::int32_t elapsed = 0;   // frames of the curve done
    std::int32_t kind = 0;      // an Interpolate value
    tarnwell::LuaObjectRef callback;
    tarnwell::LuaObjectRef context;
};

// An animatable property of values T. Reader::Read(node, hash, out) is the kind's document getter; Blend is
// how keyframes and tweens blend two values (KeyframeTrack.h).
template <class T, class Reader, class Blend = KeyframeBlend<T>>
class Property : public IProperty {
public:
    using ValueType = T;
    using Keyframes = KeyframeTrack<T, Blend>;

    // Fired with the value after a set that changed it, every successful load, every keyframe evaluation,
    // every tween step and a tween's end.
    tarnwell::event<const T&> OnValueChanged;

    Property() = default;
    explicit Property(const T& value) : value_(value) {}
    // A copy holds the other's value only: it belongs to no list, is not animatable and has no listeners,
    // keyframes or tween.
    Property(const Property& other) : IProperty(), value_(other.value_) {}
    Property& operator=(const Property&) = delete;

    const T& Get() const { return value_; }

    // Makes `copy` (owned by the caller, who keeps it alive while set; null: none) hold the value from now on:
    // every value the property takes is written there too, before anyone hears of it. An owner that reads a
    // few values every frame keeps their copies side by side instead of reaching each property's own lines.
    void KeepCopyIn(T* copy) {
        copy_ = copy;
        Publish();
    }

    // Stores the value and fires OnValueChanged when it differs from the current one; an equal value changes
    // nothing. A running tween goes on.
    void Set(const T& value) {
        if (value == value_) {
            return;
        }
        value_ = value;
        Publish();
        OnValueChanged.Invoke(value_);
    }

    bool IsAnimated() const override { return animated_; }

    void SetPropertyList(PropertyList* list) override {
        Uncount();
        list_ = list;
        if (tween_ != nullptr) {
            Count();
        }
        AnnounceStepping();
    }

    void Update(UpdateContext& context, std::int32_t frame) override {
        if (tween_ != nullptr) {
            StepTween(context);
            return;
        }
        // A track with keyframes always gives a value, and the owner hears it whether or not it changed.
        if (animated_ && keyframes_.Evaluate(frame, value_)) {
            Publish();
            OnValueChanged.Invoke(value_);
        }
    }

    // An animatable property takes "Animated" when the node has it. Animated, it adds the node's keyframes and
    // counts itself in the list's animated count; otherwise it takes "Value". Either way a successful load
    // fires OnValueChanged with the value; a missing or malformed value leaves the property as it was and
    // fires nothing.
    bool Load(IDeserializerNode& node) override {
        if (IsAnimatable()) {
            node.GetBool(kAnimatedHash, animated_);
            AnnounceStepping();
        }
        if (animated_) {
            if (!keyframes_.Load(node, &Reader::Read)) {
                return false;
            }
            if (list_ != nullptr) {
                detail::ChangeAnimatedCount(*list_, 1);
            }
        } else {
            T value = value_;
            if (!Reader::Read(node, kValueHash, value)) {
                return false;
            }
            value_ = value;
        }
        Publish();
        OnValueChanged.Invoke(value_);
        return true;
    }

    bool Assign(const IProperty& other) override {
        const auto* same = dynamic_cast<const Property*>(&other);
        if (same == nullptr) {
            return false;
        }
        Set(same->value_);
        return true;
    }

    // Starts a tween from `from` to `to` over `duration` frames after `delay` frames, along the easing `kind`
    // (an Interpolate value), replacing a running one without calling its callback. Every step fires
    // OnValueChanged. When it ends, the value is exactly `to`, `callback` (when a script function) is called
    // with `context`, and then OnValueChanged fires unless the callback destroyed the property. While it runs
    // it overrides the keyframes and counts once in the list's animated count.
    void Interpolate(const T& from, const T& to, std::int32_t duration, std::int32_t delay, std::int32_t kind,
                     const tarnwell::LuaObjectRef& callback = {}, const tarnwell::LuaObjectRef& context = {}) {
        if (tween_ == nullptr) {
            tween_.reset(new (std::nothrow) PropertyTween<T>());
            if (tween_ == nullptr) {
                return;
            }
        }
        Count();
        AnnounceStepping();
        PropertyTween<T>& tween = *tween_;
        tween.from = from;
        tween.to = to;
        // One frame short of the largest count, so that counting the frames done can never overflow.
        tween.duration = duration < std::numeric_limits<std::int32_t>::max() ? duration : duration - 1;
        tween.delay = delay;
        tween.elapsed = 0;
        tween.kind = kind;
        tween.callback = callback;
        tween.context = context;
    }

    // Drops a running tween: the value stays where its last step put it and the callback is not called.
    void ClearInterpolate() {
        tween_.reset();
        Uncount();
        AnnounceStepping();
    }

    bool IsInterpolating() const { return tween_ != nullptr; }

private:
    void Publish() {
        if (copy_ != nullptr) {
            *copy_ = value_;
        }
    }

    void Count() {
        if (!counted_ && list_ != nullptr) {
            counted_ = true;
            detail::ChangeAnimatedCount(*list_, 1);
        }
    }

    void Uncount() {
        if (counted_) {
            counted_ = false;
            detail::ChangeAnimatedCount(*list_, -1);
        }
    }

    // The list steps only the properties with something to do each frame: keyframes or a tween.
    void AnnounceStepping() {
        if (list_ != nullptr) {
            detail::SetStepping(*list_, *this, animated_ || tween_ != nullptr);
        }
    }

    void StepTween(UpdateContext& context) {
        PropertyTween<T>& tween = *tween_;
        if (tween.delay > 0) {
            --tween.delay;
            if (tween.delay > 0) {
                context.updateRequested = true;
                return;
            }
        }
        if (tween.elapsed > tween.duration || tween.duration == 0) {
            EndTween();
            return;
        }
        value_ = Keyframes::InterpolateValue(tween.elapsed, tween.duration, tween.from, tween.to, tween.kind);
        Publish();
        ++tween.elapsed;
        context.updateRequested = true;
        OnValueChanged.Invoke(value_);
    }

    void EndTween() {
        value_ = tween_->to;
        Publish();
        // The tween is gone before the callback runs: the callback may start another tween or destroy this
        // property's owner, and nothing of the finished tween may be touched then.
        const tarnwell::LuaObjectRef callback = std::move(tween_->callback);
        const tarnwell::LuaObjectRef callbackContext = std::move(tween_->context);
        tween_.reset();
        Uncount();
        AnnounceStepping();
        const DestructionWatch watch(destruction_);
        detail::CallTweenCallback(callback, callbackContext);
        if (!watch.Destroyed()) {
            OnValueChanged.Invoke(value_);
        }
    }

    T value_{};
    Keyframes keyframes_;
    std::unique_ptr<PropertyTween<T>> tween_;
    PropertyList* list_ = nullptr;
    // Where the owner keeps a copy of the value (KeepCopyIn); null: nowhere.
    T* copy_ = nullptr;
    DestructionSignal destruction_;
    bool animated_ = false;
    // The running tween added one to the list's animated count.
    bool counted_ = false;
};

}  // namespace ondrel
