#pragma once
// Paragraphs of the .docx export: one w:p per paragraph of the story, its
// properties (w:pPr) and its content, walked by attribute run into w:r
// elements.
#include "openxml/docx/export/ExportContext.h"

namespace ZavO { namespace WML { class iCT_P_Generator; class iCT_PPr_Generator; } }

namespace ORX {
namespace SCEngine { class SC_ParagraphProperties; }
namespace ZavOFilter {

// How a page break that ends a paragraph in place of its mark (as a .doc
// may store it) is written where the document puts the mark after a page
// break on the next page (the settings split them): at the end of its
// paragraph the break would leave an empty line at the next page's top,
// which the .doc does not have, so it begins the next paragraph instead.
enum : unsigned
{
    kBreakFromBefore = 1,  // the paragraph begins with the one before's break
    kBreakToNext = 2,      // the paragraph's break is written by the next one
};

// The paragraph over [anchor, anchor + length) of the context's story (its
// last character its mark), with the paragraph properties given (null:
// none) and the w:sectPr of the section it ends (null: none; it must
// outlive the writing); moved: the kBreak flags; former: the formatting
// before a tracked change of the paragraph's (null: none kept). Owned by
// the writer that takes it.
ZavO::WML::iCT_P_Generator* NewParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                                  const SCEngine::SC_ParagraphProperties* properties,
                                                  const OfficeOpenXML::XmlNode* section = nullptr,
                                                  unsigned moved = 0,
                                                  const SCEngine::SC_ParagraphProperties* former = nullptr);

// Whether the paragraph of the main text ends in a page break in place of
// its mark (one that does not end a section) while the document splits a
// page break from the mark after it: such a break is written at the next
// paragraph's start when one follows.
bool EndsInBreakForMark(const ExportContext& context, uint32_t anchor, uint32_t length);

// The properties set on the paragraph: justification, indents, spacing,
// tab stops, the conditional format of a table paragraph, the style when the
// document records its id. Lists are left to the numbering's export.
ZavO::WML::iCT_PPr_Generator* NewParagraphPropertiesGenerator(const ExportContext& context,
                                                              const SCEngine::SC_ParagraphProperties& properties,
                                                              const OfficeOpenXML::XmlNode* section = nullptr);

} // namespace ZavOFilter
} // namespace ORX
