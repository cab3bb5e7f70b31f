#pragma once
// The note stories of a save over a source whose edit deleted note or comment
// references: the footnote (text type 1), comment (4) and endnote (5) stories
// are copied note by note, leaving out the text of each note whose reference
// is gone, and every CP of those stories moves to its place in the shorter
// story. A story that lost no note is copied as it is.
#include <cstdint>
#include <vector>

#include "engines/wordprocessing/model/Scribent_DOM.h"

class WrdBinaryReader;
class WrdBinaryWriter;

namespace ORX {
namespace SCEngine {

class WordNoteStories
{
public:
    // Compares the source's note and comment tables with the references the
    // main story keeps. CsException(1) for a source whose note texts do not
    // follow one another.
    void Init(Scribent_DOM& document, WrdBinaryReader& source);

    // Whether the story of the text type loses notes.
    bool Trimmed(int story) const { return story >= 0 && story < 8 && !m_segments[story].empty(); }
    // Moves a source CP of the story to the written story; false when it lies
    // in text left out. A range's end may equal a kept note's end.
    bool Map(int story, uint32_t& cp, bool end = false) const;
    // Moves a range [first, limit) of the story; false when it does not lie
    // in the kept text.
    bool MapRange(int story, int32_t& first, int32_t& limit) const;

    // The trimmed story's text, character runs, paragraph runs and field
    // table from the source; text returns the characters written.
    uint32_t WriteText(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const;
    void WriteCharacterRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const;
    void WriteParagraphRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const;
    void WriteFields(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) const;

private:
    struct Segment
    {
        uint32_t from, to, at; // source range and its start in the written story
    };
    void keep(int story, const std::vector<uint32_t>& starts, const std::vector<uint32_t>& ends,
              const std::vector<bool>& kept, uint32_t length);

    std::vector<Segment> m_segments[8];
};

} // namespace SCEngine
} // namespace ORX
