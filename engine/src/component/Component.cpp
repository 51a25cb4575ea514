/*
 * Hosts a movie clip that is made on demand from a library character and has the component as its
 * parent. Attaching the component, or giving a character to one that has a parent, creates and
 * attaches the clip; playback, updates, rendering and focus are then passed on to it. Replacing
 * the character first detaches and deletes the old clip.
 */
#include "ondrel/Component.h"

#include "ondrel/Debug.h"
#include "ondrel/IVisitor.h"
#include "ondrel/NameHash.h"

#include <utility>

namespace ondrel {

namespace {

// Takes a clip out of the tree it was attached to, so that nothing (focus, display lists, names) points
// into it once it is deleted.
void DetachClip(MovieClip& clip) {
    if (clip.GetParent() != nullptr) {
        clip.OnDetached();
    }
}

}  // namespace

void* Component::s_pvSwigType = nullptr;

Component::Component() {
    GetPropertyList()->Add(NameHash(u"Smart Component"), &smartComponent_);
    GetPropertyList()->Add(NameHash(u"Independent Namespace"), &independentNamespace_);
    // Inside the constructor the virtual call resolves to Component::GetType, even when a derived
    // object is being built.
    types_.AddType(GetType());
    typeName_ = GetType();
}

Component::~Component() {
    // Detached while the component is still whole; the clip itself is deleted afterwards, when
    // clip_ is destroyed.
    if (clip_ != nullptr) {
        DetachClip(*clip_);
    }
}

const char16_t* Component::GetType() { return u"Component"; }

MovieClip* Component::GetComponentClip() {
    if (clip_ == nullptr) {
        if (!character_.IsInitialized()) {
            Debug::AssertFailure(u"m_ComponentClip.IsInitialized()", u"Component", 62);
            return nullptr;
        }
        // The two settings are read at creation, so a later change reaches only the next clip made
        // here.
        clip_.reset(character_.Get()->CreateClip(smartComponent_.Get(), independentNamespace_.Get()));
    }
    return clip_.get();
}

tarnwell::SwigScriptObject Component::GetComponentClipLUA() {
    MovieClip* clip = GetComponentClip();
    return clip != nullptr ? clip->GetScriptObject() : tarnwell::SwigScriptObject();
}

ComponentClipCharacter* Component::GetCharacter() {
    return character_.IsInitialized() ? character_.Get() : nullptr;
}

bool Component::SetComponentClipCharacter(ComponentClipCharacter* character) {
    DeleteClip();
    character_.Set(character);
    ShowCharacter();
    return true;
}

bool Component::SetComponentClipCharacter(const Bstrlib::BString& libraryName, int id) {
    DeleteClip();
    character_.Reset();
    const bool found = character_.SetByID(GetMovie(), libraryName, id);
    ShowCharacter();
    // An empty library name or a negative id counts as a request to clear the character, so
    // finding none is then a success.
    return found || libraryName.length() == 0 || id < 0;
}

bool Component::SetComponentClipCharacter(const Bstrlib::BString& libraryName,
                                          const Bstrlib::BString& characterName) {
    DeleteClip();
    character_.Reset();
    const bool found = character_.SetByName(GetMovie(), libraryName, characterName);
    ShowCharacter();
    return found || libraryName.length() == 0 || characterName.length() == 0;
}

bool Component::SetComponentClipCharacter(const Bstrlib::BString& characterName) {
    DeleteClip();
    character_.Reset();
    // Searches the library from GetLibrary(), where the two overloads above go through the movie
    // and a library name.
    const bool found = character_.SetByName(GetLibrary(), characterName);
    ShowCharacter();
    return found || characterName.length() == 0;
}

void Component::DeleteClip() {
    if (clip_ != nullptr) {
        DetachClip(*clip_);
        clip_.reset();
    }
}

void Component::ShowCharacter() {
    // Without a parent the clip has to wait: OnAttached creates and attaches it later.
    if (GetParent() != nullptr && character_.IsInitialized()) {
        AttachClip(context_);
    }
}

void Component::AttachClip(ObjectContext context) {
    MovieClip* clip = GetComponentClip();
    if (clip == nullptr) {
        return;
    }
    // The context is a by-value copy, so the caller's parent stays as it was.
    context.parent = this;
    clip->OnAttached(std::move(context));
}

void Component::Play() {
    if (clip_ != nullptr) {
        clip_->Play();
    }
}

void Component::Stop() {
    if (clip_ != nullptr) {
        clip_->Stop();
    }
}

bool Component::Load(DeserializerNodePtr& node, Movie* movie) {
    // The character is read before the base data, and a failure here leaves Node::Load uncalled.
    if (!character_.Load(node, movie)) {
        return false;
    }
    return Node::Load(node, movie);
}

bool Component::OnAttached(ObjectContext context) {
    if (character_.IsInitialized()) {
        // Passes a copy, because the context is still needed below, where it is moved into
        // Node::OnAttached.
        AttachClip(context);
    }
    return Node::OnAttached(std::move(context));
}

bool Component::InternalOnDetached() {
    if (clip_ != nullptr) {
        // The clip is detached but not deleted, so attaching the component again reuses it.
        DetachClip(*clip_);
    }
    return Node::InternalOnDetached();
}

bool Component::Detach(Asset* child) {
    if (Node::Detach(child)) {
        return true;
    }
    // Reached when the child is not one that Node could detach; it may then belong to the clip.
    return clip_ != nullptr && clip_->Detach(child);
}

void Component::UpdateAfterLoad(UpdateContext& uc) {
    if (clip_ != nullptr) {
        clip_->Update(uc);
    }
}

void Component::Render(RenderContext* context) {
    if (clip_ != nullptr) {
        clip_->Render(context);
    }
}

bool Component::HandlesMouse() { return false; }

bool Component::HandlesSwipe() { return false; }

void Component::Visit(IVisitor* visitor) {
    if (visitor != nullptr) {
        visitor->Visit(this);
    }
}

void Component::NotifyChildHasFocus(SceneGraphObject* /*child*/, SceneGraphObject* /*focused*/) {
    // Names the component as both child and focused object, so this call does not reveal the
    // objects inside the clip to the ancestors.
    Node::NotifyChildHasFocus(this, this);
}

bool Component::NotifyChildOrphaningFocus(SceneGraphObject* /*child*/, SceneGraphObject* /*focused*/) {
    return Node::NotifyChildOrphaningFocus(this, this);
}

bool Component::AcceptsFocus() { return Node::AcceptsFocus() || (clip_ != nullptr && clip_->AcceptsFocus()); }

bool Component::AcceptFocus(FocusMovedDirection::Value direction) {
    // Node's own answer takes precedence, and the clip is offered the focus only when Node does
    // not accept it. AcceptsFocus asks in the same order.
    if (Node::AcceptsFocus()) {
        return Node::AcceptFocus(direction);
    }
    return clip_ != nullptr && clip_->Focus(direction);
}

void Component::PlayAll() {
    // Acts on an existing clip and creates none: a clip made later does not receive an earlier
    // PlayAll, StopAll or SetFrameAll.
    if (clip_ != nullptr) {
        clip_->Play();
        clip_->PlayAll();
    }
    Node::PlayAll();
}

void Component::StopAll() {
    if (clip_ != nullptr) {
        clip_->Stop();
        clip_->StopAll();
    }
    Node::StopAll();
}

void Component::SetFrameAll(int frame) {
    if (clip_ != nullptr) {
        clip_->SetFrameAll(frame);
    }
    Node::SetFrameAll(frame);
}

tarnwell::SwigScriptObject Component::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
