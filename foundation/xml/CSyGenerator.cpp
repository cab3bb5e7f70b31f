#include "foundation/xml/CSyGenerator.h"

#include "foundation/base/CsException.h"

#include "foundation/base/ChAutoPtr.h"

#include <cstdint>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ORX {

namespace {

// Appends a markup literal; its length is known where it is written, so
// the units are made in place and appended at once.
template <std::size_t N>
__attribute__((always_inline)) inline void appendAscii(zvstring& out, const char (&text)[N])
{
    unsigned short units[N - 1];
    for (std::size_t i = 0; i + 1 < N; ++i)
        units[i] = static_cast<unsigned char>(text[i]);
    out.append(units, N - 1);
}

// Units written as they are in text and attribute values alike: everything
// from U+0040 below the surrogates, and the ASCII marks between the controls
// and '@' other than the five markup characters.
bool isPlain(unsigned short u)
{
    if (static_cast<unsigned short>(u - 0x40) < 0xD800 - 0x40)
        return true;
    if (u < 0x20 || u >= 0x40)
        return false;
    // Bit k stands for U+0020 + k: '"' '&' '\'' '<' '>' are not plain.
    const uint32_t markup = (1u << ('"' - 0x20)) | (1u << ('&' - 0x20)) | (1u << ('\'' - 0x20)) |
                            (1u << ('<' - 0x20)) | (1u << ('>' - 0x20));
    return ((markup >> (u - 0x20)) & 1u) == 0;
}

// The end of the run of plain units that begins at `at`.
std::size_t plainRunEnd(const unsigned short* text, std::size_t at, std::size_t n)
{
#if defined(__SSE2__)
    // Eight units at a time while all of them are plain: from U+0020 below
    // the surrogates (compared as signed after moving the range to its
    // bottom) and none of the five markup characters.
    const __m128i low = _mm_set1_epi16(0x20);
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i below = _mm_set1_epi16(static_cast<short>((0xD800 - 0x20) ^ 0x8000));
    while (at + 8 <= n)
    {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i inRange = _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(x, low), flip), below);
        __m128i markup = _mm_cmpeq_epi16(x, _mm_set1_epi16('"'));
        markup = _mm_or_si128(markup, _mm_cmpeq_epi16(x, _mm_set1_epi16('&')));
        markup = _mm_or_si128(markup, _mm_cmpeq_epi16(x, _mm_set1_epi16('\'')));
        markup = _mm_or_si128(markup, _mm_cmpeq_epi16(x, _mm_set1_epi16('<')));
        markup = _mm_or_si128(markup, _mm_cmpeq_epi16(x, _mm_set1_epi16('>')));
        if (_mm_movemask_epi8(_mm_andnot_si128(markup, inRange)) != 0xFFFF)
            break;
        at += 8;
    }
#endif
    while (at < n && isPlain(text[at]))
        ++at;
    return at;
}

bool isHighSurrogate(unsigned short u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(unsigned short u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

void MSyOutputHandler::WriteL(const zvstring&, bool)
{
}

void AppendEscapedXmlText(zvstring& out, const zvstring& text, bool attribute)
{
    const std::size_t n = text.size();
    // Most texts need no escape: room for all of it is made once.
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned short u = text[i];
        if (isPlain(u))
        {
            // A run of plain units goes in at once.
            const std::size_t end = plainRunEnd(text.data(), i + 1, n);
            out.append(text.data() + i, end - i);
            i = end - 1;
            continue;
        }
        switch (u)
        {
        case '"': appendAscii(out, "&quot;"); continue;
        case '&': appendAscii(out, "&amp;"); continue;
        case '\'': appendAscii(out, "&apos;"); continue;
        case '<': appendAscii(out, "&lt;"); continue;
        case '>': appendAscii(out, "&gt;"); continue;
        // A reader turns a raw CR (and in attribute values TAB and LF too)
        // into LF or a blank: character references keep them.
        case 0x0D: appendAscii(out, "&#13;"); continue;
        case 0x09:
            if (!attribute)
                break;
            appendAscii(out, "&#9;");
            continue;
        case 0x0A:
            if (!attribute)
                break;
            appendAscii(out, "&#10;");
            continue;
        default: break;
        }
        if (u < 0x20)
        {
            if (u != 0x09 && u != 0x0A && u != 0x0D)
                u = 0xFFFD;
        }
        else if (u == 0xFFFE || u == 0xFFFF || isLowSurrogate(u))
            u = 0xFFFD;
        else if (isHighSurrogate(u))
        {
            if (i + 1 < n && isLowSurrogate(text[i + 1]))
            {
                out.push_back(u);
                out.push_back(text[++i]);
                continue;
            }
            u = 0xFFFD;
        }
        out.push_back(u);
    }
}

CSyGeneratorBase::CSyGeneratorBase(MSyOutputHandler& handler)
    : m_handler(handler), m_pendingDeclaration(false), m_open(0), m_join(0), m_tagStart(0)
{
}

CSyGeneratorBase::~CSyGeneratorBase()
{
}

void CSyGeneratorBase::BaseConstructL(int bufferSize)
{
    if (bufferSize > 0)
        m_buffer.reserve(static_cast<std::size_t>(bufferSize));
}

void CSyGeneratorBase::Flush(bool isCharacterData)
{
    if (!m_join)
    {
        m_handler.WriteL(m_buffer, isCharacterData);
        return;
    }
    if (m_buffer.size() >= m_join)
        FlushJoinedL();
}

zvstring& CSyGeneratorBase::Begin()
{
    if (!m_join)
        m_buffer.clear();
    return m_buffer;
}

void CSyGeneratorBase::JoinChunks(std::size_t units)
{
    FlushJoinedL();
    m_join = units;
}

void CSyGeneratorBase::FlushJoinedL()
{
    if (!m_join || m_buffer.empty())
        return;
    // Only whole chunks are handed over: a start tag still open for
    // attributes stays.
    if (m_pendingDeclaration)
    {
        if (!m_tagStart)
            return;
        const zvstring before(m_buffer, 0, m_tagStart);
        m_buffer.erase(0, m_tagStart);
        m_tagStart = 0;
        m_handler.WriteL(before, false);
        return;
    }
    try
    {
        m_handler.WriteL(m_buffer, false);
    }
    catch (...)
    {
        // What failed is not handed over again by a later call.
        m_buffer.clear();
        throw;
    }
    m_buffer.clear();
}

zvstring& CSyGeneratorBase::GetBufferL(int minimumCapacity)
{
    FlushJoinedL();
    m_buffer.clear();
    if (minimumCapacity > 0 && static_cast<std::size_t>(minimumCapacity) > m_buffer.capacity())
        m_buffer.reserve(static_cast<std::size_t>(minimumCapacity));
    return m_buffer;
}

void CSyGeneratorBase::StartDocumentL(const zvstring& encoding, bool standalone,
                                      const zvstring& doctypeName, const zvstring& systemId)
{
    zvstring& b = Begin();
    appendAscii(b, "<?xml version=\"1.0\"");
    if (!encoding.empty())
    {
        appendAscii(b, " encoding=\"");
        b += encoding;
        appendAscii(b, "\"");
    }
    if (standalone)
        appendAscii(b, " standalone=\"yes\"");
    appendAscii(b, " ?>");
    if (!doctypeName.empty())
    {
        appendAscii(b, "\n<!DOCTYPE ");
        b += doctypeName;
        appendAscii(b, " SYSTEM \"");
        b += systemId;
        appendAscii(b, "\">");
    }
    Flush(false);
}

void CSyGeneratorBase::StartDocumentL(bool standalone)
{
    StartDocumentL(zvstring(), standalone, zvstring(), zvstring());
}

void CSyGeneratorBase::StartElement2L(const zvstring& prefix, const zvstring& name, bool empty)
{
    FinishElementDeclarationIfNeeded();
    ++m_begun;
    zvstring& b = Begin();
    m_tagStart = b.size();
    appendAscii(b, "\n<");
    if (!prefix.empty())
    {
        b += prefix;
        b.push_back(':');
    }
    b += name;
    // Entries above the open ones are kept with their strings, so that a
    // name is copied into room it already has.
    if (m_open == m_elements.size())
        m_elements.emplace_back();
    TXMLElement& element = m_elements[m_open++];
    if (empty)
    {
        element.prefix.clear();
        element.name.clear();
    }
    else
    {
        if (!prefix.empty() || !element.prefix.empty())
            element.prefix.assign(prefix);
        element.name.assign(name);
    }
    m_pendingDeclaration = true;
}

void CSyGeneratorBase::StartElementL(const zvstring& prefix, const zvstring& name)
{
    StartElement2L(prefix, name, false);
}

void CSyGeneratorBase::StartElementL(const zvstring& name)
{
    StartElement2L(zvstring(), name, false);
}

void CSyGeneratorBase::EmptyElementL(const zvstring& prefix, const zvstring& name)
{
    StartElement2L(prefix, name, true);
}

void CSyGeneratorBase::EmptyElementL(const zvstring& name)
{
    StartElement2L(zvstring(), name, true);
}

void CSyGeneratorBase::SetAttributeL(const zvstring& prefix, const zvstring& name, const zvstring& value)
{
    // Without a start tag open for it the attribute is dropped: with chunks
    // joined the buffer still holds text already finished, and it would be
    // written into that text.
    if (!m_pendingDeclaration)
        return;
    m_buffer.push_back(' ');
    if (!prefix.empty())
    {
        m_buffer += prefix;
        m_buffer.push_back(':');
    }
    m_buffer += name;
    appendAscii(m_buffer, "=\"");
    AppendEscapedXmlText(m_buffer, value, true);
    m_buffer.push_back('"');
}

void CSyGeneratorBase::SetAttributeL(const zvstring& name, const zvstring& value)
{
    SetAttributeL(zvstring(), name, value);
}

void CSyGeneratorBase::SetNamespaceL(const zvstring& prefix, const zvstring& uri)
{
    // Dropped without a start tag open for it, as an attribute is.
    if (!m_pendingDeclaration)
        return;
    appendAscii(m_buffer, " xmlns");
    if (!prefix.empty())
    {
        m_buffer.push_back(':');
        m_buffer += prefix;
    }
    appendAscii(m_buffer, "=\"");
    // Escaped as any attribute value: a URI read from a document may hold
    // '&', '<' or a quote, which written as they are would end the part's
    // well-formedness.
    AppendEscapedXmlText(m_buffer, uri, true);
    m_buffer.push_back('"');
}

void CSyGeneratorBase::SetNamespaceL(const zvstring& uri)
{
    SetNamespaceL(zvstring(), uri);
}

void CSyGeneratorBase::FinishElementDeclarationIfNeeded()
{
    if (!m_pendingDeclaration)
        return;
    if (m_open && !m_elements[m_open - 1].name.empty())
        m_buffer.push_back('>');
    else
    {
        appendAscii(m_buffer, "/>");
        if (m_open)
            --m_open;
    }
    // Cleared first: should the handler throw, the same tag is not written
    // again by a later call.
    m_pendingDeclaration = false;
    Flush(false);
}

void CSyGeneratorBase::CharactersL(const zvstring& text)
{
    FinishElementDeclarationIfNeeded();
    if (text.empty())
        return;
    AppendEscapedXmlText(Begin(), text);
    Flush(true);
}

void CSyGeneratorBase::EndElementL()
{
    FinishElementDeclarationIfNeeded();
    if (!m_open)
        throw CsException(1004);
    // Closed before it is written: should the handler throw, it stays closed.
    const TXMLElement& element = m_elements[--m_open];
    zvstring& b = Begin();
    appendAscii(b, "</");
    if (!element.prefix.empty())
    {
        b += element.prefix;
        b.push_back(':');
    }
    b += element.name;
    b.push_back('>');
    Flush(false);
}

void CSyGeneratorBase::EndFragmentL()
{
    FinishElementDeclarationIfNeeded();
    while (m_open)
        EndElementL();
}

void CSyGeneratorBase::EndDocumentL()
{
    EndFragmentL();
    FlushJoinedL();
}

CSyGenerator::~CSyGenerator()
{
}

void CSyGenerator::ConstructL(int bufferSize)
{
    BaseConstructL(bufferSize);
}

CSyGenerator* CSyGenerator::NewL(MSyOutputHandler& handler, int bufferSize)
{
    ChAutoPtr<CSyGenerator> self(new CSyGenerator(handler));
    self->ConstructL(bufferSize);
    return self.releaseValue();
}

} // namespace ORX
