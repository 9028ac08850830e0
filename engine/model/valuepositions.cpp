// The value positions of valuepositions.def as path trees.

#include "model/valuepositions.h"

#include <algorithm>

namespace quendrix {

namespace {

// One row of valuepositions.def: the value's slot, the ancestor its path starts at, and its
// positions.
struct ValuePosition {
    int slot;
    int ancestor;
    std::array<int, 6> positions; // child positions; 0 ends
};

constexpr ValuePosition kPositions[] = {
#define CLIP_VALUE(Name, ancestor, ...) {slotOf(Name), ancestor, {__VA_ARGS__}},
#define SHARED_VALUE(Name, ancestor, ...) {slotOf(SharedValue::Name), ancestor, {__VA_ARGS__}},
#include "model/valuepositions.def"
#undef CLIP_VALUE
#undef SHARED_VALUE
};
static_assert(std::size(kPositions) == std::size_t(kValueSlots));

} // namespace

ValuePaths::ValuePaths()
{
    root.fill(-1);
    lastTop.fill(-1);
    // Each row is threaded into its ancestor's tree, whose root is made on that ancestor's first
    // row; rows with the same leading positions share nodes.
    for (const ValuePosition &p : kPositions) {
        const std::size_t a = std::size_t(p.ancestor);
        if (root[a] < 0) {
            root[a] = int(nodes.size());
            nodes.emplace_back();
        }
        valueSlots[a] |= std::uint32_t(1) << p.slot;
        int node = root[a];
        for (std::size_t i = 0; i < p.positions.size() && p.positions[i]; ++i) {
            // Position 2k + 1 is element k: position 7 gives index 3.
            const int index = (p.positions[i] - 1) / 2;
            if (i == 0)
                lastTop[a] = std::max(lastTop[a], index);
            int next = nodes[std::size_t(node)].next[std::size_t(index)];
            if (next < 0) {
                next = int(nodes.size());
                nodes[std::size_t(node)].children.emplace_back(index, next);
                nodes[std::size_t(node)].next[std::size_t(index)] = qint16(next);
                nodes.emplace_back();
            }
            node = next;
        }
        // A later row with the same path replaces the slot of an earlier one.
        nodes[std::size_t(node)].slot = p.slot;
    }
    // Children arrive in row order, so they are sorted here.
    for (Node &n : nodes)
        std::sort(n.children.begin(), n.children.end());
}

const ValuePaths &valuePaths()
{
    // Built on the first call only; C++ runs this initialisation once even across threads.
    static const ValuePaths paths;
    return paths;
}

} // namespace quendrix
