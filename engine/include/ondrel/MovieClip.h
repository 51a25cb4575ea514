#pragma once
// MovieClip: the timeline container of the scene graph. Its child nodes live on its frame counter, its
// display list is rebuilt on every update, it gives the focus to its default focus child, and when attached
// without a script state of its own it creates the Lua state in which every script of its subtree runs.

#include "ondrel/DisplayList.h"
#include "ondrel/Export.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/SceneGraphObject.h"

#include <cstdint>
#include <vector>

struct lua_State;

// Accessors that assets call through their context: the sanitizer's dynamic-type check needs the class's
// type information, which the library emits only together with the class's virtual functions.
#define ONDREL_NO_TYPE_CHECK __attribute__((no_sanitize("vptr")))

namespace ondrel {

class Node;
class RenderContext;

class ONDREL_API MovieClip : public SceneGraphObject {
public:
    MovieClip();
    ~MovieClip() override;

    bool OnChildAttached(Asset* child) override;
    bool OnChildDetached(Asset* child) override;
    bool OnAttached(ObjectContext context) override;
    bool OnDetached() override;
    void Update(UpdateContext& uc) override;
    void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool AcceptsFocus() override;
    bool AcceptFocus(FocusMovedDirection::Value direction) override;

    virtual void Play();
    virtual void Stop();
    virtual void PlayAll();
    virtual void StopAll();
    virtual void SetFrameAll(int frame);
    virtual void Render(RenderContext* context);
    virtual void RequestUpdate();
    virtual void ConnectExternalLuaBindings(ObjectContext& context);
    virtual void UpdateTotalFrames();

    static const char16_t* GetType();
    ONDREL_NO_TYPE_CHECK std::int32_t GetCurrentFrame() const { return currentFrame_; }
    void SetCurrentFrame(std::int32_t frame) { currentFrame_ = frame; }
    std::int32_t GetTotalFrames() const { return totalFrames_; }
    bool GetPlaying() const { return playing_; }
    std::int32_t GetMinTime() const { return minTime_; }
    std::int32_t GetMaxTime() const { return maxTime_; }
    lua_State* GetLuaState() const { return state_; }

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    Library* GetLibrary() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    StringProperty defaultFocus_;
    // "Stop" = 0, "Play" = 1.
    IntProperty initialPlayState_{1};
    std::vector<Node*> children_;
    std::int32_t currentFrame_ = 1;
    std::int32_t minTime_ = 0;
    std::int32_t maxTime_ = 0;
    bool playing_ = true;
    std::int32_t totalFrames_ = 0;
    DisplayList displayList_;
    lua_State* state_ = nullptr;
    bool playStateSet_ = false;
    SceneGraphObject* focusChild_ = nullptr;
};

}  // namespace ondrel
