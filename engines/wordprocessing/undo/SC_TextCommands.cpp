#include "engines/wordprocessing/undo/SC_TextCommands.h"

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

SC_DocumentText& textOf(Scribent_DOM& document, Story_t story)
{
    return document.GetStory(story).GetDocText();
}

} // namespace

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
    textOf(document, m_story).RemoveText(m_offset, m_text.m_ulCount);
}

void SC_AddCharactersCommand::Redo(Scribent_DOM& document)
{
    Apply(document);
}

SC_RemoveCharactersCommand::SC_RemoveCharactersCommand(Story_t story, const SC_CursorRange& range)
    : m_story(story), m_range(range)
{
    m_saved.setCount(range.Length());
    for (uint32_t i = 0; i < range.Length(); ++i)
        m_saved.m_pBuffer[i] = 0;
}

void SC_RemoveCharactersCommand::Apply(Scribent_DOM& document)
{
    SC_DocumentText& text = textOf(document, m_story);
    const uint32_t length = m_range.Length();
    if (m_range.Upper() > text.GetNumChars())
        throw CsException(1005);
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

void SC_ReplaceSingleCharCommand::swap(Scribent_DOM& document)
{
    SC_DocumentText& text = textOf(document, m_story);
    // In place: a removal and an insertion would move the rest of the
    // chunk twice for one unit.
    m_character = text.ReplaceChar(m_offset, m_character);
}

} // namespace SCEngine
} // namespace ORX
