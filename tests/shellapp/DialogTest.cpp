// Dialogs: finding them by address, showing and exiting requests, the hand-overs with the dialog's scripts,
// soft keys pushed and restored, and what a page navigation does to them.

#include "NavigationFixture.h"

#include "Parvel/DialogManager.h"
#include "ondrel/Component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace shellapp {
namespace {

// What the manager and a request fired, in order.
struct Fired {
    void TopIn() { lines.push_back("top in"); }
    void TopOut() { lines.push_back("top out"); }
    void Exit(Parvel::DialogRequest* request) { lines.push_back("exit " + Utf8(request->GetURL().ToString())); }
    void Out(Parvel::DialogRequest*) { lines.push_back("out"); }
    std::vector<std::string> lines;
};

// Launches the application and lets the start page settle before it listens to the manager, so
// that fired holds only what a test itself causes.
class DialogTest : public NavigationFixture {
protected:
    void SetUp() override {
        NavigationFixture::SetUp();
        ASSERT_EQ(Launch(), "");
        ASSERT_TRUE(Navigate(u"Parvel://"));
        Settle();
        dialogs = application->GetDialogManager();
        dialogs->OnTopDialogIn.Connect(&fired, &Fired::TopIn);
        dialogs->OnTopDialogOut.Connect(&fired, &Fired::TopOut);
    }

    void TearDown() override {
        // The signals hold the address of fired, so they are disconnected while the manager still
        // exists, before the base fixture tears the application down.
        dialogs->OnTopDialogIn.Disconnect(&fired, &Fired::TopIn);
        dialogs->OnTopDialogOut.Disconnect(&fired, &Fired::TopOut);
        NavigationFixture::TearDown();
    }

    // Creates a request without showing it and records its exit. The request belongs to the
    // manager, so the reference must not be used once a frame has cleaned up an exited dialog.
    Parvel::DialogRequest& Open(const char16_t* address) {
        Parvel::DialogRequest& request = dialogs->GetDialog(tarnwell::URL(address));
        request.OnExit.Connect(&fired, &Fired::Exit);
        return request;
    }

    // A dialog is a child of the dock from Show() until the frame after its exit, so this count
    // shows whether the cleanup has happened.
    std::size_t ModalChildren() { return dialogs->GetDialogDock().GetChildren()->size(); }

    Parvel::DialogManager* dialogs = nullptr;
    Fired fired;
};

TEST_F(DialogTest, AddressesFindDialogsAndTrees) {
    EXPECT_THROW(dialogs->GetDialog(tarnwell::URL(u"Nowhere")), std::runtime_error);
    // A name without a dot is taken as a group, as in page addresses.
    EXPECT_THROW(dialogs->GetDialog(tarnwell::URL(u"Menus")), std::runtime_error);
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
    Parvel::DialogRequest& options = Open(u"Menus\\Options.dialog?mode=pick");
    // A request counts from the moment it is created, even though Show() has not been called.
    EXPECT_TRUE(dialogs->CurrentlyShowingDialog());
    EXPECT_EQ(options.GetType(), Parvel::DialogType_Simple);
    EXPECT_EQ(Utf8(Parvel::DialogManager::GetDialogTree(options.GetDialog()).GetName()), "root");
    Parvel::DialogRequest& confirm = Open(u"Confirm.dialog");
    EXPECT_EQ(dialogs->GetTopRequest(), &confirm);
    // Caught by hand because the message is compared too, which EXPECT_THROW does not offer.
    try {
        Parvel::DialogManager::GetDialogTree(confirm.GetDialog());
        ADD_FAILURE() << "a custom dialog has no tree";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "Dialog passed is not a SimpleDialog.");
    }
    // Not exited yet: reported as cancelled.
    EXPECT_EQ(confirm.GetResult().GetExitType(), Parvel::DialogExitType_Cancel);
    confirm.Exit(Parvel::DialogExitType_OK);
    options.Exit(Parvel::DialogExitType_Other);
    Settle();
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
}

// Where the list machinery sees them: positions added, as ItemsAdded reports them.
struct AddedItems {
    void Added(std::uint32_t index, std::uint32_t count) { ranges.emplace_back(index, count); }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
};

TEST_F(DialogTest, ItemTreesAreReadAndGrownThroughTheirCollections) {
    // The item tree belongs to the dialog itself, so it can be read and extended without opening a
    // request.
    const Parvel::DialogGroup& menus = *dialogs->GetRootGroup()->GetGroups().at(BString(u"Menus"));
    Parvel::DialogItem& root = Parvel::DialogManager::GetDialogTree(*menus.GetDialogs().at(BString(u"Options.dialog")));
    EXPECT_EQ(Utf8(root.GetTitle()), "All");
    ASSERT_TRUE(root.GetHasChildren());
    Parvel::DialogItemCollection& children = *root.GetChildren();
    ASSERT_EQ(children.GetCount(), 1u);
    Parvel::DialogItem& leaf = *children.GetItem(0);
    EXPECT_EQ(Utf8(leaf.GetName()), "one");
    EXPECT_FALSE(leaf.GetHasChildren());
    EXPECT_EQ(leaf.GetChildren(), nullptr);
    // There is one child, so 1 is the first index past the end. The largest value would wrap to 0
    // in a bounds check that adds one to the index.
    for (const std::uint32_t outside : {1u, 2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(children.GetItem(outside), nullptr) << outside;
        EXPECT_EQ(children.GetItemHandle(outside), nullptr) << outside;
    }

    AddedItems added;
    // Connected around a single CreateChild, so exactly one range is expected: {1, 1}, one item
    // added at position 1. It is disconnected again because the collection outlives the local
    // listener.
    children.ItemsAdded.Connect(&added, &AddedItems::Added);
    const std::shared_ptr<Parvel::DialogItem> firstHandle = children.GetItemHandle(0);
    Parvel::DialogItem& second = root.CreateChild(BString(u"two"));
    children.ItemsAdded.Disconnect(&added, &AddedItems::Added);

    EXPECT_EQ(added.ranges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}}));
    ASSERT_EQ(children.GetCount(), 2u);
    EXPECT_EQ(children.GetItem(1), &second);
    EXPECT_EQ(Utf8(second.GetName()), "two");
    EXPECT_EQ(Utf8(second.GetTitle()), "");
    EXPECT_FALSE(second.GetHasChildren());
    EXPECT_EQ(firstHandle.get(), &leaf) << "items stay in place as the collection grows";

    // A leaf has no child collection at all, and GetChildren() gives null, until its first child
    // is created.
    Parvel::DialogItem& deep = leaf.CreateChild(BString(u"deep"));
    ASSERT_TRUE(leaf.GetHasChildren());
    EXPECT_EQ(leaf.GetChildren()->GetCount(), 1u);
    EXPECT_EQ(leaf.GetChildren()->GetItem(0), &deep);
}

TEST_F(DialogTest, AShownDialogExitsOnceAndIsCleanedUpADockUpdateLater) {
    Parvel::DialogRequest& confirm = Open(u"Confirm.dialog?answer=yes");
    confirm.Show();
    // Showing blocks input until the dialog has finished animating in, which Settle() brings
    // about.
    EXPECT_FALSE(application->IsInputProcessingAllowed());
    EXPECT_EQ(ModalChildren(), 1u);
    Settle();
    EXPECT_TRUE(Logged("0 navigation - Finished animating dialog in"));
    EXPECT_TRUE(application->IsInputProcessingAllowed());
    EXPECT_EQ(fired.lines, std::vector<std::string>({"top in"}));

    confirm.Exit(Parvel::DialogExitType_OK);
    // The second exit is ignored: the result stays OK, and neither signal fires again.
    confirm.Exit(Parvel::DialogExitType_Other);
    EXPECT_EQ(fired.lines, std::vector<std::string>({"top in", "top out", "exit Confirm.dialog?answer=yes"}));
    EXPECT_EQ(confirm.GetResult().GetExitType(), Parvel::DialogExitType_OK);
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
    // Reported again, or for a request that is gone: ignored.
    dialogs->DialogOutComplete(&confirm);
    // The exit is reported at once, but the dialog stays in the dock until the next frame removes
    // it.
    EXPECT_EQ(ModalChildren(), 1u);
    Frame();
    EXPECT_TRUE(Logged("0 navigation - Cleaning up a dialog"));
    EXPECT_EQ(ModalChildren(), 0u);
}

TEST_F(DialogTest, ExitingTheOlderOfTwoLeavesTheTopAlone) {
    Parvel::DialogRequest& older = Open(u"Confirm.dialog");
    older.Show();
    Settle();
    Parvel::DialogRequest& newer = Open(u"Menus\\Options.dialog");
    fired.lines.clear();
    // The newer one is not shown: input stays with the older one's answer.
    application->AllowInputProcessing(false);
    // The older request is not the top one, so it reports its own exit but neither fires "top out"
    // nor gives input back.
    older.Exit(Parvel::DialogExitType_OK);
    EXPECT_EQ(fired.lines, std::vector<std::string>({"exit Confirm.dialog"}));
    EXPECT_FALSE(application->IsInputProcessingAllowed());
    EXPECT_EQ(dialogs->GetTopRequest(), &newer);
    // This one is the top request, so its exit fires "top out" first and its own exit after it;
    // input is allowed again once things have settled.
    newer.Exit(Parvel::DialogExitType_Cancel);
    EXPECT_EQ(fired.lines, std::vector<std::string>({"exit Confirm.dialog", "top out", "exit Menus\\Options.dialog"}));
    Settle();
    EXPECT_TRUE(Logged("0 navigation - Cleaning up a dialog that was never shown"));
    EXPECT_TRUE(application->IsInputProcessingAllowed());
}

TEST_F(DialogTest, ARequestRestoresOnlyTheSoftKeysItPushed) {
    // Saves one pair of soft keys, as a page would. The request below is never shown and so pushes
    // none, and its exit must not take this pair.
    application->SaveSoftkeyState();
    Parvel::DialogRequest& unshown = Open(u"Confirm.dialog");
    unshown.Exit(Parvel::DialogExitType_Cancel);
    log.lines.clear();
    // The page's saved pair is still there for its own restore.
    application->RestoreSoftkeySate();
    EXPECT_FALSE(Logged("0 application - Attempted to restore a LSK that isn't in the stack!"));
    // The first restore has used up the one saved pair, so a second must find the stack empty and
    // log it. Together they show that exactly one pair was left.
    application->RestoreSoftkeySate();
    EXPECT_TRUE(Logged("0 application - Attempted to restore a LSK that isn't in the stack!"));
}

TEST_F(DialogTest, ANavigationCancelsDialogsAndRefusesNewOnes) {
    Parvel::DialogRequest& shown = Open(u"Confirm.dialog");
    shown.Show();
    Settle();
    // The cancellation happens during the navigation itself, before anything settles, and fires
    // the same signals as an ordinary exit.
    ASSERT_TRUE(Navigate(u"Parvel://First.page"));
    EXPECT_EQ(shown.GetResult().GetExitType(), Parvel::DialogExitType_Cancel);
    EXPECT_EQ(fired.lines, std::vector<std::string>({"top in", "top out", "exit Confirm.dialog"}));

    fired.lines.clear();
    // The navigation is still under way, so dialogs are disabled, yet a request can still be
    // created and exited.
    Parvel::DialogRequest& refused = Open(u"Menus\\Options.dialog");
    refused.Exit(Parvel::DialogExitType_Other);
    // Showing it after its exit only logs the refusal; no second exit is reported.
    refused.Show();
    EXPECT_TRUE(Logged("0 navigation - Got a request to show a dialog while dialogs are disabled"));
    EXPECT_EQ(fired.lines, std::vector<std::string>({"top out", "exit Menus\\Options.dialog"}));

    Parvel::DialogRequest& late = Open(u"Confirm.dialog");
    // Here Show() itself has to cancel the request. A request that has not exited reports Cancel
    // as well, so the missing component is what shows that no dialog was built.
    late.Show();
    EXPECT_EQ(late.GetResult().GetExitType(), Parvel::DialogExitType_Cancel);
    EXPECT_EQ(late.GetComponent(), nullptr);
    Settle();
    // Dialogs are enabled again once the navigation has completed.
    EXPECT_TRUE(dialogs->IsEnabled());
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
}

TEST_F(DialogTest, AThousandDialogsAndNavigationsLeaveNothingBehind) {
    const char16_t* pages[] = {u"Parvel://First.page", u"Parvel://Default.page"};
    for (int round = 0; round < 1000; ++round) {
        Parvel::DialogRequest& request = dialogs->GetDialog(tarnwell::URL(u"Confirm.dialog"));
        request.Show();
        if (round % 3 == 0) {
            // Rounds 0, 3, 6 and so on are even and odd in turn, so each navigation goes to the
            // other page.
            ASSERT_TRUE(Navigate(pages[round % 2]));
        }
        Frame();
        // A navigation has cancelled it already.
        if (dialogs->GetTopRequest() == &request) request.Exit(Parvel::DialogExitType_OK);
        // Settling only every fifth round lets unfinished animations and navigations run into the
        // next rounds.
        if (round % 5 == 0) Settle();
    }
    Settle();
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
    EXPECT_EQ(ModalChildren(), 0u);
    // After all the navigations a single page request remains, so finished ones do not pile up in
    // the chain.
    EXPECT_EQ(RequestChainLength(), 1u);
}

}  // namespace
}  // namespace shellapp
