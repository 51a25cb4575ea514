#pragma once
// Parvel::Exception: what the data services throw when a platform store fails. The three fields are the
// payload; what() keeps the base text, so whoever reports the failure reads the fields.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <exception>

namespace Parvel {

class Exception : public std::exception {
public:
    // The failing platform result code as the message ("0x%x": lower-case, no leading zeros).
    Exception(std::int32_t hresult, const char* function, std::int32_t line);
    Exception(Bstrlib::BString message, const char* function, std::int32_t code);

    const Bstrlib::BString& GetMessage() const noexcept { return m_Message; }
    // The fully qualified name of the throwing operation.
    const Bstrlib::BString& GetFunction() const noexcept { return m_Function; }
    // The source line of the throw site.
    std::int32_t GetCode() const noexcept { return m_Code; }

private:
    Bstrlib::BString m_Message;
    Bstrlib::BString m_Function;
    std::int32_t m_Code;
};

}  // namespace Parvel
