// Dialog requests as page and dialog scripts drive them: asking the manager, exiting once, cancelling all,
// the hand-overs reported back by scripts, one result per request, and handles that fail once the request has
// been cleaned up.

#include "DialogScriptFixture.h"

#include <utility>
#include <vector>

namespace shellscript {
namespace {

using DialogRequestScriptTest = DialogScriptFixture;

// Exit stores the type and raises OnDialogOut. A connected listener then keeps the request open
// until DialogOutComplete is called, which is why the two steps are checked separately.
TEST_F(DialogRequestScriptTest, ASecondExitKeepsTheFirstTypeAndTheManagerHearsOnce) {
    ASSERT_EQ(Run("outs, exits = 0, 0\n"
                  "dialogs.OnDialogOut:connect(function() outs = outs + 1 end)\n"
                  "request = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "request.OnExit:connect(function() exits = exits + 1 end)\n"
                  "request:Exit(DialogExitType_OK)\n"
                  "request:Exit(DialogExitType_Cancel)"),
              "");
    // 0 is the stored form of DialogExitType_OK; had the second call won, this would be 1.
    EXPECT_EQ(Eval("request.Result.ExitType"), "0");
    EXPECT_EQ(Eval("outs"), "1");
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "true") << "still going out";

    // The repeated report must be harmless: OnExit still counts one call.
    ASSERT_EQ(Run("dialogs:DialogOutComplete(request)\ndialogs:DialogOutComplete(request)"), "");
    EXPECT_EQ(Eval("exits"), "1");
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "false");
}

TEST_F(DialogRequestScriptTest, ExitTakesTheIntegerPartOfItsNumber) {
    // The fraction is rounded down, not cut off: 1.9 gives 1, but -0.5 gives -1 where truncation
    // would give 0. A nil is accepted and stored as 0, the same value as OK.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DialogExitType_Other", "2"}, {"1.9", "1"}, {"-0.5", "-1"}, {"nil", "0"}};
    for (const auto& [argument, stored] : cases) {
        // Each case needs a new request, since a second Exit on the same one would keep the first
        // type.
        ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Confirm.dialog'))\nrequest:Exit(" + argument + ")"), "");
        EXPECT_EQ(Eval("request:GetResult():GetExitType()"), stored) << argument;
    }
}

TEST_F(DialogRequestScriptTest, CancelEndsEveryRequestStillShowingNewestFirst) {
    // The listener records requests without completing them, so whatever exits below stays in its
    // going-out state.
    ASSERT_EQ(Run("order = {}\n"
                  "dialogs.OnDialogOut:connect(function(request) order[#order + 1] = request end)\n"
                  "dialogs:CancelCurrentRequests()"),
              "");
    EXPECT_EQ(Eval("#order"), "0") << "nothing showing, nothing to cancel";

    // done exits before the cancel and so enters order first. The handles passed to the listener
    // need not be the same Lua values as the globals, so names are found with swig_equals rather
    // than by using requests as table keys.
    ASSERT_EQ(Run("older = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "done = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "done:Exit(DialogExitType_OK)\n"
                  "newer = dialogs:GetDialog(URL('Menus\\\\Options.dialog'))\n"
                  "dialogs:CancelCurrentRequests()\n"
                  "names = {}\n"
                  "for i, request in ipairs(order) do\n"
                  "  for name, known in pairs({older = older, done = done, newer = newer}) do\n"
                  "    if swig_equals(request, known) then names[i] = name end\n"
                  "  end\n"
                  "end"),
              "");
    // done appears once, so cancelling did not announce it again; the other two follow from newest
    // to oldest.
    EXPECT_EQ(Eval("table.concat(names, ' ')"), "done newer older");
    // The digits are older 1, newer 1 and done 0: cancelling gives its own type to the open
    // requests and leaves the earlier OK alone.
    EXPECT_EQ(Eval("older.Result.ExitType .. newer.Result.ExitType .. done.Result.ExitType"), "110");
}

// No OnDialogOut listener is connected here, so nobody would call DialogOutComplete, and Exit has
// to finish the request by itself.
TEST_F(DialogRequestScriptTest, ADialogIsCurrentFromItsRequestOn) {
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "false");
    ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Confirm.dialog'))"), "");
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "true") << "before it is shown";
    ASSERT_EQ(Run("request:Exit(DialogExitType_Cancel)"), "");
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "false") << "gone out at once without listeners";
}

TEST_F(DialogRequestScriptTest, FailuresReachTheScriptAsErrors) {
    EXPECT_TRUE(FailsWith("dialogs:GetDialog(URL('Nowhere.dialog'))", "DialogManager::GetDialog Cannot find dialog"));
    EXPECT_EQ(Eval("tostring(dialogs:CurrentlyShowingDialog())"), "false") << "no request was made";
    ASSERT_EQ(Run("custom = dialogs:GetDialog(URL('Confirm.dialog'))"), "");
    // Confirm.dialog can be requested but has no item tree, so GetDialogTree refuses it. In colon
    // calls the manager is argument 1, which makes the parameter argument 2; a plain string is not
    // converted to a URL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dialogs:GetDialogTree(custom:GetDialog())", "Dialog passed is not a SimpleDialog."},
        {"dialogs:GetDialogTree(nil)", "Invalid argument 2"},
        {"dialogs:GetDialog(nil)", "Invalid argument 2"},
        {"dialogs:GetDialog('Confirm.dialog')", "Invalid argument 2"},
        {"dialogs.GetDialog(custom, URL('Confirm.dialog'))", "Invalid argument 1"},
        {"custom.Result = nil", "Attempt to set immutable variable: Result"},
        {"custom.OnExit = nil", "Attempt to set immutable variable: OnExit"},
        {"custom:GetDialog().URL = nil", "Attempt to set immutable variable: URL"},
    };
    for (const auto& [chunk, message] : cases) EXPECT_TRUE(FailsWith(chunk, message)) << chunk;
}

TEST_F(DialogRequestScriptTest, ARequestHasOneResultThatTheManagersHandlersSee) {
    // The value is written through the kept handle and the type through a newly fetched one, then
    // both are read the other way round, so a copy made by either getter would show.
    ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Menus\\\\Options.dialog'))\n"
                  "result = request.Result\n"
                  "same = swig_equals(result, request:GetResult())\n"
                  "result.UserValue = 'picked'\n"
                  "request:GetResult():SetExitType(DialogExitType_Other)"),
              "");
    EXPECT_EQ(Eval("tostring(same)"), "true");
    EXPECT_EQ(Eval("request.Result:GetUserValue() .. ' ' .. result.ExitType"), "picked 2");
    Parvel::DialogRequest& request = *dialogs->GetTopRequest();
    EXPECT_EQ(shellapp::Utf8(request.GetResult().GetUserValue()), "picked");

    // Reads the value while the event is running, which proves that the result is already filled
    // in when the manager's handlers are called.
    struct Seen {
        void Out(Parvel::DialogRequest* out) { value = shellapp::Utf8(out->GetResult().GetUserValue()); }
        std::string value;
    } seen;
    dialogs->OnDialogOut.Connect(&seen, &Seen::Out);
    ASSERT_EQ(Run("request:Exit(DialogExitType_OK)"), "");
    // seen is a local that the event was given by address, so it is disconnected before it goes
    // out of scope.
    dialogs->OnDialogOut.Disconnect(&seen, &Seen::Out);
    EXPECT_EQ(seen.value, "picked");
}

TEST_F(DialogRequestScriptTest, AddressesAreCopiesOwnedByTheScript) {
    // Appending to a returned address must change that copy alone. The texts are kept first,
    // because the request and its definition are compared with them afterwards.
    ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Menus\\\\Options.dialog'))\n"
                  "before = request.URL:ToString()\n"
                  "request:GetURL():AppendToPath('more')\n"
                  "definition = request:GetDialog().URL:ToString()\n"
                  "request:GetDialog():GetPath():AppendToPath('more')"),
              "");
    EXPECT_EQ(Eval("tostring(request.URL:ToString() == before)"), "true");
    EXPECT_EQ(Eval("tostring(request:GetDialog().URL:ToString() == definition)"), "true");
    EXPECT_EQ(Eval("request:GetType()"), "1");
}

TEST_F(DialogRequestScriptTest, TheDefinitionAnswersWithTheAddressItWasAskedForParametersIncluded) {
    // The backslash is escaped twice, once for C++ and once for the Lua string, so the URL
    // receives a single one.
    for (const std::string address : {"Menus\\\\Options.dialog?choice=2&from=home", "Confirm.dialog?x=1"}) {
        ASSERT_EQ(Run("request = dialogs:GetDialog(URL('" + address + "'))"), "") << address;
        EXPECT_EQ(Eval("request:GetDialog().URL:ToString()"), Eval("request.URL:ToString()")) << address;
        // Equality alone would also hold if both addresses had lost their parameters. The final
        // true asks for a plain search, as a question mark is special in Lua patterns.
        EXPECT_EQ(Eval("tostring(request:GetDialog().URL:ToString():find('?', 1, true) ~= nil)"), "true") << address;
    }
}

TEST_F(DialogRequestScriptTest, ScriptsRunTheHandOversWithTheRequestsTheyAreGiven) {
    // Both manager listeners only keep the request they are given, so the test decides when each
    // hand-over is reported complete.
    ASSERT_EQ(Run("dialogs.OnDialogIn:connect(function(request) incoming = request end)\n"
                  "dialogs.OnDialogOut:connect(function(request) outgoing = request end)\n"
                  "request = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "request.OnShow:connect(function(shown) showed = swig_equals(shown, request) end)\n"
                  "request:Show()"),
              "");
    // Showing is not checked straight after Show; Settle lets the pending work run first.
    Settle();
    EXPECT_EQ(Eval("tostring(showed)"), "true");
    EXPECT_EQ(Eval("tostring(swig_equals(incoming, request))"), "true");
    EXPECT_FALSE(application->IsInputProcessingAllowed()) << "until the dialog's script reports it has come in";
    ASSERT_EQ(Run("dialogs:DialogInComplete(incoming)"), "");
    EXPECT_TRUE(application->IsInputProcessingAllowed());

    // outgoing is read with no Settle in between, so OnDialogOut must be raised within the Exit
    // call.
    ASSERT_EQ(Run("request:Exit(DialogExitType_OK)"), "");
    EXPECT_EQ(Eval("tostring(swig_equals(outgoing, request))"), "true");
    EXPECT_TRUE(dialogs->CurrentlyShowingDialog()) << "until the dialog's script reports it has gone out";
    // Unlike GetDialog, this method takes nil without raising an error, and the real report after
    // it still counts.
    ASSERT_EQ(Run("dialogs:DialogOutComplete(nil)\ndialogs:DialogOutComplete(outgoing)"), "");
    EXPECT_FALSE(dialogs->CurrentlyShowingDialog());
    Settle();
    EXPECT_TRUE(application->IsInputProcessingAllowed());
}

TEST_F(DialogRequestScriptTest, ARequestShowsOnceHoweverOftenItIsAsked) {
    // Two calls come before the dialog has settled in and a third comes after, so both a pending
    // and a finished show must ignore repeats.
    ASSERT_EQ(Run("shows = 0\n"
                  "request = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "request.OnShow:connect(function() shows = shows + 1 end)\n"
                  "request:Show()\n"
                  "request:Show()"),
              "");
    Settle();
    ASSERT_EQ(Run("request:Show()"), "");
    Settle();
    EXPECT_EQ(Eval("shows"), "1");
    // A single child in the dock shows that the repeats added no second dialog, which the event
    // count alone would not prove.
    EXPECT_EQ(dialogs->GetDialogDock().GetChildren()->size(), 1u);
    ASSERT_EQ(Run("request:Exit(DialogExitType_OK)"), "");
    Settle();
    EXPECT_EQ(dialogs->GetDialogDock().GetChildren()->size(), 0u);
    EXPECT_TRUE(application->IsInputProcessingAllowed());
}

TEST_F(DialogRequestScriptTest, TheDialogsScriptEndsItAndEveryHandleFailsOnceItIsCleanedUp) {
    // The listener turns the result into text while the request is still alive. The result, event
    // and request handles are kept on purpose, to be tried again after the clean-up.
    ASSERT_EQ(Run("request = dialogs:GetDialog(URL('Confirm.dialog'))\n"
                  "request.OnExit:connect(function(request)\n"
                  "  exited = request\n"
                  "  seen = request.Result.UserValue .. ' ' .. request.Result.ExitType\n"
                  "end)\n"
                  "result, shown = request.Result, request.OnShow\n"
                  "request:Show()"),
              "");
    Settle();
    // The dialog runs in a Lua state of its own, where the global _dialog is the request. The
    // chunk below therefore runs there, while the OnExit listener fills globals of the page's
    // state.
    lua_State* dialogState = TopDialogState();
    ASSERT_NE(dialogState, nullptr);
    EXPECT_EQ(testkit::Eval(dialogState, "return swig_type(_dialog)"), "Parvel::DialogRequest *");
    EXPECT_EQ(Run("_dialog.Result.UserValue = 'yes'\n_dialog:Exit(DialogExitType_OK)", dialogState), "");
    EXPECT_EQ(Eval("seen"), "yes 0") << "OnExit reads the result the dialog left";
    EXPECT_EQ(Eval("swig_type(exited)"), "Parvel::DialogRequest *");

    Settle();
    EXPECT_EQ(dialogs->GetDialogDock().GetChildren()->size(), 0u) << "cleaned up";
    // The handles cover the request, a second handle to it, its result and its event, through
    // methods, an attribute read and an attribute write. The object counts as argument 1 in all of
    // these, so the message is the same. The read is assigned to a local because a bare expression
    // is not a Lua statement.
    for (const char* chunk : {"request:GetType()", "exited:Show()", "local url = request.URL", "result:GetUserValue()",
                              "result.ExitType = 1", "shown:connect(print)"}) {
        EXPECT_TRUE(FailsWith(chunk, "Invalid argument 1 (the object no longer exists)")) << chunk;
    }
}

}  // namespace
}  // namespace shellscript
