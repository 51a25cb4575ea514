/*
 * Provides the insertion operators for 16-bit log text. Text goes through Put straight into the
 * buffer, while numbers are first formatted by PutNumber and then take the same path. Once the
 * stream is no longer good, Put discards what follows.
 */
#include "Log/MessageStream.h"

#include <locale>
#include <sstream>
#include <string>

namespace Log {

MessageStream::MessageStream(MessageBuffer& buffer) : std::basic_ostream<char16_t>(&buffer) {}

MessageStream& MessageStream::Put(const char16_t* units, std::streamsize count) {
    // Cleared even when nothing gets written, so a width lasts for one item. Text itself is not
    // padded.
    width(0);
    if (!good()) return *this;
    if (rdbuf()->sputn(units, count) != count) setstate(std::ios_base::badbit);
    return *this;
}

template <class Number>
MessageStream& MessageStream::PutNumber(Number value) {
    // The 16-bit standard stream has no numeric facets; a narrow "C" stream formats with the same settings.
    std::ostringstream narrow;
    // Keeps the output independent of the global locale: 1234567 gets no digit grouping and the
    // decimal point stays a dot.
    narrow.imbue(std::locale::classic());
    narrow.flags(flags());
    narrow.precision(precision());
    // With a width of 6 and default flags, 42 becomes four spaces and "42"; Put then clears the
    // width.
    narrow.width(width());
    narrow << value;
    const std::string digits = narrow.str();
    // The classic locale yields plain ASCII here, so each char widens to exactly one UTF-16 unit.
    const std::u16string units(digits.begin(), digits.end());
    return Put(units.data(), static_cast<std::streamsize>(units.size()));
}

MessageStream& MessageStream::operator<<(const char16_t* text) {
    if (text == nullptr) {
        // A null pointer marks the stream bad instead of being read, so the rest of the message is
        // lost too.
        setstate(std::ios_base::badbit);
        return *this;
    }
    return Put(text, static_cast<std::streamsize>(traits_type::length(text)));
}

MessageStream& MessageStream::operator<<(char16_t unit) { return Put(&unit, 1); }

MessageStream& MessageStream::operator<<(const Bstrlib::BString& text) { return Put(text.data(), text.length()); }

MessageStream& MessageStream::operator<<(bool value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(short value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(unsigned short value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(int value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(unsigned int value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(long value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(unsigned long value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(long long value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(unsigned long long value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(float value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(double value) { return PutNumber(value); }
MessageStream& MessageStream::operator<<(long double value) { return PutNumber(value); }

// Returns this class rather than the base stream, so a chain keeps the operators above. The flag
// set here reaches PutNumber through flags(): after std::hex, 255 comes out as "ff".
MessageStream& MessageStream::operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
    manipulator(*this);
    return *this;
}

}  // namespace Log
