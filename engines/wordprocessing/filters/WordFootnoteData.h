#pragma once
// What a .doc keeps at main-text positions that the engine does not model:
// note and comment references, the ranges comments mark (annotation
// bookmarks), custom XML element ranges, the ranges a user may still edit
// in a restricted document and a master document's subdocuments. Each is an opaque run of the main
// story whose data keeps the Word record, so that the save writes the record
// back at the run's current position.
#include <cstdint>
#include <memory>
#include <string>

#include "engines/wordprocessing/model/SC_Runs.h"

class WrdBookmark;
class WrdNote;

namespace ORX {
namespace SCEngine {

// Custom XML element ranges, protection ranges and subdocuments have no data
// type of the model's own: the filter gives them 5, 19 and 20, which no
// other opaque run uses.
const ORX_DATATYPE eOpaqueDocXmlElement = static_cast<ORX_DATATYPE>(5);
const ORX_DATATYPE eOpaqueDocProtectionRange = static_cast<ORX_DATATYPE>(19);
const ORX_DATATYPE eOpaqueDocSubdocument = static_cast<ORX_DATATYPE>(20);

// A footnote, endnote or comment reference (data type 4), one character.
class WordFootnoteData : public SC_OpaqueData
{
public:
    enum NoteType : int32_t
    {
        eFootnoteNote = 0,
        eEndnoteNote = 1,
        eCommentNote = 2
    };

    WordFootnoteData() = default;
    ~WordFootnoteData() override;
    WordFootnoteData(const WordFootnoteData&) = delete;
    WordFootnoteData& operator=(const WordFootnoteData&) = delete;

    // Takes ownership of note (null for a comment, whose record stays in the
    // source's annotation table).
    void SetWrdFootnote(WrdNote* note, NoteType type);
    WrdNote* WrdFootnote() const { return m_note; }
    NoteType Type() const { return m_type; }
    // A footnote or endnote numbered automatically (its reference is the
    // auto-number character); one with a mark of its own is its text.
    int NumberedNote() const override;
    // A footnote's or endnote's text: both stand at the foot of their
    // reference's page, the endnotes after the page's footnotes.
    const std::basic_string<unsigned short>* FootnoteText() const override
    {
        return m_type != eCommentNote && m_textRead ? &m_text : nullptr;
    }
    bool NoteIsEndnote() const override { return m_type == eEndnoteNote; }
    // The note's text as shown (see FootnoteText), set by the load.
    void SetFootnoteText(const std::basic_string<unsigned short>& text)
    {
        m_text = text;
        m_textRead = true;
    }
    SC_NoteTextRange FootnoteTextRange() const override
    {
        SC_NoteTextRange range = m_range;
        range.document = m_type != eCommentNote ? m_noteDocument.get() : nullptr;
        return range;
    }
    // The footnote's or endnote's paragraphs in the note story the load
    // read (kept with the reference): range of document's main text.
    void SetFootnoteTextRange(const std::shared_ptr<Scribent_DOM>& document, const SC_NoteTextRange& range)
    {
        m_noteDocument = document;
        m_range = range;
        m_range.document = nullptr;
        m_range.story = 0;
    }
    // The note's or comment's index in the source's table of its kind.
    uint32_t sourceIndex = 0;

private:
    WrdNote* m_note = nullptr;
    NoteType m_type = eFootnoteNote;
    std::basic_string<unsigned short> m_text;
    bool m_textRead = false;
    std::shared_ptr<Scribent_DOM> m_noteDocument;
    SC_NoteTextRange m_range;
};

// The range a comment marks (data type 3).
class WordAnnotationBookmark : public SC_OpaqueData
{
public:
    // Takes ownership of bookmark.
    explicit WordAnnotationBookmark(WrdBookmark* bookmark) : m_bookmark(bookmark) {}
    ~WordAnnotationBookmark() override;
    WordAnnotationBookmark(const WordAnnotationBookmark&) = delete;
    WordAnnotationBookmark& operator=(const WordAnnotationBookmark&) = delete;

    WrdBookmark* GetSchemaBookmark() const { return m_bookmark; }
    // The tag that links the bookmark to its comment; -1 when it has none.
    int32_t Tag() const;

private:
    WrdBookmark* m_bookmark;
};

// A custom XML element over a range of the main text (data type 5): its
// index in the source's element table.
class WordXmlElementRange : public SC_OpaqueData
{
public:
    explicit WordXmlElementRange(uint32_t index) : sourceIndex(index) {}
    uint32_t sourceIndex;
};

// A protection range (data type 19) or a subdocument (20) over a range of the
// main text: its index in the source's table. A subdocument's range runs
// from its position to the next one's (the table's last position for the
// last).
class WordRecordRange : public SC_OpaqueData
{
public:
    explicit WordRecordRange(uint32_t index) : sourceIndex(index) {}
    uint32_t sourceIndex;
};

} // namespace SCEngine
} // namespace ORX
