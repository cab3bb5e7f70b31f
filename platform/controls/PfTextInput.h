#pragma once
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"
#include "platform/ui/PfResponder.h"

namespace pf {

// A place in a text input's document. Ours count UTF-16 units from the
// start; a text input with positions of its own derives from it.
class TextPosition : public Object
{
public:
    explicit TextPosition(size_t offset = 0) : m_offset(offset) {}
    static Ref<TextPosition> at(size_t offset) { return make<TextPosition>(offset); }
    size_t offset() const { return m_offset; }

protected:
    // For positions that can move.
    void setOffset(size_t offset) { m_offset = offset; }

private:
    size_t m_offset;
};

// From a start to an end position (start at most end).
class TextRange : public Object
{
public:
    TextRange(Ref<TextPosition> start, Ref<TextPosition> end) : m_start(std::move(start)), m_end(std::move(end)) {}
    static Ref<TextRange> between(size_t start, size_t end);
    const Ref<TextPosition>& start() const { return m_start; }
    const Ref<TextPosition>& end() const { return m_end; }
    bool isEmpty() const { return m_start->offset() == m_end->offset(); }
    size_t location() const { return m_start->offset(); }
    size_t length() const { return m_end->offset() - m_start->offset(); }

private:
    Ref<TextPosition> m_start;
    Ref<TextPosition> m_end;
};

enum class TextLayoutDirection
{
    Right,
    Left,
    Up,
    Down,
};

enum class TextStorageDirection
{
    Forward,
    Backward,
};

enum class TextGranularity
{
    Character,
    Word,
    Sentence,
    Paragraph,
    Line,
    Document,
};

enum class TextComparison
{
    Ascending = -1,
    Same = 0,
    Descending = 1,
};

// Answers of a text input whose positions are plain offsets into a text of
// `length` UTF-16 units (the text field and the text view share them).
TextComparison compareOffsets(const TextPosition& a, const TextPosition& b);
// Null when the offset leaves the text.
Ref<TextPosition> positionByOffset(const TextPosition& position, long offset, size_t length);
// Left and up give the range's start, right and down its end.
Ref<TextPosition> farthestInDirection(const TextRange& range, TextLayoutDirection direction);
// The character before (left, up) or after a position already within the text.
Ref<TextRange> characterRangeExtending(size_t position, size_t length, TextLayoutDirection direction);

class TextInput;

// Told of changes to a text input that its driver (the keyboard or input
// method) did not make, so it can drop what it holds about the text.
class TextInputDelegate
{
public:
    virtual ~TextInputDelegate() = default;
    virtual void selectionWillChange(TextInput* input) = 0;
    virtual void selectionDidChange(TextInput* input) = 0;
    virtual void textWillChange(TextInput* input) = 0;
    virtual void textDidChange(TextInput* input) = 0;
};

// Units of text around positions: characters (grapheme clusters), words
// and sentences by Unicode's rules (through ICU), paragraphs and lines at
// line feeds, and the whole document.
class TextInputTokenizer
{
public:
    virtual ~TextInputTokenizer() = default;
    virtual Ref<TextRange> rangeEnclosingPosition(const TextPosition& position, TextGranularity granularity,
                                                  TextStorageDirection direction) = 0;
    virtual Ref<TextPosition> positionFromPositionToBoundary(const TextPosition& position,
                                                             TextGranularity granularity,
                                                             TextStorageDirection direction) = 0;
    virtual bool isPositionAtBoundary(const TextPosition& position, TextGranularity granularity,
                                      TextStorageDirection direction) = 0;
    virtual bool isPositionWithinTextUnit(const TextPosition& position, TextGranularity granularity,
                                          TextStorageDirection direction) = 0;
};

// The tokenizer of a text input whose positions are TextPosition offsets:
// it reads the input's whole text.
class TextInputStringTokenizer : public TextInputTokenizer
{
public:
    explicit TextInputStringTokenizer(TextInput& input) : m_input(input) {}
    Ref<TextRange> rangeEnclosingPosition(const TextPosition& position, TextGranularity granularity,
                                          TextStorageDirection direction) override;
    Ref<TextPosition> positionFromPositionToBoundary(const TextPosition& position, TextGranularity granularity,
                                                     TextStorageDirection direction) override;
    bool isPositionAtBoundary(const TextPosition& position, TextGranularity granularity,
                              TextStorageDirection direction) override;
    bool isPositionWithinTextUnit(const TextPosition& position, TextGranularity granularity,
                                  TextStorageDirection direction) override;

    // The boundaries of a text by the granularity, 0 and the length
    // included, ascending.
    static std::vector<size_t> boundaries(const std::u16string& text, TextGranularity granularity);
    // Whether the unit between two boundaries is a word (letters or digits,
    // not spaces or punctuation).
    static bool isWord(const std::u16string& text, size_t start, size_t end);

private:
    TextInput& m_input;
};

// What a responder that edits text implements beyond plain key input:
// positions and ranges, the selection, marked text being composed, text by
// range, geometry, an input delegate and a tokenizer.
class TextInput : public KeyInput
{
public:
    virtual std::u16string textInRange(const TextRange& range) const = 0;
    virtual void replaceRange(const TextRange& range, const std::u16string& text) = 0;
    virtual Ref<TextRange> selectedTextRange() const = 0;
    virtual void setSelectedTextRange(const Ref<TextRange>& range) = 0;
    // Null when nothing is marked.
    virtual Ref<TextRange> markedTextRange() const = 0;
    virtual const Value& markedTextStyle() const = 0;
    virtual void setMarkedTextStyle(const Value& style) = 0;

    virtual Ref<TextPosition> beginningOfDocument() const = 0;
    virtual Ref<TextPosition> endOfDocument() const = 0;
    virtual Ref<TextRange> textRangeFromPosition(const TextPosition& from, const TextPosition& to) const = 0;
    // Null when the offset leaves the document.
    virtual Ref<TextPosition> positionFromPosition(const TextPosition& position, long offset) const = 0;
    virtual Ref<TextPosition> positionFromPositionInDirection(const TextPosition& position,
                                                              TextLayoutDirection direction, long offset) const = 0;
    virtual TextComparison comparePosition(const TextPosition& a, const TextPosition& b) const = 0;
    virtual long offsetFromPosition(const TextPosition& from, const TextPosition& to) const = 0;
    virtual Ref<TextPosition> positionWithinRangeFarthestInDirection(const TextRange& range,
                                                                     TextLayoutDirection direction) const = 0;
    virtual Ref<TextRange> characterRangeByExtendingPosition(const TextPosition& position,
                                                             TextLayoutDirection direction) const = 0;

    virtual pg::Rect firstRectForRange(const TextRange& range) const = 0;
    virtual pg::Rect caretRectForPosition(const TextPosition& position) const = 0;
    virtual Ref<TextPosition> closestPositionToPoint(pg::Point point) const = 0;
    virtual Ref<TextPosition> closestPositionToPointWithinRange(pg::Point point, const TextRange& range) const = 0;
    virtual Ref<TextRange> characterRangeAtPoint(pg::Point point) const = 0;

    virtual TextInputDelegate* inputDelegate() const = 0;
    virtual void setInputDelegate(TextInputDelegate* delegate) = 0;
    virtual TextInputTokenizer& tokenizer() = 0;
};

} // namespace pf
