// Comparison of dotted version texts piece by piece, as numbers.
#pragma once

#include <string_view>
#include <vector>

namespace moto {

class Version {
public:
    Version() = delete;

    /// Splits at every "."; a piece that is not a whole number (an empty one too) becomes 0.
    static std::vector<int> VersionStringToInts(std::string_view version);
    /// The piece at `pieceIndex`, or 0 past the end.
    static int VersionPiece(const std::vector<int>& versionInts, int pieceIndex);
    /// -1, 0 or 1; a missing piece counts as 0, so 1.2 equals 1.2.0.
    static int Compare(std::string_view a, std::string_view b);
};

}  // namespace moto
