// Requests as page scripts see them ("_request"): what they answer while they run, the hand-over that waits for
// a script's NavigateComplete, and handles that raise once the request has been cleaned up.

#include "NavigationScriptFixture.h"

#include "Parvel/Request.h"

namespace shellscript {
namespace {

using Bstrlib::BString;

class RequestScriptTest : public NavigationScriptFixture {
protected:
    // Publishes the request on screen as "_request", exactly as page scripts get it.
    void PublishCurrentRequest() { navigation().GetCurrentRequest()->SetAsGlobal(state); }

    // Answers whether the navigation was accepted, not whether it is finished; the hand-over from
    // the previous request goes on until Settle.
    bool Navigate(const char16_t* address) { return navigation().Navigate(tarnwell::URL(address)); }
};

TEST_F(RequestScriptTest, ARequestAnswersItsPageGroupAddressAndPredecessor) {
    // The global is set once and doesn't follow later navigations, so it is published again after
    // each one that a test wants to see.
    PublishCurrentRequest();
    EXPECT_EQ(Outcome("_request.Page.Title .. ' ' .. _request:GetPage().Title"), "Top Top");
    EXPECT_EQ(Outcome("_request.PageGroup == navigation.TopLevelPageGroup"), "true");
    EXPECT_EQ(Outcome("_request.PageGroup.Path:ToString()"), "Parvel://");
    EXPECT_EQ(Outcome("_request.URL:ToString()"), "Parvel://Top.page");
    EXPECT_EQ(Outcome("_request.HasPreviousRequest"), "false");
    EXPECT_EQ(Outcome("_request.PreviousRequest"), "nil");

    // There is no Settle after this navigation on purpose: the hand-over would finish, and the
    // predecessor asked for below would be gone.
    ASSERT_TRUE(Navigate(u"Parvel://Right.page"));
    PublishCurrentRequest();
    EXPECT_EQ(Outcome("_request:GetURL():ToString()"), "Parvel://Right.page");
    EXPECT_EQ(Outcome("_request:GetHasPreviousRequest()"), "true");
    EXPECT_EQ(Outcome("_request.PreviousRequest.URL:ToString()"), "Parvel://Top.page");
    EXPECT_TRUE(FailsWith("_request.URL = nil", "Attempt to set immutable variable: URL"));
}

TEST_F(RequestScriptTest, AListenerOfNavigateOutToHoldsTheHandOverUntilNavigateComplete) {
    PublishCurrentRequest();
    // The script keeps its own global for the request it will leave. Having a listener on
    // NavigateOutTo is what makes the request wait for NavigateComplete.
    ASSERT_EQ(Run("leaving = _request\n"
                  "direction = nil\n"
                  "leaving.NavigateOutTo:connect(function(to) direction = to end)"),
              "");
    ASSERT_TRUE(Navigate(u"Parvel://Right.page"));
    // Without the listener this would complete the hand-over and clean up the old request, as in
    // the next test.
    Settle();
    EXPECT_EQ(Eval("direction"), "0") << "requests are made with the direction None";
    EXPECT_EQ(Outcome("leaving.URL:ToString()"), "Parvel://Top.page") << "the previous page waits for its script";

    ASSERT_EQ(Run("leaving:NavigateComplete()"), "");
    Settle();
    // The first call released the request, so a second one finds only a dead handle.
    EXPECT_TRUE(FailsWith("leaving:NavigateComplete()", "Invalid argument 1 (the object no longer exists)"));
    EXPECT_EQ(navigation().GetCurrentRequest()->GetHasPreviousRequest(), false);
}

TEST_F(RequestScriptTest, HandlesOfACleanedUpRequestRaiseInsteadOfReachingIt) {
    PublishCurrentRequest();
    // Four handles taken while the request lives: the request, its address, one of its events, and
    // its page. The first three end with the request.
    ASSERT_EQ(Run("kept = _request\n"
                  "address = _request.URL\n"
                  "arriving = _request.NavigateInFrom\n"
                  "shown = _request.Page"),
              "");
    ASSERT_TRUE(Navigate(u"Parvel://Right.page"));
    Settle();

    // The last entry uses "_request" itself, which still names the old request because nothing has
    // been published since the navigation.
    for (const char* use : {"kept.Page", "kept:GetURL()", "kept.HasPreviousRequest", "kept:NavigateComplete()",
                            "address:ToString()", "arriving:connect(print)", "_request.NavigateOutTo"}) {
        SCOPED_TRACE(use);
        // The assignment turns each expression into a statement; "kept.Page" alone would not
        // compile in Lua, and the failure would be the wrong one.
        EXPECT_TRUE(FailsWith(std::string("local _ = ") + use, "Invalid argument 1 (the object no longer exists)"));
    }
    EXPECT_EQ(Outcome("shown.Title"), "Top") << "the page itself belongs to the configuration and lives on";
    PublishCurrentRequest();
    EXPECT_EQ(Outcome("_request.URL:ToString()"), "Parvel://Right.page");
}

}  // namespace
}  // namespace shellscript
