#pragma once
// The text listing of a package (what `docx-open FILE --text` prints), by
// either of two roads that give the same bytes: from a document the whole
// load built, or by the text road, which reads the package as the load
// does (protection, statistics, styles, numbering) but streams the main
// part through one small state that keeps only its characters, building
// no paragraph, run or property of the engine.
#include "openxml/docx/DocxLoad.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ORX {
namespace SCEngine { class Scribent_DOM; class SC_Story; }
namespace OfficeOpenXML { class ParsingState; }
namespace ZavOFilter {

// The story's text as a reader of the package sees it: one line per
// paragraph, tabs as tabs, breaks as line feeds, the placeholders of
// stored content left out (a kept w:cr is a line feed).
std::string StoryText(SCEngine::SC_Story& story);

// The lines of the package before its story: "protection write=0|1
// recommended=0|1" (the settings' write protection), "main PARTNAME",
// "statistics Characters=N CharactersWithSpaces=M" (or "statistics none").
std::string DocxListingHead(const SCEngine::Scribent_DOM& document, const DocxProtection& protection);

// The text listing of a loaded document: "protection write=0|1
// recommended=0|1", "main PARTNAME", "statistics Characters=N
// CharactersWithSpaces=M" (or "statistics none"), "== main COUNT" (the
// characters of the main story), then its StoryText.
std::string DocxTextListing(SCEngine::Scribent_DOM& document, const DocxProtection& protection);

// What the text road keeps of the main part: the story's length and its
// StoryText as UTF-16, or that the part holds something only the whole
// load reads.
struct MainPartText
{
    bool outOfReach = false;
    uint32_t length = 0;
    uint32_t paragraphs = 0;
    std::vector<unsigned short> units;
};
class DocxDocumentRecord;
// The listing of DocxTextListing from what the text road read of the main
// part and the record of the package (its main part and statistics).
std::string TextListing(const DocxProtection& protection, const DocxDocumentRecord* record,
                        const MainPartText& text);

// The state that reads a main part into text; ReadXmlPart owns it, the
// text goes to out. It stops the parse (setting outOfReach, then throwing
// CsException 1) at the first element outside what it reads: anything but
// the body's paragraphs (their properties, sections) and runs of text, tabs
// and breaks.
OfficeOpenXML::ParsingState* NewMainPartText(MainPartText& out);

// The text road's entry, shared by the host verb, the tests and the fuzz
// target. As DocxLoad (file, password, status and protection alike), but
// the listing of DocxTextListing goes to listing. False when the main part
// holds what only the whole load reads (nothing is listed: load it with
// DocxLoad; warnings are as before then); a package DocxLoad refuses may
// throw or give false, so a caller loads it whole then and reports what
// that says.
bool DocxLoadText(FILE*& file, const ORX::zvstring& password, int& status, std::string& listing,
                  DocxProtection* protection = nullptr, std::vector<std::string>* warnings = nullptr);

} } // namespace ORX::ZavOFilter
