/*
 * Changes a story's characters, and the headers story's table of positions, in steps that can be
 * undone and replayed. The commands hold a story number and offsets rather than the text object,
 * which is looked up in the document at each execution. What undo needs is either given at
 * construction or captured while applying, so Apply has to run first. Undo and Redo work at the
 * stored offsets, so the text must stand just as the previous step left it.
 */
#include "engines/wordprocessing/undo/SC_TextCommands.h"

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdCPTable.h"

namespace ORX {
namespace SCEngine {

namespace {

SC_DocumentText& textOf(Scribent_DOM& document, Story_t story)
{
    return document.GetStory(story).GetDocText();
}

std::vector<int32_t> headerPositions(Scribent_DOM& document)
{
    const ChVector<int32_t>& cps = document.HeadersAndFootersStory().PositionTable().cps;
    std::vector<int32_t> copy;
    copy.reserve(cps.m_count);
    for (uint32_t i = 0; i < cps.m_count; ++i)
        copy.push_back(cps[i]);
    return copy;
}

// Replaces the whole table, so the number of entries is restored along with their values.
void setHeaderPositions(Scribent_DOM& document, const std::vector<int32_t>& positions)
{
    ChVector<int32_t>& cps = document.HeadersAndFootersStory().PositionTable().cps;
    cps.resize(0);
    for (int32_t cp : positions)
        cps.push_back(cp);
}

} // namespace

SC_MoveHeaderPositionsCommand::SC_MoveHeaderPositionsCommand(bool insert, uint32_t offset, uint32_t count)
    : m_insert(insert), m_offset(offset), m_count(count)
{
}

void SC_MoveHeaderPositionsCommand::Apply(Scribent_DOM& document)
{
    m_before = headerPositions(document);
    SC_HeadersAndFootersStory& story = document.HeadersAndFootersStory();
    if (m_insert)
        story.UpdateInsert(m_offset, m_count);
    else
        story.UpdateDelete(m_offset, m_count);
    // Both copies are taken around the one update, so undo and redo write back saved positions
    // instead of computing them again.
    m_after = headerPositions(document);
}

void SC_MoveHeaderPositionsCommand::Undo(Scribent_DOM& document)
{
    setHeaderPositions(document, m_before);
}

void SC_MoveHeaderPositionsCommand::Redo(Scribent_DOM& document)
{
    setHeaderPositions(document, m_after);
}

SC_AddCharactersCommand::SC_AddCharactersCommand(Story_t story, const CsString& text, uint32_t offset)
    : m_story(story), m_text(text), m_offset(offset)
{
}

void SC_AddCharactersCommand::Apply(Scribent_DOM& document)
{
    textOf(document, m_story).InsertText(m_text, m_offset);
}

void SC_AddCharactersCommand::Undo(Scribent_DOM& document)
{
    // The count comes from the inserted text: three characters added at offset 10 are removed as
    // offsets 10 to 12, without comparing them.
    textOf(document, m_story).RemoveText(m_offset, m_text.m_ulCount);
}

void SC_AddCharactersCommand::Redo(Scribent_DOM& document)
{
    Apply(document);
}

SC_RemoveCharactersCommand::SC_RemoveCharactersCommand(Story_t story, const SC_CursorRange& range)
    : m_story(story), m_range(range)
{
    // Sizes the buffer to the range up front, because Apply copies straight into it.
    m_saved.setCount(range.Length());
    for (uint32_t i = 0; i < range.Length(); ++i)
        m_saved.m_pBuffer[i] = 0;
}

void SC_RemoveCharactersCommand::Apply(Scribent_DOM& document)
{
    SC_DocumentText& text = textOf(document, m_story);
    const uint32_t length = m_range.Length();
    // Checked before anything is copied or removed. With 7 characters, an upper bound of 7 passes
    // and 8 throws.
    if (m_range.Upper() > text.GetNumChars())
        throw CsException(1005);
    // Must precede the removal, since this copy is what Undo inserts.
    text.CopyText(m_range.Lower(), m_saved.m_pBuffer, length);
    text.RemoveText(m_range.Lower(), length);
}

void SC_RemoveCharactersCommand::Undo(Scribent_DOM& document)
{
    textOf(document, m_story).InsertText(m_saved, m_range.Lower());
}

void SC_RemoveCharactersCommand::Redo(Scribent_DOM& document)
{
    Apply(document);
}

SC_ReplaceSingleCharCommand::SC_ReplaceSingleCharCommand(Story_t story, uint32_t offset, uint16_t character)
    : m_story(story), m_offset(offset), m_character(character)
{
}

// After writing 'b' over 'a' the command holds 'a'; the next call restores 'a' and holds 'b'
// again.
void SC_ReplaceSingleCharCommand::swap(Scribent_DOM& document)
{
    SC_DocumentText& text = textOf(document, m_story);
    // In place: a removal and an insertion would move the rest of the
    // chunk twice for one unit.
    m_character = text.ReplaceChar(m_offset, m_character);
}

} // namespace SCEngine
} // namespace ORX
