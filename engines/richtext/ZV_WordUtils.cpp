/*
 * Finds word starts and ends by stepping a word-break iterator and then adjusting its boundaries
 * for spaces, punctuation and hard line breaks. Ends are sought forward from the index, while
 * starts are found by walking from the beginning of the text, so their cost grows with the offset.
 */
#include "engines/richtext/ZV_WordUtils.h"

#include "engines/richtext/ZV_SpCharUtil.h"
#include "engines/richtext/ZV_TextUtils.h"
#include "engines/wordprocessing/model/WordBreakIterator.h"
#include "foundation/engine/WordBreakProperty.h"

namespace ORX {
namespace RTEngine {

namespace {

typedef ORX::TextUtils::WordBreakIterator<const unsigned short*> WordIterator;

bool isWhite(unsigned short ch)
{
    return ORX::TextUtils::WordBreakProperty::IsWhitespace(ch);
}

// The last word boundary of text[0, count) before offset (0 when none). The
// boundaries are those met walking from the start of the text.
int boundaryBefore(const unsigned short* text, int count, int offset)
{
    int before = 0;
    WordIterator it(text, text, text + count);
    while (!it.atEnd())
    {
        ++it;
        const int at = static_cast<int>(it.offset());
        // Strictly before: a boundary at offset itself does not count.
        if (at >= offset)
            break;
        before = at;
    }
    return before;
}

} // namespace

int ZV_EnglishWordUtils::GetWordEnd(const unsigned short* text, int count, int index) const
{
    if (!text || index < 0 || index >= count)
        return 0;
    const unsigned short ch = text[index];
    if (ZV_SpCharUtil::IsHardLineBreak(ch))
        return index + 1;
    // A mark followed by a space falls through, so that it can take that space along.
    if (ZV_TextUtils::IsPunctuation(ch) && (index + 1 >= count || text[index + 1] != 0x20))
        return index + 1;
    WordIterator it(text + index, text, text + count);
    ++it;
    int i = static_cast<int>(it.offset());
    // In "ab cd" from index 0 the boundary is 2; the space is skipped and 3 returned.
    while (i < count - 1 && isWhite(text[i]))
    {
        if (ZV_SpCharUtil::IsHardLineBreak(text[i]))
            break;
        ++i;
    }
    return i;
}

int ZV_EnglishWordUtils::GetWordBeg(const unsigned short* text, int count, int index) const
{
    if (!text || index < 0 || index >= count)
        return 0;
    const int b = boundaryBefore(text, count, index);
    // A hard break is returned as a start of its own, never stepped over as white space.
    if (!isWhite(text[b]) || ZV_SpCharUtil::IsHardLineBreak(text[b]))
        return b;
    // The boundary found starts white space, so the word before it is wanted: "ab cd" at index 3
    // gives b = 2, then 0.
    return boundaryBefore(text, count, b);
}

} // namespace RTEngine
} // namespace ORX
