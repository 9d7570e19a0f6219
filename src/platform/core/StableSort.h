// A stable sort that needs no memory of its own, for the few items a frame orders (cameras,
// overlays, canvases): std::stable_sort takes a buffer from the heap every call.
#pragma once

#include <iterator>
#include <utility>

namespace moto {

/// Insertion sort: stable, in place, quadratic; for short ranges only.
template <typename It, typename Less>
void stableSortSmall(It begin, It end, Less less) {
    if (begin == end) return;
    for (It i = std::next(begin); i != end; ++i) {
        auto item = std::move(*i);
        It j = i;
        for (; j != begin && less(item, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(item);
    }
}

}  // namespace moto
