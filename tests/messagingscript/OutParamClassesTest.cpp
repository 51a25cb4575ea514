// The list hooks' out_param classes that the module lists under its own names: the engine's members on second
// type records, with the module's name in the item setter's strict message.

#include "MessagingMovie.h"

#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"
#include "tarnwell/out_param.h"

#include <gtest/gtest.h>

namespace messagingscript {
namespace {

using OutParamClassesTest = MessagingMovie;

// The same module is given as start and end, so the search goes once round the ring of loaded
// modules and gives null if no record has that mangled name.
swig_type_info* SecondType(lua_State* L, const char* mangled) {
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    return SWIG_MangledTypeQueryModule(ring, ring, mangled);
}

TEST_F(OutParamClassesTest, SecondRecordsCarryTheModulesClassesAndTheEnginesMembers) {
    swig_type_info* const item = SecondType(L(), "_p_out_paramTondrel__IListItem_p_t_2");
    swig_type_info* const vector = SecondType(L(), "_p_out_paramTondrel__Vector3F_t_2");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(vector, nullptr);
    ASSERT_NE(item->clientdata, nullptr);
    EXPECT_STREQ(item->clientdata->name, "out_paramIListItemp_2");
    EXPECT_STREQ(vector->clientdata->name, "out_paramVector3F_2");
    EXPECT_STREQ(SecondType(L(), "_p_out_paramTondrel__Vector3_t_2")->clientdata->name, "out_paramVector3_2");

    const tarnwell::FiringLifetime firing;
    ondrel::IListItem* node = nullptr;
    ondrel::Vector3F size;
    tarnwell::out_param<ondrel::IListItem*> nodeSlot(node, firing);
    tarnwell::out_param<ondrel::Vector3F> sizeSlot(size, firing);
    // The last argument, 0, leaves ownership with C++: the script gets pointers to slots on this
    // stack frame, and the collector must not delete them.
    SWIG_Lua_NewPointerObj(L(), &nodeSlot, item, 0);
    lua_setglobal(L(), "node");
    SWIG_Lua_NewPointerObj(L(), &sizeSlot, vector, 0);
    lua_setglobal(L(), "size");

    // Assignment to value and the call to set both end in the same setter, so a wrong type gives
    // the same message either way, with the value counted as argument 2.
    EXPECT_TRUE(FailsWith("node.value = Vector3F()",
                          "Error in out_paramIListItemp_2_set, expected a ondrel::IListItem * at argument number 2\n"));
    EXPECT_TRUE(FailsWith("node:set('item')",
                          "Error in out_paramIListItemp_2_set, expected a ondrel::IListItem * at argument number 2\n"));
    // The global kept holds the new item while the slot points to it. Each write goes through the
    // slot into the local variable, which is why C++ then sees a node and a height of 60.
    ASSERT_EQ(Run("kept = ComponentListItem() node.value = kept size.value = Vector3F(40, 60, 0) "
                  "eq(swig_type(node:get()), 'ondrel::IListItem **') eq(size:get().y, 60)"),
              "");
    EXPECT_NE(node, nullptr);
    EXPECT_EQ(size.y, 60.0f);
    // Clears the globals while the slots still exist, since TearDown runs more script in this
    // state after they are gone. Writing nil is also how a script stores a null pointer.
    ASSERT_EQ(Run("node.value = nil kept = nil node = nil size = nil collectgarbage()"), "");
    EXPECT_EQ(node, nullptr);
}

}  // namespace
}  // namespace messagingscript
