/*
 * Finds a string one occurrence per DoFindNext call, reading the text from the model in
 * overlapping chunks and telling the observer the outcome. SetStartPos and SetSearchString prepare
 * a search; after a miss, WrapSearch moves to the other end so that the next DoFindNext goes on
 * from there. Between calls m_currentPos holds the place, which after a match is the match's first
 * unit. Chunks are compared by the performer, or by fallbackFind when there is none.
 */
#include "apps/wordprocessor/core/Find/FindReplace.h"

#include "apps/wordprocessor/core/Find/FindPerformerInterface.h"
#include "apps/wordprocessor/core/Find/FindReplaceModelInterface.h"
#include "apps/wordprocessor/core/Find/FindReplaceObserverInterface.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ORX {
namespace SC_App {

namespace {

// The C library's lower case for ASCII; other units stay as they are.
unsigned short lowerAscii(unsigned short c)
{
    return c < 0x80 ? static_cast<unsigned short>(std::tolower(c)) : c;
}

} // namespace

FindReplace::FindReplace() {}

// Going down, position is the first unit searched; going up, it is the end of the first chunk and
// is not itself read. Clearing m_lastFound keeps DoFindNext from adding an old match's length to
// it.
void FindReplace::SetStartPos(uint32_t position)
{
    m_startPos = position;
    m_currentPos = position;
    m_wrapCount = 0;
    m_lastFound = false;
    m_foundSinceStart = false;
}

void FindReplace::SetSearchString(const CsString& text)
{
    m_search = text;
    m_lastFound = false;
    m_foundSinceStart = false;
}

void FindReplace::WrapSearch()
{
    if (m_direction == 0)
        m_currentPos = 0;
    else
    {
        const uint32_t n = m_model ? m_model->GetNumChars() : 0;
        m_currentPos = n ? n - 1 : 0;
    }
    ++m_wrapCount;
    m_foundSinceStart = false;
}

void FindReplace::DoFindNext()
{
    if (!m_model || !m_observer)
        return;
    const uint32_t m = m_search.m_ulCount;
    // The string must be shorter than a chunk, or the overlap of m units would leave search() no
    // step forward.
    if (m >= kChunk)
    {
        m_lastFound = false;
        m_observer->OccurenceNotFound(kSearchNotFound);
        return;
    }
    // Going down, the next match starts after the previous one (the units of
    // text it covered, which case folding may make differ from the string's
    // length); going up the next chunk ends at the previous match.
    if (m_lastFound && m_direction == 0)
        m_currentPos += m_lastMatchLength;
    uint32_t found = 0;
    uint32_t covered = m;
    m_lastFound = search(&found, &covered);
    if (m_lastFound)
    {
        m_lastMatchLength = covered;
        m_observer->OccurenceFound(found, covered);
        return;
    }
    Search_t why = m_direction == 0 ? kSearchWrapDown : kSearchWrapUp;
    // With a start of 40, a string of 5 and no match, the first miss asks for a wrap; after
    // WrapSearch the second miss reports not found. A match since the wrap makes the next miss ask
    // for a wrap again.
    if ((m_wrapCount != 0 || m_startPos < m) && !m_foundSinceStart)
        why = kSearchNotFound;
    m_observer->OccurenceNotFound(why);
}

// When case is ignored only the text is lowered here, as search() has already lowered the string.
int32_t FindReplace::fallbackFind(const unsigned short* text, uint32_t length, bool backwards) const
{
    const uint32_t m = m_search.m_ulCount;
    if (m > length)
        return -1;
    const unsigned short* s = m_search.m_pBuffer;
    auto matchesAt = [&](uint32_t k) {
        for (uint32_t i = 0; i < m; ++i)
        {
            const unsigned short c = m_matchCase ? text[k + i] : lowerAscii(text[k + i]);
            if (c != s[i])
                return false;
        }
        return true;
    };
    if (backwards)
    {
        // Counts from length - m down to 0 without an unsigned wrap: for length 10 and m 3, k runs
        // from 7 to 0.
        for (uint32_t k = length - m + 1; k-- > 0;)
            if (matchesAt(k))
                return static_cast<int32_t>(k);
        return -1;
    }
    for (uint32_t k = 0; k + m <= length; ++k)
        if (matchesAt(k))
            return static_cast<int32_t>(k);
    return -1;
}

bool FindReplace::search(uint32_t* found, uint32_t* matchLength)
{
    const uint32_t m = m_search.m_ulCount;
    if (m == 0)
        return false;
    if (!m_performer && !m_matchCase)
        for (uint32_t i = 0; i < m; ++i)
            m_search.m_pBuffer[i] = lowerAscii(m_search.m_pBuffer[i]);
    const bool up = m_direction != 0;
    const uint32_t total = m_model->GetNumChars();
    uint64_t covered = m;
    unsigned short buffer[kChunk];
    for (;;)
    {
        uint32_t n = kChunk;
        if (up)
        {
            if (m_currentPos == 0)
                return false;
            n = std::min(kChunk, m_currentPos);
            m_currentPos -= n;
        }
        std::memset(buffer, 0, sizeof buffer);
        const uint32_t g = std::min(n, m_model->GetText(m_currentPos, buffer, n));
        int32_t r;
        uint32_t length = m;
        if (m_performer)
            r = up ? m_performer->FindReverse(buffer, g, m_search.m_pBuffer, m, m_matchCase, &length)
                   : m_performer->Find(buffer, g, m_search.m_pBuffer, m, m_matchCase, &length);
        else
            r = fallbackFind(buffer, g, up);
        // A match must lie wholly within the g units the model delivered; one running past them
        // counts as a miss.
        if (r >= 0 && static_cast<uint32_t>(r) + length <= g)
        {
            *matchLength = length;
            m_foundSinceStart = true;
            m_currentPos += static_cast<uint32_t>(r);
            *found = m_currentPos;
            return true;
        }
        if (up)
        {
            // The next chunk ends m units into this one.
            if (m_currentPos == 0 || g < m)
                return false;
            m_currentPos += m;
        }
        else
        {
            if (g < n)
            {
                // The end of the text.
                if (m_wrapCount != 0)
                    m_currentPos = m_startPos;
                return false;
            }
            // Chunks overlap by m units so that a match across the border is not lost: with chunks
            // of 100 and m 5, the next starts at 95, and a match at 98 is found at offset 3.
            m_currentPos += g - m;
        }
        // Counts each unit once despite the overlap: the first chunk brings covered to g, later
        // ones add g - m.
        covered += g - m;
        if (covered >= total)
        {
            if (!up && m_wrapCount != 0)
                m_currentPos = m_startPos;
            return false;
        }
    }
}

} // namespace SC_App
} // namespace ORX
