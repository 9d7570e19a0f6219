// UTF-8 decoding, encoding and editing for texts, input fields and the host's messages; bad bytes never
// crash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moto::utf8 {

/// Code points of the text; each malformed byte becomes U+FFFD.
std::vector<char32_t> decode(std::string_view text);
/// The same into `out`, replacing what it held and reusing its memory.
void decode(std::string_view text, std::vector<char32_t>& out);
void append(std::string& out, char32_t codePoint);
/// The text without its last code point (a backspace).
std::string dropLast(std::string_view text);
std::size_t length(std::string_view text);
/// UTF-16 as Java strings hold it; malformed input becomes U+FFFD, a lone surrogate too.
std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

}  // namespace moto::utf8
