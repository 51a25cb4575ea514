#pragma once
// The wide text stream of a log message. It takes 16-bit text, BString, 16-bit characters, numbers and the
// ios_base manipulators (std::hex, std::fixed, ...) and always returns itself, so a chain of insertions stays
// on this stream. Narrow text and std::endl are refused at compile time: the 16-bit standard stream has no
// character conversion for them. Numbers are written as the "C" locale writes them, honouring the flags,
// precision and width of the stream (padding with spaces).
// Writing past the buffer's limit sets badbit and keeps the text cut; exhausted memory throws std::bad_alloc.

#include "Bstrlib/BString.h"
#include "Log/MessageBuffer.h"

#include <ostream>

namespace Log {

class MessageStream : public std::basic_ostream<char16_t> {
public:
    explicit MessageStream(MessageBuffer& buffer);

    MessageStream& operator<<(const char16_t* text);
    MessageStream& operator<<(char16_t unit);
    MessageStream& operator<<(const Bstrlib::BString& text);

    MessageStream& operator<<(bool value);
    MessageStream& operator<<(short value);
    MessageStream& operator<<(unsigned short value);
    MessageStream& operator<<(int value);
    MessageStream& operator<<(unsigned int value);
    MessageStream& operator<<(long value);
    MessageStream& operator<<(unsigned long value);
    MessageStream& operator<<(long long value);
    MessageStream& operator<<(unsigned long long value);
    MessageStream& operator<<(float value);
    MessageStream& operator<<(double value);
    MessageStream& operator<<(long double value);

    MessageStream& operator<<(std::ios_base& (*manipulator)(std::ios_base&));

private:
    // Appends units as they stand; a short write (the buffer's limit) sets badbit.
    MessageStream& Put(const char16_t* units, std::streamsize count);
    template <class Number>
    MessageStream& PutNumber(Number value);
};

}  // namespace Log
