#pragma once
// Runs of the .docx export: a span of a paragraph's text with one set of
// character properties becomes one w:r, its properties w:rPr, its text
// w:t pieces and its tabs and breaks elements of their own.
#include "openxml/docx/export/ExportContext.h"

namespace ZavO { namespace WML { class iCT_R_Generator; class iCT_RPr_Generator; } }

namespace ORX {
namespace SCEngine { class SC_CharacterProperties; }
namespace ZavOFilter {

// The run over [anchor, anchor + length) of the context's story with the
// character properties given (null: none written). Tabs, line, page and
// column breaks are elements; other control characters are left out and
// counted. Owned by the writer that takes it.
ZavO::WML::iCT_R_Generator* NewRunGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                            const SCEngine::SC_CharacterProperties* properties);

// The character properties set on the run (those left to the style, and
// toggles relative to it, are not written); null when none is set.
ZavO::WML::iCT_RPr_Generator* NewRunPropertiesGenerator(const ExportContext& context,
                                                        const SCEngine::SC_CharacterProperties& properties);

} // namespace ZavOFilter
} // namespace ORX
