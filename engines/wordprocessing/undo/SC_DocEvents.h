#pragma once
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/undo/SC_DocEvent.h"

namespace ORX {
namespace SCEngine {

// The kinds of document events. Replaced length: characters that were at the
// position and are gone; inserted length: characters now there.

// One character inserted at the position over that many replaced ones.
class SC_DocEventAddChar : public SC_DocEvent
{
public:
    SC_DocEventAddChar(uint32_t position, uint32_t replaced) : m_position(position), m_replaced(replaced) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
};

// The replaced characters at the position became the inserted ones.
class SC_DocEventAddCharRange : public SC_DocEvent
{
public:
    SC_DocEventAddCharRange(uint32_t position, uint32_t replaced, uint32_t inserted)
        : m_position(position), m_replaced(replaced), m_inserted(inserted)
    {
    }
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }
    uint32_t InsertedLength() const { return m_inserted; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
    uint32_t m_inserted;
};

// Characters inserted at several ranges; made by no edit of this system.
class SC_DocEventAddChar_MultiRange : public SC_DocEvent
{
public:
    explicit SC_DocEventAddChar_MultiRange(const std::vector<SC_CursorRange>& ranges) : m_ranges(ranges) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    const std::vector<SC_CursorRange>& Ranges() const { return m_ranges; }
    uint32_t GetNumCharsExcluded() const;

private:
    std::vector<SC_CursorRange> m_ranges;
};

// Text came back at the added ranges (undo of a multi-range removal); the
// removed ranges are always empty here.
class SC_DocEventAddCharRange_MultiRange : public SC_DocEvent
{
public:
    SC_DocEventAddCharRange_MultiRange(const std::vector<SC_CursorRange>& added,
                                       const std::vector<SC_CursorRange>& removed)
        : m_added(added), m_removed(removed)
    {
    }
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    const std::vector<SC_CursorRange>& AddedRanges() const { return m_added; }
    const std::vector<SC_CursorRange>& RemovedRanges() const { return m_removed; }
    // The characters between the added ranges.
    uint32_t GetNumCharsExcludedInAddRangeColln() const;

private:
    std::vector<SC_CursorRange> m_added;
    std::vector<SC_CursorRange> m_removed;
};

// A paragraph mark inserted at the position over that many characters.
class SC_DocEventAddParagraph : public SC_DocEvent
{
public:
    SC_DocEventAddParagraph(uint32_t position, uint32_t replaced) : m_position(position), m_replaced(replaced) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
};

// One character removed next to the caret; observers take the place from
// their current caret.
class SC_DocEventRemoveChar : public SC_DocEvent
{
public:
    SC_DocEventRemoveChar(uint32_t position, dir_t direction) : m_position(position), m_direction(direction) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Position() const { return m_position; }
    dir_t Direction() const { return m_direction; }

private:
    uint32_t m_position;
    dir_t m_direction;
};

// length characters removed from start.
class SC_DocEventRemoveCharRange : public SC_DocEvent
{
public:
    SC_DocEventRemoveCharRange(uint32_t start, uint32_t length) : m_start(start), m_length(length) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Start() const { return m_start; }
    uint32_t Length() const { return m_length; }

private:
    uint32_t m_start;
    uint32_t m_length;
};

// The characters of every range removed; those between the ranges stay.
class SC_DocEventRemoveCharRange_MultiRange : public SC_DocEvent
{
public:
    explicit SC_DocEventRemoveCharRange_MultiRange(const std::vector<SC_CursorRange>& ranges) : m_ranges(ranges) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    const std::vector<SC_CursorRange>& Ranges() const { return m_ranges; }
    // The characters between the ranges.
    uint32_t GetNumCharsExcluded() const;

private:
    std::vector<SC_CursorRange> m_ranges;
};

// The formatting between the two offsets changed.
class SC_DocEventParagraphPropsChanged : public SC_DocEvent
{
public:
    SC_DocEventParagraphPropsChanged(uint32_t lower, uint32_t upper) : m_lower(lower), m_upper(upper) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    uint32_t Lower() const { return m_lower; }
    uint32_t Upper() const { return m_upper; }

private:
    uint32_t m_lower;
    uint32_t m_upper;
};

// Anything may have changed: the whole document is laid out again.
class SC_DocEventReformatDoc : public SC_DocEvent
{
public:
    // Replace-all passes 2; other values are carried unchanged.
    typedef uint32_t cursorPos_t;
    explicit SC_DocEventReformatDoc(cursorPos_t position) : m_position(position) {}
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
    cursorPos_t CursorPosition() const { return m_position; }

private:
    cursorPos_t m_position;
};

// Kinds that observers dispatch on but no edit of this system makes.
class SC_DocEventReplaceChar : public SC_DocEvent
{
public:
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
};

class SC_DocEventAdvancedPropsChanged : public SC_DocEvent
{
public:
    void Accept(SC_DocEventVisitor& visitor) override { visitor.Visit(*this); }
};

} // namespace SCEngine
} // namespace ORX
