/*
 * Answers with the language the settings give at each call.
 */
#include "platform/SystemLanguage.h"

#include "platform/Settings.h"

namespace platform {

LANGID GetSystemDefaultLangID() { return settings::SystemLanguage(); }

}  // namespace platform
