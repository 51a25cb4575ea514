#pragma once
// The navigation scripts' fixture: three pages whose order numbers differ from their names' order (Top.page 2,
// Right.page 5, Left.page 7), Top.page shown, the navigation published to the root movie's state as the global
// "navigation", and frames stepped on the fake clock so hand-overs between pages settle.

#include "ShellScriptFixture.h"

#include "Parvel/Navigation.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/Types.h"

#include <cstddef>
#include <string>

namespace shellscript {

class NavigationScriptFixture : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        Publish("navigation", &navigation());
        navigation().NavigateHome();
        Settle();
    }

    std::string Configuration() const override {
        const auto page = [](const std::string& name, int order, bool isDefault) {
            return "<Page Name=\"" + name + ".page\" Order=\"" + std::to_string(order) + "\" PackageName=\"" + name +
                   "\" Title=\"" + name + "\"" + (isDefault ? " Default=\"true\"" : "") +
                   "><ComponentReference Name=\"page\" OndrelPath=\"Movies\\page.odv\" Component=\"PageClip\"/>"
                   "<ComponentReference Name=\"extra\" OndrelPath=\"Movies\\page.odv\" Component=\"PageClip\"/>"
                   "</Page>";
        };
        return "<Application OndrelPath=\"Movies\\root.odv\"><Navigation><PageGroup>" + page("Left", 7, false) +
               page("Right", 5, false) + page("Top", 2, true) + "</PageGroup></Navigation></Application>";
    }

    Parvel::Navigation& navigation() { return *application->GetNavigation(); }

    // Sets the global `name` of the root movie's state to a borrowed handle of the object, typed as T.
    template <class T>
    void Publish(const char* name, T* object) {
        tarnwell::SwigScriptObject{tarnwell::swig::TypeSlot<T>, object, false}.SetGlobal(state, name);
    }

    // The expression's value through tostring; an error gives "error: " and its message without the chunk
    // position.
    std::string Outcome(const std::string& expression) const {
        const std::string result = Eval("tostring(" + expression + ")");
        const std::string position = "error: [string \"test\"]:";
        const std::size_t end = result.rfind(position, 0) == 0 ? result.find(": ", position.size()) : std::string::npos;
        return end == std::string::npos ? result : "error: " + result.substr(end + 2);
    }

    // Renders frames until a hand-over has settled.
    void Settle() {
        for (int frame = 0; frame < 4; ++frame) {
            clock.AdvanceMilliseconds(16);
            application->UpdateAndRender(true);
        }
    }
};

}  // namespace shellscript
