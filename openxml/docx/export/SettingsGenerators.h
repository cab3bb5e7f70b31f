#pragma once
// Document settings of the .docx export: the settings part is carried as it
// was read (or as the blank package has it); what the engine models of it,
// the default tab stop, the different odd and even pages, whether tracked
// changes show and a .doc's note numbering, is written into that part's text.
#include <cstdint>
#include <string>

namespace ORX { namespace ZavOFilter {

// Gives the first w:defaultTabStop of the settings part's text (written
// with the prefix w, as the blank package writes it) the value twips; false,
// the text unchanged, when the part has no such element or already holds
// that value.
bool SetDefaultTabStop(std::string& settings, uint32_t twips);

// Adds w:evenAndOddHeaders after the first w:defaultTabStop (the blank
// package's settings have nothing between them in the schema's order);
// false, the text unchanged, when it is there already or the part has no
// default tab stop.
bool SetEvenAndOddHeaders(std::string& settings);

// Adds the document's note properties (the w:footnotePr and w:endnotePr
// elements' text) before w:compat, where the schema's order has them (at
// the end when the part has no w:compat); false, the text unchanged, when
// elements is empty or the part has note properties already.
bool SetNoteProperties(std::string& settings, const std::string& elements);
// Adds w:revisionView with tracked insertions and deletions not shown
// before the first w:defaultTabStop (which follows it in the schema's
// order); false, the text unchanged, when it is there already or the part
// has no default tab stop.
bool HideRevisions(std::string& settings);
// Adds the flag w:NAME to w:compat, before the first w:compatSetting (at
// the end of w:compat when it has none; a w:compat made when the part has
// none); the flags added go in the order of the calls, which must follow
// the schema's; false, the text unchanged, when it is there already.
bool AddCompatFlag(std::string& settings, const std::string& name);
// Adds element (the text of a w:NAME element) where the schema's order puts
// a child w:NAME of w:settings: before the first child present that
// follows it (before w:settings' end when none does); false, the text
// unchanged, when a w:NAME is there already or the part has no end.
bool AddSetting(std::string& settings, const std::string& name, const std::string& element);
// The flags a .doc's layout needs: a paragraph's mark after a page break
// that ends it goes to the next page (w:splitPgBreakAndParaMark); the space
// after a paragraph and the space before the next one are both taken, not
// the larger (w:doNotUseHTMLParagraphAutoSpacing, which comes first).
bool SplitPageBreakAndMark(std::string& settings);
bool AddParagraphSpacing(std::string& settings);

} } // namespace ORX::ZavOFilter
