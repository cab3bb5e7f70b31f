#pragma once
// The styles part of a document that has no package of its own (one read
// from a .doc): the engine's style sheet written as w:styles, so that the
// .docx keeps the styles' fonts, sizes, spacing and chains instead of
// taking the blank package's.
#include "foundation/engine/zvstring.h"

#include <string>
#include <vector>

namespace ORX {
namespace SCEngine { class Scribent_DOM; }
namespace ZavOFilter {

struct ExportContext;

// Whether the document's style sheet was read from a .doc (a style keeps
// the description it was read from).
bool StylesReadFromDoc(SCEngine::Scribent_DOM& document);

// An id for each defined, named style of the document's sheet, by style
// index (empty for a slot with no style): its name's letters and digits,
// made unique ("Heading 1" gives "Heading1").
std::vector<ORX::zvstring> MakeStyleIds(SCEngine::Scribent_DOM& document);

// The text of the styles part: document defaults as a .doc assumes them
// (Times New Roman, 10 points, widow and orphan control), then each style
// with an id, its type, name, based-on and next styles and its paragraph
// and character properties.
std::string StylesPartText(const ExportContext& context, const std::vector<ORX::zvstring>& ids);

} // namespace ZavOFilter
} // namespace ORX
