// Version pieces parsed strictly: an optional sign and decimal digits that fit an int, else 0.
#include "ads/Version.h"

#include <algorithm>
#include <charconv>

namespace moto {
namespace {

// Compares dotted version texts as numbers, from the leftmost piece on. Compare splits both texts
// with VersionStringToInts, which turns each part into an int through piece, and then walks to the
// longer length while VersionPiece supplies 0 for the shorter one. The first difference decides:
// 1.10 against 1.9 gives 1, because 10 is greater than 9.
int piece(std::string_view text) {
    // A leading '+' is a whole number too; from_chars would refuse it.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text: "3b" yields 3 but stops before the b, so the piece
    // is 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

std::vector<int> Version::VersionStringToInts(std::string_view version) {
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // A final dot leaves start equal to the size, which substr accepts, so "1." gives {1, 0}
        // and an empty text gives {0}.
        out.push_back(piece(version.substr(start, dot == std::string_view::npos ? dot : dot - start)));
        if (dot == std::string_view::npos) return out;
        start = dot + 1;
    }
}

int Version::VersionPiece(const std::vector<int>& versionInts, int pieceIndex) {
    if (pieceIndex < 0 || static_cast<std::size_t>(pieceIndex) >= versionInts.size()) return 0;
    return versionInts[static_cast<std::size_t>(pieceIndex)];
}

int Version::Compare(std::string_view a, std::string_view b) {
    const std::vector<int> left = VersionStringToInts(a);
    const std::vector<int> right = VersionStringToInts(b);
    const int pieces = static_cast<int>(std::max(left.size(), right.size()));
    for (int i = 0; i < pieces; ++i) {
        const int x = VersionPiece(left, i);
        const int y = VersionPiece(right, i);
        if (x < y) return -1;
        if (x > y) return 1;
    }
    return 0;
}

}  // namespace moto
