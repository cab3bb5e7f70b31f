#pragma once
// One SpreadsheetML package on its way into or out of the spreadsheet
// engine: reading locates the parts through the content types and the
// relationships and fills the workbook; writing updates a copy of the package
// being saved over (or of the blank package held in the program) so that
// every part the filter does not write comes through unchanged.
#include "foundation/package/MsXmlArchive.h"
#include "openxml/xlsx/XlsxNotes.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
class ProgressUpdater;
namespace TB_Engine { class CWorkbook; class ISpreadSheet; struct SheetLineEdit; }
namespace XlsXFilter {

class TransitionalPackage;

// What a package holds, by the content type of its workbook part.
enum class XlsxKind
{
    Workbook,
    MacroWorkbook,
    Template,
    MacroTemplate,
    AddIn,
};

// The workbook part's content type of each kind (an add-in is macro-enabled).
const char* WorkbookContentType(XlsxKind kind);
bool IsMacroEnabled(XlsxKind kind);

class XlsXArchive : public ORX::OfficeOpenXML::MsXmlArchive
{
public:
    XlsXArchive(ORX::TB_Engine::CWorkbook& workbook, ORX::ProgressUpdater& progress);
    ~XlsXArchive() override;

    // Loads the package, positioned at its start, into the workbook (new,
    // with one sheet); a strict package is read as its transitional copy.
    // CsException -6 when no workbook part is found or it names no sheet
    // the filter can read, 1 for
    // a malformed part or a path that leaves the package. Two worksheets or
    // more are read on threads of their own (at most one per usable core),
    // each on the file opened once more, when the file has a descriptor; the
    // workbook, the progress and the error are those of a load of one sheet
    // after the other.
    void Read(FILE* file);
    // Writes the workbook as a package appended to destination: over a copy
    // of existing when given (the package the workbook came from), else
    // over the blank package; over a strict package's transitional copy,
    // so that the package written is transitional. Nothing reaches
    // destination before the whole package is made.
    void Write(FILE* destination, FILE* existing, XlsxKind kind);

    // Where the load's warnings go (one message each); none when not set.
    void SetWarnings(std::vector<ORX::zvstring>* warnings) { m_warnings = warnings; }

    // The part name of the workbook part: the target of the package's
    // office-document relationship when its content type is one of a
    // workbook, else the first override of the five workbook types in the
    // order workbook, macro-enabled, template, macro-enabled template,
    // add-in. -6 when there is none.
    static ORX::zvstring LocateWorkbookPart(const ORX::OfficeOpenXML::MsXmlArchive& package);


private:
    XlsXArchive(const XlsXArchive&) = delete;
    XlsXArchive& operator=(const XlsXArchive&) = delete;

    void readWorkbookPart(const ORX::zvstring& part, std::list<SheetInfo>& sheets, bool keep);
    bool memberExists(const ORX::zvstring& part);
    void deletePart(const ORX::zvstring& part);
    // The member's bytes; false when it is missing or cannot be read whole.
    bool readMember(const ORX::zvstring& part, std::string& text);
    // The table parts that the sheet part's relationships name, rewritten
    // from their texts as read (tables, by relationship id) with the tables
    // moved by the sheet's edits, their formulas' references to the tables
    // and columns lost broken and their cell references moved by the edits
    // of the sheet and of the other sheets they name; a table the edits
    // removed goes, with its relationship.
    void moveTableParts(const ORX::zvstring& sheetPart, ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                        const std::map<ORX::zvstring, std::string>& tables, const ORX::TB_Engine::ISpreadSheet& sheet,
                        const std::vector<XlsxNotes::TableLoss>& losses);
    // The table parts of a sheet part that goes.
    void deleteTableParts(const ORX::zvstring& sheetPart);
    // The notes' parts (comments and VML drawing), the drawing, the pivot
    // tables and the form controls' properties that the sheet part's
    // relationships name, rewritten with the notes, the objects' anchors and
    // the tables' places moved by the sheet's edits, and the cells the
    // controls link to and list from (their VML formulas and properties)
    // naming the sheets renamed as they are and moved by the edits of
    // whichever sheet they name.
    void moveNotesParts(const ORX::zvstring& sheetPart, const ORX::OfficeOpenXML::MsoxRelationshipList& relationships,
                        const ORX::TB_Engine::ISpreadSheet& sheet);
    // The package's chart parts rewritten with their formulas naming the
    // sheets renamed since the load as they are and their references moved
    // by the rows and columns inserted and deleted since, on whichever sheet
    // they read; the pivot caches' worksheet sources the same.
    void moveChartParts();
    // The sheets with rows or columns inserted or deleted since the load:
    // their edits and their names now (XlsxSheetFeatures::EditedSheets).
    std::vector<std::pair<const std::vector<ORX::TB_Engine::SheetLineEdit>*, zvstring>> editedSheets() const;

    ORX::TB_Engine::CWorkbook& m_workbook;
    ORX::ProgressUpdater& m_progress;
    std::vector<ORX::zvstring>* m_warnings = nullptr;
    // The transitional copy of a strict package read or saved over.
    std::unique_ptr<TransitionalPackage> m_transitional;
};

} // namespace XlsXFilter
} // namespace ORX
