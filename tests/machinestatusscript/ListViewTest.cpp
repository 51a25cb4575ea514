// Ring tones and settings items realised in a list view of a headless movie through their library
// generators, as a ring-tone or settings page shows them.

#include "ScriptState.h"

#include "kit/ListsMovieDocument.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"

#include "ondrel/Movie.h"
#include "ondrel/Scene.h"
#include "ondrel/lists/ListView.h"
#include "platform/ShellSound.h"
#include "platform/WirelessDevices.h"
#include "tarnwell/ScriptObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace platform;

// A movie with one ListView "List" whose items are the library "home"'s component 3, seen by scripts as `list`
// and `movie`; `step(n)` runs n update passes a frame apart and `rows()` makes a layout of 240 × 60 rows.
class ListViewTest : public msscript::ScriptState {
protected:
    // Builds the chain that the tests use: a document on disk, a movie that loads it, the list
    // view found in it, and the script globals on top. The file must be written before Load reads
    // it. The ASSERT lines return from SetUp at the first failure, so a later step does not use a
    // null view or an unloaded movie.
    void SetUp() override {
        std::filesystem::create_directories(root_.path() / "Movies" / "Home");
        testkit::DocumentBuilder builder;
        testkit::AddListView(testkit::StartListsMovie(builder), u"ListView", u"List");
        ASSERT_TRUE(builder.WriteBinary(u"\\Movies\\Home\\home.ondrel"));
        host_ = std::make_unique<testkit::MovieHost>();
        ondrel::Movie& movie = host_->movie();
        ASSERT_TRUE(movie.Load(u"\\Movies\\Home\\home.ondrel", u"en-us", false));
        ondrel::Asset* found = nullptr;
        ASSERT_TRUE(movie.GetActiveScene()->FindFirst(u"List", found));
        // FindFirst yields a plain Asset, so the cast doubles as the check that the name belongs
        // to a ListView. It is null for another kind of asset.
        auto* view = dynamic_cast<ondrel::ListView*>(found);
        ASSERT_NE(view, nullptr);
        // The view belongs to the movie and the handle is passed with false for ownership, so
        // collecting the script's `list` leaves the view alone. The same holds for `movie` below.
        tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::ListView::s_pvSwigType), view, false}
            .SetGlobal(L(), "list");
        tarnwell::SwigScriptObject{static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), &movie, false}
            .SetGlobal(L(), "movie");
        // The host travels as upvalue 1 of the closure. Light userdata is a bare pointer that Lua
        // does not manage, so `step` may be called only while host_ is set.
        lua_pushlightuserdata(L(), host_.get());
        lua_pushcclosure(L(), &Step, 1);
        lua_setglobal(L(), "step");
        // `expect` and `rows` are globals because each Run is a chunk of its own, and locals would
        // be gone by the next one.
        ASSERT_EQ(Run(R"lua(
            require 'machine_status_svc'
            expect = require 'expect'
            function rows()
                local layout = TileLayout()
                layout:SetItemSize(240, 60, 0)
                return layout
            end
        )lua"),
                  "");
    }
    // The order matters. The list first lets go of the generator and layout that scripts gave it,
    // then the collection runs finalisers while the movie still exists, then the state closes, and
    // the movie goes last because `list`, `movie` and `step` point into it.
    void TearDown() override {
        EXPECT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil)"), "");
        Collect();
        state_.reset();
        host_.reset();
    }

private:
    // Without an argument it runs one pass, and with zero or a negative count it runs none. Forced
    // updating is on just for the loop and is switched off again before returning to the script.
    static int Step(lua_State* L) {
        auto* host = static_cast<testkit::MovieHost*>(lua_touserdata(L, lua_upvalueindex(1)));
        host->movie().ForceUpdateEnable(true);
        for (lua_Integer i = 0, passes = luaL_optinteger(L, 1, 1); i < passes; ++i) host->StepAfterFrames(1);
        host->movie().ForceUpdateEnable(false);
        return 0;
    }

    // Declared before host_, so it is destroyed after it and the folder outlasts the movie loaded
    // from it.
    testkit::ScopedDeviceRoot root_;
    std::unique_ptr<testkit::MovieHost> host_;
};

TEST_F(ListViewTest, RingTonesBecomeListItemsAndHandlersGetTheCollectionsRecords) {
    // Four entries go in and three tones come out: "Vibrate", with its empty path and a 2 in the
    // last field, is left out. The expected names are therefore A,B,C and the collection's indices
    // run from 0 to 2.
    shell_sound_simulation::SetSoundFiles(
        1, {{u"\\a.wma", u"A", 1}, {u"", u"Vibrate", 2}, {u"\\b.wma", u"B", 1}, {u"\\c.wma", u"C", 1}});
    // Two handlers hang on one event. The value given after the second function arrives as that
    // function's first argument, ahead of the tone, which is how "ctx:" ends up before each path.
    // The script then drops its own generator reference and collects, so the items made in step(2)
    // depend on the list keeping the generator alive.
    EXPECT_EQ(Run(R"lua(
        local generator = LibraryGeneratorRingTone(RingToneManager():GetAllRingtones(), movie, "home", 3)
        names, kept, contexts = {}, {}, {}
        generator.ItemCreated:connect(function(tone, item)
            names[#names + 1] = tone.DisplayName
            kept[#kept + 1] = tone
            expect.eq(swig_type(item), "ondrel::IListItem *")
        end)
        generator.ItemCreated:connect(function(context, tone) contexts[#contexts + 1] = context .. tone.FilePath end,
                                      "ctx:")
        list:SetGenerator(generator)
        generator = nil
        collectgarbage()
        list:SetLayout(rows())
        step(2)
    )lua"),
              "");
    // Another pass and a full collection between the firing and the reads: the kept records are the collection's
    // own, so what a handler changes is what the list shows.
    EXPECT_EQ(Run("step(1) collectgarbage() collectgarbage()"), "");
    // Lua tables count from 1 and the collection from 0, so kept[2] and GetData(1) are the same
    // record, B. The new name written through one must be read through the other. Index 3 is the
    // first past the end and raises.
    EXPECT_EQ(Run(R"lua(
        expect.eq(table.concat(names, ","), "A,B,C")
        expect.eq(table.concat(contexts, ","), "ctx:\\a.wma,ctx:\\b.wma,ctx:\\c.wma")
        expect.eq(swig_type(kept[2]), "Parvel::Services::Ringtones::RingTone *")
        expect.eq(kept[2].FilePath, "\\b.wma")
        kept[2].DisplayName = "changed by the page"
        local shown = list:GetGenerator()
        expect.eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::Services::Ringtones::RingTone > *")
        expect.eq(shown:GetCount(), 3)
        expect.eq(shown:GetData(1).DisplayName, "changed by the page")
        expect.eq(shown:GetDataForItem(shown:GetItem(2)).FilePath, "\\c.wma")
        expect.eq(shown.Collection:GetItem(0).DisplayName, "A")
        expect.raises("vector", shown.Collection.GetItem, shown.Collection, 3)
    )lua"),
              "");
}

TEST_F(ListViewTest, SettingsItemsBecomeListItemsWithTheirRequirements) {
    // The devices are set and settled before the script creates its manager, so the items are
    // built from a known phone and Wi-Fi state.
    wireless_simulation::SetDevices({{u"Phone", kRadioDevicePhone, true}, {u"WLAN", kRadioDeviceWifi, true}});
    ui_.Settle();
    // The requirements list is taken from a setting inside the handler and read only after a
    // collection, so it must stay usable beyond the call. The joined types fix the order of the
    // five items, which is why GetData(4), the last one, is MicrosoftPush.
    EXPECT_EQ(Run(R"lua(
        local manager = SettingsItemManager()
        local generator = LibraryGeneratorSettingsItem(manager:GetAllSettingsItems(), movie, "home", 3)
        types, requirements = {}, nil
        generator.ItemCreated:connect(function(setting, item)
            types[#types + 1] = setting.Type
            if setting.Type == SettingType_MicrosoftPush then requirements = setting.Requirements end
        end)
        list:SetGenerator(generator)
        list:SetLayout(rows())
        step(2)
        collectgarbage()
        expect.eq(table.concat(types, ","), table.concat({SettingType_AirplaneMode, SettingType_Phone,
            SettingType_Bluetooth, SettingType_WiFi, SettingType_MicrosoftPush}, ","))
        expect.eq(requirements:size() > 0, true)
        expect.eq(list:GetGenerator():GetData(4).Type, SettingType_MicrosoftPush)
    )lua"),
              "");
}

}  // namespace
