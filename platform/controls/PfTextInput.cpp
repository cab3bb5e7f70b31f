/*
 * Splits a text into units such as words and sentences and tells where a position stands among
 * them. Each tokenizer query reads the input's whole text anew, turns it into an ascending list of
 * boundaries and looks at pairs of neighbours in that list. Nothing is kept between calls, so an
 * edit needs no reset. For words, pairs that hold only spaces or punctuation are passed over. The
 * free functions at the top do plain offset arithmetic for inputs whose positions count UTF-16
 * units.
 */
#include "platform/controls/PfTextInput.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace pf {

Ref<TextRange> TextRange::between(size_t start, size_t end)
{
    // Puts the two in order, since length() subtracts start from end unsigned: between(7, 3) is
    // the range 3 to 7.
    if (end < start)
        std::swap(start, end);
    return make<TextRange>(TextPosition::at(start), TextPosition::at(end));
}

TextComparison compareOffsets(const TextPosition& a, const TextPosition& b)
{
    if (a.offset() < b.offset())
        return TextComparison::Ascending;
    return a.offset() > b.offset() ? TextComparison::Descending : TextComparison::Same;
}

Ref<TextPosition> positionByOffset(const TextPosition& position, long offset, size_t length)
{
    // Worked out signed, so a step before the start shows as negative: from 2 by -3 gives -1 and
    // so null. Landing on length itself is allowed.
    const long p = long(position.offset()) + offset;
    if (p < 0 || p > long(length))
        return nullptr;
    return TextPosition::at(size_t(p));
}

Ref<TextPosition> farthestInDirection(const TextRange& range, TextLayoutDirection direction)
{
    const bool start = direction == TextLayoutDirection::Left || direction == TextLayoutDirection::Up;
    return TextPosition::at(start ? range.start()->offset() : range.end()->offset());
}

Ref<TextRange> characterRangeExtending(size_t position, size_t length, TextLayoutDirection direction)
{
    const bool back = direction == TextLayoutDirection::Left || direction == TextLayoutDirection::Up;
    // At either end the range is empty rather than leaving the text: back from 0 gives 0 to 0,
    // forward from length gives length to length.
    if (back)
        return TextRange::between(position == 0 ? 0 : position - 1, position);
    return TextRange::between(position, std::min(length, position + 1));
}

std::vector<size_t> TextInputStringTokenizer::boundaries(const std::u16string& text, TextGranularity granularity)
{
    std::vector<size_t> out{0};
    if (text.empty())
        return out;
    if (granularity == TextGranularity::Document)
    {
        out.push_back(text.size());
        return out;
    }
    if (granularity == TextGranularity::Paragraph || granularity == TextGranularity::Line)
    {
        // A paragraph ends after its line feed.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n' && i + 1 < text.size())
                out.push_back(i + 1);
        // The loop leaves out a line feed that ends the text, so the length is listed only once:
        // "a\nb\n" gives 0, 2, 4.
        out.push_back(text.size());
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it;
    // Swedish keeps the colon between letters inside a word, as Unicode's own
    // rules do (the root locale breaks there).
    const icu::Locale locale("sv");
    if (granularity == TextGranularity::Word)
        it.reset(icu::BreakIterator::createWordInstance(locale, status));
    else if (granularity == TextGranularity::Sentence)
        it.reset(icu::BreakIterator::createSentenceInstance(locale, status));
    else
        it.reset(icu::BreakIterator::createCharacterInstance(locale, status));
    if (U_FAILURE(status) || !it)
    {
        out.push_back(text.size());
        return out;
    }
    // The UText points into text without copying it, so the iterator is used only until
    // utext_close() below.
    UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.data()), int64_t(text.size()), &status);
    if (U_FAILURE(status))
    {
        out.push_back(text.size());
        return out;
    }
    it->setText(ut, status);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next())
        out.push_back(size_t(p));
    utext_close(ut);
    if (out.back() != text.size())
        out.push_back(text.size());
    return out;
}

bool TextInputStringTokenizer::isWord(const std::u16string& text, size_t start, size_t end)
{
    // u_isalnum() gets one UTF-16 unit at a time and can't judge half of a pair, so a lead
    // surrogate counts towards a word whatever the character is.
    for (size_t i = start; i < end && i < text.size(); ++i)
        if (u_isalnum(text[i]) || (text[i] >= 0xD800 && text[i] < 0xDC00))
            return true;
    return false;
}

namespace {

std::u16string wholeText(const TextInput& input)
{
    auto range = make<TextRange>(input.beginningOfDocument(), input.endOfDocument());
    return input.textInRange(*range);
}

// A unit counts for words only when it is one; the others always do.
bool counts(const std::u16string& text, TextGranularity g, size_t a, size_t b)
{
    return g != TextGranularity::Word || TextInputStringTokenizer::isWord(text, a, b);
}

} // namespace

Ref<TextRange> TextInputStringTokenizer::rangeEnclosingPosition(const TextPosition& position,
                                                                TextGranularity granularity,
                                                                TextStorageDirection direction)
{
    const std::u16string text = wholeText(m_input);
    const std::vector<size_t> b = boundaries(text, granularity);
    const size_t p = std::min(position.offset(), text.size());
    // "ab cd" has the word boundaries 0, 2, 3, 5. At 2, backward finds 0 to 2, while forward finds
    // the space, 2 to 3, and gives null rather than the next word.
    for (size_t i = 0; i + 1 < b.size(); ++i)
    {
        // Forward: the unit that starts at or contains p; backward: the one
        // that ends at or contains it.
        const bool inside = direction == TextStorageDirection::Forward ? (b[i] <= p && p < b[i + 1])
                                                                        : (b[i] < p && p <= b[i + 1]);
        if (inside)
            return counts(text, granularity, b[i], b[i + 1]) ? TextRange::between(b[i], b[i + 1]) : nullptr;
    }
    // Reached for an empty text, backward from 0, or forward from the end.
    return nullptr;
}

Ref<TextPosition> TextInputStringTokenizer::positionFromPositionToBoundary(const TextPosition& position,
                                                                         TextGranularity granularity,
                                                                         TextStorageDirection direction)
{
    const std::u16string text = wholeText(m_input);
    const std::vector<size_t> b = boundaries(text, granularity);
    const size_t p = std::min(position.offset(), text.size());
    if (direction == TextStorageDirection::Forward)
    {
        // Units that don't count are skipped: in "ab cd", forward by word from 2 passes the end of
        // the space at 3 and stops at 5.
        for (size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i + 1] > p && counts(text, granularity, b[i], b[i + 1]))
                return TextPosition::at(b[i + 1]);
        return TextPosition::at(text.size());
    }
    // The list holds at least the 0, so size() - 1 can't wrap. In "ab cd", backward by word from 3
    // passes the space and gives 0.
    for (size_t i = b.size() - 1; i > 0; --i)
        if (b[i - 1] < p && counts(text, granularity, b[i - 1], b[i]))
            return TextPosition::at(b[i - 1]);
    return TextPosition::at(0);
}

bool TextInputStringTokenizer::isPositionAtBoundary(const TextPosition& position, TextGranularity granularity,
                                                    TextStorageDirection direction)
{
    const std::u16string text = wholeText(m_input);
    const std::vector<size_t> b = boundaries(text, granularity);
    // Not clamped, unlike in the two queries above: an offset past the text matches no boundary
    // and gives false.
    const size_t p = position.offset();
    // At the outer ends, forward at the length or backward at 0, there is no unit to check and the
    // answer is true.
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] == p)
        {
            // At the end of a unit going backward, at its start going forward.
            if (direction == TextStorageDirection::Forward)
                return i + 1 < b.size() ? counts(text, granularity, b[i], b[i + 1]) : true;
            return i > 0 ? counts(text, granularity, b[i - 1], b[i]) : true;
        }
    return false;
}

bool TextInputStringTokenizer::isPositionWithinTextUnit(const TextPosition& position, TextGranularity granularity,
                                                        TextStorageDirection direction)
{
    return rangeEnclosingPosition(position, granularity, direction) != nullptr;
}

} // namespace pf
