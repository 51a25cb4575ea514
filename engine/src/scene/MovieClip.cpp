// MovieClip: construction, attaching (the clip's own script state and namespace) and detaching.

#include "ondrel/MovieClip.h"

#include "../script/LuaNamespace.h"
#include "ondrel/AssetLists.h"
#include "ondrel/ClipState.h"
#include "ondrel/Debug.h"
#include "ondrel/LuaBind.h"
#include "ondrel/Locale.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/Node.h"
#include "ondrel/Platform.h"
#include "tarnwell/URL.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <lua.hpp>

#include <stdexcept>

namespace ondrel {

namespace {

constexpr int kNoStateLine = 101;

// Post-call hook of a clip's state: every call into its scripts may have changed what is shown.
void RequestClipUpdate(void* clip) {
    if (clip != nullptr) {
        static_cast<MovieClip*>(clip)->RequestUpdate();
    }
}

// The device path of the running program; empty when it cannot be found.
Bstrlib::BString ProgramPath() {
    try {
        return tarnwell::URL::GetCurrentModuleUrl().GetText();
    } catch (const std::runtime_error&) {
        return Bstrlib::BString();
    }
}

// The names of "Initial Play State", built on first use and shared by every clip.
const OptionTable& PlayStateOptions() {
    static const OptionTable table{{u"Stop", 0}, {u"Play", 1}};
    return table;
}

}  // namespace

void* MovieClip::s_pvSwigType = nullptr;

MovieClip::MovieClip() : initialPlayState_(1, PlayStateOptions()) {
    types_.AddType(GetType());
    typeName_ = GetType();
    GetPropertyList()->Add(NameHash(u"Default Focus"), &defaultFocus_);
    GetPropertyList()->Add(NameHash(u"Initial Play State"), &initialPlayState_);
    AddAssetList(u"Node", std::make_shared<AssetList<Node>>(children_));
}

MovieClip::~MovieClip() {
    // Deleting a child may detach others (its own children), so the walk goes over a snapshot. The nodes of
    // this clip's display list are all going with it: they leave it at once, not one search each.
    const std::vector<Node*> children = std::move(children_);
    children_.clear();
    displayList_.GetNodes().clear();
    Node::WithdrawAll(children);
    for (Node* child : children) {
        delete child;
    }
    UnregisterScriptInstance();
    CloseState();
}

const char16_t* MovieClip::GetType() { return u"MovieClip"; }

bool MovieClip::OnAttached(ObjectContext context) {
    if (context.state == nullptr) {
        tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        if (state == nullptr) {
            Debug::AssertFailure(u"0", u"MovieClip", kNoStateLine);
            return false;
        }
        tarnwell::LuaStateContext* record = lua_getawesomedata(state.get());
        record->SetErrorHandler(LuaError);
        record->SetPostCallHook(RequestClipUpdate, this);
        state_ = std::move(state);
        context.state = state_.get();
        if (!OpenState(context)) {
            return false;
        }
    }
    if (context.names == nullptr) {
        stateNames_ = new script::LuaNamespace(context.state);
        context.names = stateNames_;
    }
    context.clip = this;
    return SceneGraphObject::OnAttached(context);
}

bool MovieClip::OpenState(ObjectContext& context) {
    lua_State* state = state_.get();
    Movie* movie = context.movie;
    ClipStateGlobals globals;
    // The script types are read when the globals are set: the first state of the process learns them only
    // from its own opening of the module.
    globals.objects = [this, movie] {
        ClipStateObjects objects;
        objects.root = CreateScriptObject();
        if (movie != nullptr) {
            objects.locale = {static_cast<swig_type_info*>(Locale::s_pvSwigType), movie->GetLocale(), false};
            objects.mouse = {static_cast<swig_type_info*>(Mouse::s_pvSwigType), movie->GetMouse(), false};
            objects.keyboard = {static_cast<swig_type_info*>(Keyboard::s_pvSwigType), movie->GetKeyboard(), false};
            objects.selection = {static_cast<swig_type_info*>(Selection::s_pvSwigType), movie->GetSelection(),
                                 false};
        }
        return objects;
    };
    if (movie != nullptr) {
        globals.moviePath = movie->GetPath();
        globals.programPath = ProgramPath();
        if (Platform* platform = movie->GetPlatform()) {
            globals.openModule = [platform](lua_State* opened) { platform->OpenScriptModule(opened); };
        }
    }
    if (!OpenClipState(state, globals)) {
        // The clip is not attached: the error goes to the trace (running out of memory is passed on as
        // std::bad_alloc), and the half-made state is closed.
        Debug::Trace(u"The script state of a clip could not be set up\n");
        try {
            LuaError(state);
        } catch (...) {
            CloseState();
            throw;
        }
        CloseState();
        return false;
    }
    ConnectExternalLuaBindings(context);
    return true;
}

void MovieClip::ConnectExternalLuaBindings(ObjectContext& context) {
    if (context.movie != nullptr) {
        context.movie->OnLuaStateCreated.Invoke(context.state);
    }
}

bool MovieClip::OnDetached() {
    // The children are detached with the clip, each withdrawing on its own: they leave their lists together
    // first.
    Node::WithdrawAll(children_);
    if (!SceneGraphObject::OnDetached()) {
        return false;
    }
    CloseState();
    return true;
}

void MovieClip::CloseState() {
    if (stateNames_ != nullptr) {
        stateNames_->ReleaseState();
        stateNames_.reset();
    }
    state_.reset();
}

tarnwell::SwigScriptObject MovieClip::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
