#pragma once
// The failure of text rendering that is not a lack of memory: its message is "bad exception".

#include <exception>

namespace ondrel::text {

class BadException : public std::exception {
public:
    const char* what() const noexcept override { return "bad exception"; }
};

}  // namespace ondrel::text
