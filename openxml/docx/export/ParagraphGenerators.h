#pragma once
// Paragraphs of the .docx export: one w:p per paragraph of the story, its
// properties (w:pPr) and its content, walked by attribute run into w:r
// elements.
#include "openxml/docx/export/ExportContext.h"

namespace ZavO { namespace WML { class iCT_P_Generator; class iCT_PPr_Generator; } }

namespace ORX {
namespace SCEngine { class SC_ParagraphProperties; }
namespace ZavOFilter {

// The paragraph over [anchor, anchor + length) of the context's story (its
// last character its mark), with the paragraph properties given (null:
// none) and the w:sectPr of the section it ends (null: none; it must
// outlive the writing). Owned by the writer that takes it.
ZavO::WML::iCT_P_Generator* NewParagraphGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                                  const SCEngine::SC_ParagraphProperties* properties,
                                                  const OfficeOpenXML::XmlNode* section = nullptr);

// The properties set on the paragraph: justification, indents, spacing,
// tab stops, the conditional format of a table paragraph, the style when the
// document records its id. Lists are left to the numbering's export.
ZavO::WML::iCT_PPr_Generator* NewParagraphPropertiesGenerator(const ExportContext& context,
                                                              const SCEngine::SC_ParagraphProperties& properties,
                                                              const OfficeOpenXML::XmlNode* section = nullptr);

} // namespace ZavOFilter
} // namespace ORX
