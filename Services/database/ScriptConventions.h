#pragma once
// Conventions of the service modules that the shared wrapper templates do not carry yet (to be merged with the
// core module's one form):
// a Parvel::Exception under a script call reaches the script as "<message> in <function> (<code>)".

#include "Exception.h"

#include "platform/Text.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Parvel::script {

// Runs `call`; a Parvel::Exception leaves as a standard exception whose text carries its three fields.
template <class Call>
decltype(auto) ReportingExceptions(Call&& call) {
    try {
        return std::forward<Call>(call)();
    } catch (const Exception& failure) {
        throw std::runtime_error(platform::Utf16ToUtf8(Bstrlib::View(failure.GetMessage())) + " in " +
                                 platform::Utf16ToUtf8(Bstrlib::View(failure.GetFunction())) + " (" +
                                 std::to_string(failure.GetCode()) + ")");
    }
}

}  // namespace Parvel::script
