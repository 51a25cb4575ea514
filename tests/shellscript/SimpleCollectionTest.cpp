// SimpleCollection keeps its records in blocks that are filled, never moved: every index finds the record added
// at it across the blocks' boundaries, and a record's address and handles stay valid while records are added
// and after the collection is gone.

#include "Parvel/SimpleCollection.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Record {
    int number = 0;
    std::string text;
};

using Collection = Parvel::SimpleCollection<Record>;

TEST(SimpleCollectionTest, EveryIndexFindsItsRecordAndKeepsItsAddressAsRecordsAreAdded) {
    boost::intrusive_ptr<Collection> records(new Collection);
    EXPECT_EQ(records->GetItem(0), nullptr);
    EXPECT_EQ(records->GetItemHandle(0), nullptr);
    std::vector<Record*> addresses;
    std::vector<std::shared_ptr<Record>> handles;
    constexpr int kRecords = 1000;  // many blocks, each boundary crossed
    for (int i = 0; i < kRecords; ++i) {
        records->AddItem(Record{i, "record " + std::to_string(i)});
        addresses.push_back(records->GetItem(static_cast<std::uint32_t>(i)));
        handles.push_back(records->GetItemHandle(static_cast<std::uint32_t>(i)));
    }
    ASSERT_EQ(records->GetCount(), static_cast<std::uint32_t>(kRecords));
    for (int i = 0; i < kRecords; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        ASSERT_EQ(records->GetItem(index), addresses[index]) << i;
        ASSERT_EQ(records->GetItemHandle(index).get(), addresses[index]) << i;
        ASSERT_EQ(handles[index].get(), addresses[index]) << i;
        ASSERT_EQ(records->GetItem(index)->number, i);
        ASSERT_EQ(records->GetItem(index)->text, "record " + std::to_string(i));
    }
    EXPECT_EQ(records->GetItem(kRecords), nullptr);
    EXPECT_EQ(records->GetItemHandle(kRecords), nullptr);
}

TEST(SimpleCollectionTest, AHandleKeepsItsRecordAfterTheCollectionIsGone) {
    std::shared_ptr<Record> first;
    std::shared_ptr<Record> last;
    {
        boost::intrusive_ptr<Collection> records(new Collection);
        for (int i = 0; i < 50; ++i) records->AddItem(Record{i, std::string(40, static_cast<char>('a' + i % 26))});
        first = records->GetItemHandle(0);
        last = records->GetItemHandle(49);
        first->text = "changed through the handle";
        EXPECT_EQ(records->GetItem(0)->text, "changed through the handle");
    }
    EXPECT_EQ(first->number, 0);
    EXPECT_EQ(first->text, "changed through the handle");
    EXPECT_EQ(last->number, 49);
    EXPECT_EQ(last->text, std::string(40, static_cast<char>('a' + 49 % 26)));
}

}  // namespace
