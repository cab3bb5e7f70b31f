/*
 * Walks text as a pair of word boundaries enclosing the current segment. Construction places the
 * first at the requested offset and the second one break later; next() slides the pair on. The
 * text is held by pointer, so it must outlive the iterator.
 */
#include "engines/wordprocessing/model/SC_WordIterator.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace SCEngine {

// breakAtPosition reads m_text, so that member must stay declared before m_first.
SC_WordIterator::SC_WordIterator(const SC_DocumentText& text, uint32_t offset)
    : m_text(&text), m_first(breakAtPosition(offset)), m_second(m_first)
{
    // In an empty text both boundaries stay equal, so the iterator already matches end().
    if (!m_second.atEnd())
        ++m_second;
}

SC_WordIterator::SC_WordIterator(Story_t story, const Scribent_DOM& document, uint32_t offset)
    : SC_WordIterator(document.GetStory(story).GetDocText(), offset)
{
}

SC_WordIterator::SC_WordIterator(const SC_DocumentText& text, const BreakIterator& first,
                                 const BreakIterator& second)
    : m_text(&text), m_first(first), m_second(second)
{
}

SC_WordIterator& SC_WordIterator::next()
{
    m_first = m_second;
    ++m_second;
    return *this;
}

SC_WordIterator SC_WordIterator::end() const
{
    const BreakIterator last = breakEnd();
    return SC_WordIterator(*m_text, last, last);
}

SC_WordIterator::BreakIterator SC_WordIterator::breakAtPosition(uint32_t offset) const
{
    // An offset past the end is read as the end.
    const uint32_t count = m_text->GetNumChars();
    return BreakIterator(CharIterator(*m_text, offset < count ? offset : count), m_text->CharBegin(),
                         m_text->CharEnd());
}

SC_Word SC_WordIterator::getWord() const
{
    SC_Word word;
    const uint32_t start = static_cast<uint32_t>(m_first.offset());
    const uint32_t end = static_cast<uint32_t>(m_second.offset());
    word.range = SC_CursorRange(start, end);
    if (end > start)
    {
        // Room is made before CopyText writes into the raw buffer; the last setCount then trims
        // the text to the units really copied.
        word.text.reserve(end - start);
        word.text.setCount(end - start);
        word.text.setCount(m_text->CopyText(start, word.text.m_pBuffer, end - start));
    }
    return word;
}

} // namespace SCEngine
} // namespace ORX
