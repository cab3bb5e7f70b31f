#pragma once
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/undo/SC_DocEvent.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"

namespace ORX {
namespace SCEngine {

// The kinds of edit contexts. Each makes a new event object on every call.

// Typing: the text typed at the position over the replaced characters. The
// broken chain flag ends the step after this edit (its text held whitespace
// or punctuation).
class SC_AddCharContext : public SC_EditContext
{
public:
    SC_AddCharContext(uint32_t position, uint32_t replaced, uint32_t inserted);
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;

    void BreakMergeChain(bool broken) { m_chainBroken = broken; }
    // Absorbs typing that follows this text without a gap and replaced
    // nothing, unless this step's chain is broken.
    bool Merge(const SC_AddCharContext& added);
    // A replace-char context is never made; nothing merges into typing.
    bool Merge(const SC_ReplaceCharContext& added);

    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }
    uint32_t InsertedLength() const { return m_inserted; }
    bool IsMergeChainBroken() const { return m_chainBroken; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
    uint32_t m_inserted;
    bool m_chainBroken;
};

// Backspace (backward) or delete (forward) of single characters at a caret.
class SC_RemoveCharContext : public SC_EditContext
{
public:
    SC_RemoveCharContext(uint32_t position, dir_t direction);
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;

    // Absorbs a removal in the same direction at the caret this one left.
    bool Merge(SC_RemoveCharContext added);

    dir_t Direction() const { return m_direction; }
    uint32_t Position() const { return m_position; }
    uint32_t Count() const { return m_count; }

private:
    dir_t m_direction;
    uint32_t m_position;
    uint32_t m_count;
};

// A selected range removed.
class SC_RemoveCharRangeContext : public SC_EditContext
{
public:
    explicit SC_RemoveCharRangeContext(const SC_CursorRange& range) : m_range(range) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    const SC_CursorRange& Range() const { return m_range; }

private:
    SC_CursorRange m_range;
};

// Several ranges removed, in document order.
class SC_RemoveCharRangeContext_MultiRange : public SC_EditContext
{
public:
    explicit SC_RemoveCharRangeContext_MultiRange(const std::vector<SC_CursorRange>& ranges) : m_ranges(ranges) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    const std::vector<SC_CursorRange>& Ranges() const { return m_ranges; }

private:
    std::vector<SC_CursorRange> m_ranges;
};

// Pasting or one find-and-replace: inserted characters over replaced ones.
class SC_RangeReplacedContext : public SC_EditContext
{
public:
    SC_RangeReplacedContext(uint32_t start, uint32_t replaced, uint32_t inserted)
        : m_start(start), m_replaced(replaced), m_inserted(inserted)
    {
    }
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    uint32_t Start() const { return m_start; }
    uint32_t ReplacedLength() const { return m_replaced; }
    uint32_t InsertedLength() const { return m_inserted; }

private:
    uint32_t m_start;
    uint32_t m_replaced;
    uint32_t m_inserted;
};

// Replace-all: the whole document is laid out again.
class SC_ReplaceAllContext : public SC_EditContext
{
public:
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
};

// A new paragraph at the position over the replaced characters.
class SC_AddParagraphContext : public SC_EditContext
{
public:
    SC_AddParagraphContext(uint32_t position, uint32_t replaced) : m_position(position), m_replaced(replaced) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
};

// An inline picture at the position over the replaced characters.
class SC_AddPictureContext : public SC_EditContext
{
public:
    SC_AddPictureContext(uint32_t position, uint32_t replaced) : m_position(position), m_replaced(replaced) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    uint32_t Position() const { return m_position; }
    uint32_t ReplacedLength() const { return m_replaced; }

private:
    uint32_t m_position;
    uint32_t m_replaced;
};

// Character formatting of a range.
class SC_UpdateCharPropsContext : public SC_EditContext
{
public:
    explicit SC_UpdateCharPropsContext(const SC_CursorRange& range) : m_range(range) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    const SC_CursorRange& Range() const { return m_range; }

private:
    SC_CursorRange m_range;
};

// Paragraph formatting and list changes of a range.
class SC_UpdateParaPropsContext : public SC_EditContext
{
public:
    explicit SC_UpdateParaPropsContext(const SC_CursorRange& range) : m_range(range) {}
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
    bool Accept(SC_EditContextVisitor& visitor) override;
    const SC_CursorRange& Range() const { return m_range; }

private:
    SC_CursorRange m_range;
};

// Kinds with a visitor slot that no edit makes: they describe nothing and
// announce a full re-layout should one ever be committed.
class SC_DeclaredOnlyContext : public SC_EditContext
{
public:
    ORX::Smart_ptr<SC_DocEvent> ApplyContext() override;
    ORX::Smart_ptr<SC_DocEvent> UndoContext() override;
    ORX::Smart_ptr<SC_DocEvent> RedoContext() override;
};

class SC_AddCharContext_MultiRange : public SC_DeclaredOnlyContext
{
public:
    bool Accept(SC_EditContextVisitor& visitor) override { return visitor.Visit(*this); }
};

class SC_AddParagraphContext_MultiRange : public SC_DeclaredOnlyContext
{
public:
    bool Accept(SC_EditContextVisitor& visitor) override { return visitor.Visit(*this); }
};

class SC_ReplaceCharContext : public SC_DeclaredOnlyContext
{
public:
    bool Accept(SC_EditContextVisitor& visitor) override { return visitor.Visit(*this); }
};

class SC_UpdateAdvancedPropsContext : public SC_DeclaredOnlyContext
{
public:
    bool Accept(SC_EditContextVisitor& visitor) override { return visitor.Visit(*this); }
};

} // namespace SCEngine
} // namespace ORX
