// Widgets realised in a headless list view through LibraryGeneratorWidget, as the widget page shows them: one
// row a widget in the list's order, each ItemCreated handler getting the widget; widgets a script holds (from a
// handler or GetData) stay the same widgets after the manager refills its list.

#include "LunetScriptModule.h"
#include "Widget.h"
#include "lunet/WidgetDataBuilder.h"
#include "swig/MachineStatusModule.h"

#include "shellscript/ListsMovie.h"

#include "kit/TempRegistry.h"
#include "kit/UiThread.h"

#include "Parvel/Application.h"
#include "platform/LunetServiceSimulator.h"
#include "platform/ShellLibrary.h"

#include <gtest/gtest.h>

namespace {

using Parvel::Services::Lunet::Widget;
using lunettest::WidgetDataBuilder;
namespace sim = platform::lunet_simulation;

// widgetId(handle): the service's id of the widget a handle refers to (scripts see only its icon).
int WidgetId(lua_State* L) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertPtr(L, 1, &object, tarnwell::swig::TypeSlot<Widget>, 0) != 0 || object == nullptr) {
        return luaL_error(L, "not a Widget");
    }
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<Widget*>(object)->widgetId));
    return 1;
}

class WidgetListTest : public shellscript::ListsMovie {
protected:
    void SetUp() override {
        ListsMovie::SetUp();
        platform::shell_library_simulation::SetForegroundAnswer(1);
        // In the shell's order: the machine status's module declares its types before this one does.
        luaopen_machine_status_svc(L());
        luaopen_Lunet_svc(L());
        lua_settop(L(), 0);
        lua_register(L(), "widgetId", &WidgetId);
    }
    void TearDown() override {
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) collectgarbage() collectgarbage()"), "");
        ListsMovie::TearDown();
        Parvel::Application::DestroyInstance();
        platform::shell_library_simulation::SetForegroundAnswer(0);
        ui_.Settle();
    }

    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
};

TEST_F(WidgetListTest, EachWidgetBecomesARowAndHeldWidgetsSurviveARefill) {
    sim::WidgetService service(
        {WidgetDataBuilder().word(3).record(40, u"a").record(41, u"b").record(42, u"c").bytes(), {}});
    ASSERT_EQ(Run(R"(
        manager = LunetManager()
        local g = LibraryGeneratorWidget(manager:GetAllWidgets(), movie, "home", 3)
        ids, kept = {}, {}
        g.ItemCreated:connect(function(widget, item)
            ids[#ids + 1] = widgetId(widget)
            kept[#kept + 1] = widget
            eq(swig_type(item), "ondrel::IListItem *")
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(ids, ","), "40,41,42")
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::Services::Lunet::Widget > *")
        eq(widgetId(shown:GetDataForItem(shown:GetItem(2))), 42)
        held = shown:GetData(1)
        eq(widgetId(held), 41)
        eq(shown.Collection:GetCount(), 3)
    )"),
              "");
    service.Describe({WidgetDataBuilder().word(1).record(99, u"new").bytes(), {}});
    EXPECT_EQ(Run(R"(
        manager:GetAllWidgets()
        collectgarbage() collectgarbage()
        eq(list:GetGenerator().Collection:GetCount(), 1, "the generator's collection views the one list")
        eq(widgetId(held), 41, "GetData's widget")
        eq(widgetId(kept[3]), 42, "a handler's widget")
        eq(kept[1]:GetIcon():GetWidth(), 64)
    )"),
              "");
}

}  // namespace
