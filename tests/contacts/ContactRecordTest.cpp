/*
 * Checks how a contact record reads, caches and writes its properties. Most tests put a contact
 * straight into the store from a spec, fetch it as a record through the database, act on it, and
 * then compare the stored values or the journal of store calls. Database() comes before any spec
 * that uses the favourite flag or the preferred method, because start-up gives those two
 * properties their store ids. The journal is cleared just before a step whose store traffic
 * matters, so that set-up calls are not counted. Calls and composed messages are recorded by
 * simulations and compared as text.
 */
#include "ContactsFixture.h"

#include "platform/Registry.h"

namespace contacts_test {
namespace {

using boost::gregorian::date;
using contacts::ContactProperty;
using contacts::ContactPropertyCollection;
using contacts::ContactPropertyID;

// Takes a test from a store spec to a live record, and sets the one registry value that changes
// how a number is dialled.
class ContactRecordTest : public ContactsFixture {
protected:
    // Adds the contact behind the database's back, then pumps messages so that the database has
    // handled the news before it is asked for the oid. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value, so after a failure the null pointer still
    // reaches the caller.
    contacts::PoomContactPtr Contact(const store::ContactSpec& spec) {
        const pim::CEOID oid = store::AddContact(spec);
        Pump();
        contacts::PoomContactPtr contact = Database().GetContactByOid(oid);
        EXPECT_NE(contact, nullptr);
        return contact;
    }

    // Sets what ConnectVia finds when it dials: in the cases below, 0 leaves the number 555 as it
    // is and 1 turns it into *31#555.
    static void SetSendCallId(platform::DWORD value) {
        platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, u"ControlPanel\\Phone", u"SendCallID", value);
    }
};

// Works in two halves: first the fixed table is compared row by row with the two named properties
// at 0, then Database() runs and those two must have received ids of the right type.
TEST_F(ContactRecordTest, ThePropertyTableHasSeventyEntriesWithTheStoresIdsAndNames) {
    struct Row {
        ContactPropertyID id;
        const char* name;
        std::uint32_t storeId;
    };
    // Rows stand in enum order, because the loop takes the row index as the expected enum value: a
    // property added in the middle of the enum needs its row at the same place. The low half of a
    // store id carries the value's type, so the text rows end in 001F and the two dates in 0040.
    const Row rows[] = {
        {contacts::ID, "OID", 0x10000066},
        {contacts::Title, "Prefix", 0x0081001F},
        {contacts::FirstName, "FirstName", 0x0082001F},
        {contacts::MiddleName, "MiddleName", 0x0083001F},
        {contacts::LastName, "LastName", 0x0084001F},
        {contacts::NickName, "Nickname", 0x0086001F},
        {contacts::Suffix, "Suffix", 0x0085001F},
        {contacts::Picture, "Picture", 0x00FF0064},
        {contacts::CompanyName, "CompanyName", 0x008A001F},
        {contacts::Department, "Department", 0x008B001F},
        {contacts::JobTitle, "JobTitle", 0x008C001F},
        {contacts::FileAs, "FileAs", 0x0080001F},
        {contacts::BusinessTelephoneNumber, "BusinessTelephoneNumber", 0x0097001F},
        {contacts::BusinessFaxNumber, "BusinessFaxNumber", 0x009B001F},
        {contacts::BusinessAddress, "BusinessAddress", 0x10C0001F},
        {contacts::BusinessAddressStreet, "BusinessAddressStreet", 0x00C1001F},
        {contacts::BusinessAddressCity, "BusinessAddressCity", 0x00C2001F},
        {contacts::BusinessAddressState, "BusinessAddressState", 0x00C3001F},
        {contacts::BusinessAddressPostalCode, "BusinessAddressPostalCode", 0x00C4001F},
        {contacts::BusinessAddressCountry, "BusinessAddressCountry", 0x00C5001F},
        {contacts::IMAddress1, "IM1Address", 0x0093001F},
        {contacts::EmailAddress1, "Email1Address", 0x0090001F},
        {contacts::MobileTelephoneNumber, "MobileTelephoneNumber", 0x0096001F},
        {contacts::Ringtone, "RingTone", 0x00A8001F},
        {contacts::WebPage, "WebPage", 0x00A7001F},
        {contacts::OfficeLocation, "OfficeLocation", 0x008E001F},
        {contacts::HomeTelephoneNumber, "HomeTelephoneNumber", 0x0099001F},
        {contacts::HomeAddress, "HomeAddress", 0x10D0001F},
        {contacts::HomeAddressStreet, "HomeAddressStreet", 0x00D1001F},
        {contacts::HomeAddressCity, "HomeAddressCity", 0x00D2001F},
        {contacts::HomeAddressState, "HomeAddressState", 0x00D3001F},
        {contacts::HomeAddressPostalCode, "HomeAddressPostalCode", 0x00D4001F},
        {contacts::HomeAddressCountry, "HomeAddressCountry", 0x00D5001F},
        {contacts::Categories, "Categories", 0x101D001F},
        {contacts::OtherAddress, "OtherAddress", 0x10E0001F},
        {contacts::OtherAddressStreet, "OtherAddressStreet", 0x00E1001F},
        {contacts::OtherAddressCity, "OtherAddressCity", 0x00E2001F},
        {contacts::OtherAddressState, "OtherAddressState", 0x00E3001F},
        {contacts::OtherAddressPostalCode, "OtherAddressPostalCode", 0x00E4001F},
        {contacts::OtherAddressCountry, "OtherAddressCountry", 0x00E5001F},
        {contacts::PagerNumber, "PagerNumber", 0x009D001F},
        {contacts::CarTelephoneNumber, "CarTelephoneNumber", 0x009E001F},
        {contacts::HomeFaxNumber, "HomeFaxNumber", 0x009C001F},
        {contacts::CompanyTelephoneNumber, "CompanyTelephoneNumber", 0x00A0001F},
        {contacts::BusinessTelephoneNumber2, "Business2TelephoneNumber", 0x0098001F},
        {contacts::HomeTelephoneNumber2, "Home2TelephoneNumber", 0x009A001F},
        {contacts::RadioTelephoneNumber, "RadioTelephoneNumber", 0x009F001F},
        {contacts::IMAddress2, "IM2Address", 0x0094001F},
        {contacts::IMAddress3, "IM3Address", 0x0095001F},
        {contacts::EmailAddress2, "Email2Address", 0x0091001F},
        {contacts::EmailAddress3, "Email3Address", 0x0092001F},
        {contacts::AssistantName, "AssistantName", 0x008F001F},
        {contacts::AssistantTelephoneNumber, "AssistantTelephoneNumber", 0x00A1001F},
        {contacts::Manager, "Manager", 0x008D001F},
        {contacts::GovernmentID, "GovernmentId", 0x00AA001F},
        {contacts::AccountName, "AccountName", 0x00AB001F},
        {contacts::CustomerID, "CustomerId", 0x00A9001F},
        {contacts::Birthday, "Birthday", 0x00F00040},
        {contacts::Anniversary, "Anniversary", 0x00F10040},
        {contacts::Spouse, "Spouse", 0x00A5001F},
        {contacts::Children, "Children", 0x00A6001F},
        {contacts::YomiFirstName, "YomiFirstName", 0x0087001F},
        {contacts::YomiLastName, "YomiLastName", 0x0088001F},
        {contacts::YomiCompany, "YomiCompanyName", 0x0089001F},
        {contacts::YomiFileAs, "YomiFileAs", 0x0101001F},
        {contacts::SMS, "Sms", 0x10A2001F},
        {contacts::MMS, "Mms", 0x10A3001F},
        {contacts::DisplayName, "DisplayName", 0x10A4001F},
        {contacts::DefaultContactMethodID, "OrvoFavoriteNumber", 0},
        {contacts::OrvoFavorite, "OrvoFavorite", 0},
    };
    // Pins the size of the list, so that a row added or dropped by mistake is noticed before the
    // rows are compared.
    ASSERT_EQ(std::size(rows), 70u);
    // The table can be changed through this function and start-up writes to it, so an earlier
    // Database() may have left ids in these two entries. Putting them back to 0 makes the rows
    // hold whatever ran before, and shows that the ids checked further down come from the
    // Database() call in this test.
    contacts::GetContactPropertyTable()[contacts::DefaultContactMethodID].storeId = 0;
    contacts::GetContactPropertyTable()[contacts::OrvoFavorite].storeId = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Names the row in a failure message, since the checks in the loop are the same for each
        // property.
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(static_cast<std::size_t>(rows[i].id), i);
        EXPECT_EQ(Utf8(contacts::GetContactPropertyTable()[rows[i].id].name), rows[i].name);
        EXPECT_EQ(contacts::StoreIdOf(rows[i].id), rows[i].storeId);
    }

    // Start-up gives the two named properties their store ids: the favourite flag a boolean, the preferred
    // method an unsigned number.
    Database();
    // The mask keeps the type half of the id and leaves the upper half open: 0x0021000B & 0xFFFF
    // gives 0x000B.
    EXPECT_EQ(contacts::StoreIdOf(contacts::OrvoFavorite) & 0xFFFF, 0x000Bu);
    EXPECT_EQ(contacts::StoreIdOf(contacts::DefaultContactMethodID) & 0xFFFF, 0x0013u);
    EXPECT_TRUE(Journaled("GetIDsFromNames OrvoFavorite 0021000B"));
    EXPECT_TRUE(Journaled("GetIDsFromNames OrvoFavoriteNumber 00010013"));
    // The expected line is built from the id in the table after start-up, not from a constant. The
    // log prints that id in decimal, while the journal lines above show theirs in hexadecimal.
    const std::string created = "0 Contacts - Created an ID for OrvoFavorite (" +
                                std::to_string(contacts::StoreIdOf(contacts::OrvoFavorite)) + ")\n";
    EXPECT_TRUE(Logged(created));
}

// Goes three ways with one value of each kind: a first read from the store, a second read from the
// cache, and writes through the setters checked in the store itself.
TEST_F(ContactRecordTest, EachValueKindRoundTripsThroughTheStore) {
    Database();
    // The 0 in the middle shows that a picture is handled by its length: code that took it for
    // zero-ended text would stop after three bytes.
    const std::vector<std::uint8_t> picture{1, 2, 3, 0, 4};
    const contacts::PoomContactPtr contact =
        Contact(store::ContactSpec()
                    .Text(kFirstName, u"Ann")
                    .NullText(kLastName)
                    .Date(kBirthday, 1975, 3, 9)
                    .Number(contacts::StoreIdOf(contacts::DefaultContactMethodID), kSms)
                    .Bool(FavoriteId(), true)
                    .Stream(kPicture, picture));
    // These locals are handed to the collection by address and GetProps fills them in place. They
    // are declared before the collection, so they are destroyed after it and its pointers stay
    // good.
    ContactProperty first(contacts::FirstName), last(contacts::LastName), birthday(contacts::Birthday),
        method(contacts::DefaultContactMethodID), favorite(contacts::OrvoFavorite), photo(contacts::Picture),
        oid(contacts::ID), missing(contacts::Spouse);
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    for (ContactProperty* property : {&first, &last, &birthday, &method, &favorite, &photo, &oid, &missing}) {
        collection->AddProperty(property);
    }
    // Drops the calls made while adding and fetching the contact, so the count below covers
    // GetProps alone.
    store::ClearJournal();
    ASSERT_EQ(contact->GetProps(*collection), contacts::GetPropertyResult::Success);
    EXPECT_EQ(store::Journal().size(), 2u) << "one read of the values, one of the picture stream";

    EXPECT_EQ(Utf8(first.GetString()), "Ann");
    EXPECT_TRUE(last.HasValue()) << "a null text is the empty text";
    EXPECT_EQ(Utf8(last.GetString()), "");
    EXPECT_EQ(birthday.GetDate(), date(1975, 3, 9));
    EXPECT_EQ(method.GetUnsignedLong(), kSms);
    EXPECT_TRUE(favorite.GetBool());
    // An ASSERT, because the comparison on the next line reads picture.size() bytes from the
    // property and would run past the end of a shorter array.
    ASSERT_EQ(photo.GetByteArray().size, picture.size());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), photo.GetByteArray().data.get()));
    // The id property is held as a signed 32-bit number, so the record's oid is cast to the same
    // type before the two are compared.
    EXPECT_EQ(oid.GetLong(), static_cast<std::int32_t>(contact->GetOid()));
    // A property the contact lacks has no value at all, unlike the null text above, which counts
    // as an empty value. Asking it for a string throws instead of returning an empty one, so
    // callers have to test HasValue first.
    EXPECT_FALSE(missing.HasValue());
    EXPECT_THROW(missing.GetString(), boost::bad_get);

    // The cache serves a second read without the store, except the picture, which is never cached.
    store::ClearJournal();
    ASSERT_EQ(contact->GetProps(*collection), contacts::GetPropertyResult::Success);
    // The whole journal is compared, so an extra store call or another order fails too. 00FF0064
    // is the id of Picture in the property table.
    EXPECT_EQ(store::Journal(), (std::vector<std::string>{"GetProps 1 1", "OpenProperty 1 00FF0064 read"}));

    // And written values come back from the store as they went in.
    const contacts::PoomContactPtr other = Contact(store::ContactSpec());
    // Each setter reaches the store by itself: the checks below read the stored values with no
    // save call in between.
    other->SetMiddleName(BString(u"Q"));
    other->SetAnniversary(date(2001, 12, 31));
    other->SetOrvoFavorite(true);
    other->SetDefaultContactMethod(contacts::EmailAddress1);
    const pim::CEOID otherOid = static_cast<pim::CEOID>(other->GetOid());
    EXPECT_EQ(Stored(otherOid, 0x0083001F)->text, std::u16string(u"Q"));
    EXPECT_EQ(Stored(otherOid, 0x00F10040)->fileTime, store::FileTimeOf(2001, 12, 31));
    EXPECT_EQ(Stored(otherOid, FavoriteId())->number, 1u);
    // The preferred method is kept as the store id of the chosen property, not as its enum value,
    // so EmailAddress1 is stored as kEmail1.
    EXPECT_EQ(Stored(otherOid, contacts::StoreIdOf(contacts::DefaultContactMethodID))->number, kEmail1);
}

// SetProps takes the entries in order and caches each as changed until it meets the null one, then
// returns before the store is written. With Bea, null and Cole in the collection, the record
// answers Bea, the store still holds Ann, and Cole is dropped.
TEST_F(ContactRecordTest, SetPropsStopsAtANullEntryWithTheEarlierEntriesCachedAsChanged) {
    Database();
    const contacts::PoomContactPtr contact = Contact(store::ContactSpec().Text(kFirstName, u"Ann"));
    ContactProperty first(contacts::FirstName, BString(u"Bea"));
    ContactProperty last(contacts::LastName, BString(u"Cole"));
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    collection->AddProperty(&first);
    // The null entry sits between two good ones on purpose, so the test can tell what happens to
    // entries on either side of it.
    collection->AddProperty(nullptr);
    collection->AddProperty(&last);
    store::ClearJournal();

    EXPECT_EQ(contact->SetProps(*collection), contacts::SetPropertyResult::NullProperty);
    EXPECT_FALSE(JournalHas("SetProps")) << "nothing is written";
    EXPECT_EQ(Stored(static_cast<pim::CEOID>(contact->GetOid()), kFirstName)->text, std::u16string(u"Ann"));

    // Read through a collection and not with GetFirstName, because the ContactProperty also
    // carries the changed flag. Bea can only come from the cache here, as the store was just shown
    // to hold Ann.
    ContactProperty readBack(contacts::FirstName);
    const boost::intrusive_ptr<ContactPropertyCollection> read = ContactPropertyCollection::CreateInstance();
    read->AddProperty(&readBack);
    contact->GetProps(*read);
    EXPECT_EQ(Utf8(readBack.GetString()), "Bea");
    EXPECT_TRUE(readBack.IsChanged());
    EXPECT_EQ(Text(contact->GetLastName()), "<none>") << "entries after the null one are not taken";
}

// A stored choice counts if it is the id of a property that can serve as a contact method.
// Otherwise the first method with a value is taken, and MobileTelephoneNumber when there is none.
TEST_F(ContactRecordTest, TheDefaultContactMethodFallsBackToTheFirstMethodWithAValue) {
    Database();
    const pim::CEPROPID methodId = contacts::StoreIdOf(contacts::DefaultContactMethodID);
    struct Case {
        const char* what;
        store::ContactSpec spec;
        ContactPropertyID expected;
    };
    // The stored SMS wins although the contact also has a mobile number. In the second case a home
    // number and a mail address are both there and the home number is chosen, which fixes their
    // order in the search. 0x12345678 belongs to no property in the table. The last contact has no
    // number or address, and still gets MobileTelephoneNumber as its answer.
    const Case cases[] = {
        {"stored SMS", store::ContactSpec().Number(methodId, kSms).Text(kMobile, u"1"), contacts::SMS},
        {"stored WebPage is not a method",
         store::ContactSpec().Number(methodId, kWebPage).Text(kHome, u"2").Text(kEmail1, u"a@b"),
         contacts::HomeTelephoneNumber},
        {"stored id unknown", store::ContactSpec().Number(methodId, 0x12345678).Text(kEmail1, u"a@b"),
         contacts::EmailAddress1},
        {"nothing stored, nothing to use", store::ContactSpec().Text(kFirstName, u"Ann"),
         contacts::MobileTelephoneNumber},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Contact(test.spec)->GetDefaultContactMethodID(), test.expected);
    }

    const contacts::PoomContactPtr contact = Contact(store::ContactSpec().Text(kMobile, u"1"));
    store::ClearJournal();
    // The setter applies the same rule as the reader: a property that is no contact method is
    // ignored silently, while SMS, set right after, is written.
    contact->SetDefaultContactMethod(contacts::FileAs);
    EXPECT_FALSE(JournalHas("SetProps")) << "FileAs is not a method: nothing is written";
    contact->SetDefaultContactMethod(contacts::SMS);
    EXPECT_EQ(Stored(static_cast<pim::CEOID>(contact->GetOid()), methodId)->number, kSms);
}

// Phone numbers end in a call, SMS and mail in a composed message, and the return value tells
// whether either was started.
TEST_F(ContactRecordTest, ConnectViaCallsOrComposes) {
    Database();
    struct Case {
        const char* what;
        platform::DWORD sendCallId;
        store::ContactSpec spec;
        ContactPropertyID via;
        bool started;
        std::u16string call;
        std::u16string compose;
    };
    const Case cases[] = {
        {"mobile", 0, store::ContactSpec().Text(kMobile, u"555").Text(kDisplayName, u"Ann B"),
         contacts::MobileTelephoneNumber, true, u"call 555 \"Ann B\" 1", u""},
        {"mobile with caller id", 1, store::ContactSpec().Text(kMobile, u"555"), contacts::MobileTelephoneNumber, true,
         u"call *31#555 null 1", u""},
        {"SMS", 0, store::ContactSpec().Text(kSms, u"555").Text(kFileAs, u"F"), contacts::SMS, true, u"",
         u"compose 2 \"SMS\" null \"\"F\" <555>\" null"},
        {"mail without FileAs", 0, store::ContactSpec().Text(kEmail1, u"a@b"), contacts::EmailAddress1, true, u"",
         u"compose 0 null null \"a@b\" null"},
        {"quote and backslash in FileAs", 0, store::ContactSpec().Text(kEmail1, u"a@b").Text(kFileAs, u"A\"x\\"),
         contacts::EmailAddress1, true, u"", u"compose 0 null null \"\"A\\\"x\\\\\" <a@b>\" null"},
        {"default method without any", 0, store::ContactSpec().Text(kFirstName, u"Ann"),
         contacts::DefaultContactMethodID, false, u"", u""},
        {"default method stored", 0,
         store::ContactSpec().Text(kHome, u"77").Number(contacts::StoreIdOf(contacts::DefaultContactMethodID), kHome),
         contacts::DefaultContactMethodID, true, u"call 77 null 1", u""},
        {"not a method", 0, store::ContactSpec().Text(kWebPage, u"w"), contacts::WebPage, false, u"", u""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The simulations keep adding to their lists, so calls of the case before would show up in
        // this one. The registry value is also written for each case, or the 1 of the second case
        // would still prefix the later numbers.
        platform::phone_simulation::Reset();
        platform::mail_compose_simulation::Reset();
        SetSendCallId(test.sendCallId);
        EXPECT_EQ(Contact(test.spec)->ConnectVia(test.via), test.started);
        const auto calls = platform::phone_simulation::Calls();
        const auto composed = platform::mail_compose_simulation::Calls();
        // An empty text in a case stands for an empty list, so a call made where a message was
        // expected fails as well.
        EXPECT_EQ(calls, test.call.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{test.call});
        EXPECT_EQ(composed,
                  test.compose.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{test.compose});
    }
}

// Only the year moves, month and day stay: 15 June 1850 is stored as 15 June 1900. The leap day
// needs its own rule because 1900, divisible by 100 but not by 400, had no 29 February, and
// boost::gregorian throws when asked for such a date.
TEST_F(ContactRecordTest, DaysBefore1900AreWrittenIn1900AndTheLeapDayBecomesThe28th) {
    Database();
    const contacts::PoomContactPtr contact = Contact(store::ContactSpec());
    const pim::CEOID oid = static_cast<pim::CEOID>(contact->GetOid());
    contact->SetBirthday(date(1850, 6, 15));
    EXPECT_EQ(Stored(oid, kBirthday)->fileTime, store::FileTimeOf(1900, 6, 15));

    // 29 February 1896 has no day in 1900: written as 28 February, and the other values of the same write go
    // to the store too.
    ContactProperty birthday(contacts::Birthday, date(1896, 2, 29));
    ContactProperty first(contacts::FirstName, BString(u"Ann"));
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    collection->AddProperty(&birthday);
    collection->AddProperty(&first);
    // Success is returned although the date was moved, so the caller gets no sign of the change
    // from the result.
    EXPECT_EQ(contact->SetProps(*collection), contacts::SetPropertyResult::Success);
    EXPECT_EQ(Stored(oid, kBirthday)->fileTime, store::FileTimeOf(1900, 2, 28));
    EXPECT_EQ(Stored(oid, kFirstName)->text, std::u16string(u"Ann"));
}

// Without an item there is no store behind the record, so its cache is the only place where the
// values live until Insert.
TEST_F(ContactRecordTest, AContactWithoutAnItemKeepsItsValuesForInsertAcrossReads) {
    Database();
    const contacts::PoomContactPtr contact(new contacts::PoomContact(nullptr));
    contact->SetFirstName(BString(u"Ann"));
    contact->SetFileAs(BString(u"Ann B"));
    EXPECT_EQ(Text(contact->GetFirstName()), "Ann");
    // Has to stand between the setters and the next check: asking for a value that is not in the
    // cache is what could make the record load again and lose the changed ones.
    EXPECT_EQ(Text(contact->GetLastName()), "<none>");
    EXPECT_EQ(Text(contact->GetFileAs()), "Ann B") << "the read of a missing value kept the changed ones";

    EXPECT_EQ(Database().Insert(contact.get()), Parvel::database::DatabaseOperationResult::Success);
    // Insert ties the same object to an item, so the record built here now gives the oid under
    // which its values were stored.
    ASSERT_TRUE(contact->HasItem());
    const pim::CEOID oid = static_cast<pim::CEOID>(contact->GetOid());
    EXPECT_EQ(Stored(oid, kFirstName)->text, std::u16string(u"Ann"));
    EXPECT_EQ(Stored(oid, kFileAs)->text, std::u16string(u"Ann B"));
}

// The query result holds its own copies of the contacts, each with a cache. A change notice for
// one contact must clear the cache of that copy and leave the other alone.
TEST_F(ContactRecordTest, AFavouritesChangeClearsOnlyItsOwnCopiesInTheFavourites) {
    Database();
    const pim::CEOID ann = store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann").Bool(FavoriteId(), true));
    const pim::CEOID bea = store::AddContact(store::ContactSpec().Text(kFileAs, u"Bea").Bool(FavoriteId(), true));
    Pump();
    const Parvel::database::QueryResultPtr<contacts::PoomContact> favorites = Database().GetFavorite();
    ASSERT_EQ(favorites->GetCount(), 2u);
    // These two reads are more than checks: they fill the cache of each copy, which the end of the
    // test depends on.
    EXPECT_EQ(Text(favorites->GetItem(0)->GetFileAs()), "Ann");
    EXPECT_EQ(Text(favorites->GetItem(1)->GetFileAs()), "Bea");

    // Bea changes without the database hearing of it: her copy keeps its cache.
    store::ChangeContact(bea, store::ContactSpec().Text(kFileAs, u"Bea 2"));
    platform::MSG dropped{};
    // Takes the waiting messages off the queue without dispatching them, so the news of Bea's
    // change is lost. With Pump() here the database would hear of it and her copy would rightly
    // show the new name.
    while (platform::PeekMessage(&dropped, nullptr, 0, 0, platform::PM_REMOVE)) {
    }
    store::ChangeContact(ann, store::ContactSpec().Text(kFileAs, u"Ann 2"));
    Pump();
    // Ann's new name shows that her cache was cleared. Bea's old name shows that hers was not, as
    // the store already holds "Bea 2" and a fresh read would return that.
    EXPECT_EQ(Text(favorites->GetItem(0)->GetFileAs()), "Ann 2");
    EXPECT_EQ(Text(favorites->GetItem(1)->GetFileAs()), "Bea");
}

}  // namespace
}  // namespace contacts_test
