#pragma once
// Bookmarks and comment ranges of the .docx filter, and what the content of
// a paragraph needs to be read and written around hyperlinks and simple
// fields.
//
// Reading: each bookmark (opaque data type 11) and comment range (type 10)
// becomes an opaque run of the story over the text between its start and
// its end marker, whose payload keeps both marker elements as read; they
// follow the text through edits. Ids are compared as text, bookmarks and
// comment ranges apart; an end closes the latest open start of its id. A
// marker that finds no partner (an end with no open start, a start still
// open at the part's end, one whose partner stands between table rows,
// where markers stay kept) is kept as read at its place: nothing read is
// lost.
//
// Writing: the markers of the story, the elements kept inside paragraphs
// and the field characters are put in one list by offset, in the order the
// content walk writes them: at one offset the starts of empty ranges, the
// ends of the others (shorter first), the kept elements, the starts (longer
// first), the ends of empty ranges. Markers read between blocks are written
// between blocks while they stand at a block's edge.
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ORX {
namespace OfficeOpenXML { class MsoxRelationshipList; }
namespace SCEngine { class SC_Story; }
}

namespace ZavO { namespace WML {

// The payload of a bookmark's or comment range's opaque run: its id and
// both marker elements as read.
class ZavoMarkupRangeData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    const std::basic_string<unsigned short>* MarkedRangeId() const override
    {
        return start && end ? &id : nullptr;
    }
    ::ORX::zvstring id;
    std::unique_ptr<::ORX::OfficeOpenXML::NamedNode> start;
    std::unique_ptr<::ORX::OfficeOpenXML::NamedNode> end;
    // Read between blocks (a child of the body), not inside a paragraph.
    bool startBetweenBlocks = false;
    bool endBetweenBlocks = false;
    // The hyperlink or simple field each marker was read in; none at the
    // paragraph's own level.
    ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> startInside;
    ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> endInside;
    // How many elements kept in the paragraph at the marker's offset were
    // read before it: it is written after them again.
    uint32_t startKeptBefore = 0;
    uint32_t endKeptBefore = 0;
    // Each marker's place in the reading of the part (from 1): markers and
    // field characters at one offset are written in the order they were read.
    uint32_t startRead = 0;
    uint32_t endRead = 0;
};

// The payload of a bookmark or comment range with both its markers, else
// null (runs of another kind, or made by editing).
const ZavoMarkupRangeData* MarkupRangeOf(const ::ORX::SCEngine::SC_OpaqueRun& run);

// The payload of a complex field (opaque data type 8) laid over its result
// text: the runs of its field characters and instruction as read, each
// with its place: the begin, the instruction runs and the separator at
// their distance from the field's start (an inner field before them moves
// them), the end at the field's end.
class ZavoComplexFieldData : public ::ORX::SCEngine::SC_OpaqueData
{
public:
    struct Piece
    {
        // The w:r as read; none when the run was given to another piece
        // (one w:r holding several field characters).
        std::unique_ptr<::ORX::OfficeOpenXML::NamedNode> run;
        uint32_t delta = 0;
        // The field inside this one's code whose end the piece followed when
        // read: the piece stays at that field's end as its result is
        // edited (none for a piece at the field's start).
        ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> after;
        uint32_t keptBefore = 0;
        // The piece's place in the reading of the part (from 1).
        uint32_t read = 0;
        ::ORX::Smart_ptr<::ORX::SCEngine::SC_OpaqueRun> inside;
    };
    std::vector<Piece> code;
    Piece end;
    // The instruction: the text of its w:instrText elements.
    ::ORX::zvstring instruction;
    bool separated = false;
    int32_t PageNumberField() const override
    {
        return ::ORX::SCEngine::PageNumberCommand(instruction.data(), static_cast<uint32_t>(instruction.size()));
    }
};

const ZavoComplexFieldData* ComplexFieldOf(const ::ORX::SCEngine::SC_OpaqueRun& run);

// Where a piece of the complex field's code stands in the text: after the
// field inside the code that it followed when read, else at its distance
// from the field's start; never past the field's end.
uint32_t ComplexFieldPiecePlace(const ::ORX::SCEngine::SC_OpaqueRun& field, const ZavoComplexFieldData::Piece& piece);

} } // namespace ZavO::WML

namespace ORX { namespace ZavOFilter {

// The ranges of one part while it is read, and the hyperlinks and simple
// fields being read (the innermost last).
class CT_MarkupRange_BuilderHelperContainer
{
public:
    explicit CT_MarkupRange_BuilderHelperContainer(SCEngine::SC_Story& story) : m_story(story) {}
    CT_MarkupRange_BuilderHelperContainer(const CT_MarkupRange_BuilderHelperContainer&) = delete;
    CT_MarkupRange_BuilderHelperContainer& operator=(const CT_MarkupRange_BuilderHelperContainer&) = delete;

    // A start or end marker of the type (10 comment range, 11 bookmark) read
    // at the story's current end, between blocks or in a paragraph.
    void Start(SCEngine::ORX_DATATYPE type, OfficeOpenXML::NamedNode&& node, bool betweenBlocks);
    void End(SCEngine::ORX_DATATYPE type, OfficeOpenXML::NamedNode&& node, bool betweenBlocks);

    // Puts the closed ranges into the story's opaque-run list in order and
    // keeps each start still open as read. Once, after the part.
    void Finish();

    // A w:r that holds field characters and instruction text only, with
    // them in order (w:fldChar, w:instrText): taken into the fields read.
    void FieldRun(::ORX::OfficeOpenXML::NamedNode&& run);

    // The hyperlink or simple field whose content is read from now on, and
    // its end; the innermost one (none at the paragraph's level).
    void Enter(const ORX::Smart_ptr<SCEngine::SC_OpaqueRun>& run) { m_inside.push_back(run); }
    void Leave(const SCEngine::SC_OpaqueRun* run);
    ORX::Smart_ptr<SCEngine::SC_OpaqueRun> Inside() const
    {
        return m_inside.empty() ? ORX::Smart_ptr<SCEngine::SC_OpaqueRun>() : m_inside.back();
    }

    // The relationships of the part (hyperlink targets); may be null.
    const OfficeOpenXML::MsoxRelationshipList* relationships = nullptr;

private:
    struct Open
    {
        uint32_t position;
        OfficeOpenXML::NamedNode node;
        bool betweenBlocks;
        ORX::Smart_ptr<SCEngine::SC_OpaqueRun> inside;
        uint32_t keptBefore;
        uint32_t read;
    };
    // The markers and field runs read so far.
    uint32_t m_read = 0;
    // The number of elements kept in the paragraph at the story's end.
    uint32_t keptAtEnd() const;
    // The field closed last that ends at the offset inside the field
    // opened at anchor; none at the anchor itself.
    ::ORX::Smart_ptr<SCEngine::SC_OpaqueRun> innerFieldEndingAt(uint32_t at, uint32_t anchor) const;
    // keptAtEnd's last answer: the story's length and the opaque list's size
    // it was counted at. Runs at the story's end are only ever appended
    // while a part is read, so a later call at the same length counts only
    // the runs added since (many kept elements at one position stay linear).
    mutable uint32_t m_keptEndAt = 0;
    mutable size_t m_keptEndListSize = 0;
    mutable uint32_t m_keptEndCount = 0;
    mutable bool m_keptEndKnown = false;
    SCEngine::SC_Story& m_story;
    // Open starts by id, the latest last; [0] comment ranges, [1] bookmarks.
    std::map<ORX::zvstring, std::vector<Open>> m_open[2];
    std::vector<ORX::Smart_ptr<SCEngine::SC_OpaqueRun>> m_closed;
    struct OpenField
    {
        uint32_t anchor;
        std::unique_ptr<ZavO::WML::ZavoComplexFieldData> data;
    };
    std::vector<OpenField> m_fields;
    void keepPiece(ZavO::WML::ZavoComplexFieldData::Piece& piece, uint32_t position,
                   std::vector<ORX::Smart_ptr<SCEngine::SC_OpaqueRun>>* out);
    std::vector<ORX::Smart_ptr<SCEngine::SC_OpaqueRun>> m_inside;
    bool m_finished = false;
};

// The order of two markers at one offset, as the walk writes them: each the
// range's length, its place in the story's opaque-run list and whether it
// is the range's end.
struct MarkerAt
{
    uint32_t length;
    uint32_t order;
    bool end;
};
bool MarkerBefore(const MarkerAt& a, const MarkerAt& b);

// One element the content walk writes at an offset of the text: a marker,
// a kept element or a field character's run.
struct InlineEntry
{
    uint32_t offset;
    const OfficeOpenXML::NamedNode* node;
    // The hyperlink or simple field it was read in; null at paragraph level.
    const SCEngine::SC_OpaqueRun* inside;
    // Ordering at the offset: the slot (2k + 1 for the k-th kept element
    // there, 2k for a marker read after k of them), then the group (0
    // empty starts, 1 ends, 2 kept elements, 3 starts, 4 empty ends) and
    // the marker's place in it.
    uint32_t slot;
    int group;
    MarkerAt marker;
    // The place among the pieces of one field.
    uint32_t sub;
    mutable bool done;
    // A kept element read inside a tracked change: the change's kind and
    // number (0: none).
    int changeKind = 0;
    uint16_t change = 0;
    // A marker's or field run's place in the reading of the part (0: none).
    uint32_t read = 0;
    // A run of a .doc field's marks and code, written with the properties
    // of the text at propertiesAt.
    bool fieldRun = false;
    uint32_t propertiesAt = 0;
    // A kept element that covers the text read from it (a content control
    // around runs), standing as read: the length of that text, which the
    // element written whole stands for.
    uint32_t covers = 0;
    // Such an element whose text was edited: written around that text as
    // it now is (covers long).
    bool edited = false;
};

// A marker written between blocks, at the paragraph edge of its offset.
struct BlockMarker
{
    uint32_t offset;
    const OfficeOpenXML::NamedNode* node;
    // 0 before the kept blocks at the offset (an end), 2 after them.
    int rank;
};

// A hyperlink or simple field the content walk writes around its text.
struct NestedContent
{
    uint32_t anchor;
    uint32_t end;
    const SCEngine::SC_OpaqueRun* run;
    mutable bool done;
};

struct StoryContent
{
    std::vector<InlineEntry> inlines;
    std::vector<BlockMarker> blocks;
    std::vector<NestedContent> nested;
    // The markers' elements, for the namespace declarations.
    std::vector<const OfficeOpenXML::NamedNode*> markers;
};

// Everything of the story the content walk merges with its text, in order.
StoryContent CollectStoryContent(SCEngine::SC_Story& story);

} } // namespace ORX::ZavOFilter
