/*
 * Pins down the small vocabulary the database code shares: how an Exception words a result code
 * and survives copying, which integers the enumerations convert to, and how a query result hands
 * back its records. Each test builds its own objects, so no order between them matters. Query
 * results are read through the IQueryResult interface, with an index at the count expected to give
 * null.
 */
#include "DatabaseTypes.h"
#include "Exception.h"
#include "SimplePtrQueryResult.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using Parvel::Exception;

TEST(DatabaseException, AResultCodeIsTheMessageInLowerCaseHexadecimalWithoutLeadingZeros) {
    struct Case {
        std::int32_t hresult;
        const char16_t* message;
    };
    // The first two codes have the top bit set, so as int32_t they are negative (0x80004005 is
    // -2147467259), yet the text must show the unsigned bits. Zero must keep one digit.
    const Case cases[] = {
        {static_cast<std::int32_t>(0x80004005), u"0x80004005"},
        {static_cast<std::int32_t>(0x8007000E), u"0x8007000e"},
        {0x5, u"0x5"},
        {0x1, u"0x1"},
        {0, u"0x0"},
    };
    for (const Case& c : cases) {
        const Exception error(c.hresult, "Parvel::services::contacts::PoomDatabase::Select", 42);
        EXPECT_EQ(error.GetMessage(), BString(c.message));
    }
}

TEST(DatabaseException, FunctionAndCodeTravelUnchangedThroughACopyAndWhatKeepsTheBaseText) {
    const Exception original(BString(u"No such field"), "Parvel::services::calllog::CallLogDatabase::Select", 317);
    const Exception copy = original;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the test
    EXPECT_EQ(copy.GetMessage(), BString(u"No such field"));
    EXPECT_EQ(copy.GetFunction(), BString(u"Parvel::services::calllog::CallLogDatabase::Select"));
    EXPECT_EQ(copy.GetCode(), 317);
    // The base text is implementation-defined, so it is compared with a fresh std::exception, and
    // as strings because the pointers may differ.
    EXPECT_EQ(std::string(copy.what()), std::string(std::exception().what()));
}

TEST(DatabaseEnumerations, ValuesAreTheStableIntegersScriptsPass) {
    using namespace Parvel::database;
    EXPECT_EQ(static_cast<int>(Operator::Like), 2);
    EXPECT_EQ(static_cast<int>(Operator::GTE), 6);
    EXPECT_EQ(static_cast<int>(BooleanOperator::Or), 1);
    EXPECT_EQ(static_cast<int>(SortDirection::Descending), 1);
    EXPECT_EQ(static_cast<int>(DatabaseOperationResult::InvalidOperation), 5);
    EXPECT_EQ(static_cast<int>(DatabaseOperationResult::Unknown), 6);
}

TEST(SimplePtrQueryResult, ListsTheRecordsInTheGivenOrderAndNothingBeyondThem) {
    int first = 1;
    int second = 2;
    const boost::intrusive_ptr<Parvel::database::IQueryResult<int>> empty(
        new Parvel::SimplePtrQueryResult<int>({}));
    EXPECT_EQ(empty->GetCount(), 0u);
    EXPECT_EQ(empty->GetItem(0), nullptr);

    // Listing second before first makes a result that sorts by value fail. The pointers refer to
    // locals, so the result must not delete them.
    const boost::intrusive_ptr<Parvel::database::IQueryResult<int>> result(
        new Parvel::SimplePtrQueryResult<int>({&second, &first}));
    ASSERT_EQ(result->GetCount(), 2u);
    EXPECT_EQ(result->GetItem(0), &second);
    EXPECT_EQ(result->GetItem(1), &first);
    EXPECT_EQ(result->GetItem(2), nullptr);
}

}  // namespace
