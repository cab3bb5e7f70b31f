#include "foundation/xml/ExtendedSyOutputHandler.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ORX { namespace OfficeOpenXML {

ExtendedSyOutputHandler::ExtendedSyOutputHandler(FILE& stream)
    : m_stream(&stream), m_buffer(nullptr), m_capacity(0), m_generator(nullptr)
{
}

ExtendedSyOutputHandler::ExtendedSyOutputHandler(std::string& text)
    : m_stream(nullptr), m_text(&text), m_buffer(nullptr), m_capacity(0), m_generator(nullptr)
{
}

ExtendedSyOutputHandler::~ExtendedSyOutputHandler()
{
    // What is still waiting goes out: a write failing here leaves the
    // stream's error flag set for whoever closes it.
    try
    {
        Flush();
    }
    catch (...)
    {
    }
    delete[] m_buffer;
    delete m_generator;
}

void ExtendedSyOutputHandler::ResizeBuffer(int size)
{
    if (m_capacity >= size)
        return;
    const int capacity = size < 2048 ? 2048 : size;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_capacity = 0;
    m_buffer = new unsigned char[static_cast<std::size_t>(capacity)];
    m_capacity = capacity;
}

namespace {

// The room kept for chunks on their way to a stream: the generator gives one
// chunk per tag or text, and a write call for each would cost more than the
// conversion.
const std::size_t kPendingRoom = std::size_t(32) << 10;
// The code units of finished chunks the generator joins before it hands them
// over.
const std::size_t kJoinedUnits = 2048;

// Converts the units to UTF-8 at `to` (room for three bytes a unit) and
// returns the end. Bytes after a zero unit are dropped; an unpaired surrogate
// anywhere throws CsException 1 before anything counts as written.
unsigned char* ToUtf8(const unsigned short* u, std::size_t n, unsigned char* to)
{
    std::size_t i = 0;
    while (i < n)
    {
#if defined(__SSE2__)
        // Eight ASCII units, none zero, at a time (U+0001 to U+007F, compared
        // as signed after moving the range to its bottom): the common case of
        // markup and text alike.
        const __m128i one = _mm_set1_epi16(1);
        const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i below = _mm_set1_epi16(static_cast<short>(0x7F ^ 0x8000));
        while (i + 8 <= n)
        {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            if (_mm_movemask_epi8(_mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(x, one), flip), below)) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(x, x));
            to += 8;
            i += 8;
        }
#endif
        // Four ASCII units, none zero, at a time.
        while (i + 4 <= n)
        {
            uint64_t four;
            std::memcpy(&four, u + i, sizeof four);
            if ((four & 0xFF80FF80FF80FF80ull) != 0 ||
                ((four + 0x7FFF7FFF7FFF7FFFull) & 0x8000800080008000ull) != 0x8000800080008000ull)
                break;
            to[0] = static_cast<unsigned char>(u[i]);
            to[1] = static_cast<unsigned char>(u[i + 1]);
            to[2] = static_cast<unsigned char>(u[i + 2]);
            to[3] = static_cast<unsigned char>(u[i + 3]);
            to += 4;
            i += 4;
        }
        if (i >= n)
            break;
        uint32_t c = u[i++];
        if (c < 0x80)
        {
            if (c == 0)
                break;
            *to++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            if (c > 0xDBFF || i >= n || u[i] < 0xDC00 || u[i] > 0xDFFF)
                throw CsException(1);
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i++] - 0xDC00u);
        }
        if (c < 0x800)
        {
            *to++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            *to++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
        else
        {
            *to++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    // A zero unit ends what is written, but the rest of the chunk must
    // still have a UTF-8 form, as a whole conversion would have checked.
    for (; i < n; ++i)
        if (u[i] >= 0xD800 && u[i] <= 0xDFFF)
        {
            if (u[i] > 0xDBFF || i + 1 >= n || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF)
                throw CsException(1);
            ++i;
        }
    return to;
}

} // namespace

void ExtendedSyOutputHandler::WriteL(const ORX::zvstring& chunk, bool)
{
    if (chunk.empty())
        return;
    // The longest UTF-8 form is three bytes per code unit (a surrogate pair
    // takes four bytes for two units), plus the terminating zero.
    if (chunk.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1) / 3)
        throw CsException(1);
    const std::size_t most = chunk.size() * 3;
    // The byte buffer keeps the size a chunk's conversion needs, whether or
    // not this chunk waits with the others.
    ResizeBuffer(static_cast<int>(most + 1));
    if (m_stream && most <= kPendingRoom)
    {
        // Converted straight behind the chunks already waiting; the bytes
        // count only once the whole chunk is converted.
        if (m_pendingSize + most > kPendingRoom)
            FlushPending();
        if (!m_pending)
            m_pending.reset(new unsigned char[kPendingRoom]);
        unsigned char* at = m_pending.get() + m_pendingSize;
        const std::size_t length = static_cast<std::size_t>(ToUtf8(chunk.data(), chunk.size(), at) - at);
        m_pendingSize += length;
        m_written += length;
        return;
    }
    unsigned char* to = ToUtf8(chunk.data(), chunk.size(), m_buffer);
    *to = 0;
    WriteBytes(m_buffer, static_cast<std::size_t>(to - m_buffer));
}

void ExtendedSyOutputHandler::WriteMarkup(const std::string& markup)
{
    CSyGenerator& generator = Generator();
    generator.FinishElementDeclarationIfNeeded();
    if (markup.empty())
        return;
    generator.FlushJoinedL();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(markup.data());
    const std::size_t count = markup.size();
    if (m_stream && count <= kPendingRoom)
    {
        // Behind the chunks already waiting, as a converted chunk goes.
        if (m_pendingSize + count > kPendingRoom)
            FlushPending();
        if (!m_pending)
            m_pending.reset(new unsigned char[kPendingRoom]);
        std::memcpy(m_pending.get() + m_pendingSize, bytes, count);
        m_pendingSize += count;
        m_written += count;
        return;
    }
    WriteBytes(bytes, count);
}

void ExtendedSyOutputHandler::FlushPending()
{
    if (!m_pendingSize)
        return;
    const std::size_t count = m_pendingSize;
    // Emptied first: after a failed write the same bytes are not tried again.
    m_pendingSize = 0;
    // The stream belongs to this writer alone: no lock is taken.
    if (fwrite_unlocked(m_pending.get(), 1, count, m_stream) != count)
        throw CsException(1);
}

void ExtendedSyOutputHandler::Flush()
{
    if (m_generator)
        m_generator->FlushJoinedL();
    FlushPending();
}

void ExtendedSyOutputHandler::WriteBytes(const unsigned char* text, std::size_t count)
{
    if (count == 0)
        return;
    if (m_text)
        m_text->append(reinterpret_cast<const char*>(text), count);
    else
    {
        FlushPending();
        if (fwrite_unlocked(text, 1, count, m_stream) != count)
            throw CsException(1);
    }
    m_written += count;
}

void ExtendedSyOutputHandler::WriteText(const unsigned char* text, std::size_t count)
{
    // After what the generator and the handler still hold.
    if (count && m_stream)
        Flush();
    WriteBytes(text, count);
}

bool ExtendedSyOutputHandler::IsKnownNamespace(const ORX::zvstring& prefix) const
{
    return m_knownPrefixes.count(prefix) != 0;
}

void ExtendedSyOutputHandler::AddNamespace(const ORX::zvstring& prefix)
{
    m_knownPrefixes.insert(prefix);
}

void ExtendedSyOutputHandler::RemoveNamespace(const ORX::zvstring& prefix)
{
    m_knownPrefixes.erase(prefix);
}

ORX::CSyGenerator& ExtendedSyOutputHandler::Generator()
{
    if (!m_generator)
    {
        m_generator = ORX::CSyGenerator::NewL(*this, 1024);
        // A stream takes the tags and texts in runs: each chunk on its own
        // costs a call and a conversion.
        if (m_stream)
            m_generator->JoinChunks(kJoinedUnits);
    }
    return *m_generator;
}

} } // namespace ORX::OfficeOpenXML
