/*
 * Starts the contacts store by selecting the favourites once and shuts it down again; an Exception
 * during the start becomes a log line and does not reach the caller.
 */
#include "ContactsService.h"

#include "ApplicationAccess.h"
#include "Exception.h"
#include "PoomDatabase.h"

namespace Parvel::services::contacts {

void WarmUpContacts() {
    try {
        PoomDatabase::Instance()->GetFavorite();
    } catch (const Exception& failure) {
        LogContacts(3, Bstrlib::BString(u"The contacts store could not be started: ") + failure.GetMessage() + u" in " +
                           failure.GetFunction() + u"\n");
    }
}

void ReleaseContacts() { PoomDatabase::Shutdown(); }

}  // namespace Parvel::services::contacts
