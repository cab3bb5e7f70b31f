#pragma once
// Document settings of the .docx export: the settings part is carried as it
// was read (or as the blank package has it); what the engine models of it,
// the default tab stop, is written into that part's text.
#include <cstdint>
#include <string>

namespace ORX { namespace ZavOFilter {

// Gives the first w:defaultTabStop of the settings part's text (written
// with the prefix w, as the blank package writes it) the value twips; false,
// the text unchanged, when the part has no such element or already holds
// that value.
bool SetDefaultTabStop(std::string& settings, uint32_t twips);

} } // namespace ORX::ZavOFilter
