#pragma once
// Base64 text of byte values in XML documents (the standard alphabet, '=' padding).

#include <cstddef>
#include <cstdint>

namespace ondrel::document {

// The byte count that `length` characters of Base64 text stand for: 3 per 4 characters, one less for a
// final '=' and two less for a final "=="; never below 0.
std::size_t Base64DecodedSize(const char16_t* text, std::size_t length);

// Decodes up to `capacity` bytes into out. Characters outside the alphabet (other than '=') are skipped and
// do not count toward a group of four; a group with one '=' gives two bytes, with two '=' one byte; a group
// cut short by the end of the text gives nothing. Returns the number of bytes written.
std::size_t Base64Decode(const char16_t* text, std::size_t length, std::uint8_t* out, std::size_t capacity);

}  // namespace ondrel::document
