// Script handles of requests, their URLs, dialog requests and their results: they reach the object while its
// request runs and fail once the request has been cleaned up, handles made afterwards included. The core script
// module gives these classes their script types; the tests give them stand-in type records of their own.

#include "NavigationFixture.h"

#include "Parvel/DialogManager.h"
#include "Parvel/Request.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Types.h"

#include <gtest/gtest.h>

#include <functional>

namespace shellapp {
namespace {

using tarnwell::swig::MakeType;

swig_type_info requestType = MakeType<Parvel::Request>("_p_Parvel__Request", "Parvel::Request *");
swig_type_info urlType = MakeType<Parvel::RequestURL>("_p_Parvel__RequestURL", "Parvel::RequestURL *");
swig_type_info dialogType = MakeType<Parvel::DialogRequest>("_p_Parvel__DialogRequest", "Parvel::DialogRequest *");
swig_type_info resultType = MakeType<Parvel::DialogResult>("_p_Parvel__DialogResult", "Parvel::DialogResult *");

// Runs a check when a dialog request exits.
struct OnExit {
    void Exited(Parvel::DialogRequest*) { check(); }
    std::function<void()> check;
};

class ScriptHandleTest : public NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        Parvel::Request::s_pvSwigType = &requestType;
        Parvel::RequestURL::s_pvSwigType = &urlType;
        Parvel::DialogRequest::s_pvSwigType = &dialogType;
        Parvel::DialogResult::s_pvSwigType = &resultType;
        ASSERT_EQ(Launch(), "");
        ASSERT_TRUE(Navigate(u"Parvel://"));
        Settle();
    }

    void TearDown() override {
        state.reset();
        NavigationFixture::TearDown();
        Parvel::Request::s_pvSwigType = nullptr;
        Parvel::RequestURL::s_pvSwigType = nullptr;
        Parvel::DialogRequest::s_pvSwigType = nullptr;
        Parvel::DialogResult::s_pvSwigType = nullptr;
    }

    // A script's handle of the object, kept in the state's registry.
    int Keep(const tarnwell::SwigScriptObject& object) {
        object.Push(state.get());
        return luaL_ref(state.get(), LUA_REGISTRYINDEX);
    }

    // Whether the handle still reaches an object of the type, as every wrapper checks its arguments.
    bool Reaches(int handle, swig_type_info& type) {
        lua_rawgeti(state.get(), LUA_REGISTRYINDEX, handle);
        void* object = nullptr;
        const bool reached = SWIG_Lua_ConvertPtr(state.get(), -1, &object, &type, 0) == 0 && object != nullptr;
        lua_pop(state.get(), 1);
        return reached;
    }

    tarnwell::LuaStatePtr state{tarnwell::NewLuaState()};
};

TEST_F(ScriptHandleTest, ARequestAndItsURLLastUntilTheRequestIsCleanedUp) {
    Parvel::Request& home = *navigation().GetCurrentRequest();
    const int request = Keep(home.GetScriptObject());
    const int url = Keep({&urlType, &home.GetScriptURL(), false});
    EXPECT_TRUE(Reaches(request, requestType));
    EXPECT_TRUE(Reaches(url, urlType));

    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    EXPECT_TRUE(Reaches(request, requestType)) << "the previous request still runs its hand-over";
    EXPECT_TRUE(Reaches(url, urlType));
    Settle();

    EXPECT_FALSE(Reaches(request, requestType));
    EXPECT_FALSE(Reaches(url, urlType));
    const int current = Keep(navigation().GetCurrentRequest()->GetScriptObject());
    EXPECT_TRUE(Reaches(current, requestType));
}

TEST_F(ScriptHandleTest, ADialogAndItsResultLastThroughOnExitAndFailAfterTheCleanUp) {
    Parvel::DialogManager& dialogs = *application->GetDialogManager();
    Parvel::DialogRequest& confirm = dialogs.GetDialog(tarnwell::URL(u"Confirm.dialog"));
    const int request = Keep(confirm.GetScriptObject());
    const int result = Keep({&resultType, &confirm.GetResult(), false});
    confirm.Show();
    Settle();
    bool reachedOnExit = false;
    OnExit onExit{[&] { reachedOnExit = Reaches(request, dialogType) && Reaches(result, resultType); }};
    confirm.OnExit.Connect(&onExit, &OnExit::Exited);

    confirm.Exit(Parvel::DialogExitType_OK);
    Settle();

    EXPECT_TRUE(reachedOnExit) << "scripts read the result when the dialog has gone out";
    EXPECT_FALSE(Reaches(request, dialogType));
    EXPECT_FALSE(Reaches(result, resultType));
}

TEST_F(ScriptHandleTest, CleanUpRetiresHandlesMadeBeforeAndAfter) {
    Parvel::DialogManager& dialogs = *application->GetDialogManager();
    Parvel::DialogRequest& never = dialogs.GetDialog(tarnwell::URL(u"Confirm.dialog"));
    const int before = Keep(never.GetScriptObject());

    never.Cleanup();
    const int after = Keep(never.GetScriptObject());
    const int result = Keep({&resultType, &never.GetResult(), false});

    EXPECT_FALSE(Reaches(before, dialogType));
    EXPECT_FALSE(Reaches(after, dialogType));
    EXPECT_FALSE(Reaches(result, resultType));
    never.Exit(Parvel::DialogExitType_Cancel);
    Settle();
    EXPECT_FALSE(dialogs.CurrentlyShowingDialog());
}

}  // namespace
}  // namespace shellapp
