// Finding the clips of a parsed property list and reading their values by child positions.

#include "model/plistnavigation.h"

#include <cstring>

namespace quendrix {

namespace {

// The names of the 15 ancestors of a clip's text value, parent first.
constexpr std::array<const char *, kTopAncestor> kClipChain = {
    "dict", "dict", "dict", "dict", "dict", "array", "dict", "dict",
    "dict", "array", "dict", "dict", "dict", "array", "dict"};

// Follows the path tree from `node` of `paths` at `element`.
void collect(const ValuePaths &paths, int node, pugi::xml_node element, const char **out)
{
    const ValuePaths::Node &n = paths.nodes[std::size_t(node)];
    if (n.slot >= 0) {
        out[n.slot] = valueText(element);
        return;
    }
    auto next = n.children.begin();
    int index = 0;
    for (pugi::xml_node c = element.first_child(); c && next != n.children.end(); c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (index++ == next->first) {
            collect(paths, next->second, c, out);
            ++next;
        }
    }
}

// True for a `data` element that is the second of its parent and ends the chain of nested dicts
// and arrays a clip sits in.
bool isClipText(pugi::xml_node n)
{
    int earlier = 0;
    for (pugi::xml_node s = n.previous_sibling("data"); s && earlier < 2; s = s.previous_sibling("data"))
        ++earlier;
    if (earlier != 1)
        return false;
    pugi::xml_node a = n.parent();
    for (std::size_t k = 0; k < kClipChain.size(); ++k, a = a.parent())
        if (!a || a.type() != pugi::node_element || std::strcmp(a.name(), kClipChain[k]) != 0)
            return false;
    return true;
}

// Reads the values of the clip whose text value is `E`, stepping up to its ancestors and down by
// child positions.
Candidate readCandidate(pugi::xml_node E)
{
    Candidate c;
    c.textBlob = valueText(E);
    if (!c.textBlob)
        return c;
    std::array<pugi::xml_node, 14> A; // A[1] .. A[13]
    A[1] = E.parent();
    for (std::size_t k = 2; k <= 13; ++k)
        A[k] = A[k - 1].parent();
    c.track = A[kTrackAncestor];
    c.stream = A[kStreamAncestor];
    for (int ancestor : {1, 2, 3, 5})
        readValues(A[std::size_t(ancestor)], ancestor, c.values.data());
    return c;
}

// The clip candidates in document order. The library walks the tree; only `data` elements get a
// closer look, and a candidate's values are read as the walk passes it, while its nodes are fresh
// in the cache.
class ClipFinder : public pugi::xml_tree_walker {
public:
    explicit ClipFinder(const std::function<void()> &pace) : pace_(pace) {}

    std::vector<Candidate> found;

    bool for_each(pugi::xml_node &node) override
    {
        if (++visited_ % 4096 == 0)
            pace_();
        const char *name = node.name();
        if (name[0] == 'd' && name[1] == 'a' && name[2] == 't' && name[3] == 'a' && name[4] == 0
            && node.type() == pugi::node_element && isClipText(node))
            found.push_back(readCandidate(node));
        return true;
    }

private:
    const std::function<void()> &pace_;
    unsigned visited_ = 0;
};

} // namespace

pugi::xml_node childAt(pugi::xml_node node, int position)
{
    if (!node || position % 2 == 0)
        return {};
    int index = (position - 1) / 2;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && index-- == 0)
            return c;
    return {};
}

// Parsed with kWalkFlags, a leading text child is the element's own value; text().data() tells an
// empty one from none.
const char *valueText(pugi::xml_node value)
{
    if (!value)
        return nullptr;
    const char *own = value.value();
    if (*own || value.text().data() == value)
        return own;
    const pugi::xml_node text = value.first_child();
    if (!text)
        return "";
    if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
        return text.value();
    return nullptr;
}

const char *valueAt(pugi::xml_node start, std::initializer_list<int> path)
{
    for (int position : path)
        start = childAt(start, position);
    return valueText(start);
}

void readValues(pugi::xml_node node, int ancestor, const char **out)
{
    const ValuePaths &paths = valuePaths();
    const int root = paths.root[std::size_t(ancestor)];
    if (root >= 0 && node)
        collect(paths, root, node, out);
}

std::vector<Candidate> findClips(pugi::xml_node document, const std::function<void()> &pace)
{
    ClipFinder finder(pace);
    document.traverse(finder);
    return std::move(finder.found);
}

// Walks the tree without recursion.
bool nestedDeeperThan(const pugi::xml_document &doc, int levels)
{
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (pugi::xml_node child = n.first_child()) {
            if (++depth > levels)
                return true;
            n = child;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n)
            n = n.next_sibling();
    }
    return false;
}

} // namespace quendrix
