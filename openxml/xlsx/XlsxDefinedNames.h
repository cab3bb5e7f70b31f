#pragma once
// The workbook part's defined names put into the engine's name table, so
// that formulas using them read as formulas and recalculate, and a save as
// .xls carries them. The part keeps its definedNames element as read: an
// .xlsx save writes it back unchanged.
#include <cstdint>
#include <vector>

namespace ORX {
namespace TB_Engine { class CWorkbook; }
namespace OfficeOpenXML { class XmlNode; }
namespace XlsXFilter {

// Fills the workbook's name table from the kept definedNames element (its
// sheets must be in place and formula text read in the file's en_US form).
// engineSheets gives, for each entry of the part's sheet list in order, the
// engine sheet it became (-1 for none); a name local to an entry without
// one stays in the part only. "_xlnm." names become the engine's built-in
// names. A name the engine cannot hold (an unknown built-in name, a text or
// definition too long for a name record, a definition that does not read as
// a formula, one that uses such a name, a second name of the same text and
// sheet) is left out. Returns the number of names left out.
uint32_t LoadDefinedNames(const ORX::OfficeOpenXML::XmlNode& definedNames, const std::vector<int>& engineSheets,
                          ORX::TB_Engine::CWorkbook& workbook);

} // namespace XlsXFilter
} // namespace ORX
