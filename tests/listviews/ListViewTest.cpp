// List views in a headless movie: generators and layouts given in either order and replaced, scrolling
// forwarded or refused, detaching and re-attaching, focus, touch points through the camera, the item
// component, and companions that belong to one view only.

#include "ViewMovie.h"

#include "kit/SequentialDoubles.h"
#include "kit/TraceCapture.h"
#include "ondrel/RectF.h"
#include "ondrel/lists/SequentialLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using listviews_test::TileGenerator;
using ondrel::Vector3F;

class ListViewTest : public listviews_test::ViewMovieTest {};

TEST_F(ListViewTest, ALateGeneratorBindsTheWaitingLayout) {
    ondrel::TileLayout* layout = MakeLayout();
    ASSERT_TRUE(list->SetLayout(layout));
    EXPECT_TRUE(list->HasLayout());
    EXPECT_FALSE(list->HasGenerator());
    EXPECT_FALSE(layout->IsInitialized());
    Update(2);
    EXPECT_EQ(list->GetIndexAtPoint(10.0f, -10.0f), -1);

    TileGenerator* generator = MakeGenerator(20, items);
    ASSERT_TRUE(list->SetGenerator(generator));
    EXPECT_TRUE(generator->IsInitialized());
    EXPECT_TRUE(layout->IsInitialized()) << "the layout is bound the moment the generator comes";
    Update();
    EXPECT_EQ(items.live, 18);
    EXPECT_EQ(list->GetLayout().object, static_cast<void*>(layout));
    EXPECT_EQ(list->GetCurrentGenerator(), generator);
    EXPECT_EQ(list->GetIndexAtPoint(170.0f, -110.0f), 4);
}

TEST_F(ListViewTest, ItemsScrolledAwayAreCleanedUpOnTheMoviesDispatcher) {
    list->SetLayout(MakeLayout());
    list->SetGenerator(MakeGenerator(100, items));
    Update();
    list->SetVerticalScrollOffset(300.0f);
    Update();
    EXPECT_EQ(items.live, 27) << "rows 0 to 2 wait for the clean-up";
    AdvanceMilliseconds(1100);
    Update(2);
    EXPECT_EQ(items.live, 18);
}

TEST_F(ListViewTest, ReplacingTheLayoutMakesEveryItemAnewFromItsOwnOffset) {
    list->SetGenerator(MakeGenerator(100, items));
    list->SetLayout(MakeLayout());
    Update();
    ASSERT_EQ(items.live, 18);

    ondrel::TileLayout* next = MakeLayout();
    next->SetDisableScrollClamping(true);
    next->SetScrollOffset(Vector3F(0.0f, 200.0f, 0.0f));
    ASSERT_TRUE(list->SetLayout(next));
    EXPECT_EQ(items.live, 0) << "all items go with the old layout";
    Update();
    EXPECT_EQ(next->GetScrollOffset(), Vector3F(0.0f, 200.0f, 0.0f));
    EXPECT_EQ(items.live, 18);
    EXPECT_EQ(list->GetIndexAtPoint(10.0f, -10.0f), 6);
}

TEST_F(ListViewTest, ReplacingTheGeneratorStartsTheListUnscrolled) {
    list->SetLayout(MakeLayout());
    list->SetGenerator(MakeGenerator(100, items));
    Update();
    list->SetVerticalScrollOffset(300.0f);
    Update();
    EXPECT_EQ(list->GetVerticalScrollOffset(), 300.0f);
    ASSERT_GE(items.live, 18);

    ASSERT_TRUE(list->SetGenerator(MakeGenerator(50, others)));
    EXPECT_EQ(items.live, 0);
    EXPECT_EQ(list->GetCurrentLayout()->GetScrollOffset(), Vector3F());
    Update();
    EXPECT_EQ(others.live, 18);

    ASSERT_TRUE(list->SetGenerator(nullptr));
    EXPECT_EQ(others.live, 0);
    EXPECT_FALSE(list->HasGenerator());
    EXPECT_EQ(list->GetGenerator().object, nullptr);
    Update();
}

TEST_F(ListViewTest, ScrollingForwardsOnlyWhatTheLayoutSupports) {
    TraceCapture trace;
    EXPECT_EQ(list->GetVerticalScrollOffset(), 0.0f) << "no layout: the neutral value, unreported";
    EXPECT_FALSE(HasLine(trace, "false in ListView"));

    sequence->SetLayout(new ondrel::SequentialLayout());
    sequence->SetGenerator(new testkit::FakeSequentialGenerator(std::vector<float>(30, 100.0f)));
    Update();
    sequence->ApplyScrollDelta(Vector3F(0.0f, 120.0f, 0.0f));
    EXPECT_EQ(sequence->GetCurrentLayout()->GetScrollOffset().y, 120.0f);
    EXPECT_EQ(sequence->GetVerticalScrollOffset(), 0.0f);
    EXPECT_TRUE(HasLine(trace, "false in ListView")) << "a sequential layout has no absolute scrolling";
    sequence->SetVerticalScrollOffset(500.0f);
    EXPECT_EQ(sequence->GetCurrentLayout()->GetScrollOffset().y, 120.0f);
    Update();
    EXPECT_EQ(sequence->GetIndexAtPoint(10.0f, -10.0f), 1) << "the realized index of the entry under the point";

    list->SetLayout(MakeLayout());
    list->SetGenerator(MakeGenerator(100, items));
    Update();
    list->ApplyMomentum(Vector3F(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(list->GetMomentum(), Vector3F(0.0f, 30.0f, 0.0f));
    Update();
    EXPECT_TRUE(list->IsScrolling());
    list->ClearMomentum();
    Update();
    EXPECT_FALSE(list->IsScrolling());
    list->JumpToIndex(30);
    EXPECT_EQ(list->GetVerticalScrollOffset(), 500.0f);
}

TEST_F(ListViewTest, DetachingDropsEveryItemAndReattachingMakesThemAgain) {
    list->SetLayout(MakeLayout());
    list->SetGenerator(MakeGenerator(20, items));
    Update();
    ASSERT_EQ(items.live, 18);
    EXPECT_GE(list->GetIndexAtMousePoint(170.0f, 10.0f), 0);

    ASSERT_TRUE(camera->Detach(list));
    EXPECT_EQ(items.live, 0);
    EXPECT_FALSE(list->GetCurrentLayout()->IsInitialized());
    EXPECT_FALSE(list->GetCurrentGenerator()->IsInitialized());
    TraceCapture trace;
    EXPECT_EQ(list->GetIndexAtMousePoint(170.0f, 10.0f), -1) << "the camera is forgotten on detach";
    EXPECT_TRUE(HasLine(trace, "m_Camera != NULL in ListView"));

    ASSERT_TRUE(camera->Attach(list));
    EXPECT_TRUE(list->GetCurrentLayout()->IsInitialized());
    Update();
    EXPECT_EQ(items.live, 18);
    EXPECT_EQ(items.created, 36);
}

TEST_F(ListViewTest, TouchPointsMapThroughTheCameraToIndices) {
    TraceCapture trace;
    list->SetLayout(MakeLayout());
    list->SetGenerator(MakeGenerator(10, items));
    Update();
    const struct {
        float x, y;
        std::int32_t index;
    } cases[] = {
        {10.0f, 10.0f, 0}, {170.0f, 110.0f, 4}, {10.0f, 310.0f, 9}, {470.0f, 210.0f, 8},
        // The empty part of the last row, below the list and outside the view.
        {200.0f, 350.0f, -1}, {10.0f, 620.0f, -1}, {-5.0f, 10.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(list->GetIndexAtMousePoint(c.x, c.y), c.index);
    }
    EXPECT_FALSE(HasLine(trace, "m_Camera"));

    ondrel::ListView unattached;
    EXPECT_EQ(unattached.GetIndexAtMousePoint(10.0f, 10.0f), -1);
    EXPECT_TRUE(HasLine(trace, "m_Camera != NULL in ListView"));
    ondrel::RectF bounds{};
    list->GetBounds(bounds);
    EXPECT_EQ(bounds.width.ToFloat(), 480.0f);
    EXPECT_EQ(bounds.height.ToFloat(), -600.0f);
}

TEST_F(ListViewTest, TheItemComponentComesFromTheDocument) {
    EXPECT_TRUE(list->HasComponent());
    EXPECT_EQ(list->GetComponentLibraryName(), Bstrlib::BString(u"home"));
    EXPECT_EQ(list->GetComponentLibraryID(), 1);

    TraceCapture trace;
    ondrel::ListView bare;
    EXPECT_FALSE(bare.HasComponent());
    EXPECT_EQ(bare.GetComponentLibraryName(), Bstrlib::BString());
    EXPECT_EQ(bare.GetComponentLibraryID(), -1);
    EXPECT_TRUE(HasLine(trace, "HasComponent() in ListView"));
}

TEST_F(ListViewTest, TheFocusedItemLeavingClearsTheFocusedChild) {
    TileGenerator* generator = MakeGenerator(20, items);
    generator->realFocus = true;
    generator->SetForceImmediateCleanup(true);
    list->SetLayout(MakeLayout());
    list->SetGenerator(generator);
    Update();
    ASSERT_TRUE(list->FocusItems());
    ondrel::Node* focused = generator->GetItem(0);
    EXPECT_EQ(list->GetFocusedChild(), focused);
    EXPECT_EQ(generator->GetSelectedIndex(), 0);

    generator->Reset();
    EXPECT_EQ(list->GetFocusedChild(), nullptr);
    Update();
    EXPECT_TRUE(list->AcceptFocus(ondrel::FocusMovedDirection::Down));
}

TEST_F(ListViewTest, ACompanionBelongsToOneViewOnly) {
    TraceCapture trace;
    auto* other = new ondrel::ListView();
    other->GetViewportProperty().Set(ondrel::Vector3(tarnwell::fixed::FromInt(480), tarnwell::fixed::FromInt(600),
                                                     tarnwell::fixed()));
    ASSERT_TRUE(camera->Attach(other));
    ondrel::TileLayout* layout = MakeLayout();
    TileGenerator* generator = MakeGenerator(20, items);
    ASSERT_TRUE(list->SetLayout(layout));
    ASSERT_TRUE(list->SetGenerator(generator));
    EXPECT_TRUE(list->SetLayout(layout)) << "the same view may set it again";

    EXPECT_FALSE(other->SetLayout(layout));
    EXPECT_FALSE(other->SetGenerator(generator));
    EXPECT_FALSE(other->HasLayout());
    EXPECT_FALSE(other->HasGenerator());
    EXPECT_TRUE(HasLine(trace, "layout owned by another view in ListView"));
    EXPECT_TRUE(HasLine(trace, "generator owned by another view in ListView"));

    // Once the first view lets go, the other may take a new one of its own.
    list->SetLayout(nullptr);
    ondrel::TileLayout* second = MakeLayout();
    EXPECT_TRUE(other->SetLayout(second));
    EXPECT_TRUE(other->SetGenerator(MakeGenerator(5, items)));
    Update();
    EXPECT_EQ(items.live, 5);
}

// Drops the view's generator from inside the generator's first ItemCreated.
struct DropOnCreate {
    void Created(const std::shared_ptr<int>&, ondrel::IListItem*) {
        if (view->HasGenerator()) {
            view->SetGenerator(nullptr);
        }
    }
    ondrel::ListView* view;
};

TEST_F(ListViewTest, AGeneratorDroppedInsideItsOwnEventIsDeletedAfterwards) {
    TileGenerator* generator = MakeGenerator(20, items);
    DropOnCreate drop{list};
    generator->ItemCreated.Connect(&drop, &DropOnCreate::Created);
    list->SetLayout(MakeLayout());
    list->SetGenerator(generator);
    Update();
    EXPECT_FALSE(list->HasGenerator());
    EXPECT_FALSE(list->GetCurrentLayout()->IsInitialized());
    Update(2);
    EXPECT_EQ(items.live, 0);
}

}  // namespace
