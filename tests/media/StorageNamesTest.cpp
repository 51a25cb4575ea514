/*
 * Checks how the card value, names each ended by ';', becomes the list of storages that starts
 * with "device". The value reaches the list when the tables are constructed, through the registry
 * watch, or handed straight to the callback. Where no value can be had, the list keeps its names.
 */
#include "SongTablesFixture.h"

namespace media_test {
namespace {

using Names = std::vector<std::u16string>;

TEST_F(SongTablesTest, StorageNamesComeFromTheCardValue) {
    const std::u16string name30(30, u'n');
    const std::u16string name31(31, u'l');
    struct Case {
        const char* what;
        std::u16string value;
        Names expected;
    };
    // Five names fit after "device", so "6" and "7" are dropped. A name that is too long takes no
    // place: the 30-unit name behind it still becomes entry 1.
    const Case cases[] = {
        {"two names", u"SD Card;USB;", {u"device", u"SD Card", u"USB"}},
        {"none ended by ';'", u"SD Card", {u"device"}},
        {"text after the last ';'", u"A;B", {u"device", u"A"}},
        {"seven names", u"1;2;3;4;5;6;7;", {u"device", u"1", u"2", u"3", u"4", u"5"}},
        {"31 units are skipped, 30 enter", name31 + u";" + name30 + u";", {u"device", name30}},
    };
    for (const Case& c : cases) {
        // Dropping the tables before the value changes makes each list come from construction, not
        // from the watch.
        tables_.reset();
        setCards(c.value);
        EXPECT_EQ(tables().storageNames().names(), c.expected) << c.what;
    }
    EXPECT_TRUE(logged("MVDB: 1 " + Utf8(name30) + " 30"));
}

TEST_F(SongTablesTest, StorageNamesFollowTheValueThroughTheWatch) {
    setCards(u"LongCardName;Other;");
    SongTables& songs = tables();
    ASSERT_EQ(songs.storageNames().names(), (Names{u"device", u"LongCardName", u"Other"}));

    setCards(u"SD;");  // a short name over a longer one in the same entry
    EXPECT_EQ(songs.storageNames().names(), (Names{u"device", u"SD"}));

    clearLog();
    platform::SimulateRegistryDeleteValue(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"available_storage_card");
    platform::WaitForRegistryNotifications();
    EXPECT_EQ(songs.storageNames().names(), (Names{u"device", u"SD"})) << "no value: the list stays";
    EXPECT_TRUE(logged("MVDB: SongTables::CallBack_ModifyStorageNames(): Failed to query registry value !")) << log();
}

TEST_F(SongTablesTest, NotificationDataIsUsedAsItComes) {
    StorageNameList list;
    const std::u16string value = u"X;Y;";
    SongTables::CallBack_ModifyStorageNames(nullptr, reinterpret_cast<platform::DWORD_PTR>(&list),
                                            reinterpret_cast<const platform::BYTE*>(value.data()),
                                            static_cast<platform::UINT>(value.size() * 2));
    EXPECT_EQ(list.names(), (Names{u"device", u"X", u"Y"}));

    clearLog();
    // Without data the callback turns to the registry. This test wrote no key there, so opening it
    // fails and the list stays.
    SongTables::CallBack_ModifyStorageNames(nullptr, reinterpret_cast<platform::DWORD_PTR>(&list), nullptr, 0);
    EXPECT_TRUE(logged("MVDB: SongTables::CallBack_ModifyStorageNames(): Failed to open registry key !")) << log();
    EXPECT_EQ(list.names(), (Names{u"device", u"X", u"Y"}));
}

}  // namespace
}  // namespace media_test
