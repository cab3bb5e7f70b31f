#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_Word.h"
#include "engines/wordprocessing/model/WordBreakIterator.h"

namespace ORX {
namespace SCEngine {

class Scribent_DOM;
// 0 the main text, 1 the headers and footers (as in Scribent_DOM.h).
typedef int32_t Story_t;

// Walks a story's text from one word boundary to the next, handing out every
// segment between consecutive boundaries: words, runs of spaces, single
// punctuation marks and line ends alike (callers decide what counts as a
// word). The walk is over when the iterator equals end().
//
//     for (SC_WordIterator it(text); it != it.end(); it.next())
//         use(it.getWord());
class SC_WordIterator
{
public:
    typedef SC_DocumentText::CharIterator CharIterator;
    typedef ORX::TextUtils::WordBreakIterator<CharIterator> BreakIterator;

    // The first segment starts at offset (a boundary whatever the text around
    // it) and ends at the next boundary.
    explicit SC_WordIterator(const SC_DocumentText& text, uint32_t offset = 0);
    SC_WordIterator(Story_t story, const Scribent_DOM& document, uint32_t offset);
    SC_WordIterator(const SC_DocumentText& text, const BreakIterator& first, const BreakIterator& second);

    // The next segment: the second boundary becomes the first, and the
    // second moves on to the next boundary.
    SC_WordIterator& next();
    // Both boundaries at the end of the text.
    SC_WordIterator end() const;

    bool operator==(const SC_WordIterator& other) const
    {
        return m_first == other.m_first && m_second == other.m_second;
    }
    bool operator!=(const SC_WordIterator& other) const { return !(*this == other); }

    BreakIterator breakAtPosition(uint32_t offset) const;
    BreakIterator breakBegin() const { return breakAtPosition(0); }
    BreakIterator breakEnd() const { return breakAtPosition(m_text->GetNumChars()); }

    // The current segment's range and a copy of its text.
    SC_Word getWord() const;

private:
    const SC_DocumentText* m_text;
    BreakIterator m_first;
    BreakIterator m_second;
};

} // namespace SCEngine
} // namespace ORX
