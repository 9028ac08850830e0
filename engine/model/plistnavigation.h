#pragma once

#include "model/valuepositions.h"

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace quendrix {

// Whitespace between elements is not kept; a value that is only whitespace is.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;
// The same document with each element's leading text kept in the element instead of a node of its
// own: about half the nodes, so less memory and a faster parse and query. Element children and
// values read the same (see valueText); only the serialised form for ShowXML needs the plain tree.
constexpr unsigned kWalkFlags = kParseFlags | pugi::parse_embed_pcdata;

// The child at `position` as counted in the one-element-per-line form, where whitespace nodes
// take the even positions: element children only, position 2k + 1 is element k.
pugi::xml_node childAt(pugi::xml_node node, int position);

// The text of a value element: its first child's text; an element without children is empty.
// Null when the element is missing or holds an element instead of text.
const char *valueText(pugi::xml_node value);

// The text of the value at `path`, child positions from `start`.
const char *valueAt(pugi::xml_node start, std::initializer_list<int> path);

// Reads the values whose paths (valuepositions.def) start at `ancestor`, which is `node`, into
// out[slot]; a value whose node is missing leaves its entry as it was. One pass over the element
// children of each node on the way.
void readValues(pugi::xml_node node, int ancestor, const char **out);

// A clip candidate of the query: the `data` node's text, the nodes of its track (A13) and stream
// (A9), and its other values; pointers into the document, null where a node is missing.
struct Candidate {
    const char *textBlob = nullptr; // null: the node holds no text and is skipped
    pugi::xml_node track;
    pugi::xml_node stream;
    std::array<const char *, kClipValues> values{};
};

// The candidates of `document` in document order: every `data` element that is the second of its
// parent and ends the chain of nested dicts and arrays a clip sits in, with its values. `pace`
// runs every few thousand nodes, so that a long search can hand control to the host.
std::vector<Candidate> findClips(pugi::xml_node document, const std::function<void()> &pace);

// Whether an element of `doc` is nested deeper than `levels`.
bool nestedDeeperThan(const pugi::xml_document &doc, int levels);

} // namespace quendrix
