#pragma once
// Saving a Word 97-2003 document over the file it was read from (the
// source): every kind of object goes to the writer in the writer's order,
// one piece of text or one run at a time. A caller whose own model holds some
// parts of the document writes those parts itself (WrdSaveOverParts);
// everything else is copied from the source. doc-roundtrip copies all of it;
// the word-processing engine's save writes the stories and tables it edits.
#include <cstdint>
#include <cstdio>
#include <string>

#include <vector>

class WrdBinaryReader;
class WrdBinaryWriter;
struct WrdAddedShape;

class WrdSaveOverParts
{
public:
    virtual ~WrdSaveOverParts() {}

    // Each writes its part; the defaults copy it from the source. Stories are
    // Word text types (0 to 7).
    // The floating shapes of the main text that the source's drawing does
    // not hold (pictures pasted or inserted since it was read), added to the
    // drawing copied from it; asked once, before any text is written. The
    // default adds none.
    virtual void addedShapes(std::vector<WrdAddedShape>& /*shapes*/) {}
    // The same for the headers' floating shapes and their drawing.
    virtual void addedHeaderShapes(std::vector<WrdAddedShape>& /*shapes*/) {}
    // The format record (kind and language).
    virtual void format(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // Returns the number of characters written for the story.
    virtual uint32_t text(int story, WrdBinaryReader& source, WrdBinaryWriter& writer);
    virtual void styles(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The pictures of the main text (the character runs have been read once
    // before); the other stories' pictures come over from the source.
    virtual void pictures(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // length: the characters written for the main text.
    virtual void sections(WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length);
    virtual void headerPositions(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // length: the characters written for the story; the copies keep the
    // runs inside them.
    virtual void characterRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length);
    virtual void paragraphRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length);
    virtual void fields(int story, WrdBinaryReader& source, WrdBinaryWriter& writer);
    // Stories 0 and 2 only.
    virtual void shapeAnchors(int story, WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The footnote (type 0) or endnote (type 1) table.
    virtual void notes(int type, WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The comments' table (references, authors' descriptors, text ranges).
    virtual void annotations(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The bookmark table of every story (not the annotations' bookmarks).
    virtual void bookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The ranges the comments mark.
    virtual void annotationBookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The custom XML element table.
    virtual void xmlElements(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The subdocument table of a master document (nothing when the source
    // has no entry).
    virtual void subdocuments(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The protection ranges (nothing when the source has none).
    virtual void protectionRanges(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // The list format and override tables and the list names.
    virtual void lists(WrdBinaryReader& source, WrdBinaryWriter& writer);
    virtual void fonts(WrdBinaryReader& source, WrdBinaryWriter& writer);
    // After each step, the share of the save done (up to 98; the caller
    // reports the end).
    virtual void progress(uint32_t /*percent*/) {}
    // Once the file is complete, one call for each part of the source the
    // save left out because the source does not hold it whole (a record
    // reaching past the end of its stream), with a message for the user.
    virtual void warn(const std::string& /*message*/) {}
};

// Reads the document open in `source` (with the zero-terminated UTF-16
// password, or null) and writes the new file into `output`, open for reading
// and writing, taking the parts that `parts` writes from the caller. Returns
// 0, -1 when the document needs a password, -2 for a wrong one; CsException
// from the reader, the writer or the parts passes through, and `output`
// then holds no complete document. The new file is never encrypted: with
// wasProtected, says whether the source was.
int WrdSaveOver(FILE* source, const unsigned short* password, FILE* output, WrdSaveOverParts& parts,
                bool* wasProtected = nullptr);
