/*
 * Maps a field name to its MailField by searching a small fixed table.
 */
#include "query/MailFields.h"

namespace Parvel::database {

MailField ParseMailField(const Bstrlib::BString& name) {
    static const struct {
        const char16_t* name;
        MailField field;
    } kFields[] = {{u"Sender", MailField::Sender},         {u"SenderAddress", MailField::SenderAddress},
                   {u"Subject", MailField::Subject},       {u"Receiver", MailField::Receiver},
                   {u"DeliveryTime", MailField::DeliveryTime}, {u"Size", MailField::Size}};
    for (const auto& known : kFields) {
        // Only a result of exactly 1 counts as equal. A name outside the table ends as Unknown,
        // which both MailComparer constructors reject.
        if (name.caselessEqual(Bstrlib::BString(known.name)) == 1) return known.field;
    }
    return MailField::Unknown;
}

}  // namespace Parvel::database
