/*
 * Owns a workbook's sheets and keeps the tables that refer to them by position in step as sheets
 * are added, inserted, deleted, moved or renamed. Each such change updates m_sheets first and then
 * tells the link table and, where positions shift, the name table. NewL builds the workbook in two
 * steps, the second making a clipboard sheet that lives outside m_sheets. Free functions at the
 * end pick the first visible tab and answer questions about a cell's formula.
 */
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"

#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "engines/spreadsheet/workbook/TPane.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>

namespace ORX {
namespace TB_Engine {

namespace {

// The size given to each empty sheet made here, the clipboard sheet included.
const int kRows = 65536;
const int kColumns = 256;

} // namespace

CWorkbook* CWorkbook::NewL(IWorkbookStrings& strings, FunctionRegistry& functions)
{
    // Holds the workbook while ConstructL runs, so a throw there frees it.
    std::unique_ptr<CWorkbook> workbook(new CWorkbook(strings, functions));
    workbook->ConstructL();
    return workbook.release();
}

// The strings and functions are kept by address and not deleted here, so they must outlive the
// workbook.
CWorkbook::CWorkbook(IWorkbookStrings& strings, FunctionRegistry& functions)
    : m_activeSheetIndex(0), m_windowModified(false), m_clipboardSheet(nullptr), m_strings(&strings),
      m_functions(&functions), m_opaqueFilterData(nullptr), m_dateSystem(E1900), m_automaticRecalculation(true)
{
}

CWorkbook::~CWorkbook()
{
    // Close() frees the listed sheets; the clipboard sheet is not in that list and is deleted
    // separately.
    Close();
    delete m_clipboardSheet;
    delete m_opaqueFilterData;
}

void CWorkbook::ConstructL()
{
    // A second call would otherwise leak the first clipboard sheet.
    if (m_clipboardSheet)
        return;
    // The string handed back is owned here; when there is none, the sheet gets an empty name.
    std::unique_ptr<CsString> name(m_strings->CreateWorkbookString(IWorkbookStrings::EClipboard));
    m_clipboardSheet = WorkbookFactory::CreateEmptyWorksheetL(*this, name ? *name : CsString(),
                                                              ISpreadSheet::SheetType(0), kRows, kColumns);
}

void CWorkbook::SetDateSystem(int system)
{
    // Any other value is ignored and the current system stays.
    if (system == E1900 || system == E1904)
        m_dateSystem = static_cast<TDateSystem>(system);
}

int CWorkbook::GetActiveSheetIndex() const
{
    // DeleteWorksheet does not adjust the stored index, so it can point past the end: index 2 with
    // two sheets left reads as 0.
    return m_activeSheetIndex >= 0 && m_activeSheetIndex < SheetCount() ? m_activeSheetIndex : 0;
}

void CWorkbook::SetActSheetAndMarkWindowDirty(short index)
{
    // Choosing the index already stored changes nothing, not even the selected tabs.
    if (index != m_activeSheetIndex && index >= 0 && index < SheetCount())
    {
        m_activeSheetIndex = index;
        m_windowModified = true;
        // The sheet chosen is the one selected, as a click on its tab
        // leaves it: a file's other selected tabs would group them with it.
        for (int i = 0; i < SheetCount(); ++i)
            m_sheets[static_cast<size_t>(i)]->SetSheetSelected(i == index);
    }
}

OpaqueFilterData* CWorkbook::GetOpaqueFilterData(int id)
{
    return m_opaqueFilterData && m_opaqueFilterData->id == id ? m_opaqueFilterData : nullptr;
}

const OpaqueFilterData* CWorkbook::GetOpaqueFilterData(int id) const
{
    return m_opaqueFilterData && m_opaqueFilterData->id == id ? m_opaqueFilterData : nullptr;
}

void CWorkbook::SetOpaqueFilterData(OpaqueFilterData* data)
{
    if (data != m_opaqueFilterData)
        delete m_opaqueFilterData;
    m_opaqueFilterData = data;
}

ISpreadSheet* CWorkbook::Sheet(int index)
{
    if (index < 0 || index >= SheetCount())
        throw CsException(22541);
    return m_sheets[static_cast<size_t>(index)];
}

const ISpreadSheet* CWorkbook::Sheet(int index) const
{
    if (index < 0 || index >= SheetCount())
        throw CsException(22541);
    return m_sheets[static_cast<size_t>(index)];
}

// The sheet's current position, or -1 when it is not in the list.
int CWorkbook::SheetIndex(const ISpreadSheet* sheet) const
{
    const auto it = std::find(m_sheets.begin(), m_sheets.end(), sheet);
    return it == m_sheets.end() ? -1 : static_cast<int>(it - m_sheets.begin());
}

int CWorkbook::GetInitialOrder(const ISpreadSheet* sheet) const
{
    // DeleteWorksheet leaves null slots in m_loadOrder, so a search for null would find one and
    // report its place.
    if (!sheet)
        return -1;
    const auto it = std::find(m_loadOrder.begin(), m_loadOrder.end(), sheet);
    return it == m_loadOrder.end() ? -1 : static_cast<int>(it - m_loadOrder.begin());
}

// Takes the sheet over even on failure: if the list cannot grow, the sheet is deleted. The name is
// not checked here, unlike in InsertWorksheet.
void CWorkbook::AddWorksheet(ISpreadSheet* sheet)
{
    std::unique_ptr<ISpreadSheet> owned(sheet);
    if (!sheet)
        throw CsException(22541);
    m_sheets.push_back(sheet);
    // From here the list owns the sheet, so the guard must let go before a later call can throw.
    owned.release();
    m_linkTable.SetInternalSheetCount(SheetCount());
    m_linkTable.AddOrFindLink(*this, sheet, sheet);
}

void CWorkbook::InsertWorksheet(const CsString& name, int index)
{
    // Tested before anything changes, against all sheets, as -1 excludes none.
    if (!IsProposedWorksheetNameValid(name, -1))
        throw CsException(22544);
    // With three sheets, 10 becomes 3 and appends, and -5 becomes 0.
    index = std::max(0, std::min(index, SheetCount()));
    std::unique_ptr<ISpreadSheet> sheet(
        WorkbookFactory::CreateEmptyWorksheetL(*this, name, ISpreadSheet::SheetType(0), kRows, kColumns));
    m_sheets.insert(m_sheets.begin() + index, sheet.get());
    try
    {
        m_linkTable.HandleSheetInsertion(index);
        m_linkTable.SetInternalSheetCount(SheetCount());
        m_linkTable.AddOrFindLink(*this, sheet.get(), sheet.get());
        m_nameTable.HandleSheetInsertion(index);
    }
    catch (...)
    {
        // The list is as it was; the entries that moved move back.
        m_sheets.erase(m_sheets.begin() + index);
        m_linkTable.HandleSheetRemoval(index);
        m_linkTable.SetInternalSheetCount(SheetCount());
        throw;
    }
    // Kept owned until the tables have followed; on a throw the catch takes the pointer off the
    // list and the guard deletes the sheet.
    sheet.release();
}

// Order matters: the sheet leaves the list first, its name is used while it still exists, and the
// tables shift by index after it is gone.
void CWorkbook::DeleteWorksheet(int index)
{
    if (index < 0 || index >= SheetCount())
        throw CsException(22541);
    ISpreadSheet* sheet = m_sheets[static_cast<size_t>(index)];
    m_sheets.erase(m_sheets.begin() + index);
    // The other sheets' checks and rules read #REF! where they read it, as
    // their formulas in the file's own tokens do.
    const CsString& name = sheet->Name();
    // The name is a reference into the sheet, so this has to run before the delete. An empty new
    // name marks the sheet as gone.
    if (name.m_pBuffer && name.m_ulCount > 0)
        RenameSheetsInChecksAndRules(
            *this, {{std::u16string(reinterpret_cast<const char16_t*>(name.m_pBuffer), name.m_ulCount), u""}});
    // The slot stays: the sheets after it keep their places in the file read.
    const auto inOrder = std::find(m_loadOrder.begin(), m_loadOrder.end(), sheet);
    if (inOrder != m_loadOrder.end())
        *inOrder = nullptr;
    delete sheet;
    m_linkTable.HandleSheetRemoval(index);
    m_linkTable.SetInternalSheetCount(SheetCount());
    m_nameTable.HandleSheetRemoval(index);
}

// The target is the position after the move: with A B C D, moving 0 to 2 gives B C A D, and moving
// 3 to 1 gives A D B C. A target beyond either end is clamped.
void CWorkbook::ReorderWorksheet(int from, int to)
{
    if (from < 0 || from >= SheetCount())
        throw CsException(22541);
    to = std::max(0, std::min(to, SheetCount() - 1));
    ISpreadSheet* sheet = m_sheets[static_cast<size_t>(from)];
    m_sheets.erase(m_sheets.begin() + from);
    // The erase leaves the capacity in place, so this insert needs no allocation that could fail
    // and lose the sheet.
    m_sheets.insert(m_sheets.begin() + to, sheet);
    m_linkTable.HandleSheetReordering(from, to);
    m_linkTable.AddOrFindLink(*this, sheet, sheet);
    m_nameTable.HandleSheetReordering(from, to);
}

void CWorkbook::RenameWorksheet(int index, const CsString& name)
{
    // Passing the index leaves the sheet itself out of the comparison, so it may be given the name
    // it already has.
    if (!IsProposedWorksheetNameValid(name, index))
        throw CsException(22544);
    ISpreadSheet* sheet = Sheet(index);
    const CsString& old = sheet->Name();
    // A copy, because SetNameL overwrites the string that old refers to and the links are searched
    // by the former name.
    const std::u16string was(old.m_pBuffer ? reinterpret_cast<const char16_t*>(old.m_pBuffer) : u"",
                             old.m_pBuffer ? old.m_ulCount : 0);
    sheet->SetNameL(name);
    // The links to places on the sheet name it anew, as its formulas do.
    RenameLinkPlaces(*this, was,
                     std::u16string(name.m_pBuffer ? reinterpret_cast<const char16_t*>(name.m_pBuffer) : u"",
                                    name.m_pBuffer ? name.m_ulCount : 0));
}

// Counts the string's 16-bit units, 1 to 31, so an empty name fails.
bool CWorkbook::ProposedWorksheetNameLengthIsValid(const CsString& name)
{
    return name.m_ulCount >= 1 && name.m_ulCount <= 31;
}

bool CWorkbook::InvalidCharsInProposedWorksheetName(const CsString& name)
{
    // An apostrophe is refused only in first place: 'Q1 fails this test, Year's passes it. The
    // characters below are refused anywhere.
    if (name.m_ulCount > 0 && name.m_pBuffer[0] == 0x27)
        return true;
    for (uint32_t i = 0; i < name.m_ulCount; ++i)
    {
        switch (name.m_pBuffer[i])
        {
        case 0x09:
        case '*':
        case '/':
        case ':':
        case '?':
        case '[':
        case '\\':
        case ']':
            return true;
        default:
            break;
        }
    }
    return false;
}

// Exact comparison, case included. The sheet at except is skipped; -1 compares with all.
bool CWorkbook::IsUniqueWorksheetName(const CsString& name, int except) const
{
    for (int i = 0; i < SheetCount(); ++i)
        if (i != except && m_sheets[static_cast<size_t>(i)]->Name() == name)
            return false;
    return true;
}

bool CWorkbook::IsUniqueWorksheetNameIgnoringCase(const CsString& name, int except) const
{
    for (int i = 0; i < SheetCount(); ++i)
    {
        const CsString& other = m_sheets[static_cast<size_t>(i)]->Name();
        // A null buffer is compared as length 0, whatever its count says.
        if (i != except && EqualIgnoringCase(other.m_pBuffer, other.m_pBuffer ? other.m_ulCount : 0, name.m_pBuffer,
                                             name.m_pBuffer ? name.m_ulCount : 0))
            return false;
    }
    return true;
}

bool CWorkbook::IsProposedWorksheetNameValid(const CsString& name, int except) const
{
    // Length comes first, so the later tests see a name of 1 to 31 units.
    return ProposedWorksheetNameLengthIsValid(name) && !InvalidCharsInProposedWorksheetName(name) &&
           IsUniqueWorksheetName(name, except);
}

// Can run more than once: the lists are cleared after their sheets are deleted, so the
// destructor's call finds nothing left to free. The clipboard sheet and the filter data stay until
// the destructor.
void CWorkbook::Close()
{
    for (ISpreadSheet* sheet : m_sheets)
    {
        sheet->ResetL(0, 0);
        delete sheet;
    }
    m_sheets.clear();
    m_loadOrder.clear();
    m_stringTable.Reset();
    m_styleTable.Reset();
    m_styleFormatTable.Reset();
    m_cellFormatTable.Reset();
    m_gradientTable.Reset();
    m_formatTable.Reset();
    m_fontTable.Reset();
    m_fontNameTable.Reset();
    m_colorTable.Reset();
}

// Turns a tab position from the file read into a current one that is shown. placeNow gives the
// present index for each position read, negative for a sheet that is gone; when it is empty,
// positions are taken as unchanged. Returns 0 when there are no tabs or none is shown.
int FirstShownTab(int readFirst, const std::vector<int>& placeNow, const std::vector<bool>& shown)
{
    const int n = static_cast<int>(shown.size());
    if (n == 0)
        return 0;
    int tab = readFirst < 0 ? 0 : readFirst;
    if (placeNow.empty())
        tab = std::min(tab, n - 1);
    else if (static_cast<size_t>(tab) >= placeNow.size())
        tab = n - 1;
    else
    {
        int now = -1;
        // A sheet that is gone hands over to the next one read that remains. With readFirst 1 and
        // placeNow 0, -1, 1 the search skips -1 and yields 1; if none follows, the last tab is
        // used.
        for (size_t k = static_cast<size_t>(tab); k < placeNow.size() && now < 0; ++k)
            now = placeNow[k];
        tab = now >= 0 && now < n ? now : n - 1;
    }
    // Looks right from the tab first, then left. With tab 1 hidden as the last of two and tab 0
    // shown, the second loop returns 0.
    for (int t = tab; t < n; ++t)
        if (shown[static_cast<size_t>(t)])
            return t;
    for (int t = tab - 1; t >= 0; --t)
        if (shown[static_cast<size_t>(t)])
            return t;
    return 0;
}

bool CellHasFormula(const ISpreadSheet& sheet, int row, int col)
{
    // A position outside the sheet's size answers false before a TCell is built from it.
    if (row < 0 || col < 0 || row >= sheet.GetNumRows() || col >= sheet.GetNumCols())
        return false;
    TCell cell(row, col);
    // A negative formulaIndex stands for a cell without a formula.
    if (!sheet.GetCellCopy(cell) || cell.formulaIndex < 0)
        return false;
    const TFormulaTable& formulas = sheet.Workbook().FormulaTable();
    // The index is compared with the table's count before the lookup, and an entry may still be
    // null.
    return cell.formulaIndex < formulas.Count() && formulas.GetL(cell.formulaIndex) != nullptr;
}

bool CellHasFormula(const TCellRefEx& ref)
{
    return ref.sheet && CellHasFormula(*ref.sheet, ref.row, ref.col);
}

// Works in two stages: a cheap byte scan rules most formulas out, then a decoding pass confirms
// the rest. With count 0 the answer is false.
bool FormulaCallsFunction(const ISpreadSheet& sheet, const TCell& cell, const int* codes, size_t count)
{
    if (cell.formulaIndex < 0)
        return false;
    const CWorkbook& workbook = sheet.Workbook();
    const TFormulaTable& formulas = workbook.FormulaTable();
    const Formula* formula = cell.formulaIndex < formulas.Count() ? formulas.GetL(cell.formulaIndex) : nullptr;
    if (!formula)
        return false;
    // Most formulas call none: no code's two bytes among the formula's
    // settles it without decoding them.
    const unsigned char* bytes = formula->TokenData();
    bool maybe = false;
    // Codes are matched low byte first: 0x0102 is looked for as 02 then 01. Starting at 1 keeps
    // formulas shorter than two bytes from being read. A match may come from bytes of some other
    // token, so it only calls for decoding.
    for (unsigned k = 1; k < formula->TokenByteLen() && !maybe; ++k)
        for (size_t c = 0; c < count && !maybe; ++c)
            maybe = bytes[k - 1] == (codes[c] & 0xFF) && bytes[k] == ((codes[c] >> 8) & 0xFF);
    if (!maybe)
        return false;
    // Reacts to tFuncVar tokens alone. The using line keeps the base's other visit overloads
    // visible, which the override would hide.
    class Finder : public FormulaEvaluation::IgnoringTokenVisitor
    {
    public:
        Finder(const int* codes, size_t count) : m_codes(codes), m_count(count) {}
        using IgnoringTokenVisitor::visit;
        void visit(const FormulaEvaluation::tFuncVar& token) override
        {
            // Once found is true it stays true, whatever tokens follow.
            for (size_t c = 0; c < m_count; ++c)
                found = found || token.code() == m_codes[c];
        }
        bool found = false;

    private:
        const int* m_codes;
        size_t m_count;
    };
    Finder finder(codes, count);
    // A failed decode does not reach the caller; a call met before the failure still counts as
    // found.
    try
    {
        formula->Accept(finder, workbook.Functions());
    }
    catch (const CsException&)
    {
        // A formula that cannot be decoded to its end: the calls met before.
    }
    return finder.found;
}

} // namespace TB_Engine
} // namespace ORX
