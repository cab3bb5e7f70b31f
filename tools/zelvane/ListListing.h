#pragma once
// The lists of a Word document as doc-lists prints them: "lists=N", then per
// list definition a line with its identifier, template, simple flag, linked
// style and level styles and per level a line with its numbering (the
// number text with the level placeholders shown as %1 ... %9) and its
// paragraph and character properties; "overrides=N" with each override's
// list and level overrides.
#include <string>

class WrdListFormatTable;
class WrdListFormatOverrideTable;

namespace zelvane {

std::string listFormatsText(const WrdListFormatTable& lists, const WrdListFormatOverrideTable& overrides);

} // namespace zelvane
