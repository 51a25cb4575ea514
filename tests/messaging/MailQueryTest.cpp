// Mail conditions and sort orders: comparisons, row and message tests, joins read from left to right, deep
// copies, and the order of loaded messages.

#include "Exception.h"
#include "StoreFixture.h"
#include "query/MailComparer.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"

#include <boost/make_shared.hpp>

#include <random>

namespace messaging_test {
namespace {

using Bstrlib::BString;
using boost::gregorian::date;
using Parvel::database::BooleanOperator;
using Parvel::database::MailDateComparer;
using Parvel::database::MailSortBy;
using Parvel::database::MailTextComparer;
using Parvel::database::MailWhereCondition;
using Parvel::database::Operator;
using Parvel::database::SortDirection;
using mapi::PropValue;
namespace tags = mapi::tags;

// FILETIME counts 100-nanosecond units, so a day is 24 * 3600 seconds times 10,000,000 units.
constexpr std::uint64_t kUnitsPerDay = 864000000000ull;
// 2023-03-01 as a FILETIME at midnight UTC.
const std::uint64_t kMarch1 = static_cast<std::uint64_t>((date(2023, 3, 1) - date(1601, 1, 1)).days()) * kUnitsPerDay;

// Builds a table row in which only the sender, address, subject and delivery time vary. It has no
// recipient column, so a "Receiver" test on such a row has to get its answer from the phone line
// and the isInbox argument.
mapi::Row MakeRow(const char16_t* sender, const char16_t* address, const char16_t* subject, std::uint64_t time) {
    return {PropValue::Binary(tags::kEntryId, {1}),        PropValue::Text(tags::kSenderName, sender),
            PropValue::Text(tags::kSenderEmailAddress, address), PropValue::Text(tags::kSubject, subject),
            PropValue::Time(tags::kDeliveryTime, time),    PropValue::Long(tags::kSize, 10),
            PropValue::Text(tags::kMessageClass, u"IPM.SMStext"), PropValue::Long(tags::kMessageFlags, 0),
            PropValue::Long(tags::kMessageStatus, 0)};
}

boost::shared_ptr<MailWhereCondition> Text(const char16_t* field, Operator op, const char16_t* value) {
    auto condition = boost::make_shared<MailWhereCondition>();
    // The value must be wrapped in BString. SetCondition is also overloaded on bool, and C++
    // prefers the built-in conversion from pointer to bool over a conversion through a class, so a
    // bare literal would select the wrong overload.
    condition->SetCondition(BString(field), op, BString(value));
    return condition;
}

// One expected row serves both comparers, so each case pairs two texts with two days that stand in
// the same order. Entry 0 holds for equal values, 1 for different ones, 3 for a candidate below
// the value, 4 above, 5 below or equal, 6 above or equal. Entries 2 and 7 hold for nothing. "Anna"
// against "anna" counts as below because text is compared with case, and capitals have the lower
// codes.
TEST(MailComparerTest, OperatorsOnTextAndDays) {
    // Expected answers for the operator values 0 to 7 (7 is no operator).
    const struct {
        // The candidate is the left operand: "a" with value "b" satisfies operator 3 because "a"
        // comes before "b".
        const char16_t* candidate;
        const char16_t* value;
        int dayCandidate;
        int dayValue;
        bool expected[8];
    } cases[] = {
        {u"a", u"b", 1, 2, {false, true, false, true, false, true, false, false}},
        {u"b", u"b", 2, 2, {true, false, false, false, false, true, true, false}},
        {u"b", u"a", 2, 1, {false, true, false, false, true, false, true, false}},
        {u"Anna", u"anna", 1, 2, {false, true, false, true, false, true, false, false}},
        {u"ab", u"a", 2, 1, {false, true, false, false, true, false, true, false}},
    };
    for (const auto& c : cases) {
        for (int op = 0; op < 8; ++op) {
            const MailTextComparer text(u"Sender", static_cast<Operator>(op), c.value, "test", 0);
            EXPECT_EQ(text.Compare(c.candidate), c.expected[op]) << platform::Utf16ToUtf8(c.candidate) << " op " << op;
            const MailDateComparer day(u"DeliveryTime", static_cast<Operator>(op),
                                       date(2023, 3, 1) + boost::gregorian::days(c.dayValue), "test", 0);
            EXPECT_EQ(day.Compare(date(2023, 3, 1) + boost::gregorian::days(c.dayCandidate)), c.expected[op])
                << c.dayCandidate << " op " << op;
        }
    }
}

class MailQueryTest : public StoreFixture {};

// IsMatch gives 0 for a match, 1 for no match and 2 when the row alone cannot decide. Field names
// ignore case but sender values do not: "sEnDeR" finds the field, while the value "anna" fails
// against "Anna".
TEST_F(MailQueryTest, RowTestsByField) {
    // The line's number is what "Receiver" is compared with for inbox rows, here without regard to
    // case. A different number gives 2 and not 1, and so does the same number when the row is not
    // from the inbox.
    platform::telephony_simulation::SetLines({{u"Cellular Line", u"+46ABC"}});
    // The address has a quoted part and an angle-bracketed part to exercise the forms
    // "SenderAddress" accepts: the whole text, the whole text with its quotes escaped by
    // backslashes, or just the address between the brackets. The display name alone does not
    // match. The time is noon, so a date test must drop the time of day.
    const mapi::Row row = MakeRow(u"Anna", u"Anna \"A\" <anna@example.org>", u"Lunch", kMarch1 + kUnitsPerDay / 2);
    const struct {
        const char16_t* field;
        const char16_t* value;
        bool isInbox;
        int expected;
    } cases[] = {
        {u"Sender", u"Anna", true, 0},
        {u"sEnDeR", u"Anna", true, 0},
        {u"Sender", u"anna", true, 1},
        {u"SenderAddress", u"Anna \"A\" <anna@example.org>", true, 0},
        {u"SenderAddress", u"Anna \\\"A\\\" <anna@example.org>", true, 0},
        {u"SenderAddress", u"anna@example.org", true, 0},
        {u"SenderAddress", u"Anna", true, 1},
        {u"Subject", u"Lunch", false, 0},
        {u"Subject", u"Dinner", false, 1},
        {u"Receiver", u"+46abc", true, 0},
        {u"Receiver", u"+46abc", false, 2},
        {u"Receiver", u"+4699", true, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.field, Operator::Equals, c.value)->IsMatch(row, c.isInbox), c.expected)
            << platform::Utf16ToUtf8(c.field) << " " << platform::Utf16ToUtf8(c.value);

    auto day = boost::make_shared<MailWhereCondition>();
    day->SetCondition(BString(u"DeliveryTime"), Operator::Equals, date(2023, 3, 1));
    EXPECT_EQ(day->IsMatch(row, true), 0);
    // One unit before midnight already belongs to 28 February, so equality with 1 March fails.
    EXPECT_EQ(day->IsMatch(MakeRow(u"", u"", u"", kMarch1 - 1), true), 1);
    EXPECT_EQ(MailWhereCondition().IsMatch(row, false), 0);
}

TEST_F(MailQueryTest, MessageTestsByField) {
    // Subject and body differ on purpose, so the "Subject" tests below can tell which of the two
    // is read. The time is only five units past midnight, which still falls on 1 March.
    auto message = Deliver(Sms().Sender(u"Anna", u"Anna <anna@example.org>").Subject(u"hello")
                               .Status(0x10000000).Stream(tags::kPlainBody, "the body")
                               .DeliveryTime(kMarch1 + 5));
    EXPECT_EQ(Text(u"Sender", Operator::Equals, u"Anna")->IsMatch(*message), 0);
    EXPECT_EQ(Text(u"SenderAddress", Operator::Equals, u"anna@example.org")->IsMatch(*message), 0);
    EXPECT_EQ(Text(u"Receiver", Operator::Equals, u"Me")->IsMatch(*message), 0);
    // A message's "Subject" is its body text.
    EXPECT_EQ(Text(u"Subject", Operator::Equals, u"the body")->IsMatch(*message), 0);
    EXPECT_EQ(Text(u"Subject", Operator::Equals, u"hello")->IsMatch(*message), 1);
    auto day = boost::make_shared<MailWhereCondition>();
    day->SetCondition(BString(u"DeliveryTime"), Operator::GTE, date(2023, 3, 1));
    EXPECT_EQ(day->IsMatch(*message), 0);
    // Setting a condition again replaces the earlier one: the GTE test would still have given 0.
    // Like is accepted for a date but matches none, not even the same day.
    day->SetCondition(BString(u"DeliveryTime"), Operator::Like, date(2023, 3, 1));
    EXPECT_EQ(day->IsMatch(*message), 1);
    EXPECT_EQ(MailWhereCondition().IsMatch(*message), 0);
}

TEST_F(MailQueryTest, JoinsReadFromLeftToRightAndStopEarly) {
    const mapi::Row row = MakeRow(u"Anna", u"a@x", u"Lunch", kMarch1);
    // A or B and C with A matching: decided by A, where (A or B) and C would not match.
    auto a = Text(u"Sender", Operator::Equals, u"Anna");
    a->Join(BooleanOperator::Or, Text(u"Sender", Operator::Equals, u"Bo"));
    a->Join(BooleanOperator::And, Text(u"Subject", Operator::Equals, u"Dinner"));
    EXPECT_EQ(a->IsMatch(row, true), 0);

    // A not matching: B decides the Or, then C the And.
    auto b = Text(u"Sender", Operator::Equals, u"Bo");
    b->Join(BooleanOperator::Or, Text(u"Sender", Operator::Equals, u"Anna"));
    b->Join(BooleanOperator::And, Text(u"Subject", Operator::Equals, u"Dinner"));
    EXPECT_EQ(b->IsMatch(row, true), 1);

    // An undecided row stops at either operator.
    for (BooleanOperator op : {BooleanOperator::And, BooleanOperator::Or}) {
        // The row is tested as not from the inbox, so "Receiver" gives 2. The joined sender test
        // would match by itself, so an answer of 2 under Or shows that the chain ended before
        // using it.
        auto undecided = Text(u"Receiver", Operator::Equals, u"+1");
        undecided->Join(op, Text(u"Sender", Operator::Equals, u"Anna"));
        EXPECT_EQ(undecided->IsMatch(row, false), 2);
    }

    // A joined condition applies its own joins first.
    auto nested = Text(u"Sender", Operator::Equals, u"Bo");
    // The inner condition fails on "Bo" but its own Or finds "Lunch", giving 0. The outer one also
    // fails on "Bo" and takes that 0 through its Or. Had only the inner condition's first
    // comparison been used, the answer would be 1.
    auto inner = Text(u"Sender", Operator::Equals, u"Bo");
    inner->Join(BooleanOperator::Or, Text(u"Subject", Operator::Equals, u"Lunch"));
    nested->Join(BooleanOperator::Or, inner);
    EXPECT_EQ(nested->IsMatch(row, true), 0);
}

// An IWhereCondition that is not a MailWhereCondition. It does nothing and exists to be handed to
// Join, which has to refuse it because the interface offers no way to evaluate a row.
class ForeignCondition : public Parvel::database::IWhereCondition {
public:
    void SetCondition(const BString&, Operator, bool) override {}
    void SetCondition(const BString&, Operator, std::int32_t) override {}
    void SetCondition(const BString&, Operator, const date&) override {}
    void SetCondition(const BString&, Operator, const BString&) override {}
    void Join(BooleanOperator, boost::shared_ptr<IWhereCondition>) override {}
};

TEST_F(MailQueryTest, BadFieldsAndOperatorsAreRefusedWhenSet) {
    MailWhereCondition condition;
    // Returns the code of a Parvel::Exception, or -1 if the call went through. Any other exception
    // type escapes and fails the test.
    const auto code = [](auto&& call) {
        try {
            call();
        } catch (const Parvel::Exception& failure) {
            return failure.GetCode();
        }
        return -1;
    };
    // The text overload gives 115 both for a name it does not know and for "DeliveryTime", which
    // is a valid field but takes a date. The date, integer and bool overloads each report a code
    // of their own.
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"Size"), Operator::Equals, BString(u"1")); }), 115);
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"Colour"), Operator::Equals, BString(u"red")); }), 115);
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"DeliveryTime"), Operator::Equals, BString(u"x")); }), 115);
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"Sender"), Operator::Equals, date(2023, 1, 1)); }), 165);
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"Size"), Operator::Equals, std::int32_t{1}); }), 224);
    EXPECT_EQ(code([&] { condition.SetCondition(BString(u"Sender"), Operator::Equals, true); }), 229);
    EXPECT_EQ(code([&] { condition.Join(static_cast<BooleanOperator>(2), Text(u"Sender", Operator::Equals, u"A")); }),
              278);
    // Only the refusal matters here, so any code other than -1 will do.
    EXPECT_NE(code([&] { condition.Join(BooleanOperator::And, boost::make_shared<ForeignCondition>()); }), -1);
    // Nothing refused was kept: the condition still matches everything.
    EXPECT_EQ(condition.IsMatch(MakeRow(u"", u"", u"", 0), true), 0);
}

// Random conditions of up to two levels of joins evaluate the same on their copies.
TEST_F(MailQueryTest, CloneEvaluatesLikeItsOriginal) {
    // The fixed seed lets a failing trial be repeated with the same build. Numbers are drawn by
    // remainder, not through a standard distribution, whose results differ between library
    // implementations.
    std::mt19937 random(41);
    const char16_t* const names[] = {u"Anna", u"Bo", u"Cid"};
    const char16_t* const fields[] = {u"Sender", u"SenderAddress", u"Subject", u"Receiver"};
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Makes a single comparison that SetCondition accepts: a quarter use the date overload with
    // "DeliveryTime", the rest a text field. Operators run from 0 to 6, leaving out the invalid 7.
    const auto leaf = [&]() -> boost::shared_ptr<MailWhereCondition> {
        auto condition = boost::make_shared<MailWhereCondition>();
        if (pick(4) == 0) {
            condition->SetCondition(BString(u"DeliveryTime"), static_cast<Operator>(pick(7)),
                                    date(2023, 3, 1) + boost::gregorian::days(pick(3)));
        } else {
            condition->SetCondition(BString(fields[pick(4)]), static_cast<Operator>(pick(7)), BString(names[pick(3)]));
        }
        return condition;
    };
    // The lambda receives itself as an argument because it cannot name itself while being defined,
    // and the recursion needs the explicit return type. Each call adds zero to two joins. At depth
    // 0 that is at most 3 comparisons, so depth 1 yields at most 1 + 2 * 3 = 7.
    const auto joined = [&](int depth, auto&& self) -> boost::shared_ptr<MailWhereCondition> {
        auto condition = leaf();
        for (int n = pick(3); n > 0; --n)
            condition->Join(static_cast<BooleanOperator>(pick(2)), depth > 0 ? self(depth - 1, self) : leaf());
        return condition;
    };

    std::vector<std::shared_ptr<Parvel::database::MailMessage>> messages;
    std::vector<mapi::Row> rows;
    for (int i = 0; i < 12; ++i) {
        // Times fall on the same three days that the date conditions draw from, and names come
        // from one small pool, so matches and mismatches both turn up often.
        const std::uint64_t time = kMarch1 + static_cast<std::uint64_t>(pick(3)) * kUnitsPerDay;
        rows.push_back(MakeRow(names[pick(3)], names[pick(3)], names[pick(3)], time));
        // The body is set from the name pool because "Subject" on a message compares the body.
        // Names are drawn separately from those of the row, as a row is never compared with its
        // message.
        messages.push_back(Deliver(Sms().Sender(names[pick(3)], names[pick(3)]).DeliveryTime(time)
                                       .Status(0x10000000).Stream(tags::kPlainBody, pick(2) ? "Bo" : "Anna")
                                       .Recipient(1, names[pick(3)])));
    }
    for (int trial = 0; trial < 200; ++trial) {
        const auto original = joined(1, joined);
        original->IncludeSentItems = pick(2) == 1;
        const auto copy = original->Clone();
        EXPECT_EQ(copy->IncludeSentItems, original->IncludeSentItems);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Alternating isInbox covers both ways a "Receiver" test can go. ASSERT ends the test
            // at the first difference and prints the trial number.
            ASSERT_EQ(copy->IsMatch(rows[i], i % 2 == 0), original->IsMatch(rows[i], i % 2 == 0)) << trial;
            ASSERT_EQ(copy->IsMatch(*messages[i]), original->IsMatch(*messages[i])) << trial;
        }
    }
}

TEST_F(MailQueryTest, IsBeforeByField) {
    auto early = Deliver(Sms().Sender(u"Bo", u"b").DeliveryTime(kMarch1).Size(30));
    // One minute later than the other message but with the earlier sender name, so sorting by time
    // and by sender must give opposite orders.
    auto late = Deliver(Sms().Sender(u"Anna", u"a").DeliveryTime(kMarch1 + 60 * 10000000ull).Size(20));
    auto sameAsLate = Deliver(Sms().DeliveryTime(kMarch1 + 60 * 10000000ull));
    auto timeless = Deliver(Sms().Without(tags::kDeliveryTime));
    MailSortBy order;
    EXPECT_EQ(order.GetDirection(), SortDirection::Ascending);
    // Until a field is set, IsBefore answers true whichever way round the pair is given.
    EXPECT_TRUE(order.IsBefore(*late, *early));
    EXPECT_TRUE(order.IsBefore(*early, *late));

    order.SORTBY(u"DeliveryTime", SortDirection::Ascending);
    EXPECT_TRUE(order.IsBefore(*early, *late));
    EXPECT_FALSE(order.IsBefore(*late, *early));
    // A message without a delivery time goes after one that has it when ascending, and is not
    // before itself.
    EXPECT_FALSE(order.IsBefore(*timeless, *early));
    EXPECT_TRUE(order.IsBefore(*early, *timeless));
    EXPECT_FALSE(order.IsBefore(*timeless, *timeless));
    order.SORTBY(u"deliverytime", SortDirection::Descending);
    // Equal times answer true when descending, whereas two equal keys answer false when ascending,
    // so a descending answer is the ascending one reversed.
    EXPECT_TRUE(order.IsBefore(*sameAsLate, *late));
    EXPECT_TRUE(order.IsBefore(*late, *early));

    order.SORTBY(u"Sender", SortDirection::Ascending);
    EXPECT_TRUE(order.IsBefore(*late, *early));
    // The copy must keep the field as well as the direction: an order with no field would answer
    // true here.
    EXPECT_FALSE(order.Clone()->IsBefore(*early, *late));

    // "Size" loads both messages first.
    auto unloadedSmall = Deliver(Sms().Size(5));
    auto unloadedLarge = Deliver(Sms().Size(500));
    // Cleared after both deliveries, so the count of 2 covers only what the comparison loads, one
    // read for each message.
    store_sim::ClearJournal();
    order.SORTBY(u"Size", SortDirection::Ascending);
    EXPECT_TRUE(order.IsBefore(*unloadedSmall, *unloadedLarge));
    EXPECT_EQ(JournalCount("MessageGetProps"), 2u);

    // Unlike SetCondition, SORTBY does not throw for a name it cannot sort by, and "SenderAddress"
    // is one of these although conditions accept it. The order then ignores the messages:
    // ascending answers true both ways round, descending answers false.
    for (const char16_t* field : {u"SenderAddress", u"Colour", u""}) {
        order.SORTBY(field, SortDirection::Ascending);
        EXPECT_TRUE(order.IsBefore(*late, *early));
        EXPECT_TRUE(order.Clone()->IsBefore(*early, *late));
        order.SORTBY(field, SortDirection::Descending);
        EXPECT_FALSE(order.IsBefore(*late, *early));
    }
}

}  // namespace
}  // namespace messaging_test
