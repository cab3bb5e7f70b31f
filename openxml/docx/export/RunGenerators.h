#pragma once
// Runs of the .docx export: a span of a paragraph's text with one set of
// character properties becomes one w:r, its properties w:rPr, its text
// w:t pieces and its tabs and breaks elements of their own.
#include "openxml/docx/export/ExportContext.h"
#include "foundation/engine/zvstring.h"

namespace ZavO { namespace WML { class iCT_R_Generator; class iCT_RPr_Generator; } }

namespace ORX {
namespace SCEngine { class SC_CharacterProperties; }
namespace ZavOFilter {

// How a run stands to tracked changes: its text deleted (written as
// w:delText), and its properties a tracked change (the run uses its tracked
// properties: a w:rPrChange follows them, holding the properties before the
// change: former's, or none when the run keeps none).
struct RunRevision
{
    bool deleted = false;
    bool propertiesChanged = false;
    const SCEngine::SC_CharacterProperties* former = nullptr;
};

// The run over [anchor, anchor + length) of the context's story with the
// character properties given (null: none written). Tabs, line, page and
// column breaks are elements; other control characters are left out and
// counted. Owned by the writer that takes it.
ZavO::WML::iCT_R_Generator* NewRunGenerator(const ExportContext& context, uint32_t anchor, uint32_t length,
                                            const SCEngine::SC_CharacterProperties* properties,
                                            RunRevision revision = RunRevision());

// A run of a field's marks and code kept as the element run (a w:r of
// w:fldChar and w:instrText children), with the character properties of
// the story's text at offset (effective ones for a new package). Owned by
// the writer that takes it.
ZavO::WML::iCT_R_Generator* NewFieldRunGenerator(const ExportContext& context, const OfficeOpenXML::NamedNode& run,
                                                 uint32_t offset);

// The character properties set on the run (those left to the style, and
// toggles relative to it, are not written); null when none is set.
ZavO::WML::iCT_RPr_Generator* NewRunPropertiesGenerator(const ExportContext& context,
                                                        const SCEngine::SC_CharacterProperties& properties,
                                                        bool propertiesChanged = false,
                                                        const SCEngine::SC_CharacterProperties* former = nullptr);

// The style id the document's style table records for a style index; empty
// when it records none (styles of another source).
ORX::zvstring StyleIdOf(const ExportContext& context, uint32_t index);

// The required attributes of a revision element: the next id of the part
// and the author, which the engine does not keep (the empty name).
int NextRevisionId(const ExportContext& context);

} // namespace ZavOFilter
} // namespace ORX
