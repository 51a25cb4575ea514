#pragma once
// How a data-service failure reads as a script error. Wrappers of the service operations call through
// WithScriptErrorText, so a Parvel::Exception ends the script call with a text that carries its three fields
// instead of the base class's fixed what() text.

#include "Exception.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Parvel::database {

// "<message> in <function> (<code>)", in UTF-8.
std::string ScriptErrorText(const Exception& failure);

// Runs the operation; a Parvel::Exception it throws leaves as a std::runtime_error with ScriptErrorText.
template <class Operation>
decltype(auto) WithScriptErrorText(Operation&& operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const Exception& failure) {
        throw std::runtime_error(ScriptErrorText(failure));
    }
}

}  // namespace Parvel::database
