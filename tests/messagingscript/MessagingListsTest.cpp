// Messages, accounts and conversations in list views: a live query result realised in a ListView through
// LibraryGeneratorMailMessage, accounts through LibraryGeneratorMailAccount, and a conversation in a
// SequentialListView through the sequential generators, each following the store.

#include "MessagingMovie.h"

#include <gtest/gtest.h>

namespace messagingscript {
namespace {

// SetUp runs this once, which leaves marks as a global for the later chunks of a test. Realized
// indexes start at 0, so the loop ends at the count minus one; two entries that each have a header
// read "h-h-".
const char* const kMarks = R"(
-- The run of a sequential generator as "h" (a header) and "-" (an item) marks.
function marks(g)
    local out = {}
    for i = 0, g:GetRealizedItemCount() - 1 do
        out[#out + 1] = g:IsRealizedItemAHeader(i) and "h" or "-"
    end
    return table.concat(out)
end
)";

// The inbox holds "first" and "second" from two numbers, and Sent Items a reply to the first
// number. An inbox query therefore shows first and second, while the conversation with +4611111
// shows first and sent reply.
class MessagingListsTest : public MessagingMovie {
protected:
    // The base class goes first, since the stores and the script state used below have to exist.
    // Run answers an empty string on success and the error text otherwise; a fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        MessagingMovie::SetUp();
        first = Deliver(store_sim::Inbox(sms), Text(u"+4611111", u"first", 10));
        Deliver(store_sim::Inbox(sms), Text(u"+4622222", u"second", 20));
        Deliver(store_sim::SentItems(sms), Text(u"+4611111", u"sent reply", 15));
        // Notifications of the three deliveries are handed out before a test opens its query, so
        // what it sees later comes from its own changes.
        store_sim::DeliverNotifications();
        ASSERT_EQ(Run(kMarks), "");
    }

    // The conversation with +4611111 as the global `conversation`, its inbox rows decided.
    void OpenConversation() {
        // The count of 2 is "first" plus "sent reply"; "second" belongs to another number.
        // Checking it here separates a conversation that was not filled from a fault in the list
        // view under test.
        ASSERT_EQ(Run("conversation = MessageThreader('Anna', '+4611111', nil)"), "");
        Settle();
        ASSERT_EQ(Run("eq(conversation:GetCount(), 2)"), "");
    }

    // Entry id of the message "first", kept so that a test can delete it from the store behind the
    // script's back.
    mapi::EntryId first;
};

// Globals such as created, shown, kept and fromEvent carry state from one Run to the next, while
// the store is changed from C++ in between.
TEST_F(MessagingListsTest, AQueryResultFillsAListViewAndFollowsTheStore) {
    // The handler is connected before SetGenerator, so it hears of the first items too. The
    // script's own reference is then dropped and collected, which shows that the view alone keeps
    // the generator alive; shown is fetched back from the view afterwards.
    ASSERT_EQ(Run(R"(
        local g = LibraryGeneratorMailMessage(MailDatabase("SMS", nil):Select(nil, nil), movie, "home", 3)
        created = {}
        g.ItemCreated:connect(function(message, item)
            created[#created + 1] = message:GetSubject()
            fromEvent = fromEvent or message
        end)
        list:SetLayout(rows())
        list:SetGenerator(g)
        g = nil
        collectgarbage()
        step(2)
        eq(table.concat(created, ","), "first,second")
        shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::database::MailMessage > *", "the generator's own class")
        eq(shown:GetData(1):GetSubject(), "second")
        eq(shown:GetData(2), nil)
        eq(shown:GetDataForItem(shown:GetItem(0)):GetSubject(), "first")
        eq(swig_type(shown.Collection), "ICollection< Parvel::database::MailMessage > *")
        kept = shown:GetData(0)
    )"),
              "");
    // Settle brings the delivery to the query result, and the step(2) that follows lets the view
    // realize the new row. Leaving either out would compare too early.
    Deliver(store_sim::Inbox(sms), Text(u"+4633333", u"third", 30));
    Settle();
    // The joined list gains just "third", so the rows already shown were not created a second
    // time.
    ASSERT_EQ(Run("step(2) eq(shown:GetData(2):GetSubject(), 'third') "
                  "eq(table.concat(created, ','), 'first,second,third')"),
              "");
    // After the deletion index 0 answers "second", yet the two references taken earlier still read
    // "first": data handed to a script does not follow the index it came from.
    store_sim::DeleteMessage(first);
    Settle();
    EXPECT_EQ(Run(R"(
        step(2)
        eq(shown.Collection:GetCount(), 2, "the deletion reached the list")
        eq(shown:GetData(0):GetSubject(), "second")
        eq(kept:GetSubject(), "first", "data taken from the generator holds its message")
        eq(fromEvent:GetSubject(), "first", "and so does a message an ItemCreated handler kept")
    )"),
              "");
}

// ItemCreated passes the account itself, so the name heard in the event and the name read by
// GetData(0) have to agree.
TEST_F(MessagingListsTest, AccountsFillAListView) {
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorMailAccount(MailAccountDatabase(nil):Select(nil, nil), movie, "home", 3)
        local names = {}
        g.ItemCreated:connect(function(account, item) names[#names + 1] = account:GetAccountName() end)
        list:SetLayout(rows())
        list:SetGenerator(g)
        step(2)
        eq(table.concat(names, ","), "Work")
        eq(g:GetData(0):GetAccountName(), "Work")
    )"),
              "");
}

// The entries come in time order, 10 before 15, though they lie in different folders. No header
// component is set, so a realized index here equals the entry's index, and one past the end
// answers nil.
TEST_F(MessagingListsTest, AConversationFillsASequentialListViewAndFollowsADeliveredMessage) {
    OpenConversation();
    ASSERT_EQ(Run(R"(
        local g = SequentialLibraryGeneratorIThreadedMessage(conversation, movie, "home", 3)
        bodies = {}
        g.ItemCreated:connect(function(entry, item) bodies[#bodies + 1] = entry:GetMessageBody() end)
        thread:SetLayout(lines())
        thread:SetGenerator(g)
        step(2)
        eq(table.concat(bodies, ","), "first,sent reply")
        shown = thread:GetGenerator()
        eq(swig_type(shown), "ondrel::SequentialLibraryGenerator< Parvel::database::IThreadedMessage > *")
        eq(shown:GetDataByRealizedIndex(1):GetMessageBody(), "sent reply")
        eq(shown:GetDataByRealizedIndex(5), nil)
        eq(swig_type(shown.Collection), "ICollection< Parvel::database::IThreadedMessage > *")
    )"),
              "");
    // Same number and a later time, 50 against 15, so the message joins this conversation at its
    // end, at realized index 2. The bodies list shows that only this entry was created anew.
    Deliver(store_sim::Inbox(sms), Text(u"+4611111", u"newest", 50));
    Settle();
    EXPECT_EQ(Run(R"(
        step(2)
        eq(conversation:GetCount(), 3)
        eq(table.concat(bodies, ","), "first,sent reply,newest")
        eq(shown:GetDataByRealizedIndex(2):GetMessageBody(), "newest")
    )"),
              "");
}

// Each case puts a new generator on the same view and reads the resulting run. The first entry
// gets a header whatever the listeners answer, provided a header component is set; the answer
// decides only for the second. So "yes" gives "h-h-", 0 gives "h--", and without a header
// component even "yes" gives "--".
TEST_F(MessagingListsTest, HeaderComponentFormsAndGroupAnswers) {
    OpenConversation();
    // (how the header component is set, the group function's listeners, the run's marks)
    EXPECT_EQ(Run(R"(
        local yes = function() return true end
        local cases = {
            {"by library id", function(g) g:SetHeaderComponent(movie, "home", 3) end, {yes}, "h-h-"},
            {"by library and component name", function(g) g:SetHeaderComponent(movie, "home", "Row") end, {yes},
             "h-h-"},
            {"no header component", function(g) end, {yes}, "--"},
            {"a failing listener answers 0", function(g) g:SetHeaderComponent(movie, "home", 3) end,
             {function() error("broken") end}, "h--"},
            {"the last listener's answer counts", function(g) g:SetHeaderComponent(movie, "home", 3) end,
             {yes, function() return 0 end}, "h--"},
        }
        for _, case in ipairs(cases) do
            local name, bind, listeners, expected = case[1], case[2], case[3], case[4]
            local g = SequentialLibraryGeneratorIThreadedMessage(conversation, movie, "home", 3)
            bind(g)
            for _, listener in ipairs(listeners) do g.GroupFunction:connect(listener) end
            thread:SetGenerator(g)
            thread:SetLayout(lines())
            step(2)
            eq(marks(g), expected, name)
        end
    )"),
              "");
    // Two arguments fit neither the form with a number nor the one with a component name, and the
    // error names the flattened class_method function instead of the method.
    EXPECT_TRUE(
        FailsWith("SequentialLibraryGeneratorIThreadedMessage(conversation, movie, 'home', 3)"
                  ":SetHeaderComponent(movie, 'home')",
                  "No matching function for overloaded "
                  "'SequentialLibraryGeneratorIThreadedMessage_SetHeaderComponent'"));
}

// With two entries there is one neighbouring pair, so seen can only come from comparing "sent
// reply" with "first". The global copy outlives the handler's call and is read again once the view
// has let go of the generator.
TEST_F(MessagingListsTest, TheGroupFunctionComparesPlainCopiesOfNeighbours) {
    OpenConversation();
    EXPECT_EQ(Run(R"(
        local g = SequentialLibraryGeneratorIThreadedMessage(conversation, movie, "home", 3)
        g:SetHeaderComponent(movie, "home", 3)
        local seen
        g.GroupFunction:connect(function(entry, previous)
            seen = entry:GetMessageBody() .. "/" .. previous:GetMessageBody()
            copy = entry
            return 1
        end)
        thread:SetGenerator(g)
        thread:SetLayout(lines())
        step(2)
        eq(seen, "sent reply/first", "data, then the previous data")
        thread:SetGenerator(nil)
        collectgarbage()
        eq(copy:GetMessageBody(), "sent reply", "a kept copy is the script's own")
    )"),
              "");
}

// The handler answers through its holder arguments: node.value carries the component it made, and
// handled.value = true marks the entry as taken care of. Both entries pass through it, so the list
// of bodies matches the realized count.
TEST_F(MessagingListsTest, AScriptMakesTheConversationsNodes) {
    OpenConversation();
    EXPECT_EQ(Run(R"(
        local g = LUASequentialGeneratorIThreadedMessage(conversation)
        local made = {}
        g.ExtendInternalCreateNode:connect(function(entry, node, handled)
            made[#made + 1] = entry:GetMessageBody()
            node.value = g:CreateComponentFromLibrary(movie, "home", 3)
            handled.value = true
        end)
        thread:SetLayout(lines())
        thread:SetGenerator(g)
        step(2)
        eq(table.concat(made, ","), "first,sent reply")
        eq(g:GetRealizedItemCount(), 2)
        eq(swig_type(thread:GetGenerator()), "ondrel::LUASequentialGenerator< Parvel::database::IThreadedMessage > *")
    )"),
              "");
}

// The class helper reads the type name from a value's metatable. The wrong assignment is wrapped
// in pcall, so its message is recorded and the same handler can go on to supply a valid node. The
// size reply of 72 is checked by position: the first entry starts at y 0, so the second lies one
// height below, at -72.
TEST_F(MessagingListsTest, TheConversationHooksHandScriptsTheModulesHolders) {
    OpenConversation();
    EXPECT_EQ(Run(R"(
        local function class(value) return getmetatable(value)[".type"] end
        local function raised(f)
            local ok, e = pcall(f)
            return not ok and e or "nothing raised"
        end
        local g = LUASequentialGeneratorIThreadedMessage(conversation)
        local seen = {}
        g.ExtendInternalCreateNode:connect(function(entry, node, handled)
            seen.node = class(node)
            seen.handled = class(handled)
            seen.wrong = raised(function() node.value = Vector3F() end)
            node.value = g:CreateComponentFromLibrary(movie, "home", 3)
            handled.value = true
        end)
        g.ExtendInternalGetItemSize:connect(function(viewport, itemSize, headerSize, index, size, handled)
            seen.size = class(size)
            seen.viewport = class(viewport)
            size.value = Vector3F(0, 72, 0)
            handled.value = true
        end)
        thread:SetLayout(lines())
        thread:SetGenerator(g)
        step(2)
        eq(seen.node, "out_paramIListItemp_2")
        eq(seen.wrong, "Error in out_paramIListItemp_2_set, expected a ondrel::IListItem * at argument number 2\n")
        eq(seen.size, "out_paramVector3F_2")
        eq(seen.handled, "out_param_bool", "the engine module's flag")
        eq(seen.viewport, "Vector3F", "sizes as the engine's values")
        eq(g:GetRealizedItemCount(), 2)
        eq(g:GetItem(1).Position.value.y, -72, "the second entry below the size replied through the holder")
    )"),
              "");
}

}  // namespace
}  // namespace messagingscript
