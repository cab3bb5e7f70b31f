#pragma once
#include <cstddef>
#include <cstdint>

#include "engines/wordprocessing/model/GraphemeBreakIterator.h"
#include "foundation/engine/WordBreakProperty.h"

namespace ORX {
namespace TextUtils {

// Steps from one word boundary to the next over 16-bit text, one grapheme
// cluster at a time, so that a boundary never splits a cluster (CR LF, a
// letter and its combining marks). Format clusters are skipped when the
// neighbours of a boundary are chosen. The position an iterator is made at
// counts as a boundary, and the end of the text is always the last one.
// A value type: five grapheme iterators, nothing on the heap.
template <class It>
class WordBreakIterator
{
public:
    typedef GraphemeBreakIterator<It> Grapheme;

    WordBreakIterator(It position, It begin, It end)
        : m_previous(position, begin, end),
          m_current(position, begin, end),
          m_next(position, begin, end),
          m_begin(begin, begin, end),
          m_end(end, begin, end)
    {
        if (m_current != m_begin)
            prevNonFormatChar(m_previous);
        else
            m_previous = m_end;
        if (m_current != m_end)
            nextNonFormatChar(m_next);
    }

    // Whether a word boundary lies before w3, given the non-format clusters
    // around it (w1 w2 | w3 w4); a missing neighbour is unit 0.
    static bool breakAtCurrent(uint16_t w1, uint16_t w2, uint16_t w3, uint16_t w4)
    {
        typedef WordBreakProperty P;
        if (P::IsFormat(w3))
            return false;
        const bool letter2 = P::IsALetter(w2);
        const bool letter3 = P::IsALetter(w3);
        const bool number2 = P::IsNumeric(w2);
        const bool number3 = P::IsNumeric(w3);
        if (letter2 && letter3)
            return false;
        if (letter2 && P::IsMidLetter(w3) && P::IsALetter(w4))
            return false;
        if (P::IsALetter(w1) && P::IsMidLetter(w2) && letter3)
            return false;
        if (number2 && number3)
            return false;
        if ((letter2 && number3) || (number2 && letter3))
            return false;
        if (P::IsNumeric(w1) && P::IsMidNum(w2) && number3)
            return false;
        if (number2 && P::IsMidNum(w3) && P::IsNumeric(w4))
            return false;
        const bool katakana2 = P::IsKatakana(w2);
        const bool katakana3 = P::IsKatakana(w3);
        if (katakana2 && katakana3)
            return false;
        const bool extend2 = P::IsExtendNumLet(w2);
        if ((letter2 || number2 || katakana2 || extend2) && P::IsExtendNumLet(w3))
            return false;
        if (extend2 && (letter3 || number3 || katakana3))
            return false;
        return true;
    }

    // To the next word boundary; the end of the text is the last one.
    WordBreakIterator& operator++()
    {
        while (m_next != m_end && m_current != m_end)
        {
            const uint16_t w1 = m_previous == m_end ? 0 : *m_previous;
            m_previous = m_current;
            const uint16_t w2 = *m_previous;
            m_current = m_next;
            const uint16_t w3 = *m_current;
            nextNonFormatChar(m_next);
            const uint16_t w4 = m_next == m_end ? 0 : *m_next;
            if (breakAtCurrent(w1, w2, w3, w4))
                return *this;
        }
        m_current = m_end;
        m_next = m_end;
        return *this;
    }

    bool operator==(const WordBreakIterator& other) const { return m_current == other.m_current; }
    bool operator!=(const WordBreakIterator& other) const { return m_current != other.m_current; }

    // The boundary's position, and its distance from the beginning.
    const It& position() const { return m_current.position(); }
    std::ptrdiff_t offset() const
    {
        return static_cast<std::ptrdiff_t>(m_current.position() - m_begin.position());
    }
    bool atEnd() const { return m_current == m_end; }

private:
    // Back one cluster, then on past format clusters; the end marker when only
    // format clusters precede.
    void prevNonFormatChar(Grapheme& g) const
    {
        do
            --g;
        while (!g.atBegin() && WordBreakProperty::IsFormat(*g));
        if (WordBreakProperty::IsFormat(*g))
            g = m_end;
    }

    // On one cluster, then on past format clusters, stopping at the end.
    void nextNonFormatChar(Grapheme& g) const
    {
        do
            ++g;
        while (!g.atEnd() && WordBreakProperty::IsFormat(*g));
    }

    Grapheme m_previous;
    Grapheme m_current;
    Grapheme m_next;
    Grapheme m_begin;
    Grapheme m_end;
};

} // namespace TextUtils
} // namespace ORX
