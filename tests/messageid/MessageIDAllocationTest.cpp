// An entry identifier that cannot allocate its bytes: the store's exception, and an identifier left empty.

#include "Exception.h"
#include "kit/FailingAllocator.h"
#include "store/MessageID.h"

#include "Bstrlib/BString.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Makes the first allocation inside a second Init fail, checks the message, function and code of
// the exception, and then uses the same emptied identifier again.
TEST(MessageIDAllocation, OutOfMemoryThrowsTheStoresExceptionAndLeavesTheIdentifierEmpty) {
    const std::uint8_t old[] = {9, 9, 9, 9, 9, 9, 9, 9};
    const std::uint8_t bytes[] = {1, 2, 3};
    Parvel::database::MessageID id(sizeof old, old);
    testkit::FailNthAllocation(1);
    try {
        id.Init(sizeof bytes, bytes);
        ADD_FAILURE() << "no exception";
    } catch (const Parvel::Exception& failure) {
        EXPECT_EQ(failure.GetMessage(), Bstrlib::BString(u"0x1"));
        EXPECT_EQ(failure.GetFunction(), Bstrlib::BString(u"Parvel::database::MessageID::Init"));
        EXPECT_EQ(failure.GetCode(), 49);
    }
    // Injection ends here so that the Init below gets its memory; AllocationFailed still reports
    // afterwards that the injected failure was reached, which rules out an exception from
    // elsewhere.
    testkit::StopFailing();
    EXPECT_TRUE(testkit::AllocationFailed());
    EXPECT_EQ(id.GetSize(), 0u) << "the old bytes are gone";
    EXPECT_EQ(id.GetData(), nullptr);

    id.Init(sizeof bytes, bytes);
    EXPECT_EQ(id, Parvel::database::MessageID(sizeof bytes, bytes));
}

}  // namespace
