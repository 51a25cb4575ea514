#pragma once
// Component: a node that shows an instance of a reusable clip from a library, created on first use and
// attached under the component. The clip updates and renders inside the component's transform, opacity and
// visibility, and takes the component's playback, focus and detaching. The component itself never takes
// pointer or swipe input: the nodes inside its clip do.
//
// Binding always deletes the current clip (detaching it first) and points the component at what the binding
// found, possibly nothing; an attached component gets the new clip at once, an unattached one creates it on
// the next GetComponentClip or attach. An empty name or a negative id clears the component.

#include "Bstrlib/BString.h"
#include "ondrel/CharacterReference.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"

#include <memory>

namespace ondrel {

class ONDREL_API Component : public virtual Node {
public:
    Component();
    ~Component() override;

    bool Detach(Asset* child) override;
    bool OnAttached(ObjectContext context) override;
    void Visit(IVisitor* visitor) override;
    bool Load(DeserializerNodePtr& node, Movie* movie) override;
    void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool AcceptsFocus() override;
    bool AcceptFocus(FocusMovedDirection::Value direction) override;
    void Render(RenderContext* context) override;
    bool HandlesMouse() override;
    bool HandlesSwipe() override;
    void PlayAll() override;
    void StopAll() override;
    void SetFrameAll(int frame) override;

    static const char16_t* GetType();
    // The clip, created on first call from the character; null (reported) without a character.
    MovieClip* GetComponentClip();
    tarnwell::SwigScriptObject GetComponentClipLUA();
    // Null for a component without a character.
    ComponentClipCharacter* GetCharacter();

    // Each binds the component to the character it finds (null: none, clearing the component) and replaces
    // the clip. False only when a character was asked for by id or name and not found; the component is then
    // without a character.
    bool SetComponentClipCharacter(ComponentClipCharacter* character);
    // Through the movie's library manager, by library name and character id or name.
    bool SetComponentClipCharacter(const Bstrlib::BString& libraryName, int id);
    bool SetComponentClipCharacter(const Bstrlib::BString& libraryName, const Bstrlib::BString& characterName);
    // By name in the library of the clip that holds the component: needs an attached component.
    bool SetComponentClipCharacter(const Bstrlib::BString& characterName);

    // The clip's Play and Stop; nothing without a clip.
    void Play();
    void Stop();

    bool GetSmartComponent() const { return smartComponent_.Get(); }
    bool GetIndependentNamespace() const { return independentNamespace_.Get(); }
    // Take effect with the next clip the component makes (binding a character makes one).
    void SetSmartComponent(bool smart) { smartComponent_.Set(smart); }
    void SetIndependentNamespace(bool independent) { independentNamespace_.Set(independent); }

    static void* s_pvSwigType;

protected:
    // The clip, inside the component's inherited state, after the component's load and before its onUpdate,
    // so the component's per-frame script sees the clip of this frame.
    void UpdateAfterLoad(UpdateContext& uc) override;
    bool InternalOnDetached() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    using Reference = CharacterReference<ComponentClipCharacter>;

    // Binding deletes the clip (detaching it first) while its character is still held, then, once the
    // reference points at the new character, an attached component creates and attaches the new clip.
    void DeleteClip();
    void ShowCharacter();
    // Attaches the clip with a copy of the context whose parent is the component.
    void AttachClip(ObjectContext context);

    BoolProperty smartComponent_;
    BoolProperty independentNamespace_;
    Reference character_;
    std::unique_ptr<MovieClip> clip_;
};

}  // namespace ondrel
