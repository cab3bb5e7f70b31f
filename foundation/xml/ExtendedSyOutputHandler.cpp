#include "foundation/xml/ExtendedSyOutputHandler.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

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

void ExtendedSyOutputHandler::WriteL(const ORX::zvstring& chunk, bool)
{
    if (chunk.empty())
        return;
    // The longest UTF-8 form is three bytes per code unit (a surrogate pair
    // takes four bytes for two units), plus the terminating zero.
    if (chunk.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1) / 3)
        throw CsException(1);
    ResizeBuffer(static_cast<int>(chunk.size() * 3 + 1));
    // Converted straight into the buffer; an unpaired surrogate throws before
    // anything of the chunk is written. Bytes after a zero unit are dropped.
    const unsigned short* u = chunk.data();
    const std::size_t n = chunk.size();
    unsigned char* to = m_buffer;
    std::size_t i = 0;
    while (i < n)
    {
        // Four ASCII units, none zero, at a time: the common case of markup
        // and text alike.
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
    *to = 0;
    const std::size_t length = static_cast<std::size_t>(to - m_buffer);
    WriteText(m_buffer, length);
}

void ExtendedSyOutputHandler::WriteText(const unsigned char* text, std::size_t count)
{
    if (count == 0)
        return;
    // The stream belongs to this writer alone: no lock is taken for each of
    // the many small chunks.
    if (m_text)
        m_text->append(reinterpret_cast<const char*>(text), count);
    else if (fwrite_unlocked(text, 1, count, m_stream) != count)
        throw CsException(1);
    m_written += count;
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
        m_generator = ORX::CSyGenerator::NewL(*this, 1024);
    return *m_generator;
}

} } // namespace ORX::OfficeOpenXML
