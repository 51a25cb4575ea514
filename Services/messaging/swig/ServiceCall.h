#pragma once
// Wrapped calls of the messaging service's operations: a Parvel::Exception they throw reaches the script as
// "<message> in <function> (<code>)" (WithScriptErrorText), like every data service's failure.

#include "ScriptErrorText.h"

#include <utility>

namespace Parvel::database::script {

// ServiceCall<&Class::Member>::Call(object, arguments...): the member function, its failures as script text.
template <auto Member>
struct ServiceCall;
template <class R, class C, class... A, R (C::*Member)(A...)>
struct ServiceCall<Member> {
    static R Call(C& object, A... arguments) {
        return WithScriptErrorText([&]() -> R { return (object.*Member)(std::forward<A>(arguments)...); });
    }
};

}  // namespace Parvel::database::script
