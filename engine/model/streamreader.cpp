// Reading a description without a document tree: a small scanner for the part of XML that item
// descriptions use, and the bookkeeping that finds each clip and its values on the way.

#include "model/streamreader.h"

#include "model/clipappender.h"
#include "model/valuepositions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace quendrix {

namespace {

// The values kept on the way: the slots of valuepositions.def, each at a fixed path of child
// positions from one ancestor of a clip's text value (or, for the disc name, from the document
// element).
constexpr int sStream = slotOf(SharedValue::Stream);
constexpr int sLanguage = slotOf(SharedValue::Language);
constexpr int sTrack = slotOf(SharedValue::Track);
constexpr int sResolution = slotOf(SharedValue::Resolution);
constexpr int sKind = slotOf(SharedValue::Kind);
constexpr int sDisc = slotOf(SharedValue::Disc);
constexpr int kSlots = kValueSlots;

// Ancestor k of a clip's text value (A1 its parent, up to A15) is role k; role 0 is the document
// element. An element's roles are the ancestors it could be, as far as the names above it and
// its own name tell.
constexpr std::uint32_t bit(int k)
{
    return std::uint32_t(1) << k;
}
constexpr int kDocumentRole = kDocumentAncestor;
constexpr int kTopRole = kTopAncestor;
constexpr std::uint32_t kDictRoles = bit(1) | bit(2) | bit(3) | bit(4) | bit(5) | bit(7) | bit(8) | bit(9)
                                     | bit(11) | bit(12) | bit(13) | bit(15);
constexpr std::uint32_t kArrayRoles = bit(6) | bit(10) | bit(14);
// The ancestors whose values a clip needs.
constexpr std::uint32_t kValueRoles = bit(1) | bit(2) | bit(3) | bit(5) | bit(9) | bit(13);
constexpr std::array<int, 6> kClipRoles = {1, 2, 3, 5, 9, 13};

// The value paths of every role (valuepositions.def) as a tree of element indexes.
using Paths = ValuePaths;

const Paths &paths()
{
    return valuePaths();
}

// Limits of the subset: deeper documents, longer names and tags go to the tree parser.
constexpr int kMaxDepth = 4096;
constexpr int kMaxName = 64;
constexpr int kMaxLinks = 16;
constexpr std::size_t kMaxToken = std::size_t(1) << 16;

struct CharTable {
    std::array<bool, 256> nameStart{}, nameChar{}, space{}, textStop{};
    CharTable()
    {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            nameStart[std::size_t(c)] = letter || c == '_' || c == ':';
            nameChar[std::size_t(c)] = nameStart[std::size_t(c)] || (c >= '0' && c <= '9') || c == '-' || c == '.';
            space[std::size_t(c)] = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            textStop[std::size_t(c)] = c == '<' || c == '&' || c == '\r' || c == 0;
        }
    }
};

const CharTable &chars()
{
    static const CharTable t;
    return t;
}

inline unsigned char byte(const char *p)
{
    return static_cast<unsigned char>(*p);
}

// The first byte in [p, end) equal to one of a, b, c, d; `end` if none.
inline const char *findAny(const char *p, const char *end, char a, char b, char c, char d)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c), vd = _mm_set1_epi8(d);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, vc), _mm_cmpeq_epi8(v, vd)));
        if (const int mask = _mm_movemask_epi8(hit))
            return p + std::countr_zero(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == a || *p == b || *p == c || *p == d)
            return p;
    return end;
}

// The first byte in [p, end) that is "<" or a NUL byte; `end` if none.
inline const char *findTagOrNul(const char *p, const char *end)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i lt = _mm_set1_epi8('<'), zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, zero))))
            return p + std::countr_zero(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (*p == '<' || *p == 0)
            return p;
    return end;
}

// Whether the `length` bytes at a and b are equal, where at least 8 bytes can be read at both.
inline bool sameName(const char *a, const char *b, int length)
{
    if (length <= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        const std::uint64_t mask = length == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * length)) - 1;
        return ((x ^ y) & mask) == 0;
    }
    return std::memcmp(a, b, std::size_t(length)) == 0;
}

// A value path being followed down from its role's element.
struct Link {
    int owner; // depth of the element holding the role
    int node;  // position in the role's path tree
};
// An element whose text is a value of an ancestor's role.
struct Leaf {
    int owner;
    int slot;
};

struct Frame {
    char name[kMaxName];
    int nameLength = 0;
    std::uint32_t roles = 0;
    std::uint32_t done = 0; // roles whose values are final
    int quietUntil = 0;     // the highest child index that completes none of its roles
    int children = 0;       // element children opened so far
    int dataChildren = 0;   // of them named "data"
    int links = 0;
    std::array<Link, kMaxLinks> link;
    int leaves = 0;
    std::array<Leaf, kMaxLinks> leaf;
    bool collect = false;  // its leading text is a value
    bool hasChild = false; // an element child has opened
    bool nonSpace = false; // its leading text has more than whitespace
    qint64 pending = -1;   // the clip it is the text value of
    std::string text;      // its leading text, when collected
    std::uint32_t valid = 0;
    std::array<std::string, kSlots> kept; // values of its roles
    std::vector<std::pair<qint64, int>> waiters; // clips waiting for a role: clip, role
};

// A clip whose text value has opened, waiting for its own text and its ancestors' values.
struct Pending {
    int candidate = 0;
    int waiting = 0;
    bool skip = false; // the text value holds an element
    std::uint32_t valid = 0;
    std::array<std::string, kSlots> values;
    std::string text;
};

} // namespace

struct StreamReader::State {
    explicit State(ClipAppender &a) : appender(a) { ring.resize(8); }

    ClipAppender &appender;
    const Paths &p = paths();
    const CharTable &t = chars();

    enum class Mode { Start, Prolog, Content, Epilog } mode = Mode::Start;
    bool failed = false;
    bool ended = false; // a NUL byte ended the document
    bool tooLong = false; // a value was longer than kMaxClipValue
    bool atBeginning = true;
    bool sawDoctype = false;
    bool lastCR = false;
    std::string carry;

    std::vector<Frame> frames;
    int depth = 0;

    std::vector<Pending> ring; // clips in document order, by sequence number
    qint64 head = 0, tail = 0;

    int candidates = 0, clips = 0, lastCandidate = -1;
    std::string kind, disc;
    bool hasKind = false, hasDisc = false;

    Pending &at(qint64 seq) { return ring[std::size_t(seq) & (ring.size() - 1)]; }

    qint64 push()
    {
        if (tail - head == qint64(ring.size())) {
            std::vector<Pending> bigger(ring.size() * 2);
            for (qint64 s = head; s < tail; ++s)
                std::swap(bigger[std::size_t(s) & (bigger.size() - 1)], at(s));
            ring.swap(bigger);
        }
        return tail++;
    }

    bool fail()
    {
        failed = true;
        return false;
    }

    void copyRole(const Frame &f, int role, Pending &c)
    {
        std::uint32_t s = p.valueSlots[std::size_t(role)] & f.valid;
        while (s) {
            const int slot = std::countr_zero(s);
            s &= s - 1;
            c.values[std::size_t(slot)] = f.kept[std::size_t(slot)];
            c.valid |= bit(slot);
        }
    }

    void complete(int d, int role)
    {
        Frame &f = frames[std::size_t(d)];
        f.done |= bit(role);
        auto &w = f.waiters;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i].second == role) {
                Pending &c = at(w[i].first);
                copyRole(f, role, c);
                --c.waiting;
            } else {
                w[kept++] = w[i];
            }
        }
        w.resize(kept);
    }

    const char *value(const Pending &c, int s) const
    {
        return c.valid & bit(s) ? c.values[std::size_t(s)].c_str() : nullptr;
    }

    // Hands every clip at the front that has all it needs to the appender.
    bool drain()
    {
        while (head < tail && at(head).waiting == 0) {
            Pending &c = at(head);
            if (!c.skip) {
                RawClip raw;
                raw.textBlob = c.text.c_str();
                raw.track = value(c, sTrack);
                raw.resolution = value(c, sResolution);
                raw.stream = value(c, sStream);
                raw.language = value(c, sLanguage);
                for (int k = 0; k < kClipValues; ++k)
                    raw.values[std::size_t(k)] = value(c, slotOf(ClipValue(k)));
                // A missing value ends the load with a message the tree parser gives.
                if (!appender.append(raw))
                    return fail();
                ++clips;
                lastCandidate = c.candidate;
            }
            ++head;
        }
        return true;
    }

    // The highest child index of an element whose open value roles are `open` at which none of
    // them is complete yet.
    int quietLimit(std::uint32_t open) const
    {
        int limit = std::numeric_limits<int>::max();
        while (open) {
            const int role = std::countr_zero(open);
            open &= open - 1;
            limit = std::min(limit, p.lastTop[std::size_t(role)]);
        }
        return limit;
    }

    // Counts a new element child of `parent`, the top element; its roles whose values all lie
    // before that child are complete. Returns the child's index.
    int adopt(Frame &parent)
    {
        const int index = parent.children++;
        parent.hasChild = true;
        if (index > parent.quietUntil) [[unlikely]]
            completeBefore(parent, index);
        return index;
    }

    // Completes the roles of `parent` whose values all lie before its child `index`.
    Q_NEVER_INLINE void completeBefore(Frame &parent, int index)
    {
        std::uint32_t open = parent.roles & kValueRoles & ~parent.done;
        bool completed = false;
        while (open) {
            const int role = std::countr_zero(open);
            open &= open - 1;
            if (index > p.lastTop[std::size_t(role)]) {
                complete(depth - 1, role);
                completed = true;
            }
        }
        parent.quietUntil = quietLimit(parent.roles & kValueRoles & ~parent.done);
        // A clip may have all it needs now.
        if (completed)
            drain();
    }

    // Whether the next child of the top element, named so, can matter in no way beyond being
    // counted: no value path leads into it and it cannot be part of a clip's chain.
    bool inert(const char *name, int length) const
    {
        if ((length == 4 && (std::memcmp(name, "dict", 4) == 0 || std::memcmp(name, "data", 4) == 0))
            || (length == 5 && std::memcmp(name, "array", 5) == 0))
            return false;
        const Frame &parent = frames[std::size_t(depth - 1)];
        const int index = parent.children;
        if (index >= Paths::kIndexes)
            return true;
        for (int i = 0; i < parent.links; ++i)
            if (p.nodes[std::size_t(parent.link[std::size_t(i)].node)].next[std::size_t(index)] >= 0)
                return false;
        return true;
    }

    // The common tags where the bytes are plenty: <name>, <name/>, </name>, and a whole
    // <name>text</name> of an inert element. Returns where reading goes on, or null to take the
    // general way.
    const char *quickTag(const char *s, const char *end)
    {
        if (s[1] == '/') {
            const Frame &f = frames[std::size_t(depth - 1)];
            const char *after = s + 2 + f.nameLength;
            if (!sameName(s + 2, f.name, f.nameLength) || *after != '>')
                return nullptr;
            return close() ? after + 1 : end;
        }
        const char *name = s + 1;
        if (!t.nameStart[byte(name)])
            return nullptr;
        const char *e = name + 1;
        const char *limit = name + kMaxName + 1;
        while (e < limit && t.nameChar[byte(e)])
            ++e;
        if (e == limit)
            return nullptr;
        const int length = int(e - name);
        if (*e == '/' && e[1] == '>') {
            if (inert(name, length)) {
                adopt(frames[std::size_t(depth - 1)]);
                return failed ? end : e + 2;
            }
            return open(name, length) && close() ? e + 2 : end;
        }
        if (*e != '>')
            return nullptr;
        if (inert(name, length)) {
            const char *q = findTagOrNul(e + 1, end);
            if (end - q > std::max(length, 8) + 2 && *q == '<' && q[1] == '/' && sameName(q + 2, name, length)
                && q[2 + length] == '>') {
                adopt(frames[std::size_t(depth - 1)]);
                return failed ? end : q + 3 + length;
            }
        }
        return open(name, length) ? e + 1 : end;
    }

    bool open(const char *name, int length)
    {
        if (depth >= kMaxDepth || length > kMaxName)
            return fail();
        if (frames.size() <= std::size_t(depth))
            frames.emplace_back();
        Frame &f = frames[std::size_t(depth)];
        std::memcpy(f.name, name, std::size_t(length));
        f.nameLength = length;
        f.done = 0;
        f.children = f.dataChildren = 0;
        f.links = f.leaves = 0;
        f.hasChild = f.nonSpace = false;
        f.pending = -1;
        f.text.clear();
        f.valid = 0;
        f.waiters.clear();
        const bool dict = length == 4 && std::memcmp(name, "dict", 4) == 0;
        const bool array = length == 5 && std::memcmp(name, "array", 5) == 0;
        const bool data = length == 4 && std::memcmp(name, "data", 4) == 0;
        const std::uint32_t named = dict ? kDictRoles : array ? kArrayRoles : 0;
        bool candidate = false;
        if (depth > 0) {
            Frame &parent = frames[std::size_t(depth - 1)];
            const int index = adopt(parent);
            if (failed)
                return false;
            for (int i = 0; i < parent.links && index < Paths::kIndexes; ++i) {
                const Link &l = parent.link[std::size_t(i)];
                const int n = p.nodes[std::size_t(l.node)].next[std::size_t(index)];
                if (n >= 0) {
                    const int slot = p.nodes[std::size_t(n)].slot;
                    if (slot >= 0) {
                        if (f.leaves == kMaxLinks)
                            return fail();
                        f.leaf[std::size_t(f.leaves++)] = {l.owner, slot};
                    } else {
                        if (f.links == kMaxLinks)
                            return fail();
                        f.link[std::size_t(f.links++)] = {l.owner, n};
                    }
                }
            }
            f.roles = ((parent.roles >> 1) & named) | (dict ? bit(kTopRole) : 0);
            if (data) {
                candidate = (parent.roles & bit(1)) && parent.dataChildren == 1;
                ++parent.dataChildren;
            }
        } else {
            f.roles = dict ? bit(kTopRole) : 0;
            f.link[std::size_t(f.links++)] = {0, p.root[kDocumentRole]};
        }
        f.quietUntil = quietLimit(f.roles & kValueRoles);
        std::uint32_t own = f.roles & kValueRoles;
        while (own) {
            const int role = std::countr_zero(own);
            own &= own - 1;
            if (f.links == kMaxLinks)
                return fail();
            f.link[std::size_t(f.links++)] = {depth, p.root[std::size_t(role)]};
        }
        if (candidate) {
            const qint64 seq = push();
            Pending &c = at(seq);
            c.candidate = candidates++;
            c.waiting = 1; // its own text
            c.skip = false;
            c.valid = 0;
            for (int role : kClipRoles) {
                Frame &a = frames[std::size_t(depth - role)];
                if (a.done & bit(role)) {
                    copyRole(a, role, c);
                } else {
                    a.waiters.emplace_back(seq, role);
                    ++c.waiting;
                }
            }
            f.pending = seq;
        }
        f.collect = f.leaves > 0 || candidate;
        ++depth;
        mode = Mode::Content;
        return true;
    }

    bool close()
    {
        const int d = depth - 1;
        Frame &f = frames[std::size_t(d)];
        if (f.collect) {
            // The text of a value element: its leading text; none when an element comes first.
            const bool has = f.nonSpace || !f.hasChild;
            if (has) {
                for (int i = 0; i < f.leaves; ++i) {
                    Frame &owner = frames[std::size_t(f.leaf[std::size_t(i)].owner)];
                    const int slot = f.leaf[std::size_t(i)].slot;
                    owner.kept[std::size_t(slot)] = f.text;
                    owner.valid |= bit(slot);
                }
            }
            if (f.pending >= 0) {
                Pending &c = at(f.pending);
                if (has)
                    c.text.swap(f.text);
                else
                    c.skip = true;
                --c.waiting;
            }
        }
        std::uint32_t open = f.roles & kValueRoles & ~f.done;
        while (open) {
            const int role = std::countr_zero(open);
            open &= open - 1;
            complete(d, role);
        }
        if (d == 0) {
            hasKind = f.valid & bit(sKind);
            hasDisc = f.valid & bit(sDisc);
            if (hasKind)
                kind = f.kept[sKind];
            if (hasDisc)
                disc = f.kept[sDisc];
            mode = Mode::Epilog;
        }
        depth = d;
        return drain();
    }

    // <name attributes> or <name attributes/>; `s` is after the "<".
    bool startTag(const char *s, const char *gt)
    {
        if (!t.nameStart[byte(s)])
            return fail();
        const char *name = s;
        while (t.nameChar[byte(s)])
            ++s;
        const int length = int(s - name);
        constexpr std::size_t kAttributes = 8;
        const char *seenName[kAttributes];
        std::size_t seenLength[kAttributes];
        std::size_t attributes = 0;
        bool empty = false;
        for (;;) {
            if (s == gt)
                break;
            if (*s == '/') {
                if (s + 1 != gt)
                    return fail();
                empty = true;
                break;
            }
            if (!t.space[byte(s)])
                return fail();
            while (t.space[byte(s)])
                ++s;
            if (s == gt)
                break;
            if (*s == '/')
                continue;
            // name="value" or name='value'
            if (!t.nameStart[byte(s)])
                return fail();
            const char *attribute = s;
            while (t.nameChar[byte(s)])
                ++s;
            const std::size_t attributeLength = std::size_t(s - attribute);
            if (attributes == kAttributes)
                return fail();
            for (std::size_t i = 0; i < attributes; ++i)
                if (seenLength[i] == attributeLength && std::memcmp(seenName[i], attribute, attributeLength) == 0)
                    return fail();
            seenName[attributes] = attribute;
            seenLength[attributes++] = attributeLength;
            while (t.space[byte(s)])
                ++s;
            if (*s != '=')
                return fail();
            ++s;
            while (t.space[byte(s)])
                ++s;
            if (*s != '"' && *s != '\'')
                return fail();
            const char quote = *s++;
            for (; s < gt && *s != quote; ++s)
                if (*s == '<' || *s == '&' || *s == 0)
                    return fail();
            if (s == gt)
                return fail();
            ++s;
        }
        if (!open(name, length))
            return false;
        return empty ? close() : true;
    }

    // </name>; `s` is after the "</".
    bool endTag(const char *s, const char *gt)
    {
        const Frame &f = frames[std::size_t(depth - 1)];
        if (gt - s < f.nameLength || std::memcmp(s, f.name, std::size_t(f.nameLength)) != 0)
            return fail();
        s += f.nameLength;
        while (s < gt && t.space[byte(s)])
            ++s;
        if (s != gt)
            return fail();
        return close();
    }

    // <?xml version="1.0" encoding="UTF-8"?>; `s` is after the "<?".
    bool declaration(const char *s, const char *gt)
    {
        if (gt - s < 4 || std::memcmp(s, "xml", 3) != 0 || gt[-1] != '?')
            return fail();
        const char *end = gt - 1;
        s += 3;
        for (;;) {
            const char *before = s;
            while (s < end && t.space[byte(s)])
                ++s;
            if (s == end)
                return true;
            if (s == before)
                return fail();
            const char *name = s;
            while (s < end && t.nameChar[byte(s)])
                ++s;
            const std::string key(name, std::size_t(s - name));
            while (s < end && t.space[byte(s)])
                ++s;
            if (s == end || *s != '=')
                return fail();
            ++s;
            while (s < end && t.space[byte(s)])
                ++s;
            if (s == end || (*s != '"' && *s != '\''))
                return fail();
            const char quote = *s++;
            const char *value = s;
            while (s < end && *s != quote && *s != 0)
                ++s;
            if (s < end && *s == 0)
                return fail();
            if (s == end)
                return fail();
            const std::string text(value, std::size_t(s - value));
            ++s;
            if (key == "encoding") {
                if (text.size() != 5 || qstrnicmp(text.c_str(), "utf-8", 5) != 0)
                    return fail();
            } else if (key != "version" && key != "standalone") {
                return fail();
            }
        }
    }

    // <!DOCTYPE name PUBLIC "..." "..."> without an internal subset; `s` is after the "<".
    bool doctype(const char *s, const char *gt)
    {
        if (gt - s < 9 || std::memcmp(s, "!DOCTYPE", 8) != 0 || !t.space[byte(s + 8)])
            return fail();
        for (s += 9; s < gt; ++s) {
            if (*s == '"' || *s == '\'') {
                const char quote = *s++;
                while (s < gt && *s != quote && *s != 0)
                    ++s;
                if (s == gt || *s == 0)
                    return fail();
            } else if (*s == '[' || *s == '<' || *s == 0) {
                return fail();
            }
        }
        return true;
    }

    bool tag(const char *p, const char *gt)
    {
        lastCR = false;
        if (mode == Mode::Content)
            return p[1] == '/' ? endTag(p + 2, gt) : startTag(p + 1, gt);
        if (mode == Mode::Epilog)
            return fail();
        if (p[1] == '?') {
            if (mode != Mode::Start)
                return fail();
            mode = Mode::Prolog;
            return declaration(p + 2, gt);
        }
        mode = Mode::Prolog;
        if (p[1] == '!') {
            if (sawDoctype)
                return fail();
            sawDoctype = true;
            return doctype(p + 1, gt);
        }
        return startTag(p + 1, gt);
    }

    // The leading text of a value element, decoded as the tree parser does: line ends made "\n",
    // the five named entities replaced. Stops at "<", or at an entity cut off by the end.
    const char *collectText(Frame &f, const char *s, const char *end)
    {
        while (s < end) {
            if (f.text.size() > kMaxClipValue) [[unlikely]] {
                tooLong = true;
                fail();
                return end;
            }
            const char c = *s;
            if (c == '<')
                return s;
            if (c == '\n' && lastCR) {
                lastCR = false;
                ++s;
                continue;
            }
            lastCR = false;
            if (c == '\r') {
                f.text += '\n';
                lastCR = true;
                ++s;
                continue;
            }
            if (c == 0) {
                fail();
                return end;
            }
            if (c == '&') {
                const char *semicolon = nullptr;
                for (const char *q = s + 1; q < end && q < s + 6; ++q)
                    if (*q == ';') {
                        semicolon = q;
                        break;
                    }
                if (!semicolon) {
                    if (end - s < 6)
                        return s; // the rest comes with the next bytes
                    fail();
                    return end;
                }
                const std::size_t n = std::size_t(semicolon - s - 1);
                const char *e = s + 1;
                char decoded;
                if (n == 2 && std::memcmp(e, "lt", 2) == 0)
                    decoded = '<';
                else if (n == 2 && std::memcmp(e, "gt", 2) == 0)
                    decoded = '>';
                else if (n == 3 && std::memcmp(e, "amp", 3) == 0)
                    decoded = '&';
                else if (n == 4 && std::memcmp(e, "apos", 4) == 0)
                    decoded = '\'';
                else if (n == 4 && std::memcmp(e, "quot", 4) == 0)
                    decoded = '"';
                else {
                    fail();
                    return end;
                }
                f.text += decoded;
                f.nonSpace = true;
                s = semicolon + 1;
                continue;
            }
            const char *q = findAny(s + 1, end, '<', '&', '\r', '\0');
            if (!f.nonSpace)
                for (const char *x = s; x < q; ++x)
                    if (!t.space[byte(x)]) {
                        f.nonSpace = true;
                        break;
                    }
            f.text.append(s, std::size_t(q - s));
            s = q;
        }
        return s;
    }

    // Reads as far as the bytes allow; returns where an incomplete tag, entity or byte-order mark
    // starts (or `end`).
    const char *run(const char *s, const char *end)
    {
        while (s < end) {
            if (mode == Mode::Content) {
                if (*s != '<') {
                    Frame &f = frames[std::size_t(depth - 1)];
                    if (f.collect && !f.hasChild) {
                        s = collectText(f, s, end);
                        if (failed)
                            return end;
                        if (s == end || *s == '&')
                            return s;
                    } else {
                        s = findTagOrNul(s, end);
                        if (s == end)
                            return s;
                        if (*s == 0) {
                            fail();
                            return end;
                        }
                    }
                }
            } else {
                const unsigned char c = byte(s);
                if (c == 0xEF && atBeginning) {
                    if (end - s < 3)
                        return s;
                    if (byte(s + 1) != 0xBB || byte(s + 2) != 0xBF) {
                        fail();
                        return end;
                    }
                    atBeginning = false;
                    s += 3;
                    continue;
                }
                atBeginning = false;
                if (t.space[c]) {
                    if (mode == Mode::Start)
                        mode = Mode::Prolog;
                    ++s;
                    continue;
                }
                if (c != '<') {
                    fail();
                    return end;
                }
            }
            if (mode == Mode::Content && end - s > 2 * kMaxName + 8) {
                lastCR = false;
                const char *tagStart = s;
                s = quickTag(s, end);
                if (s) {
                    if (failed)
                        return end;
                    continue;
                }
                s = tagStart;
            }
            // Tags are short: a plain look beats a call for the first bytes.
            const char *gt = s + 1;
            const char *near = std::min(end, s + 32);
            while (gt < near && *gt != '>')
                ++gt;
            if (gt == near)
                gt = gt == end ? nullptr : static_cast<const char *>(std::memchr(gt, '>', std::size_t(end - gt)));
            if (!gt)
                return s;
            if (!tag(s, gt))
                return end;
            s = gt + 1;
        }
        return s;
    }

    bool feed(const char *data, std::size_t size)
    {
        if (failed)
            return false;
        if (ended)
            return true;
        // The document ends at a NUL byte.
        if (const void *nul = std::memchr(data, 0, size)) {
            size = std::size_t(static_cast<const char *>(nul) - data);
            ended = true;
        }
        // Complete a token cut off by the previous bytes, then read the rest where it lies.
        while (!carry.empty() && size > 0) {
            std::size_t take = 0;
            if (carry[0] == '<') {
                const void *gt = std::memchr(data, '>', size);
                take = gt ? std::size_t(static_cast<const char *>(gt) - data) + 1 : size;
            } else if (carry[0] == '&') {
                while (take < size && carry.size() + take < 6)
                    if (data[take++] == ';')
                        break;
            } else {
                take = std::min(size, 3 - std::min<std::size_t>(carry.size(), 3));
            }
            carry.append(data, take);
            data += take;
            size -= take;
            if (carry.size() > kMaxToken)
                return fail();
            const char *b = carry.data();
            const char *stop = run(b, b + carry.size());
            if (failed)
                return false;
            carry.erase(0, std::size_t(stop - b));
        }
        if (size == 0)
            return true;
        const char *stop = run(data, data + size);
        if (failed)
            return false;
        carry.assign(stop, std::size_t(data + size - stop));
        if (carry.size() > kMaxToken)
            return fail();
        return true;
    }

    bool finish()
    {
        if (failed)
            return false;
        if (!carry.empty() || mode != Mode::Epilog || head != tail)
            return fail();
        return true;
    }
};

StreamReader::StreamReader(ClipAppender &appender) : d(std::make_unique<State>(appender)) {}

StreamReader::~StreamReader() = default;

bool StreamReader::feed(const char *data, std::size_t size)
{
    return d->feed(data, size);
}

bool StreamReader::finish()
{
    return d->finish();
}

bool StreamReader::gaveUp() const
{
    return d->failed;
}

bool StreamReader::ended() const
{
    return d->ended;
}

bool StreamReader::valueTooLong() const
{
    return d->tooLong;
}

int StreamReader::candidates() const
{
    return d->candidates;
}

int StreamReader::clips() const
{
    return d->clips;
}

int StreamReader::lastClipCandidate() const
{
    return d->lastCandidate;
}

const char *StreamReader::firstItemKind() const
{
    return d->hasKind ? d->kind.c_str() : nullptr;
}

const char *StreamReader::firstItemName() const
{
    return d->hasDisc ? d->disc.c_str() : nullptr;
}

} // namespace quendrix
