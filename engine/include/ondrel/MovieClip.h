#pragma once
// MovieClip: the timeline container of the scene graph. Its child nodes live on its frame counter, its
// display list is rebuilt on every update, it gives the focus to its default focus child, and when attached
// without a script state of its own it creates the Lua state in which every script of its subtree runs.

#include "ondrel/DisplayList.h"
#include "ondrel/Export.h"
#include "ondrel/OptionIntProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/SceneGraphObject.h"
#include "tarnwell/lua/LuaState.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace ondrel {

class Node;
class RenderContext;
namespace script {
class LuaNamespace;
}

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
    // Recounts the total frames over every child node.
    virtual void UpdateTotalFrames();

    static const char16_t* GetType();
    std::int32_t GetCurrentFrame() const { return currentFrame_; }
    void SetCurrentFrame(std::int32_t frame) { currentFrame_ = frame; }
    std::int32_t GetTotalFrames() const { return totalFrames_; }
    bool GetPlaying() const { return playing_; }
    std::int32_t GetMinTime() const { return minTime_; }
    std::int32_t GetMaxTime() const { return maxTime_; }
    // The state this clip created; null when it runs in its parent's state.
    lua_State* GetLuaState() const { return state_.get(); }
    // This frame's nodes to draw, in update order.
    DisplayList& GetDisplayList() { return displayList_; }
    // The script objects of the child nodes, in list order.
    std::vector<tarnwell::SwigScriptObject> GetLuaNodes();

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    Library* GetLibrary() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    // Resolves "Default Focus" through the namespace when there is no focus child yet.
    void EnsureFocusChild();

    StringProperty defaultFocus_;
    // An enumeration named by one table that all clips share: "Stop" = 0, "Play" = 1.
    OptionIntProperty initialPlayState_;
    std::vector<Node*> children_;
    std::int32_t currentFrame_ = 1;
    std::int32_t minTime_ = 0;
    std::int32_t maxTime_ = 0;
    bool playing_ = true;
    std::int32_t totalFrames_ = 0;
    DisplayList displayList_;
    // The state this clip created, and the namespace bound to it (it outlives the state in the contexts
    // of the subtree, so it is told when the state closes).
    tarnwell::LuaStatePtr state_;
    boost::intrusive_ptr<script::LuaNamespace> stateNames_;
    bool playStateSet_ = false;
    SceneGraphObject* focusChild_ = nullptr;

private:
    // Libraries, globals and the host's bindings of the state this clip just created. A set-up that fails
    // is reported, closes the state and answers false; running out of memory throws std::bad_alloc.
    bool OpenState(ObjectContext& context);
    // Closes the state this clip created, if any; its namespace keeps its names but no longer sets globals.
    void CloseState();
};

}  // namespace ondrel
