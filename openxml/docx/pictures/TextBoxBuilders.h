#pragma once
// Floating text boxes of the .docx import, read from the run elements the
// load keeps whole: a w:drawing's wp:anchor whose graphic is a wps:wsp
// holding wps:txbx/w:txbxContent, alone or as the choice of an
// mc:AlternateContent block, or a w:pict whose VML shape, placed
// absolutely, holds v:textbox/w:txbxContent (a block's fallback only where
// the block has no choice); and the shapes drawn from their own properties
// (rectangles, lines, groups: no text, no picture) read the same way, each
// made into an OfficeArt drawing. Each is read for showing only: its
// element stays as it was read and a save writes it back.
#include "engines/wordprocessing/model/SC_Runs.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlNode.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ORX {
namespace PZX_Engine_Conv { struct PptFreeformGeometry; }
namespace ZavOFilter {

class DocxDocumentRecord;

// Where a box stands (twips from what its relations name, as a .doc
// shape's: horizontally 0 the margin, 1 the page, 2 the column; vertically
// 0 the margin, 1 the page, 2 the paragraph), how the text wraps around it
// (a .doc shape's wrap mode and kind), whether it stands behind the text,
// its look and the element holding its paragraphs.
struct DocxTextBox
{
    const OfficeOpenXML::XmlNode* content = nullptr;
    int64_t left = 0, top = 0, width = 0, height = 0;
    uint32_t horizontalRelation = 0, verticalRelation = 0;
    uint32_t wrapMode = 2, wrapKind = 0;
    bool behind = false;
    SCEngine::WordShapeAddress::OwnLook look;
};

// How the text flows round a wp:anchor (the element itself): the .doc
// shape's wrap mode (1 wrapTopAndBottom, 3 wrapNone or no wrapping given,
// 2 wrapSquare, 4 wrapTight, 5 wrapThrough), its side (wrapText: 0 both
// sides, 1 left, 2 right, 3 largest) and the distances from the text
// (distL, distT, distR, distB, twips; 0 where not given).
void ReadAnchorWrap(const OfficeOpenXML::XmlNode& anchor, uint32_t& mode, uint32_t& kind, int32_t distances[4]);

// Reads where a VML shape (a v:shape of a picture, say) placed absolutely
// by its style stands: its offsets or alignments, the areas they are
// measured from, its size, its wrapping and whether it stands behind the
// text; false for a shape not placed absolutely or of no size.
bool ReadVmlFloatPlace(const OfficeOpenXML::XmlNode& shape, DocxTextBox& box);

// Reads the box a recorded run element draws; false for an element that
// holds none, or one whose size is no positive length.
bool ReadTextBoxElement(const OfficeOpenXML::NamedNode& element, DocxTextBox& box);

// A shape drawn from its own properties, neither text nor picture: a
// wp:anchor's or wp:inline's wps:wsp of a preset or custom geometry or wpg:wgp group of them (alone
// or as a block's choice), or a w:pict's v:rect, v:roundrect, v:oval or
// v:line (a block's fallback only where the block has no choice). Placed
// as a text box is (a line's extent may have no width or no height); the
// drawing an OfficeArt drawing container holding it alone at its top.
struct DocxDrawnShape
{
    DocxTextBox place;
    // A wp:inline's: it stands in its line as a character of its extent.
    bool inLine = false;
    std::vector<unsigned char> drawing;
    // The free-form shapes' geometries by their shape ids, which the caller
    // sets on the shapes of the drawing once read.
    typedef std::vector<std::pair<uint32_t, std::shared_ptr<const PZX_Engine_Conv::PptFreeformGeometry>>> Freeforms;
    Freeforms freeforms;
    // The relationship ids of the pictures its picture fills show, by blip
    // index − 1 (the part the shape was read from names them).
    std::vector<ORX::zvstring> pictures;
};

// Reads the shape a recorded run element draws, giving it that OfficeArt
// shape id, its theme colours and line widths from the document's record
// (null: no theme); false for an element that holds none.
bool ReadDrawnShapeElement(const OfficeOpenXML::NamedNode& element, uint32_t shapeId,
                           const DocxDocumentRecord* theme, DocxDrawnShape& shape);

// Hands the children of content to the handler's states as if a part held
// them, walked with a stack of its own.
void ReplayChildren(OfficeOpenXML::ParsingHandler& handler, const OfficeOpenXML::XmlNode& content);

// The name of a header part's root (w:hdr): a box's paragraphs are read
// under it as a header's are.
OfficeOpenXML::XmlName HeaderRootName();

} } // namespace ORX::ZavOFilter
