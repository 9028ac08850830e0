#pragma once

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace quendrix {

// The per-clip values a reader takes from a description besides the text value, the track and
// the stream; their places are in valuepositions.def.
enum ClipValue {
#define CLIP_VALUE(Name, ancestor, ...) Name,
#define SHARED_VALUE(Name, ancestor, ...)
#include "model/valuepositions.def"
#undef CLIP_VALUE
#undef SHARED_VALUE
    kClipValues
};

// The values a clip shares with the other clips of its stream or track, and the document's.
enum class SharedValue {
#define CLIP_VALUE(Name, ancestor, ...)
#define SHARED_VALUE(Name, ancestor, ...) Name,
#include "model/valuepositions.def"
#undef CLIP_VALUE
#undef SHARED_VALUE
};
constexpr int kSharedValues = int(SharedValue::Disc) + 1;

// Every value of valuepositions.def has a slot: the clip values first, in their order, then the
// shared ones.
constexpr int kValueSlots = kClipValues + kSharedValues;
constexpr int slotOf(ClipValue v)
{
    return v;
}
constexpr int slotOf(SharedValue v)
{
    return kClipValues + int(v);
}

// The ancestor of a clip's text value a path starts at: A1 (its parent) up to A15, the outermost
// of the chain of dictionaries and arrays a clip sits in; 0 is the document element.
constexpr int kDocumentAncestor = 0;
constexpr int kStreamAncestor = 9;  // the stream's dictionary
constexpr int kTrackAncestor = 13;  // the track's dictionary
constexpr int kTopAncestor = 15;

// The paths of valuepositions.def as one tree per ancestor, by element index (position 2k + 1 is
// element k); a leaf names its value's slot. Built once, shared by both readers.
struct ValuePaths {
    static constexpr int kIndexes = 128; // above the highest element index of any path
    struct Node {
        std::vector<std::pair<int, int>> children; // element index, node; in ascending index order
        std::array<qint16, kIndexes> next;          // node of each element index, -1 for none
        int slot = -1;
        Node() { next.fill(-1); }
    };
    std::vector<Node> nodes;
    std::array<int, kTopAncestor + 1> root{};    // an ancestor's tree, -1 for one without values
    std::array<int, kTopAncestor + 1> lastTop{}; // the highest element index an ancestor's paths start with
    std::array<std::uint32_t, kTopAncestor + 1> valueSlots{}; // the slots of an ancestor, one bit each

    ValuePaths();
};
static_assert(kValueSlots <= 32, "slot sets are kept in 32-bit masks");

const ValuePaths &valuePaths();

} // namespace quendrix
