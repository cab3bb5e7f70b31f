#pragma once
// What the .docx filter keeps with a document for writing it back: the
// elements read but not modelled (whole, with their names) and the record of
// the main document part.
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/xml/WritingState.h"
#include "foundation/xml/XmlNode.h"

#include <memory>
#include <utility>
#include <vector>

namespace ORX { namespace ZavOFilter {

// The id of the .docx filter's document record (Scribent_DOM's filter data).
const int kDocxFilterId = 39;

// An element read whole, kept to be written back as it was (the payload of
// the opaque runs eOpaqueDocxKept and eOpaqueDocxRecorded).
class KeptElement : public SCEngine::SC_OpaqueData
{
public:
    KeptElement(const OfficeOpenXML::XmlName& name, OfficeOpenXML::XmlNode&& node)
        : element(name, std::move(node)) {}
    // A w:noBreakHyphen is drawn as the non-breaking hyphen U+2011.
    uint32_t DrawnCharacter() const override;
    // A w:sym is drawn as its code of its font.
    bool DrawnSymbol(uint32_t& code, std::basic_string<unsigned short>& font) const override;
    const SCEngine::SC_FloatingPicture* FloatingPicture() const override { return floating.get(); }
    const SCEngine::SC_FloatingPicture* SavedFloatingPicture() const override
    {
        return floating ? floating.get() : savedFloating.get();
    }

    OfficeOpenXML::NamedNode element;
    // Kept inside a paragraph (written among its content), not between
    // blocks.
    bool inParagraph = false;
    // The picture the element floats on the page (an anchored picture kept
    // whole as read), where the main text's load read one.
    std::unique_ptr<SCEngine::SC_FloatingPicture> floating;
    // One a header or footer floats, kept only for a save into another
    // format (the page shows the element as it stands, a placeholder).
    std::unique_ptr<SCEngine::SC_FloatingPicture> savedFloating;
    // A block's table nesting level: 0 between the body's blocks, N in a
    // cell of a table at level N; and whether it stands after the cell's
    // last paragraph (not before the next cell's first).
    uint32_t level = 0;
    bool trailing = false;
    // The hyperlink or simple field it was read in (none at a paragraph's
    // own level): written inside it again.
    ORX::Smart_ptr<SCEngine::SC_OpaqueRun> inside;
    // The tracked insertion (1) or deletion (2) it was read in, with the
    // change's number among the document's (0: none): written inside the
    // change's element again.
    int changeKind = 0;
    uint16_t change = 0;
    // A start marker never closed, kept at the part's end: its place in the
    // reading (from 1) and the kept elements read before it at its offset,
    // so that it is written where it was read among the markers and field
    // characters there. 0 for every other kept element.
    uint32_t markerRead = 0;
    uint32_t markerKeptBefore = 0;
    // A block whose content was read into the story as well (a content
    // control around paragraphs and tables): the length of the text read
    // from it (0: none) and that text's signature as read (CoverSignature).
    // A save of the same kind writes the block as it was read in place of
    // that text while the text has that signature, else the text alone.
    uint32_t covered = 0;
    std::vector<uint32_t> signature;
    // The block whose read content this one was kept in (null: none).
    const KeptElement* coveredBy = nullptr;
};

// The attributes of one tracked insertion or deletion (w:ins, w:del) as
// read; its runs name it by number (the revision author index of their
// untracked properties, 1 for the first).
struct DocxRevision
{
    bool hasId = false;
    int id = 0;
    ORX::zvstring author;
    bool hasAuthor = false;
    ORX::zvstring date;
    bool hasDate = false;
    // Read from w:moveFrom or w:moveTo: the text moved away (kept as a
    // deletion) or moved here (as an insertion), written back as a move.
    bool move = false;

    bool operator==(const DocxRevision& o) const
    {
        return hasId == o.hasId && id == o.id && hasAuthor == o.hasAuthor && author == o.author &&
               hasDate == o.hasDate && date == o.date && move == o.move;
    }
};

// The numbering part as read, beyond the lists the engine holds: what a
// save writes back around them.
struct DocxNumberingRecord
{
    // w:numbering's name and attributes, with the children that are neither
    // list definitions nor lists (picture bullets, the cleanup mark, other
    // namespaces), each with the row it followed (0 before the definitions,
    // 1 after them, 2 after the lists).
    OfficeOpenXML::XmlName name;
    OfficeOpenXML::AttributeList attributes;
    std::vector<std::pair<int, OfficeOpenXML::NamedNode>> other;
    // Each list definition read, in the order of the engine's table: its
    // id and the element as read.
    std::vector<std::pair<int32_t, OfficeOpenXML::NamedNode>> definitions;
    // Each list read, in the order of the engine's overrides: its w:numId
    // and the element as read.
    std::vector<std::pair<int32_t, OfficeOpenXML::NamedNode>> lists;
    // Lists that name no definition: no paragraph is in them; written back
    // as read.
    std::vector<OfficeOpenXML::NamedNode> unusable;
};

// A header or footer part read into the headers story: the piece it fills
// (the story's section and its piece there, 0 to 5 in the story's order),
// and the piece's signature as read (CoverSignature over the piece with its
// guard paragraph), which tells a save whether the piece was edited.
struct DocxHeaderPiece
{
    uint16_t section = 0;
    uint8_t piece = 0;
    bool footer = false;
    ORX::zvstring part;
    std::vector<uint32_t> signature;
};

// The faces of one font of the theme's font scheme, by script; empty where
// the theme gives none (or an empty typeface).
struct DocxThemeFont
{
    ORX::zvstring latin, eastAsia, complex;
};

// The main document part beyond its story.
class DocxDocumentRecord : public SCEngine::SC_OpaqueFilterData
{
public:
    DocxDocumentRecord() : SCEngine::SC_OpaqueFilterData(kDocxFilterId) {}

    // The part's name in the package, without a leading "/".
    ORX::zvstring mainPart;
    // w:document's mc:Ignorable as read.
    ORX::ObjectOrNothing<ORX::zvstring> ignorable;
    // w:background, kept whole; none when the document has none.
    std::unique_ptr<OfficeOpenXML::NamedNode> background;
    // Children of w:document the binding does not know, each with the row of
    // the known child it followed (-1 none, 0 background, 1 body).
    std::vector<std::pair<int, OfficeOpenXML::NamedNode>> unknown;
    // The statistics' two character counts as the package gives them
    // (docProps/app.xml); nothing when it has none.
    ORX::ObjectOrNothing<ORX::zvstring> characters;
    ORX::ObjectOrNothing<ORX::zvstring> charactersWithSpaces;
    // The body had no paragraph of its own at its end: the story's last
    // paragraph mark was added by the load and is never written.
    bool finalParagraphAdded = false;
    // The body ended with a section of its own (w:sectPr): the document's
    // last section is written there.
    bool finalSection = false;
    // The numbering part as read; none when the package had none.
    std::unique_ptr<DocxNumberingRecord> numbering;
    // Each style's properties as read (by style index), to tell a save that
    // changed styles the carried styles part does not hold.
    std::vector<std::pair<ORX::Smart_ptr<SCEngine::SC_ParagraphProperties>,
                          ORX::Smart_ptr<SCEngine::SC_CharacterProperties>>> styles;
    // Each style's table properties as read (by style index).
    std::vector<ORX::Smart_ptr<SCEngine::SC_TableProperties>> tableStyles;
    uint32_t styleCount = 0;
    // The tracked insertions and deletions read, in order.
    std::vector<DocxRevision> revisions;
    // The settings' compatibility mode (w:compatSetting compatibilityMode);
    // 0 when they state none.
    int compatibilityMode = 0;
    // The header and footer parts read into the headers story, in the
    // story's order; a part two pieces show is listed with each.
    std::vector<DocxHeaderPiece> headerPieces;
    // The theme's font scheme: the faces rFonts' theme attributes (majorHAnsi,
    // minorEastAsia, ...) name; empty when the package has no theme.
    DocxThemeFont majorFont, minorFont;
    // The theme's colour scheme (0xRRGGBB) in its order: dk1, lt1, dk2,
    // lt2, accent1 to accent6, hlink, folHlink; -1 where the theme gives
    // none (or no RGB or system colour's last value).
    int32_t themeColours[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The widths (EMUs) of the theme's three line styles, which a shape's
    // style names by index; -1 where the theme gives none.
    int32_t themeLineWidths[3] = {-1, -1, -1};
};

// The record of the document, or null when it has none (not from a .docx).
inline DocxDocumentRecord* DocxRecordOf(SCEngine::Scribent_DOM& document)
{
    return static_cast<DocxDocumentRecord*>(document.GetOpaqueFilterData(kDocxFilterId));
}
inline const DocxDocumentRecord* DocxRecordOf(const SCEngine::Scribent_DOM& document)
{
    return DocxRecordOf(const_cast<SCEngine::Scribent_DOM&>(document));
}

} } // namespace ORX::ZavOFilter
