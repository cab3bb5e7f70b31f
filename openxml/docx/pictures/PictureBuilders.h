#pragma once
// Pictures of the .docx import. A w:drawing whose frame (wp:inline or
// wp:anchor) holds a pic:pic with an a:blip r:embed, or a w:pict whose
// v:shape holds a v:imagedata r:id, becomes an inline picture: the picture
// character U+0001 in the text, a picture run over it with a key naming the
// picture part by relationship id (size in twips, crop, borders), and the
// element kept on the run so that a save writes it back. Any other drawing
// or VML content, and in a header or footer a picture the package floats
// (wp:anchor, a VML shape placed absolutely), stays a recorded placeholder,
// written back unchanged.
#include "foundation/engine/zvstring.h"
#include "foundation/xml/WritingState.h"
#include "openxml/docx/ImportContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ZavO { namespace WML { class iCT_Drawing_Builder; class iCT_Picture_Builder; } }

namespace ORX {
namespace SCEngine { class WrdPictureHelper; struct SC_FloatingPicture; }
namespace ZavOFilter {

namespace VMLUtils {

// The width and height a VML style gives, in twips.
struct ShapeStyle
{
    virtual ~ShapeStyle() {}
    int32_t width = 0;
    int32_t height = 0;
    bool widthFound = false;
    bool heightFound = false;
    // False once a width or height declaration held no number.
    bool numbers = true;
};

// The declarations of a style text in order until both sizes are found, the
// text ends or an empty declaration stops it. Only "width" and "height"
// exactly are read; the number ("0123456789." characters) is followed by
// its unit: pt, in, mm, cm, pc, px (none: px); another unit gives 0.
ShapeStyle parseShapeStyle(const ORX::zvstring& style);
// One declaration into style.
void parseDim(const ORX::zvstring& declaration, ShapeStyle& style);
// A decimal number at the start of the text (at most 127 characters read,
// each unit's low byte); 0 when none. ok, when given, tells whether a
// number was there.
double atof(const ORX::zvstring& text, bool* ok = nullptr);

} // namespace VMLUtils

// A DrawingML crop (thousandths of a percent) in 1/65536 of the picture:
// the integer part of 0.5 + v × 0.65536.
int32_t convert_crop(int32_t v);
// A VML crop number rounded to the nearest whole number, halves away from
// zero; false when the text is no number.
bool VmlCrop(const ORX::zvstring& text, int32_t& crop);

// Reads a drawing's frame (wp:inline or wp:anchor) into the helper: the
// extent, the blip's relationship id, the crop of a:srcRect and the
// outline width as borders. False when the frame is not a readable picture
// (values read before the failure stay in the helper).
bool ReadDrawingFrame(const OfficeOpenXML::NamedNode& frame, SCEngine::WrdPictureHelper& helper);
// Reads a w:pict's v:shape: size from its style, crop and id from its
// v:imagedata, borders from its w10 border elements. False when it is not
// a picture: no v:shape, no v:imagedata r:id, a text box, a crop or size
// that is no number.
bool ReadVmlPicture(const OfficeOpenXML::XmlNode& pict, SCEngine::WrdPictureHelper& helper);

// The picture a run's element kept whole floats on its page: a w:drawing,
// or the first mc:Choice or mc:Fallback of an mc:AlternateContent holding
// one, whose wp:anchor frame holds a readable picture placed by offsets
// or alignments (wp:posOffset or wp:align in the page, the margin, the
// column or character, the paragraph or line; or wp:simplePos from the
// page's corner). Null for anything else (a frame placed from another of
// the page's areas).
std::unique_ptr<SCEngine::SC_FloatingPicture> ReadFloatingPicture(const OfficeOpenXML::NamedNode& element);

// The builders of a run's w:drawing and w:pict. The offset of each picture
// character goes to pictures, that of each placeholder to placeholders.
ZavO::WML::iCT_Drawing_Builder* NewDrawingBuilder(const TopLevelParameter& parameter,
                                                  std::vector<uint32_t>& placeholders,
                                                  std::vector<uint32_t>& pictures);
ZavO::WML::iCT_Picture_Builder* NewVmlPictureBuilder(const TopLevelParameter& parameter,
                                                     std::vector<uint32_t>& placeholders,
                                                     std::vector<uint32_t>& pictures);

} // namespace ZavOFilter
} // namespace ORX
