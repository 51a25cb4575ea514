#pragma once
// The one list of the contact properties: X(kind, id, store name, store property id, accessor). The kind says
// which accessors a contact offers: Text (getter and setter), TextReadOnly (getter), Date (getter and setter)
// or Other (accessors written by hand). The enumeration, the property table and the accessors are all generated
// from it, so they cannot disagree. Ids 68 and 69 are named properties: the store assigns their ids at start-up.

#define PARVEL_CONTACT_PROPERTIES(X)                                                          \
    X(Other, ID, u"OID", 0x10000066u, ID)                                                     \
    X(Text, Title, u"Prefix", 0x0081001Fu, Title)                                             \
    X(Text, FirstName, u"FirstName", 0x0082001Fu, FirstName)                                  \
    X(Text, MiddleName, u"MiddleName", 0x0083001Fu, MiddleName)                               \
    X(Text, LastName, u"LastName", 0x0084001Fu, LastName)                                     \
    X(Text, NickName, u"Nickname", 0x0086001Fu, NickName)                                     \
    X(Text, Suffix, u"Suffix", 0x0085001Fu, Suffix)                                           \
    X(Other, Picture, u"Picture", 0x00FF0064u, Picture)                                       \
    X(Text, CompanyName, u"CompanyName", 0x008A001Fu, CompanyName)                            \
    X(Text, Department, u"Department", 0x008B001Fu, Department)                               \
    X(Text, JobTitle, u"JobTitle", 0x008C001Fu, JobTitle)                                     \
    X(Text, FileAs, u"FileAs", 0x0080001Fu, FileAs)                                           \
    X(Text, BusinessTelephoneNumber, u"BusinessTelephoneNumber", 0x0097001Fu, BusinessTelephoneNumber) \
    X(Text, BusinessFaxNumber, u"BusinessFaxNumber", 0x009B001Fu, BusinessFaxNumber)          \
    X(Text, BusinessAddress, u"BusinessAddress", 0x10C0001Fu, BusinessAddress)                \
    X(Text, BusinessAddressStreet, u"BusinessAddressStreet", 0x00C1001Fu, BusinessAddressStreet) \
    X(Text, BusinessAddressCity, u"BusinessAddressCity", 0x00C2001Fu, BusinessAddressCity)    \
    X(Text, BusinessAddressState, u"BusinessAddressState", 0x00C3001Fu, BusinessAddressState) \
    X(Text, BusinessAddressPostalCode, u"BusinessAddressPostalCode", 0x00C4001Fu, BusinessAddressPostalCode) \
    X(Text, BusinessAddressCountry, u"BusinessAddressCountry", 0x00C5001Fu, BusinessAddressCountry) \
    X(Text, IMAddress1, u"IM1Address", 0x0093001Fu, IM1Address)                               \
    X(Text, EmailAddress1, u"Email1Address", 0x0090001Fu, Email1Address)                      \
    X(Text, MobileTelephoneNumber, u"MobileTelephoneNumber", 0x0096001Fu, MobileTelephoneNumber) \
    X(Text, Ringtone, u"RingTone", 0x00A8001Fu, RingTone)                                     \
    X(Text, WebPage, u"WebPage", 0x00A7001Fu, WebPage)                                        \
    X(Text, OfficeLocation, u"OfficeLocation", 0x008E001Fu, OfficeLocation)                   \
    X(Text, HomeTelephoneNumber, u"HomeTelephoneNumber", 0x0099001Fu, HomeTelephoneNumber)    \
    X(Text, HomeAddress, u"HomeAddress", 0x10D0001Fu, HomeAddress)                            \
    X(Text, HomeAddressStreet, u"HomeAddressStreet", 0x00D1001Fu, HomeAddressStreet)          \
    X(Text, HomeAddressCity, u"HomeAddressCity", 0x00D2001Fu, HomeAddressCity)                \
    X(Text, HomeAddressState, u"HomeAddressState", 0x00D3001Fu, HomeAddressState)             \
    X(Text, HomeAddressPostalCode, u"HomeAddressPostalCode", 0x00D4001Fu, HomeAddressPostalCode) \
    X(Text, HomeAddressCountry, u"HomeAddressCountry", 0x00D5001Fu, HomeAddressCountry)       \
    X(Text, Categories, u"Categories", 0x101D001Fu, Categories)                               \
    X(Text, OtherAddress, u"OtherAddress", 0x10E0001Fu, OtherAddress)                         \
    X(Text, OtherAddressStreet, u"OtherAddressStreet", 0x00E1001Fu, OtherAddressStreet)       \
    X(Text, OtherAddressCity, u"OtherAddressCity", 0x00E2001Fu, OtherAddressCity)             \
    X(Text, OtherAddressState, u"OtherAddressState", 0x00E3001Fu, OtherAddressState)          \
    X(Text, OtherAddressPostalCode, u"OtherAddressPostalCode", 0x00E4001Fu, OtherAddressPostalCode) \
    X(Text, OtherAddressCountry, u"OtherAddressCountry", 0x00E5001Fu, OtherAddressCountry)    \
    X(Text, PagerNumber, u"PagerNumber", 0x009D001Fu, PagerNumber)                            \
    X(Text, CarTelephoneNumber, u"CarTelephoneNumber", 0x009E001Fu, CarTelephoneNumber)       \
    X(Text, HomeFaxNumber, u"HomeFaxNumber", 0x009C001Fu, HomeFaxNumber)                      \
    X(Text, CompanyTelephoneNumber, u"CompanyTelephoneNumber", 0x00A0001Fu, CompanyTelephoneNumber) \
    X(Text, BusinessTelephoneNumber2, u"Business2TelephoneNumber", 0x0098001Fu, Business2TelephoneNumber) \
    X(Text, HomeTelephoneNumber2, u"Home2TelephoneNumber", 0x009A001Fu, Home2TelephoneNumber) \
    X(Text, RadioTelephoneNumber, u"RadioTelephoneNumber", 0x009F001Fu, RadioTelephoneNumber) \
    X(Text, IMAddress2, u"IM2Address", 0x0094001Fu, IM2Address)                               \
    X(Text, IMAddress3, u"IM3Address", 0x0095001Fu, IM3Address)                               \
    X(Text, EmailAddress2, u"Email2Address", 0x0091001Fu, Email2Address)                      \
    X(Text, EmailAddress3, u"Email3Address", 0x0092001Fu, Email3Address)                      \
    X(Text, AssistantName, u"AssistantName", 0x008F001Fu, AssistantName)                      \
    X(Text, AssistantTelephoneNumber, u"AssistantTelephoneNumber", 0x00A1001Fu, AssistantTelephoneNumber) \
    X(Text, Manager, u"Manager", 0x008D001Fu, Manager)                                        \
    X(Text, GovernmentID, u"GovernmentId", 0x00AA001Fu, GovernmentID)                         \
    X(Text, AccountName, u"AccountName", 0x00AB001Fu, AccountName)                            \
    X(Text, CustomerID, u"CustomerId", 0x00A9001Fu, CustomerID)                               \
    X(Date, Birthday, u"Birthday", 0x00F00040u, Birthday)                                     \
    X(Date, Anniversary, u"Anniversary", 0x00F10040u, Anniversary)                            \
    X(Text, Spouse, u"Spouse", 0x00A5001Fu, Spouse)                                           \
    X(Text, Children, u"Children", 0x00A6001Fu, Children)                                     \
    X(Text, YomiFirstName, u"YomiFirstName", 0x0087001Fu, YomiFirstName)                      \
    X(Text, YomiLastName, u"YomiLastName", 0x0088001Fu, YomiLastName)                         \
    X(Text, YomiCompany, u"YomiCompanyName", 0x0089001Fu, YomiCompany)                        \
    X(Text, YomiFileAs, u"YomiFileAs", 0x0101001Fu, YomiFileAs)                               \
    X(TextReadOnly, SMS, u"Sms", 0x10A2001Fu, SMS)                                            \
    X(TextReadOnly, MMS, u"Mms", 0x10A3001Fu, MMS)                                            \
    X(TextReadOnly, DisplayName, u"DisplayName", 0x10A4001Fu, DisplayName)                    \
    X(Other, DefaultContactMethodID, u"OrvoFavoriteNumber", 0u, DefaultContactMethodID)       \
    X(Other, OrvoFavorite, u"OrvoFavorite", 0u, OrvoFavorite)
