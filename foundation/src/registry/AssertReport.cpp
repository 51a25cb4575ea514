#include "Registry/RegistryValue.h"

#include "platform/DebugOutput.h"
#include "platform/Text.h"

namespace Parvel::Services::detail {

void ReportAssertFailure(const char16_t* condition, const char16_t* source, int line) {
    platform::OutputDebugString(platform::Format(u"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - %ls in %ls at line %i\n",
                                                 condition, source, line));
}

}  // namespace Parvel::Services::detail
