#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "foundation/base/ChAutoPtr.h"
#include <type_traits>

static_assert(std::is_same<XML_Char, unsigned short>::value,
              "the XML runtime needs the 16-bit build of Expat (XML_UNICODE, libexpatw)");

#if defined(__SANITIZE_ADDRESS__)
#define ZV_PLAIN_NAME_SCAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZV_PLAIN_NAME_SCAN 1
#endif
#endif

namespace ORX { namespace OfficeOpenXML {

namespace {

const int kChunk = 4096;

// Frees the Expat parser on every way out of Parse.
class ScopeGuardImplBase
{
public:
    explicit ScopeGuardImplBase(XML_Parser parser) : m_parser(parser) {}
    ~ScopeGuardImplBase() { XML_ParserFree(m_parser); }

private:
    ScopeGuardImplBase(const ScopeGuardImplBase&) = delete;
    ScopeGuardImplBase& operator=(const ScopeGuardImplBase&) = delete;
    XML_Parser m_parser;
};

// The number of units before the terminating 0, eight units at a time:
// whole aligned 16-byte blocks are read, and an aligned block never spans
// two pages, so reading the block that holds the terminator is as safe as
// reading the terminator (the C library's strlen works so). Sanitizer
// builds, which check every byte read, take the plain loop.
std::size_t UnitCount(const unsigned short* name)
{
#if defined(__SSE2__) && !defined(ZV_PLAIN_NAME_SCAN)
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(name);
    if ((at & 1) == 0)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i* block = reinterpret_cast<const __m128i*>(at & ~std::uintptr_t(15));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), zero)));
        mask &= ~0u << (at & 15);
        while (!mask)
        {
            ++block;
            mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), zero)));
        }
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(block) + static_cast<unsigned>(__builtin_ctz(mask));
        return static_cast<std::size_t>((end - at) / 2);
    }
#endif
    const unsigned short* p = name;
    while (*p)
        ++p;
    return static_cast<std::size_t>(p - name);
}

// Puts the units into the string, cleared and appended rather than
// assigned: the units never lie in the string's own room, and the append
// skips the checks for that.
inline void CopyUnits(ORX::zvstring& to, const unsigned short* units, std::size_t count)
{
    to.clear();
    to.append(units, count);
}

} // namespace

// The names met in one part with their codes, so that each distinct name is
// split, hashed and recorded once per part instead of once per element: the
// parser's form of a name ("URI\nlocal\nprefix") is looked up whole. Open
// addressing over a power-of-two table; names too long, or met after the
// table is full, are simply split each time. Before the table, the names
// met last at the same place (an element's depth, an attribute's position in
// its start tag) are tried: the cells of a row, the values of a cell and the
// attributes of a tag mostly repeat them.
class XmlBaseParser::NameCache
{
    // A name met at a place: its slot (plus one; 0: none), the address it
    // came at, the era or document it was met in, and how many of its first
    // units are known to be unchanged at that address.
    struct Recent
    {
        const unsigned short* at = nullptr;
        uint32_t slot = 0;
        uint32_t era = 0;
        uint32_t known = 0;
    };

    struct Slot
    {
        uint32_t offset = 0;
        uint32_t length = 0;  // 0: free (the empty name is never kept)
        uint32_t local = 0;   // where the local name starts after a separator; 0: no separator
        XmlName name;
    };

public:
    NameCache() : m_slots(kSlots) {}

    // Expat writes the name of an element in a namespace after the
    // namespace's URI and separator, in the same buffer each time, and that
    // leading part changes only when a namespace is declared or the buffer
    // is moved (then the element names arrive at another address). So an
    // element name at the address of the last element name, with no
    // declaration since, needs only its local part compared. The name of an
    // attribute without a prefix is Expat's own copy, kept unchanged at its
    // address for the whole document: met again at that address, it needs
    // no comparison at all.
    XmlName Element(const unsigned short* name, int32_t depth)
    {
        if (name != m_lastElement)
        {
            m_lastElement = name;
            ++m_era;
        }
        return Get(name, depth >= 0 && depth < kDepths ? m_elements[depth] : nullptr, false);
    }

    XmlName Attribute(const unsigned short* name, std::size_t position)
    {
        return Get(name, position < kPositions ? m_attributes[position] : nullptr, true);
    }

    // A namespace was declared or went out of scope: element names at known
    // addresses may have changed.
    void NamespacesChanged() { ++m_era; }

    // A new document: no address of the last one means anything.
    void NewDocument()
    {
        ++m_era;
        ++m_document;
        m_lastElement = nullptr;
    }

    // recent, where given, holds the names met last at the place of this
    // one; they are tried first, without counting the name.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    XmlName Get(const unsigned short* name, Recent* recent, bool attribute = false)
    {
        if (recent)
            for (int k = 0; k < kRecent; ++k)
                if (recent[k].slot)
                {
                    Recent& r = recent[k];
                    const Slot& slot = m_slots[r.slot - 1];
                    const unsigned short* kept = m_text.data() + slot.offset;
                    bool same;
                    if (r.known && r.era == (attribute ? m_document : m_era))
                    {
                        if (r.at == name)
                            same = r.known > slot.length || IsKeptAfter(kept, slot.length, name, r.known);
                        else
                            // Expat keeps one copy of each attribute name
                            // without a prefix: another address is another name.
                            same = r.known <= slot.length && IsKept(kept, slot.length, name);
                    }
                    else
                        same = IsKept(kept, slot.length, name);
                    if (same)
                    {
                        Mark(r, slot, name, attribute);
                        if (k > 0)
                        {
                            const Recent found = r;
                            for (int j = k; j > 0; --j)
                                recent[j] = recent[j - 1];
                            recent[0] = found;
                        }
                        return slot.name;
                    }
                }
        return Lookup(name, recent, attribute);
    }

private:
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    XmlName Lookup(const unsigned short* name, Recent* recent, bool attribute)
    {
        const std::size_t length = UnitCount(name);
        if (length == 0 || length > kMaxLength)
            return XmlName::FromParser(name);
        std::size_t i = Hash(name, length) & (kSlots - 1);
        for (;;)
        {
            Slot& slot = m_slots[i];
            if (slot.length == 0)
                break;
            if (slot.length == length && Same(m_text.data() + slot.offset, name, length))
            {
                Remember(recent, i, name, attribute);
                return slot.name;
            }
            i = (i + 1) & (kSlots - 1);
        }
        const XmlName result = XmlName::FromParser(name);
        if (m_used < kSlots / 2)
        {
            Slot& slot = m_slots[i];
            slot.offset = static_cast<uint32_t>(m_text.size());
            slot.length = static_cast<uint32_t>(length);
            slot.name = result;
            const unsigned short* separator = std::find(name, name + length, static_cast<unsigned short>(0x000A));
            slot.local = separator == name + length ? 0 : static_cast<uint32_t>(separator - name) + 1;
            m_text.insert(m_text.end(), name, name + length);
            ++m_used;
            Remember(recent, i, name, attribute);
        }
        return result;
    }

    // Whether the terminated name is the kept text of this length, without
    // counting the name first. Blocks of eight units are compared, only where
    // the name's first length + 1 units would lie in the page of its first
    // unit: a shorter name then differs from the kept text at its terminator
    // (kept texts hold no 0), and what is read past it is in a readable page.
    // Short names and sanitizer builds compare unit by unit.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    static bool IsKept(const unsigned short* kept, std::size_t length, const unsigned short* name)
    {
#if defined(__SSE2__) && !defined(ZV_PLAIN_NAME_SCAN)
        if (length >= 8 && (reinterpret_cast<std::uintptr_t>(name) & 4095) <= 4096 - 2 * (length + 1))
        {
            // Names met at one place differ mostly in their last unit (a
            // cell's f and v): that unit and the terminator are looked at
            // first. Past a shorter name's end they are read from the same
            // page and only decide an early "no"; a match is confirmed below.
            if (name[length] != 0 || name[length - 1] != kept[length - 1])
                return false;
            std::size_t i = 0;
            for (; i + 16 <= length; i += 16)
            {
                const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + i));
                const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + i));
                const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + i + 8));
                const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + i + 8));
                const __m128i equal = _mm_and_si128(_mm_cmpeq_epi16(x0, y0), _mm_cmpeq_epi16(x1, y1));
                if (_mm_movemask_epi8(equal) != 0xFFFF)
                    return false;
            }
            // What is left, under sixteen units: the eight from where the
            // blocks ended and the eight at the end (they may overlap).
            if (i < length)
            {
                const std::size_t next = i + 8 <= length ? i : length - 8;
                const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + next));
                const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + next));
                const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + length - 8));
                const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + length - 8));
                const __m128i equal = _mm_and_si128(_mm_cmpeq_epi16(x0, y0), _mm_cmpeq_epi16(x1, y1));
                if (_mm_movemask_epi8(equal) != 0xFFFF)
                    return false;
            }
            return true;
        }
#endif
        for (std::size_t i = 0; i < length; ++i)
            if (kept[i] != name[i])
                return false;
        return name[length] == 0;
    }

    static const std::size_t kSlots = 1024;
    static const std::size_t kMaxLength = 512;
    static const int32_t kDepths = 64;
    static const std::size_t kPositions = 8;
    // Names kept per place: a tag's second attribute is often one of three
    // (a row's spans, a cell's t or s).
    static const int kRecent = 3;

    void Remember(Recent* recent, std::size_t slot, const unsigned short* name, bool attribute)
    {
        if (!recent)
            return;
        for (int j = kRecent - 1; j > 0; --j)
            recent[j] = recent[j - 1];
        recent[0].slot = static_cast<uint32_t>(slot + 1);
        Mark(recent[0], m_slots[slot], name, attribute);
    }

    // Notes where the name of this slot was just met and how much of it
    // stays as it is there: all of an attribute name without a prefix (one
    // past its length), the URI and separator of an element name.
    void Mark(Recent& r, const Slot& slot, const unsigned short* name, bool attribute)
    {
        r.at = name;
        if (attribute)
        {
            r.era = m_document;
            r.known = slot.local == 0 ? slot.length + 1 : 0;
        }
        else
        {
            r.era = m_era;
            r.known = slot.local;
        }
    }

    // Whether the terminated name is the kept text of this length when its
    // first `known` units are known to be equal: the rest, usually a short
    // local name, unit by unit; a shorter name stops at its terminator.
    static bool IsKeptAfter(const unsigned short* kept, std::size_t length, const unsigned short* name,
                            std::size_t known)
    {
        for (std::size_t i = known; i < length; ++i)
            if (kept[i] != name[i])
                return false;
        return name[length] == 0;
    }

    // Whether the two texts of this length are equal. Names of one part share
    // their namespace and differ at their end, so the end is compared first,
    // sixteen units at a time; the first block may overlap the one after it.
    static bool Same(const unsigned short* a, const unsigned short* b, std::size_t length)
    {
#if defined(__SSE2__)
        if (length >= 8)
        {
            std::size_t end = length;
            for (; end >= 16; end -= 16)
            {
                const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + end - 8));
                const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + end - 8));
                const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + end - 16));
                const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + end - 16));
                const __m128i equal = _mm_and_si128(_mm_cmpeq_epi16(x0, y0), _mm_cmpeq_epi16(x1, y1));
                if (_mm_movemask_epi8(equal) != 0xFFFF)
                    return false;
            }
            if (end == 0)
                return true;
            // What is left, shorter than sixteen units: the eight units at
            // its end and the eight at the start of the text.
            const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + (end >= 8 ? end - 8 : 0)));
            const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + (end >= 8 ? end - 8 : 0)));
            const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
            const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
            const __m128i equal = _mm_and_si128(_mm_cmpeq_epi16(x0, y0), _mm_cmpeq_epi16(x1, y1));
            return _mm_movemask_epi8(equal) == 0xFFFF;
        }
#endif
        for (std::size_t i = length; i-- > 0;)
            if (a[i] != b[i])
                return false;
        return true;
    }

    // Names of one part differ mostly at their end (local name, prefix) and in
    // their length: a few units from there suffice, mixed without a chain of
    // multiplications.
    static std::size_t Hash(const unsigned short* name, std::size_t length)
    {
        const std::size_t last = name[length - 1];
        const std::size_t before = length > 1 ? name[length - 2] : 0;
        const std::size_t third = length > 2 ? name[length - 3] : 0;
        return length * 0x9E37u + last * 0x3Bu + before * 0x1F5u + third * 0x2F1u + name[length / 2] * 0x65u;
    }

    std::vector<Slot> m_slots;
    std::vector<unsigned short> m_text;
    std::size_t m_used = 0;
    // The names met last at each place, the last one first.
    Recent m_elements[kDepths][kRecent] = {};
    Recent m_attributes[kPositions][kRecent] = {};
    // Counts that change whenever element names at known addresses may have
    // changed, and with each document.
    uint32_t m_era = 1;
    uint32_t m_document = 1;
    const unsigned short* m_lastElement = nullptr;
};

int32_t XmlMemorySource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    if (!buffer || count == 0 || m_position >= m_size)
        return 0;
    std::size_t n = m_size - m_position;
    if (n > count)
        n = count;
    if (n > static_cast<std::size_t>(INT32_MAX))
        n = static_cast<std::size_t>(INT32_MAX);
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<int32_t>(n);
}

XmlZipMemberSource::~XmlZipMemberSource()
{
    delete m_stream;
}

int32_t XmlZipMemberSource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    return m_stream ? m_stream->ReadBytes(buffer, count) : 0;
}

// The plain callbacks registered with Expat. A failure inside an event is kept
// and the parse is stopped; Parse throws it again once Expat has returned.
struct XmlParserCallbacks
{
    template <class Event>
    static void Run(void* user, Event event)
    {
        XmlBaseParser* self = static_cast<XmlBaseParser*>(user);
        if (!self || self->m_failure)
            return;
        try
        {
            event(*self);
        }
        catch (...)
        {
            self->m_failure = std::current_exception();
            XML_StopParser(static_cast<XML_Parser>(self->m_expat), XML_FALSE);
        }
    }

    static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes)
    {
        Run(user, [&](XmlBaseParser& p) { p.startElementHandler(name, attributes); });
    }

    static void XMLCALL End(void* user, const XML_Char* name)
    {
        Run(user, [&](XmlBaseParser& p) { p.endElementHandler(name); });
    }

    static void XMLCALL Characters(void* user, const XML_Char* text, int length)
    {
        Run(user, [&](XmlBaseParser& p) { p.characterDataHandler(text, length); });
    }

    // Declarations only invalidate what the name cache knows of addresses.
    static void XMLCALL NamespaceStart(void* user, const XML_Char*, const XML_Char*)
    {
        XmlBaseParser* self = static_cast<XmlBaseParser*>(user);
        if (self && self->m_names)
            self->m_names->NamespacesChanged();
    }

    static void XMLCALL NamespaceEnd(void* user, const XML_Char*)
    {
        XmlBaseParser* self = static_cast<XmlBaseParser*>(user);
        if (self && self->m_names)
            self->m_names->NamespacesChanged();
    }
};

XmlBaseParser::XmlBaseParser(ParsingState* root)
    : m_source(nullptr), m_root(root), m_handler(nullptr), m_expat(nullptr), m_depth(0), m_line(0)
{
}

XmlName XmlBaseParser::Name(const unsigned short* name)
{
    if (!name)
        return XmlName::FromParser(name);
    if (!m_names)
        m_names.reset(new NameCache);
    return m_names->Get(name, nullptr);
}

XmlBaseParser::~XmlBaseParser()
{
    delete m_source;
    delete m_root;
}

void XmlBaseParser::openDoc(ORX::minizip::ZipInputStream* stream)
{
    // The stream is held before anything else can fail.
    ChAutoPtr<ORX::minizip::ZipInputStream> held(stream);
    openSource(stream ? new XmlZipMemberSource(held.getValue()) : nullptr);
    held.releaseValue();
}

void XmlBaseParser::openSource(XmlByteSource* source)
{
    if (source != m_source)
        delete m_source;
    m_source = source;
}

void XmlBaseParser::Parse()
{
    if (!m_source)
        return;

    // Declared before the Expat guard: on every way out the XML parser is
    // freed first, then the handler with every state still on the stack.
    ChAutoPtr<ParsingHandler> handler(new ParsingHandler(nullptr));
    struct Reset
    {
        XmlBaseParser& p;
        ~Reset() { p.m_handler = nullptr; p.m_expat = nullptr; }
    } reset{*this};

    XML_Parser parser = XML_ParserCreateNS(nullptr, 0x000A);
    if (!parser)
        throw CsException(1);
    ScopeGuardImplBase guard(parser);
    m_expat = parser;
    m_depth = 0;
    m_failure = nullptr;
    m_open.clear();
    XML_SetReturnNSTriplet(parser, 1);
    XML_SetElementHandler(parser, &XmlParserCallbacks::Start, &XmlParserCallbacks::End);
    XML_SetCharacterDataHandler(parser, &XmlParserCallbacks::Characters);
    XML_SetNamespaceDeclHandler(parser, &XmlParserCallbacks::NamespaceStart, &XmlParserCallbacks::NamespaceEnd);
    XML_SetUserData(parser, this);
    if (!m_names)
        m_names.reset(new NameCache);
    m_names->NewDocument();
    // No external-entity handler is registered, so no outside file or URL is
    // ever loaded; Expat's entity-amplification limits stay at their defaults.

    m_handler = handler.getValue();
    if (m_root)
    {
        ParsingState* root = m_root;
        m_root = nullptr;
        // From here the state stack owns the root state.
        root->SetParser(m_handler);
        if (m_handler->GetState() != root)
        {
            delete root;
            throw CsException(1);
        }
    }

    for (;;)
    {
        void* buffer = XML_GetBuffer(parser, kChunk);
        if (!buffer)
            throw CsException(1);
        int32_t n = m_source->ReadBytes(static_cast<unsigned char*>(buffer), kChunk);
        if (n < 0 || n > kChunk)
            throw CsException(1);
        XML_Status status = XML_ParseBuffer(parser, n, n == 0);
        if (m_failure)
        {
            m_line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
            std::exception_ptr failure = m_failure;
            m_failure = nullptr;
            std::rethrow_exception(failure);
        }
        if (status != XML_STATUS_OK)
        {
            m_line = static_cast<int32_t>(XML_GetCurrentLineNumber(parser));
            throw CsException(1);
        }
        if (n == 0)
            break;
    }
}

void XmlBaseParser::startElementHandler(const unsigned short* name, const unsigned short** attributes)
{
    if (!m_handler)
        return;
    if (++m_depth > kMaxElementDepth)
        throw CsException(1);
    // One list per number of attributes, kept with its strings from tag to
    // tag: assigning reuses their room.
    std::size_t count = 0;
    for (const unsigned short** a = attributes; a && a[0] && a[1]; a += 2)
        ++count;
    // Lists for up to 32 attributes are kept, longer ones only while used.
    const std::size_t kKept = 32;
    if (count < kKept && count >= m_lists.size())
        m_lists.resize(count + 1);
    AttributeList& list = count < kKept ? m_lists[count] : m_longList;
    list.resize(count);
    if (!m_names)
        m_names.reset(new NameCache);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Expat never reports a null name; the parser's own reading of one
        // stays the fallback.
        const unsigned short* key = attributes[2 * i];
        list[i].first = key ? m_names->Attribute(key, i) : XmlName::FromParser(key);
        const unsigned short* value = attributes[2 * i + 1];
        CopyUnits(list[i].second, value, UnitCount(value));
    }
    const XmlName element = name ? m_names->Element(name, m_depth) : XmlName::FromParser(name);
    m_open.push_back(element);
    m_handler->StartElement(element, list);
}

void XmlBaseParser::endElementHandler(const unsigned short* name)
{
    if (!m_handler)
        return;
    --m_depth;
    // Expat reports end tags only for the start tags it reported, in order:
    // the name is the one its start tag had.
    if (m_open.empty())
    {
        m_handler->EndElement(XmlName(name));
        return;
    }
    const XmlName element = m_open.back();
    m_open.pop_back();
    m_handler->EndElement(element);
}

void XmlBaseParser::characterDataHandler(const unsigned short* text, int length)
{
    if (!m_handler || !text || length < 0)
        return;
    CopyUnits(m_characters, text, static_cast<std::size_t>(length));
    m_handler->CharacterData(m_characters);
}

} } // namespace ORX::OfficeOpenXML
