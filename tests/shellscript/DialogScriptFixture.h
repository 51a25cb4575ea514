#pragma once
// The dialog scripts' fixture: the shell tests' movies (a root movie with the dock "ModalDock") with one page
// and two dialogs, launched and on its page, with the root movie's script state. Confirm.dialog is custom and
// shows a smart component (with a script state of its own, where its scripts find their request as "_dialog");
// Menus\Options.dialog is simple, its root item "root" (title "All") with the one leaf "one". Page scripts reach
// the manager as the application's DialogManager; here it is the global "dialogs".

#include "shellapp/NavigationFixture.h"

#include "Parvel/DialogManager.h"
#include "kit/LuaEval.h"
#include "ondrel/Component.h"
#include "ondrel/Scene.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/Types.h"

#include <gtest/gtest.h>

#include <string>

namespace shellscript {

class DialogScriptFixture : public shellapp::NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        shellapp::WriteRootMovie(u"\\Movies\\root.odv");
        shellapp::WritePagePackage(u"\\Movies\\weather.odv");
        testkit::WriteConfiguration(
            "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>"
            "<Page Name=\"Top.page\" Order=\"1\" Default=\"true\" PackageName=\"top\"><ComponentReference "
            "Name=\"page\" OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\"/></Page>"
            "</PageGroup></Navigation><DialogManager><DialogGroup>"
            "<Dialog Name=\"Confirm.dialog\" PackageName=\"c\"><ComponentReference Name=\"dialogItem\" "
            "OndrelPath=\"Movies\\weather.odv\" Component=\"PageClip\" SmartComponent=\"true\"/></Dialog>"
            "<DialogGroup Name=\"Menus\"><SimpleDialog Name=\"Options.dialog\" PackageName=\"o\">"
            "<DialogItem Name=\"root\" Title=\"All\"><DialogItem Name=\"one\" Title=\"One\"/></DialogItem>"
            "</SimpleDialog></DialogGroup></DialogGroup></DialogManager></Application>");
        ASSERT_EQ(LaunchFailure(), "");
        ASSERT_TRUE(Navigate(u"Parvel://"));
        Settle();
        dialogs = application->GetDialogManager();
        ASSERT_NE(dialogs, nullptr);
        state = application->GetRootMovie()->GetActiveScene()->GetLuaState();
        ASSERT_NE(state, nullptr);
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<Parvel::DialogManager>, dialogs, false}.SetGlobal(
            state, "dialogs");
    }

    // Runs the chunk in the state (the root movie's by default): "" when it succeeds, else the error.
    std::string Run(const std::string& chunk, lua_State* in = nullptr) const {
        const std::string result = testkit::Eval(in != nullptr ? in : state, chunk + "\nreturn 'ok'");
        return result == "ok" ? std::string() : result;
    }

    // The value of the expression in the root movie's state, as text (see testkit::Eval).
    std::string Eval(const std::string& expression) const { return testkit::Eval(state, "return " + expression); }

    // Whether running the chunk fails with this message (the chunk position prefix aside).
    ::testing::AssertionResult FailsWith(const std::string& chunk, const std::string& message) const {
        const std::string result = Run(chunk);
        if (result.rfind("error: ", 0) == 0 && result.size() >= message.size() &&
            result.compare(result.size() - message.size(), message.size(), message) == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the chunk gave \"" << result << "\", not the error \"" << message << "\"";
    }

    // The script state of the top dialog's component (its scripts find their request as "_dialog").
    lua_State* TopDialogState() const {
        Parvel::DialogRequest* top = dialogs->GetTopRequest();
        ondrel::Component* component = top != nullptr ? top->GetComponent() : nullptr;
        ondrel::MovieClip* clip = component != nullptr ? component->GetComponentClip() : nullptr;
        return clip != nullptr ? clip->GetLuaState() : nullptr;
    }

    Parvel::DialogManager* dialogs = nullptr;
    lua_State* state = nullptr;
};

}  // namespace shellscript
