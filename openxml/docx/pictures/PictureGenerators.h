#pragma once
// Pictures of the .docx export. A picture read from a w:drawing (or a
// w:pict whose size and crop stand as read) is written back as it was read;
// any other picture (from a .doc, inserted, or without its element) as a new
// wp:inline: extent, drawing properties, and a pic:pic whose a:blip names
// the picture part with its colour effects, its crop as a:srcRect and the
// widest border as the outline. The package stores the bytes of pictures it does not hold yet.
#include "foundation/engine/zvstring.h"
#include "foundation/xml/WritingState.h"
#include "openxml/docx/export/ExportContext.h"

#include <cstdint>
#include <memory>

namespace ZavO { namespace WML { class EG_RunInnerContent_Choice; } }

struct EshPictureColours;

namespace ORX {
namespace SCEngine { class SC_Picture; class SC_Story; }
namespace ZavOFilter {

// The w:drawing of the picture character at offset of the context's story,
// or null when the package writes none there.
ZavO::WML::EG_RunInnerContent_Choice* NewPictureChoice(const ExportContext& context, uint32_t offset);

// The w:drawing of the .doc shape anchor character (8) at offset of the
// context's story, floating (wp:anchor) at the shape's place, size and
// wrapping: a text box read with its shape as a wps:wsp with its fill,
// outline, insets and paragraphs; a picture the plan stores at that offset
// (context.pictures) as a pic:pic with its crop and colour effects. Null for any other.
ZavO::WML::EG_RunInnerContent_Choice* NewShapeChoice(const ExportContext& context, uint32_t offset);
// Whether offset holds a .doc shape anchor with a text box or a picture the
// plan stores (one NewShapeChoice may write).
bool ShapeWrittenAt(const ExportContext& context, uint32_t offset);

// A picture's own name and alternative text (empty: none).
struct PictureNames
{
    ORX::zvstring name, description;
};

// A new w:drawing holding an inline picture of the picture's shown size,
// crop, outline and colour effects, naming the picture part by the
// relationship id, with id as its drawing id, under its names.
OfficeOpenXML::NamedNode NewInlineDrawing(const SCEngine::SC_Picture& picture, const ORX::zvstring& relationshipId,
                                          uint32_t id, const EshPictureColours& colours,
                                          const PictureNames& names = PictureNames());

// The largest drawing id (wp:docPr, pic:cNvPr) of the drawings the story
// keeps; 0 when it keeps none.
uint32_t LargestDrawingId(SCEngine::SC_Story& story);

// The extension and content type a package stores picture bytes of a kind
// under; false for a kind it does not store.
bool PictureFileType(int32_t kind, const char*& extension, const wchar_t*& contentType);

} // namespace ZavOFilter
} // namespace ORX
