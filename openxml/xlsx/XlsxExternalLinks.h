#pragma once
// The external link parts of a package: another workbook's file, its sheet
// names and the values it cached of them (externalBook), read into the
// engine's link table as an .xls keeps them (a link of another workbook with
// its XCT and CRN rows), so that formulas naming "[1]Sheet!A1" compile and
// recalculate from those values; and the same parts written from the table
// for a package that does not hold them. The other file's path is only kept
// as text: nothing is opened through it.
#include "foundation/engine/zvstring.h"

#include <memory>
#include <string>
#include <vector>

class CsString;

namespace ORX {
namespace OfficeOpenXML {
class MsXmlArchive;
class MsoxRelationshipList;
class XmlNode;
}
namespace TB_Engine {
class CWorkbook;
}
namespace XlsXFilter {

class XlsxExternalLinks
{
public:
    // Each externalReference of the workbook part's element, in order, as
    // the next outside link of the workbook's table: another workbook for
    // an externalBook, a DDE or OLE source for the other kinds (kept only
    // so that the numbers of the later links stay theirs). A part that is
    // missing or does not parse, or whose book path cannot be kept, still
    // takes its number, as a link without sheets. Returns the number of
    // such parts.
    static int Read(ORX::OfficeOpenXML::MsXmlArchive& package, const ORX::zvstring& workbookPart,
                    const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                    const ORX::OfficeOpenXML::XmlNode& references, TB_Engine::CWorkbook& workbook);

    // One part to write: its text and that of its relationships part.
    struct Part
    {
        std::string xml;
        std::string relationships;
    };
    // The parts of the table's outside links, in their number order: the
    // book's path, sheet names and cached rows of another workbook; a DDE
    // source's service and topic. Empty without outside links.
    static std::vector<Part> Parts(const TB_Engine::CWorkbook& workbook);

    // The book path a relationship target names, in the encoded form an
    // .xls keeps (volumes, folders and parents as control characters);
    // false for a target that holds control characters itself.
    static bool EncodedPath(const ORX::zvstring& target, CsString& encoded);
    // The relationship target of an encoded path (a file URL for a path
    // with a drive, the folders joined by "/").
    static ORX::zvstring TargetOfEncodedPath(const CsString& encoded);
};

} // namespace XlsXFilter
} // namespace ORX
