/*
 * Gathers a text reading into one flat string plus lists of slide-number positions and links.
 * Every Insert overload ends in the one that takes a position and a CsString, which alone checks
 * bounds and changes the text. The field methods only append to their lists, without checking
 * positions against the text, and Reset empties all of it for the next reading.
 */
#include "engines/presentation/objects/PlainRichTextSink.h"

#include <cstring>

#include "engines/presentation/text/AnsiText.h"

namespace ORX {
namespace PZEngine {
namespace {

// Positions come from the file: they wrap rather than overflow.
int shifted(int position, uint32_t offset)
{
    // Unsigned addition wraps by definition, where signed overflow would be undefined; position -1
    // with offset 5 gives 4.
    return static_cast<int>(static_cast<uint32_t>(position) + offset);
}

} // namespace

void PlainRichTextSink::Insert(const CsString& text)
{
    Insert(static_cast<int>(m_text.m_ulCount), text);
}

void PlainRichTextSink::Insert(const char* text)
{
    Insert(static_cast<int>(m_text.m_ulCount), text);
}

void PlainRichTextSink::Insert(int position, const char* text)
{
    if (!text)
        return;
    CsString wide;
    AppendAnsiText(wide, text, static_cast<uint32_t>(std::strlen(text)));
    Insert(position, wide);
}

void PlainRichTextSink::Insert(int position, const CsString& text)
{
    // As unsigned, a negative position turns huge (-1 becomes 4294967295), so the one comparison
    // below rejects it together with positions past the end.
    const uint32_t at = static_cast<uint32_t>(position);
    if (at > m_text.m_ulCount || text.m_ulCount == 0)
        return;
    if (at == m_text.m_ulCount)
    {
        m_text.append(text);
        return;
    }
    // Built aside because the old buffer is read until both halves are copied: "X" at 1 in "abcd"
    // gives "a", "X", "bcd".
    CsString joined;
    joined.append(m_text.m_pBuffer, at);
    joined.append(text);
    joined.append(m_text.m_pBuffer + at, m_text.m_ulCount - at);
    m_text = joined;
}

void PlainRichTextSink::Reset()
{
    m_text.clear();
    m_slideNumbers.clear();
    m_links.clear();
    m_slideNumber = 0;
}

bool PlainRichTextSink::IsRichTextEmpty() const
{
    return m_text.m_ulCount == 0 && m_slideNumbers.empty() && m_links.empty();
}

void PlainRichTextSink::InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t offset)
{
    for (int position : positions)
        m_slideNumbers.push_back(shifted(position, offset));
    // One number serves all the fields, so the last call's number wins, even when it brings no
    // positions.
    m_slideNumber = slideNumber;
}

void PlainRichTextSink::InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset)
{
    // Taken by value, so the shift leaves the caller's links unchanged.
    for (UrlInfoT link : links)
    {
        link.m_begin = shifted(link.m_begin, offset);
        link.m_end = shifted(link.m_end, offset);
        m_links.push_back(link);
    }
}

} // namespace PZEngine
} // namespace ORX
