#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/richtext/ZV_ShapeAnchor.h"

class CsString;

namespace ORX {
namespace RTEngine {

struct ZV_CharFormat;
struct ZV_Footnote;
class ZV_ParagraphFormat;
class ZV_PictureBase;
class ZV_PictureProperties;
struct ZV_TableCellProps;
struct ZV_TableRowProps;

// One field command of a story: its kind (0 to 3).
struct ZV_FieldsCommand
{
    ZV_FieldsCommand() : kind(0) {}
    int32_t kind;
};

// What a provider keeps for its asker between questions about the rows of
// a table (the row's properties, resolved once for all its cells). The asker
// holds it and drops it whenever the document may have changed.
class ZV_TableRowMemo
{
public:
    virtual ~ZV_TableRowMemo() {}
};

// The layout's way into one story of a document: text, runs, paragraphs,
// tables, pictures, list numbers and field commands, addressed by position
// from the start of the text the provider presents. Positions at or past the
// presented length give 0, null or an untouched record.
class ZV_iRichTextProvider
{
public:
    virtual int MultipleSpacingDenominator() const = 0;
    virtual int GetDocumentLength() const = 0;
    virtual void GetParagraphFormat(int pos, ZV_ParagraphFormat& format) const = 0;
    // The identity of the paragraph's properties object: paragraphs sharing
    // one share the key. 0 when there is no paragraph.
    virtual uintptr_t GetParagraphFormatCacheKey(int pos) const = 0;
    // The identity of the picture at pos; 0 when there is none.
    virtual uintptr_t GetPictureCacheKey(int pos) const = 0;
    virtual void GetPictureProperties(int pos, ZV_PictureProperties& properties) const = 0;
    // A new picture owned by the caller until DeletePicture; null when none.
    virtual ZV_PictureBase* CreatePicture(int pos) const = 0;
    virtual void DeletePicture(ZV_PictureBase* picture) const = 0;
    // The shapes anchored in the presented text, in position order (none
    // for a provider without a drawing).
    virtual void GetShapeAnchors(std::vector<ZV_ShapeAnchor>&) const {}
    // The footnotes referenced at positions begin to end (end left out), in
    // position order, whose text the document holds (none for a provider
    // of other text).
    virtual void GetFootnotesIn(int, int, std::vector<ZV_Footnote>&) const {}
    // Where the note referenced at pos numbers again on each page: its mark
    // as the page that begins at pageStart numbers it, into the format's
    // mark; false (the format as it was) for any other.
    virtual bool NumberNoteOnPage(int, int, ZV_CharFormat&) const { return false; }
    // The endnotes of the whole text that stand on a page of their own
    // after it, in position order (none for a provider of other text).
    virtual void GetEndnotes(std::vector<ZV_Footnote>&) const {}
    // Those of them anchored at positions begin to end (end left out).
    virtual void GetShapeAnchorsIn(int begin, int end, std::vector<ZV_ShapeAnchor>& anchors) const
    {
        std::vector<ZV_ShapeAnchor> all;
        GetShapeAnchors(all);
        for (const ZV_ShapeAnchor& anchor : all)
            if (anchor.position >= begin && anchor.position < end)
                anchors.push_back(anchor);
    }
    // A new picture of an anchored shape, owned by the caller until
    // DeletePicture, with its cropping as fractions of each side (left, top,
    // right, bottom); null when the shape holds no picture.
    virtual ZV_PictureBase* CreateShapePicture(const ZV_ShapeAnchor&, double crop[4]) const
    {
        (void)crop;
        return nullptr;
    }
    // The format at pos and how many characters from pos share it within one
    // contiguous piece of text; never 0 below the presented length.
    virtual int GetCharRun(int pos, ZV_CharFormat& format) const = 0;
    virtual int GetParagraphLength(int pos) const = 0;
    virtual int GetParagraphStartPos(int pos) const = 0;
    // Points text at pos; returns how many units may be read there.
    virtual int GetDocTextPtr(int pos, const unsigned short*& text) const = 0;
    virtual int CopyText(int pos, unsigned short* buffer, int count) const = 0;
    virtual unsigned short GetCharAtPos(int pos) const = 0;
    virtual bool IsParaInTable(int pos) const = 0;
    virtual void GetTableRowProps(int pos, uint16_t level, ZV_TableRowProps& props) const = 0;
    virtual void GetTableCellProps(int pos, uint16_t level, ZV_TableCellProps& props) const = 0;
    // While set, GetTableRowProps and GetTableCellProps keep in memo what
    // the next question about the same row can use (a provider that keeps
    // nothing ignores it). Null stops it.
    virtual void useTableRowMemo(std::unique_ptr<ZV_TableRowMemo>*) const {}
    virtual int GetRowLength(int pos, uint16_t level) const = 0;
    virtual int GetNumCellsInRow(int pos, uint16_t level) const = 0;
    virtual int GetCellLength(int pos, uint16_t level) const = 0;
    // 0 outside tables, 1 in a top-level table.
    virtual int GetTableNestingLevel(int pos) const = 0;
    virtual void GetParagraphNumbering(int pos, CsString& text) const = 0;
    virtual int GetCommandsCount(int pos, int length) const = 0;
    virtual int GetFirstCommandPosAfterTextOffset(int pos) const = 0;
    virtual void GetCommandData(int pos, ZV_FieldsCommand& command) const = 0;
    // The kind of a field without a result whose number shows before the
    // text at pos (1 the page number, 2 the page count); 0 when none. The
    // character runs begin at such a position.
    virtual int GetEmptyResultCommand(int) const { return 0; }

protected:
    ~ZV_iRichTextProvider() {}
};

} // namespace RTEngine
} // namespace ORX
