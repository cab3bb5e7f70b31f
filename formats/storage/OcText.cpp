/*
 * Keeps a text's bytes together with its encoding, and moves between owned and borrowed buffers.
 * Buffer operations count bytes and keep capacity and ownership in step. Of the operations, only
 * removeBuffer, assignment and conversion change the character count. Character access turns an
 * index into a byte position through the encoding's width and checks both length and capacity. The
 * member convert calls the static one for a new UTF-16 buffer, which it then adopts or copies back
 * into the buffer already held.
 */
#include "formats/storage/OcText.h"

#include <cstring>
#include <new>

#include "foundation/base/CsException.h"

OcText::OcText()
    : m_encoding(CharacterEncoding_none), m_tag(0), m_length(0), m_capacity(0), m_pBuffer(nullptr),
      m_pConversionBuffer(nullptr), m_ownsBuffer(true)
{
}

OcText::~OcText()
{
    delete[] m_pConversionBuffer;
    m_pConversionBuffer = nullptr;
    removeBuffer();
}

bool OcText::isSingleByteEncoding(CharacterEncodingEnums encoding)
{
    // The multi-byte encodings 932, 950 and 65001 (UTF-8) count as single-byte too, so for them an
    // index or a length means bytes, not whole characters.
    switch (static_cast<int32_t>(encoding))
    {
    case 2: case 437: case 737: case 775: case 850: case 852: case 855: case 857:
    case 860: case 861: case 862: case 863: case 864: case 865: case 866: case 869:
    case 932: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
    case 10000: case 10006: case 10007: case 10029: case 10079: case 10081:
    case 65001:
        return true;
    default:
        return false;
    }
}

uint32_t OcText::characterWidth() const
{
    return isSingleByteEncoding(m_encoding) ? 1u : 2u;
}

void OcText::removeBuffer()
{
    // m_ownsBuffer keeps its value; with a null pointer it has no effect until the next set or
    // allocation decides it again.
    if (m_ownsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_length = 0;
    m_capacity = 0;
}

void OcText::setBuffer(unsigned char* p, uint32_t n)
{
    if (!p)
        throw CsException(1004);
    // Passing the buffer already held must not free it; takeBuffer depends on this when it turns a
    // borrowed buffer into an owned one.
    if (m_ownsBuffer && m_pBuffer != p)
        delete[] m_pBuffer;
    m_pBuffer = p;
    m_ownsBuffer = false;
    m_capacity = n;
}

void OcText::takeBuffer(unsigned char* p, uint32_t n)
{
    setBuffer(p, n);
    m_ownsBuffer = true;
}

void OcText::setBuffer(unsigned short* p, uint32_t n, CharacterEncodingEnums e)
{
    // 2n must fit the 32-bit capacity.
    if (n > 0x7FFFFFFFu)
        throw CsException(1004);
    setBuffer(reinterpret_cast<unsigned char*>(p), 2u * n);
    m_encoding = e;
}

void OcText::clearBuffer()
{
    if (m_pBuffer && m_capacity)
        std::memset(m_pBuffer, 0, m_capacity);
}

void OcText::allocBuffer(uint32_t n, bool zeroFill)
{
    // A borrowed buffer is never reused here, however large, because callers are about to write
    // into the result.
    if (m_pBuffer && m_ownsBuffer && m_capacity >= n)
    {
        if (zeroFill)
            clearBuffer();
        return;
    }
    // A request for 0 bytes still gets a real one-byte array, with capacity 0. Allocating before
    // the delete leaves the old buffer intact if new throws.
    unsigned char* p = new unsigned char[n ? n : 1];
    if (m_ownsBuffer)
        delete[] m_pBuffer;
    m_pBuffer = p;
    m_ownsBuffer = true;
    m_capacity = n;
    if (zeroFill)
        clearBuffer();
}

void OcText::setMinimumCapacity(uint32_t n)
{
    if (m_capacity < n)
        allocBuffer(n, true);
}

void OcText::copyBuffer(const unsigned char* p, uint32_t n)
{
    if (!p)
        throw CsException(1004);
    allocBuffer(n, false);
    if (n)
        std::memcpy(m_pBuffer, p, n);
}

unsigned short OcText::getCharacter(uint32_t i) const
{
    // The width is 64-bit so that the bounds test below cannot wrap for an index near the 32-bit
    // limit.
    const uint64_t width = characterWidth();
    // The capacity is checked too: m_length is set by callers and must never
    // lead a read past the buffer.
    if (!m_pBuffer || i >= m_length || (uint64_t(i) + 1u) * width > m_capacity)
        throw CsException(1004);
    if (width == 1)
        return m_pBuffer[i];
    unsigned short u;
    std::memcpy(&u, m_pBuffer + 2u * uint64_t(i), 2);
    return u;
}

void OcText::setCharacter(uint32_t i, unsigned short u)
{
    if (isSingleByteEncoding(m_encoding))
        throw CsException(8005);
    if (!m_pBuffer || i >= m_length || (uint64_t(i) + 1u) * 2u > m_capacity)
        throw CsException(1004);
    std::memcpy(m_pBuffer + 2u * uint64_t(i), &u, 2);
}

OcText& OcText::operator=(const OcText& other)
{
    if (this == &other)
        return *this;
    // Room for one zero character is added: 5 UTF-16 characters need (5 + 1) * 2 = 12 bytes, of
    // which at most 10 are copied.
    const uint64_t width = other.isSingleByteEncoding(other.m_encoding) ? 1u : 2u;
    const uint64_t size = (uint64_t(other.m_length) + 1u) * width;
    if (size > 0xFFFFFFFFu)
        throw CsException(1004);
    // Only the bytes the source actually has are copied; the rest stays zero.
    uint64_t bytes = uint64_t(other.m_length) * width;
    if (!other.m_pBuffer)
        bytes = 0;
    else if (bytes > other.m_capacity)
        bytes = other.m_capacity;
    // Allocate before changing any field, so a failure leaves the text as it was.
    allocBuffer(static_cast<uint32_t>(size), true);
    m_tag = other.m_tag;
    m_length = other.m_length;
    m_encoding = other.m_encoding;
    if (bytes)
        std::memcpy(m_pBuffer, other.m_pBuffer, static_cast<size_t>(bytes));
    return *this;
}

int64_t OcText::convert(unsigned char** out, const unsigned char* in, CharacterEncodingEnums target,
                        CharacterEncodingEnums source, uint32_t n)
{
    if (source == target)
    {
        *out = const_cast<unsigned char*>(in);
        return n;
    }
    if (target != CharacterEncoding_utf16)
        return -1;
    // With no destination, this call only measures how many UTF-16 units the text needs.
    const uint32_t units = ChMapTextByCharacterEncoding2(source, in, n, nullptr, 0, true);
    // 2u + 2 bytes must fit the 32-bit sizes of a text; a count of all ones
    // would also make the mapping measure a zero-terminated source.
    if (units == 0 || units > (0xFFFFFFFFu - 2u) / 2u)
        return -1;
    // Two bytes a unit plus the terminator: 3 units take 8 bytes.
    const uint32_t size = 2u * units + 2u;
    unsigned char* buffer = new (std::nothrow) unsigned char[size];
    if (!buffer)
        return -1;
    unsigned short* text = reinterpret_cast<unsigned short*>(buffer);
    ChMapTextByCharacterEncoding2(source, in, units, text, units + 1u, true);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    *out = buffer;
    return size;
}

void OcText::convert(CharacterEncodingEnums target)
{
    if (target == m_encoding)
        return;
    if (m_length == 0)
    {
        m_encoding = target;
        return;
    }
    if (m_encoding == CharacterEncoding_none)
        throw CsException(1003);
    // The source is m_length bytes; never read past what the buffer holds.
    if (!m_pBuffer || m_length > m_capacity)
        throw CsException(1009);
    unsigned char* result = nullptr;
    const int64_t size = convert(&result, m_pBuffer, target, m_encoding, m_length);
    if (size < 0 || !result)
        throw CsException(1009);
    // The encodings differ at this point, so the result is a new buffer and never m_pBuffer
    // itself.
    m_pConversionBuffer = result;
    const uint32_t n = static_cast<uint32_t>(size);
    // A borrowed or too small buffer is replaced by the result; an owned one with room is kept,
    // along with its larger capacity.
    if (!m_ownsBuffer || m_capacity < n)
    {
        if (m_ownsBuffer)
            delete[] m_pBuffer;
        m_pBuffer = m_pConversionBuffer;
        m_ownsBuffer = true;
        m_capacity = n;
    }
    else
    {
        std::memcpy(m_pBuffer, m_pConversionBuffer, n);
        delete[] m_pConversionBuffer;
    }
    m_pConversionBuffer = nullptr;
    // The terminator is not counted: 8 bytes give 3 characters.
    m_length = (n - 2u) / 2u;
    m_encoding = target;
}
