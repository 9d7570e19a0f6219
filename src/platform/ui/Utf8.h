// UTF-8 decoding and editing helpers for texts and input fields; bad bytes never crash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moto::utf8 {

/// Code points of the text; each malformed byte becomes U+FFFD.
std::vector<char32_t> decode(std::string_view text);
void append(std::string& out, char32_t codePoint);
/// The text without its last code point (a backspace).
std::string dropLast(std::string_view text);
std::size_t length(std::string_view text);

}  // namespace moto::utf8
