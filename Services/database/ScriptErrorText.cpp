/*
 * Joins a failure's message, function and code into a single text, converting the two UTF-16
 * fields to UTF-8 first.
 */
#include "ScriptErrorText.h"

#include "platform/Text.h"

namespace Parvel::database {

std::string ScriptErrorText(const Exception& failure) {
    return platform::Utf16ToUtf8(Bstrlib::View(failure.GetMessage())) + " in " +
           platform::Utf16ToUtf8(Bstrlib::View(failure.GetFunction())) + " (" + std::to_string(failure.GetCode()) +
           ")";
}

}  // namespace Parvel::database
