#pragma once
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/undo/SC_Command.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

typedef int32_t Story_t;

// Inserts text into a story at an offset.
class SC_AddCharactersCommand : public SC_Command
{
public:
    SC_AddCharactersCommand(Story_t story, const CsString& text, uint32_t offset);
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    Story_t m_story;
    CsString m_text;
    uint32_t m_offset;
};

// Moves the headers story's table of pieces round text inserted into or
// removed from the story (UpdateInsert, UpdateDelete); undo puts back the
// table as it was before, redo as it was after.
class SC_MoveHeaderPositionsCommand : public SC_Command
{
public:
    SC_MoveHeaderPositionsCommand(bool insert, uint32_t offset, uint32_t count);
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    bool m_insert;
    uint32_t m_offset;
    uint32_t m_count;
    std::vector<int32_t> m_before;
    std::vector<int32_t> m_after;
};

// Removes a range of a story's text, saving it for undo.
class SC_RemoveCharactersCommand : public SC_Command
{
public:
    SC_RemoveCharactersCommand(Story_t story, const SC_CursorRange& range);
    // A range reaching past the text throws CsException(1005) and removes
    // nothing.
    void Apply(Scribent_DOM& document) override;
    void Undo(Scribent_DOM& document) override;
    void Redo(Scribent_DOM& document) override;

private:
    Story_t m_story;
    SC_CursorRange m_range;
    CsString m_saved;
};

// Writes one character at an offset; each execution swaps it with the one
// there, so undo and redo are the same step.
class SC_ReplaceSingleCharCommand : public SC_Command
{
public:
    SC_ReplaceSingleCharCommand(Story_t story, uint32_t offset, uint16_t character);
    void Apply(Scribent_DOM& document) override { swap(document); }
    void Undo(Scribent_DOM& document) override { swap(document); }
    void Redo(Scribent_DOM& document) override { swap(document); }

private:
    void swap(Scribent_DOM& document);

    Story_t m_story;
    uint32_t m_offset;
    uint16_t m_character;
};

} // namespace SCEngine
} // namespace ORX
