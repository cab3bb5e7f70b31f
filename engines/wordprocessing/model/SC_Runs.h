#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class WrdSectionTextRun;
class WrdBookmark;
class WrdFileShapeAddress;
class EshDrawingShapes;

namespace ORX {
namespace SCEngine {

struct SC_ListItemData;
class SC_PictureAccessorKey;
class SC_TableCellDescriptor;
class Scribent_DOM;

// How a floating shape is placed in the area its relation names, in place
// of an offset: at its start (left or top), centred, at its end (right or
// bottom), inside or outside (which the layout puts at the start, as
// LibreOffice shows them).
enum SC_ShapeAlign : int32_t
{
    kShapeByOffset = 0,
    kShapeAlignStart = 1,
    kShapeAlignCenter = 2,
    kShapeAlignEnd = 3,
    kShapeAlignInside = 4,
    kShapeAlignOutside = 5
};

// A picture a story floats on its page where the data's run stands (an
// anchored picture a load keeps whole as it read it): its rectangle in
// twips, each edge measured from what the relations name (horizontally 0
// the margin, 1 the page, 2 the column, 3 the run's character; vertically
// 0 the margin, 1 the page, 2 the run's paragraph, 3 its line), drawn
// behind the text or over it, cropped by fractions of each side (left,
// top, right, bottom), its bytes read by the key. A side placed by
// alignment (SC_ShapeAlign) in place of an offset holds its extent from 0
// (left 0, right its width; top 0, bottom its height): the layout puts it
// against the area its relation names.
struct SC_FloatingPicture
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t alignAcross = 0;
    int32_t alignDown = 0;
    bool behindText = false;
    // How the text flows round it, as a .doc shape's anchor says it (1 above
    // and below only, 3 not at all, 0, 2, 4 and 5 beside it), on which side
    // (0 both, 1 left, 2 right, 3 the larger) and how far from it (twips:
    // left, top, right, bottom).
    int32_t wrapMode = 3;
    int32_t wrapKind = 0;
    int32_t wrapDistances[4] = {0, 0, 0, 0};
    double crop[4] = {0, 0, 0, 0};
    // Its outline: a colour as 0xRRGGBB (-1: none) and its width in EMUs.
    int32_t line = -1;
    int32_t lineWidth = 0;
    std::shared_ptr<SC_PictureAccessorKey> key;
};

// Where a footnote's own paragraphs lie, with their formatting: a range of a
// story of a document (the note's paragraph marks included), and the
// position in it of the note's own mark drawn as its number (none: the
// range's end). The document is the reference's own (another story of it)
// or one the data keeps alive, its story 0.
struct SC_NoteTextRange
{
    Scribent_DOM* document = nullptr;
    int32_t story = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t mark = 0xFFFFFFFFu;
};

// A comment kept for a save into a format of comments (a package's, read
// with its paragraphs into the notes story): its paragraphs, who wrote it
// and when, to the minute (year 0: no date).
struct SC_CommentText
{
    SC_NoteTextRange text;
    // The id the package gives it, which its marked range names too.
    std::basic_string<unsigned short> id;
    std::basic_string<unsigned short> author;
    std::basic_string<unsigned short> initials;
    uint16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0;
    // 0 Sunday to 6 Saturday.
    int32_t weekday = 0;
};

// A shift shared by consecutive runs of a long run list (SC_BaseRunList):
// each of those runs stores its anchor less the delta, so that the list
// moves every run past an edit by changing the delta of whole groups.
struct SC_RunShift
{
    // Added to each stored anchor (modulo 2^32).
    uint32_t delta;
    // The runs holding it.
    uint32_t runs;
    // Its place among the list's shifts, in list order.
    uint32_t order;
};

// A span of a story's text (anchor, number of characters) with the data of
// its kind. Runs hold indexes into property tables, never property objects,
// and are shared between lists and commands through ORX::Smart_ptr.
class SC_BaseRun : public ChAutoPointable, public ORX::RefCount
{
public:
    SC_BaseRun() : m_anchor(0), m_numChars(0), m_shift(nullptr) {}
    SC_BaseRun(uint32_t anchor, uint32_t numChars) : m_anchor(anchor), m_numChars(numChars), m_shift(nullptr) {}

    // A new run of the same content, owned by the caller (null for kinds that
    // are never copied this way).
    virtual SC_BaseRun* Clone() const = 0;
    // Stores both offsets; kinds that mirror them into a Word object do so too.
    virtual void SetTextOffsets2(uint32_t anchor, uint32_t numChars)
    {
        m_anchor = m_shift ? anchor - m_shift->delta : anchor;
        m_numChars = numChars;
    }
    virtual bool IsExpandable() const { return true; }

    uint32_t Anchor() const { return m_shift ? m_anchor + m_shift->delta : m_anchor; }
    uint32_t NumChars() const { return m_numChars; }
    // One past the last character.
    uint32_t EndPos() const { return Anchor() + m_numChars; }
    // anchor <= offset < end.
    bool Contains(uint32_t offset) const
    {
        const uint32_t anchor = Anchor();
        return anchor <= offset && offset < anchor + m_numChars;
    }

protected:
    // A copy holds the same offsets and belongs to no list.
    SC_BaseRun(const SC_BaseRun& other)
        : ChAutoPointable(other), ORX::RefCount(other), m_anchor(other.Anchor()), m_numChars(other.m_numChars),
          m_shift(nullptr)
    {
    }
    SC_BaseRun& operator=(const SC_BaseRun& other)
    {
        ChAutoPointable::operator=(other);
        ORX::RefCount::operator=(other);
        const uint32_t anchor = other.Anchor();
        m_numChars = other.m_numChars;
        m_anchor = m_shift ? anchor - m_shift->delta : anchor;
        return *this;
    }

private:
    friend class SC_BaseRunList;

    uint32_t m_anchor;
    uint32_t m_numChars;
    // The shift of the list holding the run, or null.
    SC_RunShift* m_shift;
};

// Character formatting: an index into the story's character property table.
class SC_AttributeRun : public SC_BaseRun
{
public:
    SC_AttributeRun(uint32_t anchor, uint32_t numChars);
    SC_AttributeRun(uint32_t anchor, uint32_t numChars, uint32_t originalIndex, uint32_t trackedIndex,
                    bool useTracked);

    SC_AttributeRun* Clone() const override { return new SC_AttributeRun(*this); }
    bool IsExpandable() const override { return m_expandable; }
    void SetExpandable(bool expandable) { m_expandable = expandable; }

    // The index in use: the tracked one when tracked properties are shown.
    uint32_t PropertiesIndex() const { return m_useTracked ? m_trackedIndex : m_originalIndex; }
    void SetPropertiesIndex(uint32_t index);
    uint32_t OriginalPropertiesIndex() const { return m_originalIndex; }
    void SetOrigPropertiesIndex(uint32_t index) { m_originalIndex = index; }
    uint32_t TrackedPropertiesIndex() const { return m_trackedIndex; }
    void SetTrackedPropertiesIndex(uint32_t index) { m_trackedIndex = index; }
    void UseTrackedProperties(bool use) { m_useTracked = use; }
    bool IsTrackedPropertiesUsed() const { return m_useTracked; }

private:
    uint32_t m_originalIndex;
    uint32_t m_trackedIndex;
    bool m_useTracked;
    bool m_expandable;
};

// A paragraph: its last character is its paragraph mark. Holds indexes into
// the story's paragraph and table property tables and, when numbered, its
// list item data.
class SC_Paragraph : public SC_BaseRun
{
public:
    SC_Paragraph(uint32_t anchor, uint32_t numChars);
    SC_Paragraph(uint32_t anchor, uint32_t numChars, uint32_t originalIndex, uint32_t trackedIndex,
                 uint32_t originalTableIndex, uint32_t trackedTableIndex, bool useTracked, bool useTrackedTable);
    // Copies every member, with its own copy of the list item data.
    SC_Paragraph(const SC_Paragraph& other);
    ~SC_Paragraph() override;
    SC_Paragraph& operator=(const SC_Paragraph&) = delete;

    SC_BaseRun* Clone() const override;

    uint32_t PropertiesIndex() const { return m_useTracked ? m_trackedIndex : m_originalIndex; }
    void SetPropertiesIndex(uint32_t index);
    uint32_t TablePropertiesIndex() const { return m_useTrackedTable ? m_trackedTableIndex : m_originalTableIndex; }
    void SetTablePropertiesIndex(uint32_t index);
    uint32_t OriginalPropertiesIndex() const { return m_originalIndex; }
    uint32_t TrackedPropertiesIndex() const { return m_trackedIndex; }
    uint32_t OriginalTablePropertiesIndex() const { return m_originalTableIndex; }
    uint32_t TrackedTablePropertiesIndex() const { return m_trackedTableIndex; }
    bool IsTrackedPropertiesUsed() const { return m_useTracked; }
    bool IsTrackedTablePropertiesUsed() const { return m_useTrackedTable; }
    void SetOrigPropertiesIndex(uint32_t index) { m_originalIndex = index; }
    void SetTrackedPropertiesIndex(uint32_t index) { m_trackedIndex = index; }
    void SetOrigTablePropertiesIndex(uint32_t index) { m_originalTableIndex = index; }
    void SetTrackedTablePropertiesIndex(uint32_t index) { m_trackedTableIndex = index; }
    void UseTrackedProperties(bool use) { m_useTracked = use; }
    void UseTrackedTableProperties(bool use) { m_useTrackedTable = use; }

    // Takes ownership of data (may be null), deleting what was held.
    void SetListItemData(SC_ListItemData* data);
    SC_ListItemData* GetListItemData() const { return m_listItemData.get(); }

private:
    uint32_t m_originalIndex;
    uint32_t m_trackedIndex;
    uint32_t m_originalTableIndex;
    uint32_t m_trackedTableIndex;
    bool m_useTracked;
    bool m_useTrackedTable;
    std::unique_ptr<SC_ListItemData> m_listItemData;
};

// A table row, made from the paragraph that ends the row and spanning the
// row's text. Its clone is a plain paragraph with the same values.
class SC_TableRow : public SC_Paragraph
{
public:
    explicit SC_TableRow(const SC_Paragraph& paragraph) : SC_Paragraph(paragraph) {}
};

// A table cell around its (shared) cell descriptor.
class SC_TableCell : public SC_BaseRun
{
public:
    explicit SC_TableCell(const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor);
    ~SC_TableCell() override;
    SC_TableCell(const SC_TableCell&) = delete;
    SC_TableCell& operator=(const SC_TableCell&) = delete;

    // A cell around a deep copy of the descriptor, at (0, 0).
    SC_TableCell* Clone() const override;

    ORX::Smart_ptr<SC_TableCellDescriptor> GetTableCellDesc() const;
    void SetTableCellDesc(const ORX::Smart_ptr<SC_TableCellDescriptor>& descriptor);

private:
    ORX::Smart_ptr<SC_TableCellDescriptor> m_descriptor;
};

// A section of the main text: owns its Word section run, whose position and
// length follow the run's offsets, and indexes the document's section
// property table.
class SC_Section : public SC_BaseRun
{
public:
    // A fresh Word section run from the Word object factory, at (0, 0).
    SC_Section();
    // Takes ownership of run; the offsets come from it.
    SC_Section(WrdSectionTextRun* run, uint32_t originalIndex, uint32_t trackedIndex, bool useTracked);
    ~SC_Section() override;
    SC_Section(const SC_Section&) = delete;
    SC_Section& operator=(const SC_Section&) = delete;

    SC_Section* Clone() const override;
    void SetTextOffsets2(uint32_t anchor, uint32_t numChars) override;

    WrdSectionTextRun* getVeltrixObject() const { return m_run; }
    uint32_t PropertiesIndex() const { return m_useTracked ? m_trackedIndex : m_originalIndex; }
    uint32_t OriginalPropertiesIndex() const { return m_originalIndex; }
    uint32_t TrackedPropertiesIndex() const { return m_trackedIndex; }
    void SetOriginalPropertiesIndex(uint32_t index) { m_originalIndex = index; }
    void SetTrackedPropertiesIndex(uint32_t index) { m_trackedIndex = index; }
    void SetUseTrackedProps(bool use) { m_useTracked = use; }
    bool GetUseTrackedProps() const { return m_useTracked; }

private:
    WrdSectionTextRun* m_run;
    uint32_t m_originalIndex;
    uint32_t m_trackedIndex;
    bool m_useTracked;
};

// A bookmark: owns its Word bookmark, whose start and end follow the run.
class SC_BookmarkRun : public SC_BaseRun
{
public:
    // Takes ownership; anchor = start, length = end - start (0 when the end
    // lies before the start).
    explicit SC_BookmarkRun(WrdBookmark* bookmark);
    ~SC_BookmarkRun() override;
    SC_BookmarkRun(const SC_BookmarkRun&) = delete;
    SC_BookmarkRun& operator=(const SC_BookmarkRun&) = delete;

    SC_BookmarkRun* Clone() const override;
    void SetTextOffsets2(uint32_t anchor, uint32_t numChars) override;

    WrdBookmark* getVeltrixObject() const { return m_bookmark; }

private:
    WrdBookmark* m_bookmark;
};

// Content kept as it was read, to be written back unchanged. Shared between
// an opaque run and its clones: it dies with the last run holding it.
class SC_OpaqueData : public ChAutoPointable, public ORX::RefCount
{
public:
    // A form field's check box shown where the data's run stands: 0 none,
    // 1 unchecked, 2 checked; its size in half-points (0: its text's).
    virtual int CheckBox(uint16_t& halfPoints) const
    {
        halfPoints = 0;
        return 0;
    }
    // The reference of a note that the document numbers, whose mark is
    // drawn where the data's run stands: 1 a footnote, 2 an endnote, 0 none
    // (other content, or a note whose mark is text of its own).
    virtual int NumberedNote() const { return 0; }
    // The text of the footnote whose reference stands where the data's run
    // stands, as shown at the foot of the page: its paragraphs, each ended
    // by 0x0D. Null for other content and for a note whose text was not read.
    virtual const std::basic_string<unsigned short>* FootnoteText() const { return nullptr; }
    // The same footnote's paragraphs as the document holds them (no
    // document: none kept).
    virtual SC_NoteTextRange FootnoteTextRange() const { return SC_NoteTextRange(); }
    // Whether the footnote's number stands raised before its text at the
    // page's foot (as a .docx's does) rather than on the text's baseline.
    virtual bool FootnoteNumberRaised() const { return false; }
    // Whether the note FootnoteText gives is an endnote: a .doc's endnotes
    // stand at the foot of their reference's page, after its footnotes.
    virtual bool NoteIsEndnote() const { return false; }
    // The id a package gives the bookmark or comment range over the data's
    // run, both its markers read; null for other content.
    virtual const std::basic_string<unsigned short>* MarkedRangeId() const { return nullptr; }
    // The comment whose reference stands where the data's run stands; null
    // for other content and for a comment whose text was not read.
    virtual const SC_CommentText* CommentText() const { return nullptr; }
    // The text of the endnote whose reference stands where the data's run
    // stands, shown on a page of the notes' own after the main text (as
    // FootnoteText gives a footnote's). Null for other content and for a
    // note whose text was not read.
    virtual const std::basic_string<unsigned short>* EndnoteText() const { return nullptr; }
    // A page number (1) or page count (2) field that the data keeps, by
    // its code; 0 for any other content. Where its run shows no result, the
    // number of the page it lies on stands after it.
    virtual int32_t PageNumberField() const { return 0; }
    // The character kept content is drawn as where its run stands (a
    // non-breaking hyphen kept as an element of its own); 0: nothing.
    virtual uint32_t DrawnCharacter() const { return 0; }
    // The symbol kept content is drawn as, as a .doc's inserted symbol is:
    // a code of a font (a .docx's w:sym); false for none.
    virtual bool DrawnSymbol(uint32_t& /*code*/, std::basic_string<unsigned short>& /*font*/) const { return false; }
    // The picture floated where the data's run stands; null for other
    // content.
    virtual const SC_FloatingPicture* FloatingPicture() const { return nullptr; }
    // The picture a save into another format floats where the data's run
    // stands: the one shown, or one the story keeps only as it read it (a
    // header's, which the page leaves out of the header's lines).
    virtual const SC_FloatingPicture* SavedFloatingPicture() const { return FloatingPicture(); }
};

// The position of a floating shape read from a .doc file.
class WordShapeAddress : public SC_OpaqueData
{
public:
    // Takes ownership of address.
    explicit WordShapeAddress(WrdFileShapeAddress* address) : m_address(address) {}
    ~WordShapeAddress() override;
    WordShapeAddress(const WordShapeAddress&) = delete;
    WordShapeAddress& operator=(const WordShapeAddress&) = delete;

    WrdFileShapeAddress* GetSchemaAddress() const { return m_address; }

    // The paragraphs the shape's text box shows, where the load read them:
    // a range of story 0 of a document the data keeps alive (no document:
    // the shape shows no text).
    SC_NoteTextRange TextBoxRange() const
    {
        SC_NoteTextRange range;
        range.document = m_textDocument.get();
        range.start = m_textStart;
        range.end = m_textEnd;
        return range;
    }
    // The document holding that range (null: none).
    const std::shared_ptr<Scribent_DOM>& TextBoxDocument() const { return m_textDocument; }
    void SetTextBoxRange(const std::shared_ptr<Scribent_DOM>& document, uint32_t start, uint32_t end)
    {
        m_textDocument = document;
        m_textStart = start;
        m_textEnd = end;
    }

    // A shape a package describes itself, which no .doc drawing holds: what
    // its edges are measured from (as the drawing accessor gives a .doc
    // shape's: -1 nothing said), the room around its text (twips: left,
    // top, right, bottom), its fill and outline colours (0xRRGGBB, -1 none),
    // the outline's width in EMUs and whether the shape grows to hold its
    // text.
    struct OwnLook
    {
        int32_t horizontal = -1;
        int32_t vertical = -1;
        // Placed by alignment across or down (SC_ShapeAlign) in place of
        // the address's offset on that side.
        int32_t alignAcross = 0;
        int32_t alignDown = 0;
        int32_t insets[4] = {144, 72, 144, 72};
        int32_t fill = -1;
        int32_t line = -1;
        int32_t lineWidth = 0;
        bool fitToText = false;
        // How far the text flowing round it keeps from its edges (twips:
        // left, top, right, bottom).
        int32_t wrapDistances[4] = {0, 0, 0, 0};
        // How its text's lines run, in quarter turns clockwise (0 across, 1
        // top to bottom, 3 bottom to top).
        int32_t textTurn = 0;
        // Where its text stands down the box: 0 top, 1 middle, 2 bottom.
        int32_t textAnchor = 0;
        // It stands in its line, as a character of its size, rather than
        // on the page by its offsets.
        bool inLine = false;
    };
    // Null for a .doc's shape.
    const OwnLook* GetOwnLook() const { return m_ownLook.get(); }
    void SetOwnLook(const OwnLook& look) { m_ownLook.reset(new OwnLook(look)); }

    // The OfficeArt drawing a package's shape drawn from its own properties
    // (a rectangle, a line, a group) was turned into, holding the shape by
    // its address's id; null for any other shape.
    const std::shared_ptr<const EshDrawingShapes>& OwnDrawing() const { return m_ownDrawing; }
    void SetOwnDrawing(std::shared_ptr<const EshDrawingShapes> drawing) { m_ownDrawing = std::move(drawing); }
    // The pictures that drawing's picture fills show, by blip index − 1,
    // read through the document's picture access when drawn.
    const std::vector<std::shared_ptr<SC_PictureAccessorKey>>& OwnPictures() const { return m_ownPictures; }
    void SetOwnPictures(std::vector<std::shared_ptr<SC_PictureAccessorKey>> keys) { m_ownPictures = std::move(keys); }

private:
    WrdFileShapeAddress* m_address;
    std::unique_ptr<OwnLook> m_ownLook;
    std::shared_ptr<const EshDrawingShapes> m_ownDrawing;
    std::vector<std::shared_ptr<SC_PictureAccessorKey>> m_ownPictures;
    std::shared_ptr<Scribent_DOM> m_textDocument;
    uint32_t m_textStart = 0;
    uint32_t m_textEnd = 0;
};

// The kinds of content an opaque run keeps.
enum ORX_DATATYPE
{
    eOpaqueDocField = 1,
    eOpaqueDocShapeAnchor = 2,
    eOpaqueDocAnnotationBookmark = 3,
    eOpaqueDocNote = 4,
    eOpaqueDocxObject = 6,
    eOpaqueDocxSimpleField = 7,
    eOpaqueDocxComplexField = 8,
    eOpaqueDocxHyperlink = 9,
    eOpaqueDocxCommentRange = 10,
    eOpaqueDocxBookmark = 11,
    eOpaqueDocxMarkup = 12,
    eOpaqueDocxFootnoteReference = 13,
    eOpaqueDocxEndnoteReference = 14,
    eOpaqueDocxBreak = 15,
    // An element read from a .docx at a text position the engine does not
    // model, kept whole: inside a run over its own U+8709 character
    // (recorded), in a paragraph or between blocks as a run of no length
    // (kept). Types 5, 19 and 20 are the .doc filter's custom XML,
    // protection and subdocument ranges.
    eOpaqueDocxRecorded = 16,
    eOpaqueDocxKept = 17,
    // A .docx smart tag over the text read inside it.
    eOpaqueDocxSmartTag = 18
};

class SC_OpaqueRun : public SC_BaseRun
{
public:
    explicit SC_OpaqueRun(ORX_DATATYPE type) : m_type(type), m_expandable(true) {}

    // Same type and offsets, sharing the data; always expandable.
    SC_OpaqueRun* Clone() const override;
    bool IsExpandable() const override { return m_expandable; }
    void SetExpandable(bool expandable) { m_expandable = expandable; }

    SC_OpaqueData* Data() const { return m_data.get(); }
    // Holds data from now on (null allowed), releasing this run's hold on the
    // data it had.
    void SetData(SC_OpaqueData* data) { m_data = ORX::Smart_ptr<SC_OpaqueData>(data); }
    ORX_DATATYPE DataTypeId() const { return m_type; }

private:
    ORX::Smart_ptr<SC_OpaqueData> m_data;
    ORX_DATATYPE m_type;
    bool m_expandable;
};

} // namespace SCEngine
} // namespace ORX
