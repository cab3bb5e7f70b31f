#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/SpareWorkers.h"
#include "foundation/xml/XmlWipe.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"

#include <expat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "foundation/base/ChAutoPtr.h"
#include <type_traits>

static_assert(std::is_same<XML_Char, unsigned short>::value,
              "the XML runtime needs the 16-bit build of Expat (XML_UNICODE, libexpatw)");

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

// The number of units before the terminating 0. Nothing past the
// terminator is read: the name may end at the end of its buffer.
std::size_t UnitCount(const unsigned short* name)
{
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
    // counting the name first. Kept texts hold no 0, so while the units
    // agree the name goes on: nothing past its terminator is read.
    static bool IsKept(const unsigned short* kept, std::size_t length, const unsigned short* name)
    {
        return IsKeptAfter(kept, length, name, 0);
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

namespace {

// Reads made on the calling thread before a member's reads move to a thread
// of their own: a small part never starts one.
const unsigned int kDirectReads = 16;
// Reads made ahead at most, and the number below which the thread refills.
const std::size_t kReadsAhead = 32;
const std::size_t kRefillBelow = 16;

} // namespace

// The reads a thread makes ahead of the parser, in order: each with the
// bytes and count that the stream gave, or the failure it threw. Every
// buffer is made here, on the parser's thread, and the reads wait in a ring
// made here too: the reading thread allocates nothing (a thread that does
// gets an allocator arena of its own, megabytes held for a few reads).
struct XmlZipMemberSource::Ahead
{
    struct Read
    {
        unsigned char* bytes = nullptr;
        int32_t count = 0;
        std::exception_ptr failure;
    };

    Ahead(ORX::minizip::ZipInputStream& stream, unsigned int size)
        : m_stream(stream), m_size(size), m_ring(kReadsAhead), m_buffers(kReadsAhead + 1)
    {
        m_spare.reserve(m_buffers.size());
        for (std::unique_ptr<unsigned char[]>& buffer : m_buffers)
        {
            buffer.reset(new unsigned char[size]);
            m_spare.push_back(buffer.get());
        }
    }

    ~Ahead()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_forThread.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void Start() { m_thread = std::thread([this] { Run(); }); }

    // The next read: what the stream gave at this point (its failure is
    // thrown here). Reads of another size than the thread's are cut from its
    // reads.
    int32_t Next(unsigned char* buffer, unsigned int count)
    {
        if (!m_front.bytes && !m_front.failure && !m_ended)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_forParser.wait(lock, [this] { return m_count != 0; });
            m_front = std::move(m_ring[m_first]);
            m_ring[m_first] = Read();
            m_first = (m_first + 1) % m_ring.size();
            --m_count;
            m_used = 0;
            const bool refill = m_count < kRefillBelow;
            lock.unlock();
            if (refill)
                m_forThread.notify_one();
        }
        if (m_front.failure)
            std::rethrow_exception(m_front.failure);
        if (m_ended || m_front.count <= 0)
        {
            m_ended = true;
            return 0;
        }
        const std::size_t left = static_cast<std::size_t>(m_front.count) - m_used;
        const std::size_t n = left < count ? left : count;
        std::memcpy(buffer, m_front.bytes + m_used, n);
        m_used += n;
        if (m_used == static_cast<std::size_t>(m_front.count))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_spare.push_back(m_front.bytes);
            m_front = Read();
        }
        return static_cast<int32_t>(n);
    }

private:
    void Run()
    {
        for (;;)
        {
            unsigned char* bytes = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Wakes for a batch of reads, not for each one.
                m_forThread.wait(lock, [this] {
                    return m_stopping || (m_count < kRefillBelow && !m_spare.empty());
                });
                if (m_stopping)
                    return;
                bytes = m_spare.back();
                m_spare.pop_back();
            }
            for (;;)
            {
                Read read;
                read.bytes = bytes;
                bool last = false;
                try
                {
                    read.count = m_stream.ReadBytes(bytes, m_size);
                    last = read.count <= 0;
                }
                catch (...)
                {
                    read.failure = std::current_exception();
                    last = true;
                }
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ring[(m_first + m_count) % m_ring.size()] = std::move(read);
                ++m_count;
                m_forParser.notify_one();
                if (last)
                    return;
                if (m_stopping || m_count == m_ring.size() || m_spare.empty())
                    break;
                bytes = m_spare.back();
                m_spare.pop_back();
            }
        }
    }

    ORX::minizip::ZipInputStream& m_stream;
    const unsigned int m_size;
    std::mutex m_mutex;                      // guards what follows, to m_front
    std::condition_variable m_forThread;     // room for reads, or stopping
    std::condition_variable m_forParser;     // a read made
    std::vector<Read> m_ring;                // m_count reads from m_first on
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    std::vector<std::unique_ptr<unsigned char[]>> m_buffers;
    std::vector<unsigned char*> m_spare;     // buffers no read holds (room for all of them is made)
    bool m_stopping = false;
    std::thread m_thread;
    // The parser's side only.
    Read m_front;
    std::size_t m_used = 0;
    bool m_ended = false;
};

XmlZipMemberSource::XmlZipMemberSource(ORX::minizip::ZipInputStream* stream) : m_stream(stream)
{
}

XmlZipMemberSource::~XmlZipMemberSource()
{
    // The thread stops before the stream it reads goes.
    m_ahead.reset();
    delete m_stream;
}

int32_t XmlZipMemberSource::ReadBytes(unsigned char* buffer, unsigned int count)
{
    if (!m_stream || !buffer || count == 0)
        return 0;
    if (m_ahead)
        return m_ahead->Next(buffer, count);
    if (m_directReads < kDirectReads)
    {
        ++m_directReads;
        return m_stream->ReadBytes(buffer, count);
    }
    try
    {
        std::unique_ptr<Ahead> ahead(new Ahead(*m_stream, count));
        ahead->Start();
        m_ahead = std::move(ahead);
    }
    catch (const std::system_error&)
    {
        // No thread: the member is read here.
        return m_stream->ReadBytes(buffer, count);
    }
    return m_ahead->Next(buffer, count);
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

    // Declarations invalidate what the name cache knows of addresses; those
    // of the document element are kept.
    static void XMLCALL NamespaceStart(void* user, const XML_Char* prefix, const XML_Char* uri)
    {
        XmlBaseParser* self = static_cast<XmlBaseParser*>(user);
        if (!self)
            return;
        if (self->m_names)
            self->m_names->NamespacesChanged();
        if (self->m_depth == 0 && self->m_skipStarts == 0 && self->m_handler)
        {
            for (const XML_Char* text : {prefix, uri})
                self->m_documentNamespaces.emplace_back(text ? ORX::zvstring(text, text + UnitCount(text))
                                                             : ORX::zvstring());
        }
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

namespace {

// The line breaks in the bytes as the XML parser counts them: a line feed, a
// carriage return, or the two together.
int32_t LineBreaks(const unsigned char* data, std::size_t size)
{
    // Every LF, and every CR not followed by an LF; both looked for a run at
    // a time (a large part holds few).
    if (size == 0)
        return 0;
    const unsigned char* end = data + size;
    const auto next = [end](const unsigned char* from, unsigned char c) {
        return static_cast<const unsigned char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
    };
    int32_t breaks = 0;
    for (const unsigned char* lf = next(data, '\n'); lf; lf = lf + 1 < end ? next(lf + 1, '\n') : nullptr)
        ++breaks;
    for (const unsigned char* cr = next(data, '\r'); cr; cr = cr + 1 < end ? next(cr + 1, '\r') : nullptr)
        if (cr + 1 == end || cr[1] != '\n')
            ++breaks;
    return breaks;
}

// Memory for the XML parser of a part holding secrets: each block keeps its
// size in front, and is zeroed before it goes back (a block moved by a
// realloc too), so that no text of the part stays in freed memory.
std::atomic<uint64_t>& WipedTotal()
{
    static std::atomic<uint64_t> total{0};
    return total;
}

constexpr std::size_t kWipeHeader = alignof(std::max_align_t);

void* WipingMalloc(std::size_t size)
{
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kWipeHeader + size));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    return block + kWipeHeader;
}

void WipingFree(void* p)
{
    if (!p)
        return;
    unsigned char* block = static_cast<unsigned char*>(p) - kWipeHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    // Through a volatile pointer: the compiler may not drop the stores.
    volatile unsigned char* bytes = block;
    for (std::size_t i = 0; i < kWipeHeader + size; ++i)
        bytes[i] = 0;
    WipedTotal() += size;
    std::free(block);
}

void* WipingRealloc(void* p, std::size_t size)
{
    if (!p)
        return WipingMalloc(size);
    void* moved = WipingMalloc(size);
    if (!moved)
        return nullptr;
    std::size_t old;
    std::memcpy(&old, static_cast<unsigned char*>(p) - kWipeHeader, sizeof old);
    std::memcpy(moved, p, std::min(old, size));
    WipingFree(p);
    return moved;
}

// Whether an encoding name is one of the names of Windows code page 1252,
// letter case aside.
bool IsWindows1252(const XML_Char* name)
{
    static const char* const kNames[] = {"windows-1252", "cp1252", "x-cp1252"};
    for (const char* known : kNames)
    {
        std::size_t i = 0;
        while (known[i] && name[i] && name[i] < 0x80 &&
               std::tolower(static_cast<unsigned char>(name[i])) == static_cast<unsigned char>(known[i]))
            ++i;
        if (!known[i] && !name[i])
            return true;
    }
    return false;
}

// The encodings Expat lacks that parts are written in: Windows code page
// 1252 (Western European), as text converters and older tools declare it.
// Its five undefined bytes read as U+FFFD. Any other name stays unknown
// and fails the parse.
int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    if (!name || !IsWindows1252(name))
        return XML_STATUS_ERROR;
    unsigned short units[256];
    for (int i = 0; i < 256; ++i)
        units[i] = static_cast<unsigned short>(i);
    ChConvertANSICharactersToUnicode(units + 0x80, 0x20);
    for (int i = 0; i < 256; ++i)
        info->map[i] = units[i];
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// A new Expat parser reporting names as "URI\nlocal\nprefix", or null;
// wiping its memory as it releases it when asked.
XML_Parser NewExpatParser(bool wipe = false)
{
    static const XML_Memory_Handling_Suite wiping{&WipingMalloc, &WipingRealloc, &WipingFree};
    static const XML_Char separator[] = {0x000A, 0};
    XML_Parser parser =
        wipe ? XML_ParserCreate_MM(nullptr, &wiping, separator) : XML_ParserCreateNS(nullptr, 0x000A);
    if (parser)
    {
        XML_SetReturnNSTriplet(parser, 1);
        XML_SetUnknownEncodingHandler(parser, &UnknownEncoding, nullptr);
    }
    return parser;
}



// Gives the bytes from begin to end of the part (bytes: the one at begin)
// to the XML parser after head and before tail in
// pieces that end where a parse reading the part from its start kChunk bytes
// at a time ends its reads, so that texts come in the same pieces (the parser
// reports the text it has when a read ends inside it); head and tail go with
// the first and last piece. after(status) is called after each piece and
// returns false to stop. None of the pieces is final.
template <class After>
bool FeedAligned(XML_Parser parser, const unsigned char* bytes, std::size_t begin, std::size_t end,
                 const std::string& head, const std::string& tail, After after)
{
    std::size_t at = begin;
    std::size_t boundary = (begin / kChunk + 1) * kChunk;
    bool first = true;
    do
    {
        const std::size_t stop = std::min(boundary, end);
        const bool last = stop == end;
        const std::size_t headSize = first ? head.size() : 0;
        const std::size_t tailSize = last ? tail.size() : 0;
        const std::size_t n = headSize + (stop - at) + tailSize;
        if (n)
        {
            char* buffer = static_cast<char*>(XML_GetBuffer(parser, static_cast<int>(n)));
            if (!buffer)
                throw CsException(1);
            if (headSize)
                std::memcpy(buffer, head.data(), headSize);
            if (stop > at)
                std::memcpy(buffer + headSize, bytes + (at - begin), stop - at);
            if (tailSize)
                std::memcpy(buffer + headSize + (stop - at), tail.data(), tailSize);
            if (!after(XML_ParseBuffer(parser, static_cast<int>(n), XML_FALSE)))
                return false;
        }
        first = false;
        at = stop;
        boundary += kChunk;
    } while (at < end);
    return true;
}

} // namespace

namespace {

// The bytes of a whole part in pages of their own, grown by moving the
// pages (no copy, and no more memory than the part takes).
class PartBytes
{
public:
    PartBytes() {}
    ~PartBytes()
    {
        if (m_data)
            ::munmap(m_data, m_mapped);
    }
    PartBytes(const PartBytes&) = delete;
    PartBytes& operator=(const PartBytes&) = delete;

    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Room for n more bytes after the ones kept.
    unsigned char* Room(std::size_t n)
    {
        if (m_mapped - m_size < n)
        {
            const std::size_t mapped = std::max(std::max(2 * m_mapped, m_size + n), std::size_t(1) << 20);
            void* at = m_data ? ::mremap(m_data, m_mapped, mapped, MREMAP_MAYMOVE)
                              : ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (at == MAP_FAILED)
                throw std::bad_alloc();
            m_data = static_cast<unsigned char*>(at);
            m_mapped = mapped;
#ifdef MADV_HUGEPAGE
            ::madvise(m_data, m_mapped, MADV_HUGEPAGE);  // advice only: fewer first touches of pages
#endif
        }
        return m_data + m_size;
    }
    void Added(std::size_t n) { m_size += n; }
    // Forgets the first n bytes kept.
    void Drop(std::size_t n)
    {
        std::memmove(m_data, m_data + n, m_size - n);
        m_size -= n;
    }

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapped = 0;
};

} // namespace

// Reading a part on several threads (XmlBaseParser::SetParallel).
//
// One thread reads the part and scans its bytes as they come: the scan
// follows the start and end tags from the document element on and cuts the
// part before element starts into chunks of about the same size, each with
// its own copy of its bytes. A worker parses a chunk with an Expat parser of
// its own:
// first the start tags open at the cut, copied from the part (so that every
// prefix is bound as in the whole part and every end tag meets its start
// tag), then the chunk, then end tags for what is open at its end; the
// events of that head and tail are dropped, and the chunk's own events are
// recorded with their names already resolved. The calling thread hands the
// recorded events of each chunk, in document order, to the states, as the
// parse on one thread would have, and parses the rest after the last cut
// itself. A chunk whose parse fails is parsed again on the calling thread
// from its cut to the end of the part with the events going straight to the
// states, so that a part that is not well-formed fails exactly where and as
// a parse on one thread fails.
// The names of a chunk read by Expat without namespace processing, resolved
// here from a stack of the declarations in scope. Each name comes out as the
// XmlName that Expat's namespace mode gives it: made from the same
// "URI\nlocal\nprefix" form when first met, then taken from a table of the
// names met while no binding changed. Whatever that mode might refuse or
// read otherwise (an unbound or reserved prefix, a reserved namespace, an
// undeclared prefix, a name that is not plainly prefix:local, two
// attributes of one expanded name) is not resolved: the chunk then fails
// and the calling thread reads it again in namespace mode, which gives the
// exact error and line.
class ChunkNamespaces
{
public:
    ChunkNamespaces() : m_elements(kSlots), m_attributes(kSlots)
    {
        static const char xmlUri[] = "http://www.w3.org/XML/1998/namespace";
        m_xml.prefix = {'x', 'm', 'l'};
        m_xml.uri.assign(xmlUri, xmlUri + sizeof xmlUri - 1);
    }

    // Whether the attribute name declares a namespace ("xmlns" or "xmlns:...").
    static bool IsDeclaration(const unsigned short* name)
    {
        return name[0] == 'x' && name[1] == 'm' && name[2] == 'l' && name[3] == 'n' && name[4] == 's' &&
               (name[5] == 0 || name[5] == ':');
    }

    // A start tag: takes its declarations into scope (closed by Close);
    // false when one of them is not a plain one.
    bool Open(const unsigned short** attributes)
    {
        m_marks.push_back(m_bindings.size());
        m_attributeCount = 0;
        m_declared = false;
        for (const unsigned short** a = attributes; a && a[0] && a[1]; a += 2)
        {
            ++m_attributeCount;
            if (IsDeclaration(a[0]))
            {
                m_declared = true;
                if (!Declare(a[0], a[1]))
                    return false;
            }
        }
        return true;
    }

    // Of the tag last opened: its attributes, declarations included, and
    // whether it declared any.
    uint32_t AttributeCount() const { return m_attributeCount; }
    bool Declared() const { return m_declared; }

    // The end of the element last opened: its declarations leave scope.
    void Close()
    {
        if (m_marks.empty())
            return;
        const std::size_t mark = m_marks.back();
        m_marks.pop_back();
        while (m_bindings.size() > mark)
        {
            const Binding gone = std::move(m_bindings.back());
            m_bindings.pop_back();
            const Binding* uncovered = Find(gone.prefix.data(), gone.prefix.size());
            if (!uncovered || uncovered->uri != gone.uri)
                ++m_era;
        }
    }

    // The name of an element at this depth, of an attribute at this place
    // in its tag: the name met last there is tried first.
    bool Element(const unsigned short* name, int32_t depth, XmlName& out)
    {
        bool prefixed;
        return Resolve(name, true, depth >= 0 && depth < kPlaces ? &m_lastElement[depth] : nullptr, out, prefixed);
    }
    // prefixed: whether the attribute's name has a prefix.
    bool Attribute(const unsigned short* name, uint32_t position, XmlName& out, bool& prefixed)
    {
        return Resolve(name, false, position < kPlaces ? &m_lastAttribute[position] : nullptr, out, prefixed);
    }

private:
    struct Binding
    {
        std::vector<unsigned short> prefix;  // empty: the default namespace
        std::vector<unsigned short> uri;     // empty: no namespace (default only)
    };

    struct Slot
    {
        uint32_t offset = 0;
        uint32_t length = 0;  // 0: free
        uint32_t era = 0;
        bool scoped = false;  // its namespace depends on the bindings
        bool prefixed = false;
        XmlName name;
    };

    static const std::size_t kSlots = 1024;
    static const std::size_t kMaxLength = 256;
    static const int32_t kPlaces = 64;

    static bool IsAsciiStart(unsigned short c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }

    static bool IsReserved(const std::vector<unsigned short>& uri)
    {
        static const char* const reserved[] = {"http://www.w3.org/XML/1998/namespace", "http://www.w3.org/2000/xmlns/"};
        for (const char* r : reserved)
        {
            const std::size_t n = std::strlen(r);
            if (uri.size() == n && std::equal(uri.begin(), uri.end(), r))
                return true;
        }
        return false;
    }

    const Binding* Find(const unsigned short* prefix, std::size_t length) const
    {
        for (std::size_t i = m_bindings.size(); i-- > 0;)
        {
            const Binding& b = m_bindings[i];
            if (b.prefix.size() == length && std::equal(prefix, prefix + length, b.prefix.begin()))
                return &b;
        }
        if (length == 3 && std::equal(prefix, prefix + 3, m_xml.prefix.begin()))
            return &m_xml;
        return nullptr;
    }

    bool Declare(const unsigned short* name, const unsigned short* value)
    {
        Binding b;
        if (name[5] == ':')
        {
            const unsigned short* prefix = name + 6;
            const std::size_t length = UnitCount(prefix);
            if (length == 0 || !IsAsciiStart(prefix[0]) || std::find(prefix, prefix + length, ':') != prefix + length)
                return false;
            if (length >= 3 && prefix[0] == 'x' && prefix[1] == 'm' && prefix[2] == 'l')
            {
                // The xml prefix bound to its own namespace, as it always is,
                // changes nothing; any other use is left to namespace mode.
                const std::size_t n = UnitCount(value);
                return length == 3 && n == m_xml.uri.size() && std::equal(value, value + n, m_xml.uri.begin());
            }
            b.prefix.assign(prefix, prefix + length);
        }
        const std::size_t length = UnitCount(value);
        for (std::size_t i = 0; i < length; ++i)
            if (value[i] < 0x20)
                return false;
        if (length == 0 && !b.prefix.empty())
            return false;
        b.uri.assign(value, value + length);
        if (IsReserved(b.uri))
            return false;
        // Names of the table stay right while no prefix they use changes its
        // namespace (a prefix not bound before is in none of them).
        const Binding* covered = Find(b.prefix.data(), b.prefix.size());
        if (covered ? covered->uri != b.uri : b.prefix.empty() && !b.uri.empty())
            ++m_era;
        m_bindings.push_back(std::move(b));
        return true;
    }

    bool Resolve(const unsigned short* name, bool element, uint32_t* last, XmlName& out, bool& hasPrefix)
    {
        std::vector<Slot>& slots = element ? m_elements : m_attributes;
        if (last && *last)
        {
            // The kept text holds no 0: while the units agree the name goes on.
            const Slot& slot = slots[*last - 1];
            const unsigned short* kept = m_text.data() + slot.offset;
            std::size_t k = 0;
            while (k < slot.length && kept[k] == name[k])
                ++k;
            if (k == slot.length && name[k] == 0 && (!slot.scoped || slot.era == m_era))
            {
                out = slot.name;
                hasPrefix = slot.prefixed;
                return true;
            }
        }
        const std::size_t length = UnitCount(name);
        const unsigned short* colon = std::find(name, name + length, ':');
        const bool prefixed = colon != name + length;
        hasPrefix = prefixed;
        if (prefixed && (colon == name || !IsAsciiStart(colon[1]) ||
                         std::find(colon + 1, name + length, ':') != name + length))
            return false;
        const bool scoped = prefixed || element;
        std::size_t i = 0;
        const bool cached = length > 0 && length <= kMaxLength;
        if (cached)
        {
            i = Hash(name, length) & (kSlots - 1);
            for (;;)
            {
                Slot& slot = slots[i];
                if (slot.length == 0)
                    break;
                if (slot.length == length && std::equal(name, name + length, m_text.data() + slot.offset))
                {
                    if (!scoped || slot.era == m_era)
                    {
                        if (last)
                            *last = static_cast<uint32_t>(i + 1);
                        out = slot.name;
                        return true;
                    }
                    break;
                }
                i = (i + 1) & (kSlots - 1);
            }
        }
        // Not met under the bindings in scope: made as namespace mode makes it.
        const Binding* binding = nullptr;
        if (prefixed)
        {
            const std::size_t prefixLength = static_cast<std::size_t>(colon - name);
            if (prefixLength == 5 && IsDeclaration(name))
                return false;
            binding = Find(name, prefixLength);
            if (!binding)
                return false;
        }
        else if (element)
        {
            binding = Find(nullptr, 0);
            if (binding && binding->uri.empty())
                binding = nullptr;
        }
        if (binding)
        {
            m_form.assign(binding->uri.begin(), binding->uri.end());
            m_form.push_back(0x000A);
            if (prefixed)
            {
                m_form.insert(m_form.end(), colon + 1, name + length);
                m_form.push_back(0x000A);
                m_form.insert(m_form.end(), name, colon);
            }
            else
                m_form.insert(m_form.end(), name, name + length);
            m_form.push_back(0);
            out = XmlName::FromParser(m_form.data());
        }
        else
            out = XmlName::FromParser(name);
        if (cached)
        {
            Slot& slot = slots[i];
            if (slot.length == length)
                slot.era = m_era;  // the same name, met again under new bindings
            else if (m_used < kSlots / 2)
            {
                slot.offset = static_cast<uint32_t>(m_text.size());
                slot.length = static_cast<uint32_t>(length);
                slot.era = m_era;
                slot.scoped = scoped;
                slot.prefixed = prefixed;
                m_text.insert(m_text.end(), name, name + length);
                ++m_used;
            }
            else
                return true;
            slot.name = out;
            if (last)
                *last = static_cast<uint32_t>(i + 1);
        }
        return true;
    }

    static std::size_t Hash(const unsigned short* name, std::size_t length)
    {
        std::size_t h = length * 0x9E37u;
        for (std::size_t k = 0; k < length; ++k)
            h = h * 31 + name[k];
        return h ^ (h >> 11);
    }

    Binding m_xml;
    std::vector<Binding> m_bindings;
    std::vector<std::size_t> m_marks;
    std::vector<Slot> m_elements;
    std::vector<Slot> m_attributes;
    std::vector<unsigned short> m_text;
    std::vector<unsigned short> m_form;
    std::size_t m_used = 0;
    uint32_t m_era = 1;
    // The slot (plus one; 0: none) of the name met last at each place.
    uint32_t m_lastElement[kPlaces] = {};
    uint32_t m_lastAttribute[kPlaces] = {};
    uint32_t m_attributeCount = 0;
    bool m_declared = false;
};

struct XmlChunkReader
{
    // Recorded events: grown without clearing the new room, and passed on
    // from chunk to chunk so that their memory is touched once.
    struct EventBuffer
    {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;

        EventBuffer() {}
        EventBuffer(EventBuffer&& o) noexcept { *this = std::move(o); }
        EventBuffer& operator=(EventBuffer&& o) noexcept
        {
            data = std::move(o.data);
            size = o.size;
            capacity = o.capacity;
            o.size = o.capacity = 0;
            return *this;
        }

        char* Grow(std::size_t n)
        {
            if (capacity - size < n)
            {
                const std::size_t room = std::max(std::max(2 * capacity, size + n), std::size_t(64) * 1024);
                std::unique_ptr<char[]> bigger(new char[room]);
                if (size)
                    std::memcpy(bigger.get(), data.get(), size);
                data = std::move(bigger);
                capacity = room;
            }
            char* at = data.get() + size;
            size += n;
            return at;
        }
    };

    struct Chunk
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::string head;   // the start tags open at begin
        std::string tail;   // end tags for what is open at end
        int32_t opened = 0;
        std::unique_ptr<unsigned char[]> bytes;  // the chunk's own copy of its bytes
        int32_t breaks = 0;  // its line breaks
        EventBuffer events;
        int32_t state = 0;  // 0 waiting, 1 recorded, 2 failed
    };

    // An open element found by the scan: where its start tag lies in the
    // part and how long it is, where it lies in the scan's copy of the open
    // start tags once copied there, and how long its name is.
    struct OpenTag
    {
        std::size_t at;
        std::size_t nameLength;
        std::size_t source;
        std::size_t length;
    };

    static bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // A start tag copied for a head: line breaks become spaces (the parser
    // makes them spaces in attribute values anyway, a CR LF pair one space),
    // so that a head adds no line.
    static void AppendTag(std::string& to, const unsigned char* tag, std::size_t length)
    {
        // Most tags hold no line break: copied at once.
        if (!std::memchr(tag, '\n', length) && !std::memchr(tag, '\r', length))
        {
            to.append(reinterpret_cast<const char*>(tag), length);
            return;
        }
        for (std::size_t i = 0; i < length; ++i)
        {
            if (tag[i] == '\r' && i + 1 < length && tag[i + 1] == '\n')
                continue;
            to += tag[i] == '\r' || tag[i] == '\n' ? ' ' : static_cast<char>(tag[i]);
        }
    }

    // The scan that cuts the part as its bytes arrive. It follows start and
    // end tags from the document element on and cuts before an element
    // start once the chunk has grown to its size. Anything it does not
    // expect ends the cutting: the rest of the part is then one chunk, read
    // as a whole part is.
    struct Planner
    {
        // Tags longer than this, and heads longer than this, are not worth
        // cutting around.
        static const std::size_t kMaxTag = std::size_t(1) << 20;
        static const std::size_t kMaxHead = std::size_t(64) << 10;

        std::size_t chunkBytes = 0;
        // Above chunkBytes: chunks grow with the part, each half of what was
        // cut before it, up to this size (a long part is handed on in fewer,
        // larger pieces: fewer parsers started, fewer hand-overs between
        // threads, which a busy machine makes slow).
        std::size_t mostChunkBytes = 0;
        std::size_t at = 0;          // the next byte to look at
        bool started = false;        // past the prolog
        bool done = false;           // nothing more to cut
        std::vector<OpenTag> open;
        std::string openText;        // the open start tags, as a head holds them
        // How many of the open elements, from the outermost, have their
        // start tags in openText. The others started in the chunk being
        // scanned, whose bytes are all there: they are copied only when a
        // cut needs them, as most elements end in the chunk they start in.
        std::size_t copied = 0;

        // Copies the start tags not copied yet (d indexed by the position in
        // the part).
        void CopyOpenTags(const unsigned char* d)
        {
            for (; copied < open.size(); ++copied)
            {
                open[copied].at = openText.size();
                AppendTag(openText, d + open[copied].source, open[copied].length);
            }
        }
        std::size_t nextCut = 0;
        // Where the part ends, once all of it has arrived (0 before).
        std::size_t partEnd = 0;
        // The size of the chunk that starts at `start` in the part. Growing
        // chunks shrink again once the end of the part is in sight, each to
        // half of what is left, so that the rest after the last cut (which
        // the calling thread reads itself, after every chunk) stays short.
        std::size_t ChunkBytesFrom(std::size_t start) const
        {
            if (mostChunkBytes <= chunkBytes)
                return chunkBytes;
            std::size_t size = std::min(mostChunkBytes, std::max(chunkBytes, start / 2));
            if (partEnd > start)
                size = std::min(size, std::max(chunkBytes, (partEnd - start) / 2));
            return size;
        }
        // The chunk being scanned.
        std::size_t begin = 0;
        std::string head;
        int32_t opened = 0;

        // The XML declaration, when there is one, names no encoding but
        // UTF-8; false when it does or is incomplete.
        static bool PlainDeclaration(const unsigned char* d, std::size_t n, std::size_t& i)
        {
            if (n - i < 6 || std::memcmp(d + i, "<?xml", 5) != 0 || !IsSpace(d[i + 5]))
                return true;
            std::size_t end = i + 5;
            while (end + 1 < n && !(d[end] == '?' && d[end + 1] == '>'))
                ++end;
            if (end + 1 >= n)
                return false;
            static const char kEncoding[] = "encoding";
            const unsigned char* found = std::search(d + i, d + end, kEncoding, kEncoding + 8);
            if (found != d + end)
            {
                std::size_t k = static_cast<std::size_t>(found - d) + 8;
                while (k < end && (IsSpace(d[k]) || d[k] == '='))
                    ++k;
                if (k >= end || (d[k] != '"' && d[k] != '\''))
                    return false;
                const unsigned char quote = d[k++];
                std::string value;
                while (k < end && d[k] != quote && value.size() < 16)
                    value += static_cast<char>(std::tolower(d[k++]));
                if (value != "utf-8")
                    return false;
            }
            i = end + 2;
            return true;
        }

        // Scans what has arrived of the part: the bytes from base to n, d
        // pointing at the one at base (every byte from the chunk being
        // scanned on is there); ended: nothing more comes. Returns a chunk
        // completed, or stops when it needs more bytes or cuts no more.
        bool Advance(const unsigned char* d, std::size_t base, std::size_t n, bool ended, Chunk& cut)
        {
            if (done)
                return false;
            if (ended && partEnd == 0 && mostChunkBytes > chunkBytes)
            {
                // The end has arrived: the chunk being scanned may be cut
                // sooner.
                partEnd = n;
                if (started)
                    nextCut = std::min(nextCut, begin + ChunkBytesFrom(begin));
            }
            if (!started)
            {
                // The prolog is looked at once its first read has arrived.
                if (!ended && n < static_cast<std::size_t>(kChunk))
                    return false;
                std::size_t i = 0;
                if (n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF)
                    i = 3;
                if (!PlainDeclaration(d, n, i))
                {
                    done = true;
                    return false;
                }
                while (i < n && IsSpace(d[i]))
                    ++i;
                if (i + 1 >= n || d[i] != '<' || d[i + 1] == '!' || d[i + 1] == '?' || d[i + 1] == '/')
                {
                    done = true;
                    return false;
                }
                started = true;
                at = i;
                nextCut = chunkBytes;
            }
            while (!done)
            {
                const int step = Steps(d - base, n, cut);
                if (step == 2)
                    return true;
                if (step == 0)
                {
                    // Waiting for more bytes; at the end the part is cut no more.
                    if (ended)
                        done = true;
                    return false;
                }
            }
            return false;
        }

        // The first byte C from `from` to `limit` (limit when none), sixteen
        // bytes at a time where the bytes are there: most runs to the next
        // tag or the end of a value are short.
        template <unsigned char C>
        static std::size_t FindByte(const unsigned char* d, std::size_t from, std::size_t limit)
        {
            std::size_t j = from;
#if defined(__SSE2__)
            const __m128i c = _mm_set1_epi8(static_cast<char>(C));
            for (; j + 16 <= limit; j += 16)
            {
                const int mask = _mm_movemask_epi8(
                    _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j)), c));
                if (mask)
                    return j + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
            }
#endif
            for (; j < limit; ++j)
                if (d[j] == C)
                    return j;
            return limit;
        }

        // Where the start tag whose name ends at j ends: the first '>'
        // outside quoted values before limit; limit when there is none or a
        // quoted value does not end before it; kStray at a '<' outside quoted
        // values.
        static constexpr std::size_t kStray = ~std::size_t(0);
#if defined(__GNUC__)
        __attribute__((always_inline))
#endif
        static inline std::size_t StartTagEnd(const unsigned char* d, std::size_t j, std::size_t limit)
        {
#if defined(__SSE2__)
            // Sixteen bytes at a time: the marks of each kind as bits, a
            // quoted value skipped to its closing quote within the block.
            while (j + 16 <= limit)
            {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
                const unsigned gt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('>'))));
                const unsigned lt = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('<'))));
                const unsigned dq = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('"'))));
                const unsigned sq = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('\''))));
                const unsigned marks = gt | lt | dq | sq;
                unsigned from = 0;  // the marks before this bit are passed
                for (;;)
                {
                    const unsigned live = from < 16 ? marks & (~0u << from) : 0;
                    if (!live)
                    {
                        j += 16;
                        break;
                    }
                    const unsigned k = static_cast<unsigned>(__builtin_ctz(live));
                    if (gt & (1u << k))
                        return j + k;
                    if (lt & (1u << k))
                        return kStray;
                    const bool dquote = (dq & (1u << k)) != 0;
                    const unsigned close = (dquote ? dq : sq) & (~0u << (k + 1));
                    if (close)
                    {
                        from = static_cast<unsigned>(__builtin_ctz(close)) + 1;
                        continue;
                    }
                    // The value goes on past the block.
                    const std::size_t end = dquote ? FindByte<'"'>(d, j + k + 1, limit)
                                                   : FindByte<'\''>(d, j + k + 1, limit);
                    if (end >= limit)
                        return limit;
                    j = end + 1;
                    break;
                }
            }
#endif
            for (; j < limit && d[j] != '>'; ++j)
            {
                if (d[j] == '"' || d[j] == '\'')
                {
                    const std::size_t end = d[j] == '"' ? FindByte<'"'>(d, j + 1, limit)
                                                         : FindByte<'\''>(d, j + 1, limit);
                    if (end >= limit)
                        return limit;
                    j = end;
                }
                else if (d[j] == '<')
                    return kStray;
            }
            return j;
        }

        // The tags from `at` (d indexed by the position in the part) until
        // one's bytes have not all arrived (0), a chunk was completed before
        // one (2), or nothing more is cut (1).
        int Steps(const unsigned char* d, std::size_t n, Chunk& cut)
        {
            int step;
            do
                step = Step(d, n, cut);
            while (step == 1 && !done);
            return step;
        }

        // One tag from `at`: 0 when its bytes have not all arrived, 2 when a
        // chunk was completed before it, else 1.
#if defined(__GNUC__)
        __attribute__((always_inline))
#endif
        inline int Step(const unsigned char* d, std::size_t n, Chunk& cut)
        {
            // Tags mostly follow each other or are a few bytes apart.
            std::size_t i = at < n && d[at] == '<' ? at : FindByte<'<'>(d, at, n);
            if (i >= n)
            {
                at = n;
                return 0;
            }
            at = i;
            if (i + 1 >= n)
                return 0;
            const unsigned char c = d[i + 1];
            if (c == '!' || c == '?' || (c == '/' && open.empty()))
            {
                done = true;
                return 1;
            }
            if (c == '/')
            {
                const OpenTag& top = open.back();
                const bool topCopied = open.size() <= copied;
                const unsigned char* name = topCopied ? reinterpret_cast<const unsigned char*>(openText.data()) + top.at + 1
                                                      : d + top.source + 1;
                std::size_t nameEnd = i + 2 + top.nameLength;
                // The usual end tag: the open element's name and '>' at once
                // (a name holds no '>', so that is the first '>' after i).
                bool ended = false;
                if (nameEnd < n && d[nameEnd] == '>')
                {
                    std::size_t k = 0;
                    while (k < top.nameLength && d[i + 2 + k] == name[k])
                        ++k;
                    ended = k == top.nameLength;
                }
                if (!ended)
                {
                    const std::size_t limit = std::min(n, i + 2 + top.nameLength + kMaxTag);
                    const void* close = std::memchr(d + i, '>', limit - i);
                    if (!close)
                    {
                        done = limit < n;
                        return done ? 1 : 0;
                    }
                    const std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(close) - d);
                    if (nameEnd > end || std::memcmp(d + i + 2, name, top.nameLength) != 0)
                    {
                        done = true;
                        return 1;
                    }
                    while (nameEnd < end && IsSpace(d[nameEnd]))
                        ++nameEnd;
                    if (nameEnd != end)
                    {
                        done = true;
                        return 1;
                    }
                }
                if (topCopied)
                {
                    openText.resize(top.at);
                    --copied;
                }
                open.pop_back();
                at = nameEnd + 1;
                // After the document element nothing more is cut.
                if (open.empty())
                    done = true;
                return 1;
            }
            // A start tag: it ends at the first '>' outside quoted values.
            const std::size_t limit = std::min(n, i + kMaxTag);
            std::size_t j = i + 1;
            while (j < limit && !IsSpace(d[j]) && d[j] != '/' && d[j] != '>')
                ++j;
            const std::size_t nameLength = j - i - 1;
            j = StartTagEnd(d, j, limit);
            if (j == kStray)
            {
                done = true;
                return 1;
            }
            if (j >= limit)
            {
                done = limit < n;
                return done ? 1 : 0;
            }
            if (nameLength == 0)
            {
                done = true;
                return 1;
            }
            bool made = false;
            if (i >= nextCut && !open.empty())
                CopyOpenTags(d);
            if (i >= nextCut && !open.empty() && openText.size() <= kMaxHead)
            {
                cut.begin = begin;
                cut.end = i;
                cut.head.swap(head);
                cut.opened = opened;
                cut.tail.clear();
                for (std::size_t k = open.size(); k-- > 0;)
                {
                    cut.tail += "</";
                    cut.tail.append(openText, open[k].at + 1, open[k].nameLength);
                    cut.tail += '>';
                }
                begin = i;
                head = openText;
                opened = static_cast<int32_t>(open.size());
                nextCut = i + ChunkBytesFrom(i);
                made = true;
            }
            if (d[j - 1] != '/')
            {
                // Filled in place: a whole record built beside and copied in
                // waits for its halves to be stored.
                open.emplace_back();
                OpenTag& tag = open.back();
                tag.at = 0;
                tag.nameLength = nameLength;
                tag.source = i;
                tag.length = j + 1 - i;
            }
            else if (open.empty())
                done = true;
            at = j + 1;
            return made ? 2 : 1;
        }
    };

    // What a worker's parser records of one chunk.
    struct Recorder
    {
        XML_Parser parser = nullptr;
        ChunkNamespaces names;
        // The expanded names of the prefixed attributes of a start tag.
        std::vector<XmlName> prefixed;
        EventBuffer* out = nullptr;
        int32_t skipStarts = 0;
        int32_t depth = 0;
        // Offsets in the parser's input: where the chunk starts and its tail.
        std::size_t headSize = 0;
        std::size_t tailAt = 0;
        std::size_t begin = 0;
        const std::atomic<bool>* stop = nullptr;
        bool failed = false;

        // An event's kind and position, with room for `more` bytes after them.
        char* Event(char kind, std::size_t more)
        {
            char* at = out->Grow(1 + sizeof(uint64_t) + more);
            *at = kind;
            const uint64_t position = Position();
            std::memcpy(at + 1, &position, sizeof position);
            return at + 1 + sizeof position;
        }
        static char* PutName(char* at, const XmlName& name)
        {
            const uint32_t codes[3] = {name.GetPrefix(), name.GetLocalName(), name.GetNamespace()};
            std::memcpy(at, codes, sizeof codes);
            return at + sizeof codes;
        }
        void PutUnits(const unsigned short* units, std::size_t count)
        {
            const uint32_t n = static_cast<uint32_t>(count);
            char* at = out->Grow(sizeof n + count * sizeof(unsigned short));
            std::memcpy(at, &n, sizeof n);
            std::memcpy(at + sizeof n, units, count * sizeof(unsigned short));
        }
        // Where the current event stands in the part.
        uint64_t Position() const
        {
            return static_cast<uint64_t>(XML_GetCurrentByteIndex(parser)) - headSize + begin;
        }
        void Fail()
        {
            failed = true;
            XML_StopParser(parser, XML_FALSE);
        }

        static void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes)
        {
            Recorder& r = *static_cast<Recorder*>(user);
            if (r.failed)
                return;
            try
            {
                ++r.depth;
                // The declarations of the head's tags are taken too.
                if (!name || !r.names.Open(attributes))
                {
                    r.Fail();
                    return;
                }
                if (r.skipStarts > 0)
                {
                    --r.skipStarts;
                    return;
                }
                if (r.stop->load(std::memory_order_relaxed))
                {
                    r.Fail();
                    return;
                }
                // Declarations are no attributes of the element.
                const bool declared = r.names.Declared();
                uint32_t count = r.names.AttributeCount();
                if (declared)
                    for (const unsigned short** a = attributes; a && a[0] && a[1]; a += 2)
                        if (ChunkNamespaces::IsDeclaration(a[0]))
                            --count;
                XmlName element;
                if (!r.names.Element(name, r.depth, element))
                {
                    r.Fail();
                    return;
                }
                char* at = PutName(r.Event('S', 12 + sizeof count), element);
                std::memcpy(at, &count, sizeof count);
                r.prefixed.clear();
                uint32_t position = 0;
                for (const unsigned short** a = attributes; a && a[0] && a[1]; a += 2)
                {
                    if (declared && ChunkNamespaces::IsDeclaration(a[0]))
                        continue;
                    XmlName key;
                    bool prefixed = false;
                    if (!r.names.Attribute(a[0], position++, key, prefixed))
                    {
                        r.Fail();
                        return;
                    }
                    // Two attributes of one namespace and local name: left
                    // to namespace mode (many of them too, to stay linear).
                    if (prefixed)
                    {
                        for (const XmlName& seen : r.prefixed)
                            if (seen.GetLocalName() == key.GetLocalName() &&
                                seen.GetNamespace() == key.GetNamespace())
                            {
                                r.Fail();
                                return;
                            }
                        if (r.prefixed.size() >= 64)
                        {
                            r.Fail();
                            return;
                        }
                        r.prefixed.push_back(key);
                    }
                    PutName(r.out->Grow(12), key);
                    r.PutUnits(a[1], UnitCount(a[1]));
                }
            }
            catch (...)
            {
                r.Fail();
            }
        }

        static void XMLCALL End(void* user, const XML_Char*)
        {
            Recorder& r = *static_cast<Recorder*>(user);
            if (r.failed)
                return;
            --r.depth;
            r.names.Close();
            // The end tags of the tail; an empty element's end at the tail
            // is the chunk's own (its event has no bytes of its own).
            if (static_cast<std::size_t>(XML_GetCurrentByteIndex(r.parser)) >= r.tailAt &&
                XML_GetCurrentByteCount(r.parser) > 0)
                return;
            try
            {
                r.Event('E', 0);
            }
            catch (...)
            {
                r.Fail();
            }
        }

        static void XMLCALL Characters(void* user, const XML_Char* text, int length)
        {
            Recorder& r = *static_cast<Recorder*>(user);
            if (r.failed || !text || length < 0)
                return;
            try
            {
                r.Event('T', 0);
                r.PutUnits(text, static_cast<std::size_t>(length));
            }
            catch (...)
            {
                r.Fail();
            }
        }

        // A target namespace mode might refuse (one with a colon).
        static void XMLCALL Instruction(void* user, const XML_Char* target, const XML_Char*)
        {
            Recorder& r = *static_cast<Recorder*>(user);
            if (!r.failed && (!target || std::find(target, target + UnitCount(target), ':') != target + UnitCount(target)))
                r.Fail();
        }
    };

    // Parses one chunk into its recorded events; false when it fails.
    static bool Record(Chunk& chunk, const std::atomic<bool>& stop)
    {
        // Without namespace processing: the recorder resolves the names.
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser)
            return false;
        ScopeGuardImplBase guard(parser);
        Recorder r;
        r.parser = parser;
        r.out = &chunk.events;
        r.skipStarts = chunk.opened;
        r.headSize = chunk.head.size();
        r.tailAt = chunk.head.size() + (chunk.end - chunk.begin);
        r.begin = chunk.begin;
        r.stop = &stop;
        chunk.breaks = LineBreaks(chunk.bytes.get(), chunk.end - chunk.begin);
        XML_SetElementHandler(parser, &Recorder::Start, &Recorder::End);
        XML_SetCharacterDataHandler(parser, &Recorder::Characters);
        XML_SetProcessingInstructionHandler(parser, &Recorder::Instruction);
        XML_SetUserData(parser, &r);
        try
        {
            bool ok = FeedAligned(parser, chunk.bytes.get(), chunk.begin, chunk.end, chunk.head, chunk.tail,
                                  [&](XML_Status status) { return status == XML_STATUS_OK && !r.failed; });
            if (ok)
            {
                void* buffer = XML_GetBuffer(parser, kChunk);
                ok = buffer && XML_ParseBuffer(parser, 0, XML_TRUE) == XML_STATUS_OK && !r.failed;
            }
            return ok && r.skipStarts == 0;
        }
        catch (...)
        {
            return false;
        }
    }

    template <class T>
    static const char* Take(const char* at, T& value)
    {
        std::memcpy(&value, at, sizeof value);
        return at + sizeof value;
    }

    static const char* TakeName(const char* at, XmlName& name)
    {
        uint32_t codes[3];
        std::memcpy(codes, at, sizeof codes);
        name = XmlName(codes[0], codes[1], codes[2]);
        return at + sizeof codes;
    }

    static const char* TakeUnits(const char* at, ORX::zvstring& to)
    {
        uint32_t count;
        at = Take(at, count);
        // Resized from what it held (the string of the same attribute of the
        // element before, mostly as long): only units beyond that are filled
        // before the copy overwrites them.
        to.resize(count);
        if (count)
            std::memcpy(&to[0], at, count * sizeof(unsigned short));
        return at + count * sizeof(unsigned short);
    }

    // Hands the recorded events of a chunk to the states, as the XML
    // parser's handlers would have; a failure leaves where its event stands
    // in *failedAt.
    static void Replay(XmlBaseParser& p, const Chunk& chunk, uint64_t* failedAt)
    {
        const char* at = chunk.events.data.get();
        const char* end = at + chunk.events.size;
        uint64_t position = 0;
        try
        {
            while (at < end)
            {
                const char kind = *at++;
                at = Take(at, position);
                if (kind == 'S')
                {
                    if (++p.m_depth > XmlBaseParser::kMaxElementDepth)
                        throw CsException(1);
                    XmlName element;
                    at = TakeName(at, element);
                    uint32_t count;
                    at = Take(at, count);
                    const std::size_t kKept = 32;
                    if (count < kKept && count >= p.m_lists.size())
                        p.m_lists.resize(count + 1);
                    AttributeList& list = count < kKept ? p.m_lists[count] : p.m_longList;
                    list.resize(count);
                    for (uint32_t i = 0; i < count; ++i)
                    {
                        at = TakeName(at, list[i].first);
                        at = TakeUnits(at, list[i].second);
                    }
                    p.m_open.push_back(element);
                    p.m_handler->StartElement(element, list);
                }
                else if (kind == 'E')
                {
                    --p.m_depth;
                    XmlName element;
                    if (!p.m_open.empty())
                    {
                        element = p.m_open.back();
                        p.m_open.pop_back();
                    }
                    p.m_handler->EndElement(element);
                }
                else
                {
                    at = TakeUnits(at, p.m_characters);
                    p.m_handler->CharacterData(p.m_characters);
                }
            }
        }
        catch (...)
        {
            *failedAt = position;
            throw;
        }
    }

    // The processors this process may run on.
    static int32_t UsableProcessors()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) != 0)
            return 1;
        return CPU_COUNT(&set);
    }

    // Reads the rest of the part (its first bytes are in `bytes` already) on
    // several threads: one reads and cuts, workers record the chunks, and
    // the calling thread hands their events to the states in order, then
    // reads the last chunk (or, from the chunk that failed, the rest) as a
    // whole part is read. Returns false, having read nothing more, when no
    // thread can be started.
    static bool Run(XmlBaseParser& p, PartBytes& bytes)
    {
        const XmlBaseParser::ParallelLimits limits = XmlBaseParser::GetParallelLimits();
        int32_t threads = limits.threads;
        if (threads <= 0)
            threads = std::min(UsableProcessors() - 1, 7);
        // With spare processors, up to what the limits allow.
        const std::size_t most = static_cast<std::size_t>(std::max(threads, 0));
        if (p.m_workers > 0)
            threads = std::min(threads, p.m_workers);
        if (threads <= 0)
            return false;

        struct Shared
        {
            std::mutex mutex;
            std::condition_variable changed;
            std::vector<std::unique_ptr<Chunk>> chunks;
            std::size_t next = 0;       // the next chunk for a worker
            std::size_t handed = 0;     // chunks handed to the states
            bool planned = false;       // the reading thread has finished
            std::atomic<bool> stop{false};   // workers stop, nothing more is cut
            std::atomic<bool> abort{false};  // the reading thread stops too
            // At most this many chunks are cut ahead of the one being handed
            // on, so that their bytes and recorded events never pile up: one
            // more than the workers.
            std::size_t window = 0;
            std::vector<EventBuffer> spare;  // buffers of chunks already handed on
            std::exception_ptr readFailure;
            Planner planner;
            std::size_t base = 0;       // where the bytes still held start in the part
        } shared;
        shared.window = static_cast<std::size_t>(threads) + 1;
        shared.planner.chunkBytes = limits.chunkBytes ? limits.chunkBytes : std::size_t(128) << 10;
        if (!limits.chunkBytes)
            shared.planner.mostChunkBytes = std::size_t(512) << 10;

        auto reading = [&]() {
            bool ended = false;
            auto readSome = [&]() {
                try
                {
                    // Read as a parse on one thread reads.
                    for (int k = 0; k < 16 && !ended; ++k)
                    {
                        const int32_t n = p.m_source->ReadBytes(bytes.Room(kChunk), kChunk);
                        if (n < 0 || n > kChunk)
                            throw CsException(1);
                        bytes.Added(static_cast<std::size_t>(n));
                        ended = n == 0;
                    }
                }
                catch (...)
                {
                    shared.readFailure = std::current_exception();
                    ended = true;
                }
            };
            try
            {
                while (!shared.abort.load())
                {
                    Chunk made;
                    if (!shared.stop.load() &&
                        shared.planner.Advance(bytes.data(), shared.base, shared.base + bytes.size(), ended, made))
                    {
                        std::unique_ptr<Chunk> chunk(new Chunk(std::move(made)));
                        const std::size_t size = chunk->end - chunk->begin;
                        chunk->bytes.reset(new unsigned char[size ? size : 1]);
                        std::memcpy(chunk->bytes.get(), bytes.data(), size);
                        bytes.Drop(size);
                        shared.base += size;
                        {
                            std::unique_lock<std::mutex> lock(shared.mutex);
                            shared.chunks.push_back(std::move(chunk));
                            shared.changed.notify_all();
                            shared.changed.wait(lock, [&] {
                                return shared.stop.load() || shared.chunks.size() < shared.handed + shared.window;
                            });
                        }
                        continue;
                    }
                    if (ended)
                        break;
                    readSome();
                }
            }
            catch (...)
            {
                // Cutting failed (memory): the rest is read as a whole.
                shared.planner.done = true;
                while (!ended && !shared.abort.load())
                    readSome();
            }
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                shared.planned = true;
            }
            shared.changed.notify_all();
        };
        auto work = [&]() {
            for (;;)
            {
                Chunk* chunk;
                {
                    std::unique_lock<std::mutex> lock(shared.mutex);
                    shared.changed.wait(lock, [&] {
                        return shared.stop.load() || shared.next < shared.chunks.size() || shared.planned;
                    });
                    if (shared.stop.load() || shared.next >= shared.chunks.size())
                        return;
                    chunk = shared.chunks[shared.next++].get();
                    if (!shared.spare.empty())
                    {
                        chunk->events = std::move(shared.spare.back());
                        shared.spare.pop_back();
                    }
                }
                const bool ok = Record(*chunk, shared.stop);
                {
                    std::lock_guard<std::mutex> lock(shared.mutex);
                    chunk->state = ok ? 1 : 2;
                }
                shared.changed.notify_all();
            }
        };
        // The workers taken from the spare processors, given back once the
        // workers are joined (on every way out: declared before the pool).
        struct Extra
        {
            SpareWorkers* spare;
            int32_t taken = 0;
            void GiveBack()
            {
                if (spare && taken > 0)
                    spare->Add(taken);
                taken = 0;
            }
            ~Extra() { GiveBack(); }
        } extra{p.m_spare};
        // Stops and joins every thread on every way out.
        struct Pool
        {
            Shared& shared;
            std::thread reader;
            std::vector<std::thread> workers;
            void Finish(bool abort)
            {
                {
                    std::lock_guard<std::mutex> lock(shared.mutex);
                    shared.stop.store(true);
                    if (abort)
                        shared.abort.store(true);
                }
                shared.changed.notify_all();
                if (reader.joinable())
                    reader.join();
                for (std::thread& t : workers)
                    t.join();
                workers.clear();
            }
            ~Pool() { Finish(true); }
        } pool{shared, std::thread(), {}};
        try
        {
            for (int32_t t = 0; t < threads; ++t)
                pool.workers.emplace_back(work);
            if (!pool.workers.empty())
                pool.reader = std::thread(reading);
        }
        catch (const std::system_error&)
        {
            // Fewer workers than asked for, or none.
        }
        if (!pool.reader.joinable())
            return false;

        int32_t lineBase = 0;  // the line breaks before the chunk handed on next
        for (std::size_t k = 0;; ++k)
        {
            Chunk* chunk;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                const auto ready = [&] {
                    return (k < shared.chunks.size() && shared.chunks[k]->state != 0) ||
                           (shared.planned && k >= shared.chunks.size());
                };
                // Waiting while chunks wait for a worker: one more worker
                // from the spare processors, when one is free.
                if (extra.spare && !ready() && shared.next < shared.chunks.size() && !shared.stop.load() &&
                    pool.workers.size() < most && extra.spare->Take())
                {
                    try
                    {
                        pool.workers.emplace_back(work);
                        ++extra.taken;
                        ++shared.window;
                        shared.changed.notify_all();
                    }
                    catch (const std::system_error&)
                    {
                        extra.spare->Add(1);
                    }
                }
                shared.changed.wait(lock, ready);
                if (k >= shared.chunks.size())
                    break;
                chunk = shared.chunks[k].get();
            }
            if (chunk->state == 2)
            {
                // From this cut on the part is read as a whole part is: the
                // chunks not handed on and the rest, in one piece.
                pool.Finish(false);
                extra.GiveBack();
                std::size_t size = bytes.size();
                for (std::size_t i = k; i < shared.chunks.size(); ++i)
                    size += shared.chunks[i]->end - shared.chunks[i]->begin;
                std::unique_ptr<unsigned char[]> rest(new unsigned char[size ? size : 1]);
                std::size_t at = 0;
                for (std::size_t i = k; i < shared.chunks.size(); ++i)
                {
                    const Chunk& c = *shared.chunks[i];
                    std::memcpy(rest.get() + at, c.bytes.get(), c.end - c.begin);
                    at += c.end - c.begin;
                    if (i > k)
                        shared.chunks[i]->bytes.reset();
                }
                if (bytes.size())
                    std::memcpy(rest.get() + at, bytes.data(), bytes.size());
                p.m_chunkCount = static_cast<int32_t>(k + 1);
                p.ParseBytes(rest.get(), chunk->begin, chunk->begin + size, chunk->head, chunk->opened, lineBase,
                             shared.readFailure);
                return true;
            }
            uint64_t failedAt = 0;
            try
            {
                Replay(p, *chunk, &failedAt);
            }
            catch (...)
            {
                pool.Finish(true);
                const std::size_t within = static_cast<std::size_t>(failedAt) - chunk->begin;
                p.m_line = 1 + lineBase + LineBreaks(chunk->bytes.get(), std::min(within, chunk->end - chunk->begin));
                throw;
            }
            lineBase += chunk->breaks;
            chunk->events.size = 0;
            chunk->bytes.reset();
            {
                std::lock_guard<std::mutex> lock(shared.mutex);
                shared.handed = k + 1;
                shared.spare.push_back(std::move(chunk->events));
            }
            shared.changed.notify_all();
        }
        pool.Finish(false);
        extra.GiveBack();
        // The last chunk: from the last cut to the end of the part.
        const Planner& planner = shared.planner;
        p.m_chunkCount = static_cast<int32_t>(shared.chunks.size()) + (shared.chunks.empty() ? 0 : 1);
        static const unsigned char kNone = 0;
        p.ParseBytes(bytes.size() ? bytes.data() : &kNone, shared.base, shared.base + bytes.size(), planner.head,
                     planner.opened, lineBase, shared.readFailure);
        return true;
    }
};

namespace {

XmlBaseParser::ParallelLimits& Limits()
{
    static XmlBaseParser::ParallelLimits limits = {std::size_t(1) << 20, 0, 0};
    return limits;
}

} // namespace

XmlBaseParser::ParallelLimits XmlBaseParser::GetParallelLimits()
{
    return Limits();
}

namespace {
thread_local bool t_wiping = false;
}

XmlWipeScope::XmlWipeScope() : m_outer(t_wiping)
{
    t_wiping = true;
}

XmlWipeScope::~XmlWipeScope()
{
    t_wiping = m_outer;
}

bool XmlWipeScope::active()
{
    return t_wiping;
}

uint64_t XmlWipedBytes()
{
    return WipedTotal().load();
}

void XmlWipeText(ORX::zvstring& text)
{
    const std::size_t room = text.capacity();
    text.resize(room);
    volatile unsigned short* units = &text[0];
    for (std::size_t i = 0; i < room; ++i)
        units[i] = 0;
    text.clear();
}

void XmlBaseParser::SetParallelLimits(const ParallelLimits& limits)
{
    Limits() = limits;
}

void XmlBaseParser::ParseBytes(const unsigned char* data, std::size_t begin, std::size_t end, const std::string& head,
                               int32_t skipStarts, int32_t lineBase, std::exception_ptr endFailure)
{
    XML_Parser parser = NewExpatParser(XmlWipeScope::active());
    if (!parser)
        throw CsException(1);
    ScopeGuardImplBase guard(parser);
    struct Reset
    {
        XmlBaseParser& p;
        ~Reset() { p.m_expat = nullptr; p.m_skipStarts = 0; }
    } reset{*this};
    m_expat = parser;
    m_failure = nullptr;
    m_skipStarts = skipStarts;
    XML_SetElementHandler(parser, &XmlParserCallbacks::Start, &XmlParserCallbacks::End);
    XML_SetCharacterDataHandler(parser, &XmlParserCallbacks::Characters);
    XML_SetNamespaceDeclHandler(parser, &XmlParserCallbacks::NamespaceStart, &XmlParserCallbacks::NamespaceEnd);
    XML_SetUserData(parser, this);
    if (!m_names)
        m_names.reset(new NameCache);
    m_names->NewDocument();
    // No external-entity handler is registered, so no outside file or URL is
    // ever loaded; Expat's entity-amplification limits stay at their defaults.

    // The head adds no line.
    auto line = [&]() { return lineBase + static_cast<int32_t>(XML_GetCurrentLineNumber(parser)); };
    auto check = [&](XML_Status status) {
        if (m_failure)
        {
            m_line = line();
            std::exception_ptr failure = m_failure;
            m_failure = nullptr;
            std::rethrow_exception(failure);
        }
        if (status != XML_STATUS_OK)
        {
            m_line = line();
            throw CsException(1);
        }
        return true;
    };
    if (data)
        FeedAligned(parser, data, begin, end, head, std::string(), check);
    if (endFailure)
        std::rethrow_exception(endFailure);
    // Without bytes in memory the part is read from the source as it is parsed.
    for (;;)
    {
        void* buffer = XML_GetBuffer(parser, kChunk);
        if (!buffer)
            throw CsException(1);
        int32_t n = data ? 0 : m_source->ReadBytes(static_cast<unsigned char*>(buffer), kChunk);
        if (n < 0 || n > kChunk)
            throw CsException(1);
        check(XML_ParseBuffer(parser, n, n == 0));
        if (n == 0)
            break;
    }
}

void XmlBaseParser::Parse()
{
    if (!m_source)
        return;

    // Declared before the Expat parsers: on every way out the XML parser is
    // freed first, then the handler with every state still on the stack.
    ChAutoPtr<ParsingHandler> handler(new ParsingHandler(nullptr));
    struct Reset
    {
        XmlBaseParser& p;
        ~Reset()
        {
            p.m_handler = nullptr;
            p.m_expat = nullptr;
            if (XmlWipeScope::active())
            {
                XmlWipeText(p.m_characters);
                for (AttributeList& list : p.m_lists)
                    for (Attribute& a : list)
                        XmlWipeText(a.second);
                for (Attribute& a : p.m_longList)
                    XmlWipeText(a.second);
            }
        }
    } reset{*this};

    m_depth = 0;
    m_failure = nullptr;
    m_open.clear();
    m_documentNamespaces.clear();
    m_chunkCount = 0;
    if (!m_names)
        m_names.reset(new NameCache);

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

    if (!m_parallel || XmlWipeScope::active())
    {
        ParseBytes(nullptr, 0, 0, std::string(), 0, 0, nullptr);
        return;
    }
    // The part in memory, read as the parse on one thread reads it; a
    // failure of the source is kept and thrown where that parse would meet
    // it, after every byte before it was parsed. A part that reaches the
    // threshold is read on several threads from there.
    PartBytes bytes;
    std::exception_ptr readFailure;
    const std::size_t threshold = GetParallelLimits().threshold;
    bool ended = false;
    auto read = [&](std::size_t upTo) {
        try
        {
            while (!ended && bytes.size() < upTo)
            {
                const int32_t n = m_source->ReadBytes(bytes.Room(kChunk), kChunk);
                if (n < 0 || n > kChunk)
                    throw CsException(1);
                bytes.Added(static_cast<std::size_t>(n));
                ended = n == 0;
            }
        }
        catch (...)
        {
            readFailure = std::current_exception();
            ended = true;
        }
    };
    read(threshold);
    if (!ended && XmlChunkReader::Run(*this, bytes))
        return;
    read(SIZE_MAX);
    static const unsigned char kNone = 0;
    ParseBytes(bytes.size() == 0 ? &kNone : bytes.data(), 0, bytes.size(), std::string(), 0, 0, readFailure);
}

void XmlBaseParser::startElementHandler(const unsigned short* name, const unsigned short** attributes)
{
    if (!m_handler)
        return;
    if (m_skipStarts > 0)
    {
        --m_skipStarts;
        return;
    }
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
