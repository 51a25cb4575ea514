/*
 * Gives scene objects their focus behaviour. Keys and focus notices climb from an object to its
 * nearest ancestor of this type, while requests for focus go to the movie's Selection, which calls
 * back into AcceptsFocus, AcceptFocus and NotifyFocusLost. hasFocus_ is the object's own record,
 * kept beside the Selection's pointer and changed in those callbacks and on detaching. The
 * directional searches follow neighbour getters, which return null here.
 */
#include "ondrel/SceneGraphObject.h"

#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/Selection.h"

#include <unordered_set>

namespace ondrel {

namespace {

constexpr auto kSceneGraphObjectHash = static_cast<std::int32_t>(NameHash(u"SceneGraphObject"));

}  // namespace

void* SceneGraphObject::s_pvSwigType = nullptr;

SceneGraphObject::SceneGraphObject() : events_(MakePooled<FocusEvents>()) { types_.AddType(u"SceneGraphObject"); }

SceneGraphObject* SceneGraphObject::GetFocusAncestor() {
    for (Asset* asset = GetParent(); asset != nullptr; asset = asset->GetParent()) {
        // The hash test takes the place of a dynamic cast: the constructor registers this type
        // name, which is what makes the static_cast below valid. Parents of other types are
        // stepped over.
        if (asset->GetTypeHierarchy().Contains(kSceneGraphObjectHash)) {
            return static_cast<SceneGraphObject*>(asset);
        }
    }
    return nullptr;
}

// Nothing is handled at this level; the key climbs until an ancestor's ProcessKey returns true,
// and the result is false when the chain runs out.
bool SceneGraphObject::ProcessKey(KeyboardEvent::Value event, Key& key) {
    SceneGraphObject* ancestor = GetFocusAncestor();
    return ancestor != nullptr && ancestor->ProcessKey(event, key);
}

void SceneGraphObject::NotifyChildHasFocus(SceneGraphObject* /*child*/, SceneGraphObject* focused) {
    if (SceneGraphObject* ancestor = GetFocusAncestor()) {
        ancestor->NotifyChildHasFocus(this, focused);
    }
}

// Tries to take the focus here first and asks the next ancestor only if that fails. On the way up
// the child argument becomes this object, while focused stays the object that is losing the focus.
bool SceneGraphObject::NotifyChildOrphaningFocus(SceneGraphObject* /*child*/, SceneGraphObject* focused) {
    if (Focus()) {
        return true;
    }
    SceneGraphObject* ancestor = GetFocusAncestor();
    return ancestor != nullptr && ancestor->NotifyChildOrphaningFocus(this, focused);
}

void SceneGraphObject::NotifyFocusLost() {
    // Cleared before the event fires, so listeners run with the flag already down.
    hasFocus_ = false;
    events_->onFocusOut.Invoke(GetScriptObject());
}

bool SceneGraphObject::Focus(FocusMovedDirection::Value direction) {
    Movie* movie = GetMovie();
    // Without a movie clip or a movie there is no Selection to ask, so the request is refused.
    if (GetMovieClip() == nullptr || movie == nullptr) {
        return false;
    }
    return movie->GetSelection()->Focus(this, direction);
}

bool SceneGraphObject::Focus() { return Focus(FocusMovedDirection::None); }

bool SceneGraphObject::AcceptsFocus() { return !detaching_; }

// Selection calls this after recording the object as holder. The flag is set first, then the
// ancestors are told, and the script event comes last.
bool SceneGraphObject::AcceptFocus(FocusMovedDirection::Value /*direction*/) {
    hasFocus_ = true;
    if (SceneGraphObject* ancestor = GetFocusAncestor()) {
        ancestor->NotifyChildHasFocus(this, this);
    }
    events_->onFocusIn.Invoke(GetScriptObject());
    return true;
}

SceneGraphObject* SceneGraphObject::GetLeftFocus() { return nullptr; }

SceneGraphObject* SceneGraphObject::GetRightFocus() { return nullptr; }

SceneGraphObject* SceneGraphObject::GetUpFocus() { return nullptr; }

SceneGraphObject* SceneGraphObject::GetDownFocus() { return nullptr; }

// Calls the getter on each candidate in turn until one accepts. If this leads to B, B to C and C
// back to B, with both refusing, the second insert of B fails and the result is null. A chain that
// returns to this object ends in the loop condition.
SceneGraphObject* SceneGraphObject::FindFocus(NeighbourGetter next) {
    // Each refusing neighbour is passed once: a chain of names that cycles without coming back here ends.
    std::unordered_set<SceneGraphObject*> passed;
    for (SceneGraphObject* candidate = (this->*next)(); candidate != nullptr && candidate != this;
         candidate = (candidate->*next)()) {
        if (candidate->AcceptsFocus()) {
            return candidate;
        }
        if (!passed.insert(candidate).second) {
            return nullptr;
        }
    }
    return nullptr;
}

SceneGraphObject* SceneGraphObject::FindFocusLeft() { return FindFocus(&SceneGraphObject::GetLeftFocus); }

SceneGraphObject* SceneGraphObject::FindFocusRight() { return FindFocus(&SceneGraphObject::GetRightFocus); }

SceneGraphObject* SceneGraphObject::FindFocusUp() { return FindFocus(&SceneGraphObject::GetUpFocus); }

SceneGraphObject* SceneGraphObject::FindFocusDown() { return FindFocus(&SceneGraphObject::GetDownFocus); }

bool SceneGraphObject::InternalOnDetached() {
    Movie* movie = GetMovie();
    if (movie != nullptr) {
        Selection* selection = movie->GetSelection();
        if (selection->GetFocus() == this) {
            SceneGraphObject* ancestor = GetFocusAncestor();
            const bool taken = ancestor != nullptr && ancestor->NotifyChildOrphaningFocus(this, this);
            // A true result does not prove that the focus moved, since Selection::Focus also
            // returns true for a target whose own flag is already set. The holder is therefore
            // checked again, and cleared if it is still this object.
            if (!taken || selection->GetFocus() == this) {
                selection->Focus(nullptr);
            }
        }
    }
    // Done on every path, including the one without a movie, where no Selection calls
    // NotifyFocusLost.
    hasFocus_ = false;
    return true;
}

tarnwell::SwigScriptObject SceneGraphObject::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
