// List views as scripts drive them, in a headless movie (ListsMovie.h): the case files whose cases need the
// views run each case in a fresh movie.

#include "ListsMovie.h"
#include "ModuleState.h"

#include "ondrel/Vector3F.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "tarnwell/swig/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

class ListViewCases : public ListsMovie, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListViewCases, EveryCasePasses) {
    const std::string file = GetParam();
    const std::vector<std::string> names = CaseNames(file);
    EXPECT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            TearDown();
            // A set-up that failed (a full disk, say) leaves no script state to run the next case in.
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        const std::string script =
            "local cases = dofile([[" + CasePath(file) + "]]) cases[" + std::to_string(i + 1) + "][2]()";
        EXPECT_EQ(Run(script, names[i]), "") << file << ": " << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Module, ListViewCases,
                         ::testing::Values("listviews.lua", "list_scrolling.lua", "list_rows.lua"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// The size an ExtendInternalGetItemSize handler replies is the entry's size, as the layout asks the generator
// for it; without a reply the layout's ItemSize with its zero width replaced by the viewport's.
class ItemSizeReplies : public ListsMovie {
protected:
    // The generator the script keeps in the global `g`.
    ondrel::LUASequentialGenerator<int>* Generator() {
        lua_getglobal(L(), "g");
        void* object = nullptr;
        const int failed = SWIG_Lua_ConvertPtr(
            L(), -1, &object, static_cast<swig_type_info*>(ondrel::LUASequentialGenerator<int>::s_pvSwigType));
        lua_pop(L(), 1);
        return failed == 0 ? static_cast<ondrel::LUASequentialGenerator<int>*>(object) : nullptr;
    }
};

TEST_F(ItemSizeReplies, AReplyOf40By60IsEveryItemsSizeAndWithoutOneTheViewportFillsTheWidth) {
    for (const bool reply : {false, true}) {
        SCOPED_TRACE(reply ? "a handler replies 40, 60, 0" : "no handler");
        if (reply) {
            TearDown();
            // A set-up that failed (a full disk, say) leaves no script state to run the next case in.
            ASSERT_NO_FATAL_FAILURE(SetUp());
        }
        ASSERT_EQ(Run(std::string("reply = ") + (reply ? "true" : "false") + R"(
            local c = VectorNotifyint()
            for i = 1, 3 do c:push_back(i) end
            g = LUASequentialGeneratorint(c)
            if reply then
                g.ExtendInternalGetItemSize:connect(function(viewport, itemSize, headerSize, index, size, handled)
                    size.value = Vector3F(40, 60, 0)
                    handled.value = true
                end)
            end
            local layout = SequentialLayout()
            layout:SetItemSize(0, 60, 0)
            sequence:SetGenerator(g)
            sequence:SetLayout(layout)
        )"),
                  "");
        Step(2);
        ondrel::LUASequentialGenerator<int>* generator = Generator();
        ASSERT_NE(generator, nullptr);
        ASSERT_EQ(generator->GetRealizedItemCount(), 3u);
        const ondrel::Vector3F expected =
            reply ? ondrel::Vector3F(40.0f, 60.0f, 0.0f) : ondrel::Vector3F(240.0f, 60.0f, 0.0f);
        for (std::uint32_t i = 0; i < 3; ++i) {
            // The entry keeps the size it was given: the arguments here are not asked for again.
            const ondrel::Vector3F size =
                generator->GetRealizedItemSize(i, ondrel::Vector3F(), ondrel::Vector3F(), ondrel::Vector3F());
            EXPECT_EQ(size.x, expected.x) << i;
            EXPECT_EQ(size.y, expected.y) << i;
            EXPECT_EQ(size.z, expected.z) << i;
        }
    }
}

}  // namespace
}  // namespace scriptmodule
