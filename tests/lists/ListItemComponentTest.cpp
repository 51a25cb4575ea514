// A ComponentListItem bound to a library character behaves as a Component in the scene, and its copy shows the
// same character.

#include "component/ComponentTestKit.h"

#include "ondrel/lists/ComponentListItem.h"

#include <gtest/gtest.h>

namespace {

using ListItemComponentTest = component_test::ComponentTest;

TEST_F(ListItemComponentTest, AnItemShowsItsCharactersClipAndItsCopyTheSameCharacter) {
    const component_test::CharacterPtr character = Character(u"Row");
    auto* item = new ondrel::ComponentListItem();
    ASSERT_TRUE(item->SetComponentClipCharacter(character.get()));
    // References: the conversions through the virtual Node base need no null check.
    ondrel::Asset& asset = *item;
    ASSERT_TRUE(host.Attach(&asset));
    ondrel::MovieClip* clip = item->GetComponentClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetParent(), &asset);

    item->SetSelected(true);
    ondrel::ComponentListItem copy(*item);
    EXPECT_EQ(copy.GetCharacter(), character.get());
    EXPECT_TRUE(copy.GetSelected());
    EXPECT_EQ(copy.GetParent(), nullptr);
}

}  // namespace
