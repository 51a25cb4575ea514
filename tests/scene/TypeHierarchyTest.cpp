/*
 * Checks the list of hashed type names that an asset carries and the questions it answers. The
 * first test fills a bare hierarchy by hand; the second looks at what the constructors of real
 * classes leave in theirs, and how that differs from GetTypeName.
 */
#include "SceneTestKit.h"

#include "ondrel/Asset.h"
#include "ondrel/Behavior.h"
#include "ondrel/NameHash.h"
#include "ondrel/TypeHierarchy.h"

#include <gtest/gtest.h>

namespace {

using ondrel::NameHash;
using ondrel::TypeHierarchy;

TEST(TypeHierarchy, ListsItsTypesRootFirstAndAnswersByName) {
    TypeHierarchy types;
    types.AddType(u"Asset");
    // Null and empty names add no entry, so four calls leave two hashes.
    types.AddType(nullptr);
    types.AddType(u"");
    types.AddType(u"SceneGraphObject");

    const std::vector<std::int32_t> expected{static_cast<std::int32_t>(NameHash(u"Asset")),
                                             static_cast<std::int32_t>(NameHash(u"SceneGraphObject"))};
    EXPECT_EQ(types.GetTypes(), expected);
    EXPECT_EQ(types.GetCurrentType(), expected.back());

    // Lookups respect case, and the two names that AddType ignored are not found either.
    const struct {
        const char16_t* name;
        bool expected;
    } cases[] = {
        {u"Asset", true},  {u"SceneGraphObject", true}, {u"asset", false},
        {u"Node", false},  {u"", false},                {nullptr, false},
    };
    for (const auto& check : cases) {
        // A null name must not reach the string constructor. Copying unit by unit to char is
        // enough for these ASCII names.
        SCOPED_TRACE(check.name != nullptr ? std::string(check.name, check.name + std::char_traits<char16_t>::length(check.name)) : "null");
        EXPECT_EQ(types.TypeOf(check.name), check.expected);
    }
}

TEST(TypeHierarchy, EachClassAddsItsOwnNameAndTypeName) {
    ondrel::Asset asset;
    ondrel::Behavior behaviour;
    scene_test::TestNode node("n", nullptr);

    EXPECT_EQ(std::u16string(asset.GetTypeName()), u"Asset");
    EXPECT_EQ(std::u16string(behaviour.GetTypeName()), u"Behavior");
    // Scene graph objects keep the type name they inherit.
    EXPECT_EQ(std::u16string(node.GetTypeName()), u"Asset");

    EXPECT_EQ(asset.GetTypeHierarchy().GetTypes().size(), 1u);
    EXPECT_TRUE(behaviour.TypeOf(u"Asset"));
    EXPECT_TRUE(behaviour.TypeOf(u"Behavior"));
    EXPECT_FALSE(behaviour.TypeOf(u"SceneGraphObject"));
    EXPECT_TRUE(node.TypeOf(u"SceneGraphObject"));
    // TestNode adds "Node" in its constructor body, after its bases have added theirs, so it ends
    // up last and counts as the current type.
    EXPECT_EQ(node.GetTypeHierarchy().GetCurrentType(), static_cast<std::int32_t>(NameHash(u"Node")));
}

}  // namespace
