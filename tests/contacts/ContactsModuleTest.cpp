// The "contacts_database_svc" script module in a fresh state with the engine's module, as a page script uses it.

#include "ContactsFixture.h"

#include "ContactsModule.h"
#include "platform/PhoneUtility.h"
#include "kit/LuaEval.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

namespace contacts_test {
namespace {

// Runs scripts in a new Lua state for each test, against a store with two contacts. Ann is the
// first added and has id 1, Bob is the second and has id 2; the scripts write these ids literally.
class ContactsModuleTest : public ContactsFixture {
protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        state_.reset(tarnwell::NewLuaState());
        luaL_openlibs(L());
        luaopen_ondrel(L());
        lua_getglobal(L(), "package");
        lua_getfield(L(), -1, "preload");
        // Registers the opener in package.preload, so that require finds the module there without
        // searching for a file. The setfield takes the function off the stack, and the pop removes
        // preload and package.
        lua_pushcfunction(L(), luaopen_contacts_database_svc);
        lua_setfield(L(), -2, "contacts_database_svc");
        lua_pop(L(), 2);
        ASSERT_EQ(Eval("return require('contacts_database_svc')"), "contacts_database_svc");
        // The database runs before the contacts are added, and Pump then delivers their change
        // messages, so a test starts with nothing pending.
        Database();
        ann_ = store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann").Text(kMobile, u"5550101"));
        bob_ = store::AddContact(store::ContactSpec().Text(kFileAs, u"Bob").Bool(FavoriteId(), true));
        Pump();
    }
    void TearDown() override {
        // Closing the state first releases the contacts and results that scripts still hold, while
        // the database and store behind them exist.
        state_.reset();
        ContactsFixture::TearDown();
    }

    lua_State* L() const { return state_.get(); }
    // Each call runs in the test's one state, so a global set by one script can be read by the
    // next.
    std::string Eval(const std::string& script) { return testkit::Eval(L(), script); }

    tarnwell::LuaStatePtr state_;
    pim::CEOID ann_ = 0;
    pim::CEOID bob_ = 0;
};

TEST_F(ContactsModuleTest, ScriptsReadAndWriteContacts) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // The scripts run in order on the same contacts, so order matters: the case that finds no
    // title must come before the one that assigns it. After that, setting nil leaves a title that
    // has a value, the empty text, where an unset one has none. Result positions start at 0, and
    // positions outside the result, 1 and -1 here, give nil. A condition with nothing set selects
    // both contacts.
    const Case cases[] = {
        {"return ContactPropertyID_Title .. ' ' .. ContactPropertyID_Picture .. ' ' .. ContactPropertyID_Birthday .. "
         "' ' .. ContactPropertyID_OrvoFavorite .. ' ' .. ContactPropertyID_NumProperties",
         "1 7 57 69 70"},
        {"return tostring(ContactDatabase_Instance() == ContactDatabase_Instance())", "true"},
        {"local p = ContactProperty(ContactPropertyID_FirstName) return p:GetPropertyID() .. tostring(p:HasValue()) "
         ".. tostring(p:IsString()) .. tostring(p:IsBool())",
         "2falsefalsefalse"},
        {"local c = ContactDatabase_Instance():GetContactByNumber('555-0101') return c.FileAs:GetValue() .. ' ' .. c.ID",
         "Ann 1"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') local t = c:GetTitle() "
         "return tostring(t:HasValue()) .. '[' .. t:GetValue() .. ']'",
         "false[]"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') local ok, e = pcall(function() c.ID = 5 end) return e",
         "Attempt to set immutable variable: ID"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') c.Title = 'Dr' c.Title = nil "
         "return tostring(c:GetTitle():HasValue()) .. '[' .. c.Title:GetValue() .. ']'",
         "true[]"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') c.BusinessPostalCode = '12345' c.RingTone = 'bell' "
         "return c:GetBusinessAddressPostalCode():GetValue() .. c:GetRingTone():GetValue()",
         "12345bell"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') "
         "local ok, e = pcall(c.GetTitle, ContactPropertyCollection_CreateInstance()) return e",
         "Invalid argument 1"},
        {"return tostring(ContactDatabase_Instance():GetContactByID(ContactPropertyCollection_CreateInstance()))", "nil"},
        {"local f = ContactDatabase_Instance():GetFavorite() return f:GetCount() .. f:GetItem(0).FileAs:GetValue() .. "
         "tostring(f:GetItem(1)) .. tostring(f:GetItem(-1))",
         "1Bobnilnil"},
        {"local c = ContactDatabase_Instance():GetContactByID('1') return tostring(c.IsOrvoFavorite)", "false"},
        {"local w = ContactWhereCondition() return ContactDatabase_Instance():Select(w, nil):GetCount()", "2"},
        // Dates cross as values without script members; a contact's date goes to another contact unchanged, and
        // the field of the anniversary is spelled as scripts know it.
        {"local ann = ContactDatabase_Instance():GetContactByID('1') local bob = ContactDatabase_Instance():GetContactByID('2') "
         "local p = ContactProperty(ContactPropertyID_Birthday) local c = ContactPropertyCollection_CreateInstance() "
         "c:AddProperty(p) ann:GetProps(c) return tostring(p:HasValue()) .. ' ' .. tostring(ann.Anniversay ~= nil)",
         "false true"},
        {"local bob = ContactDatabase_Instance():GetContactByID('2') local ok, e = pcall(bob.SetBirthday, bob, nil) "
         "return e",
         "Invalid argument 2"},
        // A property id outside the vocabulary is "no property", which reads and calls nothing.
        {"local c = ContactDatabase_Instance():GetContactByID('1') local p = ContactProperty(1e9) "
         "local all = ContactPropertyCollection_CreateInstance() all:AddProperty(p) "
         "all:AddProperty(ContactProperty(ContactPropertyID_NumProperties)) "
         "return p:GetPropertyID() .. ' ' .. c:GetProps(all) .. ' ' .. tostring(p:HasValue()) .. ' ' .. "
         "tostring(c:ConnectVia(-5))",
         "70 0 false false"},
        // A generator over properties takes a property collection and a movie; nothing else.
        {"local ok, e = pcall(LibraryGeneratorContactProperty, ContactDatabase_Instance():GetFavorite(), nil, 'x', 1) "
         "return e",
         "Invalid argument 1"},
        {"local ok, e = pcall(LibraryGeneratorContactProperty, ContactPropertyCollection_CreateInstance(), nil, 'x', 1) "
         "return e",
         "Invalid argument 2"},
        // No picture: an empty optional, whose value is an empty picture; a file that is missing is not stored.
        {"local c = ContactDatabase_Instance():GetContactByID('1') local p = c:GetPicture() "
         "return tostring(p:HasValue()) .. ' ' .. p:GetValue().UV.width .. ' ' .. c:SetPictureByPath('\\\\none.png')",
         "false 0 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(c.script), c.expected) << c.script;
    }
}

// The collection is a global so that the second script can reach it. Nothing else refers to its
// three properties when the garbage collector runs. Title and Suffix are empty for Ann, so
// clearing leaves one entry, "Ann", while the two taken out beforehand still report their ids 1
// and 6.
TEST_F(ContactsModuleTest, PropertyCollectionsKeepTheirPropertiesAndClearEmptyOnes) {
    EXPECT_EQ(Eval("collection = ContactPropertyCollection_CreateInstance() "
                   "collection:AddProperty(ContactProperty(ContactPropertyID_Title)) "
                   "collection:AddProperty(ContactProperty(ContactPropertyID_FileAs)) "
                   "collection:AddItem(ContactProperty(ContactPropertyID_Suffix)) "
                   "collectgarbage() "
                   "return ContactDatabase_Instance():GetContactByID('1'):GetProps(collection)"),
              "0");
    // Only FileAs has a value now; the collection kept the properties it was given alive.
    EXPECT_EQ(Eval("first = collection:GetItem(0) third = collection:GetItem(2) collection:ClearEmptyProperties() "
                   "return collection:GetCount() .. ' ' .. collection:GetItem(0):GetString() .. ' ' .. "
                   "first:GetPropertyID() .. ' ' .. third:GetPropertyID()"),
              "1 Ann 1 6");
    // 1.9 is read as 1, -0.5 as -1 (nil).
    EXPECT_EQ(Eval("local c = ContactPropertyCollection_CreateInstance() c:AddProperty(ContactProperty(1)) "
                   "c:AddProperty(ContactProperty(2)) return c:GetItem(1.9):GetPropertyID() .. tostring(c:GetItem(-0.5))"),
              "2nil");
}

TEST_F(ContactsModuleTest, DeletingTwiceAndContactsThatOutliveTheirStore) {
    // Only asks that both calls return something; the second must neither raise an error nor
    // return nil although the contact is already gone.
    EXPECT_EQ(Eval("local c = ContactDatabase_Instance():GetContactByID('1') local first = c:Delete() "
                   "local second = c:Delete() return tostring(first ~= nil) .. tostring(second ~= nil)"),
              "truetrue");
    // Looks at the store directly: the repeated deletion removed Ann and left Bob alone.
    EXPECT_FALSE(store::HasContact(ann_));
    EXPECT_TRUE(store::HasContact(bob_));

    // Items of a result stay usable after the script dropped the result.
    EXPECT_EQ(Eval("local f = ContactDatabase_Instance():GetFavorite() items = {f:GetItem(0), f:GetItem(0), "
                   "f:GetItem(0)} f = nil collectgarbage() return items[3].FileAs:GetValue()"),
              "Bob");
    // A contact value read after the database and the store were reset.
    contacts::PoomDatabase::Shutdown();
    // The global items table still holds Bob's contacts here. The store is empty after this, so
    // the value read next has to come from the contact object itself.
    store::Reset();
    EXPECT_EQ(Eval("return tostring(items[1].FileAs:HasValue())"), "true");
}

TEST_F(ContactsModuleTest, SavingANumberOpensThePhoneUtilitysScreen) {
    // ContactsFixture resets the store, phone and composer simulations itself but not this one, so
    // the test does it at both ends.
    platform::phone_utility_simulation::Reset();
    EXPECT_EQ(Eval("ContactDatabase_Instance():SaveNumberToContact('555 0199') return 'ok'"), "ok");
    // Builds the window handle as the recorded call spells it: 0x and upper-case hexadecimal
    // digits without padding, so a handle of 0x1a2b reads 0x1A2B. The 24 characters are enough for
    // the 16 digits of a 64-bit value and the terminator.
    const std::string window =
        "0x" + [](std::uintptr_t value) {
            char text[24];
            std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
            return std::string(text);
        }(reinterpret_cast<std::uintptr_t>(Database().GetNotificationWindow()));
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(platform::phone_utility_simulation::Calls().size(), 1u);
    EXPECT_EQ(Utf8(platform::phone_utility_simulation::Calls()[0]), "entry 77 " + window + " \"555 0199\"");
    // Without the library nothing happens.
    platform::phone_utility_simulation::SetInstalled(false);
    EXPECT_EQ(Eval("ContactDatabase_Instance():SaveNumberToContact('1') return 'ok'"), "ok");
    // The count is still 1 from the first call, so the second reached no screen, and the script
    // saw no error either.
    EXPECT_EQ(platform::phone_utility_simulation::Calls().size(), 1u);
    platform::phone_utility_simulation::Reset();
}

TEST_F(ContactsModuleTest, AStoreFailureUnderSelectIsAScriptError) {
    // Set after SetUp has started the database and added the contacts, so the failure hits the
    // Select in the script.
    store::InjectFailure(store::Call::GetItems, pim::E_FAIL);
    // The failure has to arrive as a Lua error that pcall can catch. The pattern cuts off the
    // bracketed number at the end of the message, so the test fixes the error code, 0x80004005 for
    // E_FAIL, and the method name but not that number.
    EXPECT_EQ(Eval("local ok, e = pcall(function() return ContactDatabase_Instance():Select(nil, nil) end) "
                   "return e:match('^(.-) %(%d+%)$')"),
              "0x80004005 in Parvel::services::contacts::PoomDatabase::Select");
}

}  // namespace
}  // namespace contacts_test
