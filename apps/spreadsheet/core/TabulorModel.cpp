/*
 * Keeps the active sheet, selections and top-left cells in step with the engine workbook and turns
 * cells into records ready for drawing. Attaching a document registers the model with the DOM;
 * each engine event then updates the model first and is passed down the observer list afterwards.
 * Per-sheet state sits in two lists addressed by sheet position, so adding, removing or moving a
 * sheet through the model changes the lists along with the workbook. The active sheet is held as
 * pointer and index: when positions shift, the index is found again from the pointer and written
 * back to the workbook.
 */
#include "apps/spreadsheet/core/TabulorModel.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/CellData.h"
#include "apps/spreadsheet/core/RecalcObserver.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TCellFacade.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <string>

CellData::~CellData()
{
    // The record owns its text, the string fillCellData stores from GetCellTextForDisplay. A null
    // text needs no check, since delete ignores null.
    delete text;
}

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

TabulorModel::TabulorModel() {}

TabulorModel::~TabulorModel()
{
    if (m_document && m_document->GetDom())
        m_document->GetDom()->RemoveDocumentObserver(this);
    // Taken off the list before it is deleted, else the loop below would delete it a second time.
    RemoveModelObserver(m_recalcObserver);
    delete m_recalcObserver;
    for (TB_ModelObserver* observer : m_observers)
        delete observer;
}

// The model keeps the document pointer without owning it: neither Reset nor the destructor deletes
// the document. A second document can be attached only after Reset.
void TabulorModel::SetDocument(TabulorDocument* document)
{
    ZV_ASSERT(document, "Document pointer can't be NULL. Call Reset() to reset DOM object to none");
    ZV_ASSERT(!m_document, "Model shold be reset befor secondary using");
    m_document = document;
    Tabulor_DOM* dom = document->GetDom();
    dom->AddDocumentObserver(this);
    m_recalcObserver = new RecalcObserver(*dom);
    // Goes to the front so that it handles an event before the observers already on the list,
    // which survive a Reset and may still be there.
    m_observers.insert(m_observers.begin(), m_recalcObserver);
    CWorkbook* workbook = document->GetWorkbook();
    m_activeIndex = static_cast<short>(workbook->GetActiveSheetIndex());
    m_activeSheet = workbook->Sheet(m_activeIndex);
    // Reset leaves both lists as they were, so they are emptied here and rebuilt with one entry a
    // sheet. Each selection starts as the single active cell the sheet itself records.
    m_selections.clear();
    m_topLeftCells.clear();
    for (int i = 0; i < workbook->SheetCount(); ++i)
    {
        const TCellRef active = workbook->Sheet(i)->GetActiveCell();
        m_topLeftCells.push_back(TCellRef(0, 0));
        m_selections.push_back(TCellRange(active, active));
    }
}

// Detaches from the DOM and deletes the recalculation observer, which was built on that DOM;
// SetDocument makes a new one. Other observers stay on the list. Without a document only the sheet
// fields are cleared, so a repeated call does no harm.
void TabulorModel::Reset()
{
    if (m_document)
    {
        if (Tabulor_DOM* dom = m_document->GetDom())
        {
            dom->SetUndoObserver(nullptr);
            dom->RemoveDocumentObserver(this);
        }
        RemoveModelObserver(m_recalcObserver);
        delete m_recalcObserver;
        m_recalcObserver = nullptr;
    }
    m_document = nullptr;
    m_activeSheet = nullptr;
    m_activeIndex = -1;
}

void TabulorModel::AddModelObserver(TB_ModelObserver* observer)
{
    m_observers.push_back(observer);
}

void TabulorModel::AddRecalcModelObserver(TB_ModelObserver* observer)
{
    m_observers.insert(m_observers.begin(), observer);
}

// Only takes the pointer off the list; deleting the observer is then up to the caller, as Reset
// and the destructor do. Null or an unknown observer changes nothing.
void TabulorModel::RemoveModelObserver(TB_ModelObserver* observer)
{
    if (!observer)
        return;
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TabulorModel::ReceiveDocEvent(const TB_DocEvent& event)
{
    // The model's own Visit methods run first, so observers already see the updated active sheet
    // and index when they handle the event.
    event.Accept(*this);
    // Observers that answer false go; the list is walked by index since an
    // observer may add another while it handles the event.
    for (size_t i = 0; i < m_observers.size(); ++i)
    {
        TB_ModelObserver* observer = m_observers[i];
        if (observer && !observer->ReceiveAndKeep(event))
        {
            // The member points at the same object; clearing it keeps Reset and the destructor
            // from deleting it again.
            if (observer == m_recalcObserver)
                m_recalcObserver = nullptr;
            delete observer;
            // The slot is emptied, not erased, so that the places of the observers still to be
            // called do not shift during the walk. The empty slots are removed in one go after it.
            m_observers[i] = nullptr;
        }
    }
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), nullptr), m_observers.end());
}

void TabulorModel::ExecuteDomOperation(TB_Operation& operation, TB_EditContext* context)
{
    m_document->GetDom()->Execute(operation, TB_EditContextPtr(context));
}

int TabulorModel::NumSheets() const
{
    return m_document->GetWorkbook()->SheetCount();
}

ISpreadSheet* TabulorModel::GetSheetByIndex(int index) const
{
    return m_document->GetWorkbook()->Sheet(index);
}

// Appends without clearing, and includes sheets of every type, so a name's place equals its sheet
// index only when the vector arrives empty.
void TabulorModel::BuildWorksheetsNameArray(std::vector<CsString>& names) const
{
    CWorkbook* workbook = m_document->GetWorkbook();
    for (int i = 0; i < workbook->SheetCount(); ++i)
        names.push_back(workbook->Sheet(i)->Name());
}

// The cell comes from the sheet, not from the model's selection list, and the result carries the
// sheet pointer, so it can be handed straight to GetCellFormatId or RequestCellData. An active
// sheet must be set.
TCellRefEx TabulorModel::ActiveCell() const
{
    const TCellRef cell = m_activeSheet->GetActiveCell();
    return TCellRefEx(cell.row, cell.col, m_activeSheet);
}

void TabulorModel::SetActiveSheet(int index)
{
    CWorkbook* workbook = m_document->GetWorkbook();
    m_activeSheet = workbook->Sheet(index);
    m_activeIndex = index;
    workbook->SetActSheetAndMarkWindowDirty(static_cast<short>(index));
}

void TabulorModel::ShiftActiveSheet(int step)
{
    // A step of 0 would keep the loop below on the same index for ever if that sheet were of a
    // type it passes over.
    if (step == 0)
        return;
    CWorkbook* workbook = m_document->GetWorkbook();
    const int count = workbook->SheetCount();
    // With 4 sheets, sheet 1 active and step 1, a sheet 2 of type 2 is passed over and sheet 3
    // becomes active. If the loop runs off either end, the active sheet stays.
    for (int i = m_activeIndex + step; i >= 0 && i < count; i += step)
    {
        const int type = workbook->Sheet(i)->GetSheetType();
        if (type != 1 && type != 2)
        {
            SetActiveSheet(i);
            return;
        }
    }
}

void TabulorModel::AddSheet(const CsString& name)
{
    const int before = NumSheets();
    // The sheet is inserted at the end, so its entries are appended. They go in before the
    // insertion so that code reading the lists while it runs finds an entry for the new sheet.
    m_topLeftCells.push_back(TCellRef(0, 0));
    m_selections.push_back(TCellRange(0, 0, 0, 0));
    try
    {
        m_document->GetDom()->InsertWorksheet(name, before);
    }
    catch (...)
    {
        // A name the workbook refuses adds no sheet: the per-sheet lists
        // stay one entry a sheet.
        if (NumSheets() == before)
        {
            m_topLeftCells.pop_back();
            m_selections.pop_back();
        }
        throw;
    }
    // The engine makes a sheet with its own narrow defaults; a sheet added
    // here gets the default row height and column width of the workbook's
    // first worksheet, as a new workbook's first sheet or the file's has.
    CWorkbook* workbook = m_document->GetWorkbook();
    ISpreadSheet* added = workbook->Sheet(NumSheets() - 1);
    for (int i = 0; added && i < NumSheets() - 1; ++i)
    {
        const ISpreadSheet* sheet = workbook->Sheet(i);
        if (sheet && sheet->GetSheetType() == ISpreadSheet::SheetType(0))
        {
            added->SetDefaultRowHeight(sheet->DefaultRowHeight());
            added->SetDefaultColumnWidth(sheet->DefaultColumnWidth());
            break;
        }
    }
}

void TabulorModel::RemoveSheet(unsigned int index)
{
    if (index < m_selections.size())
        m_selections.erase(m_selections.begin() + index);
    if (index < m_topLeftCells.size())
        m_topLeftCells.erase(m_topLeftCells.begin() + index);
    // The copy range is tied to a sheet position, not to a sheet; once positions shift it could
    // appear on a different sheet.
    ClearCopyRange();
    m_document->GetDom()->DeleteWorksheet(static_cast<int>(index));
}

// Moves the sheet's entries in both lists the same way as the sheet. With 4 sheets, moving 0 to 3
// turns entries a, b, c, d into b, c, d, a; a target of 9 is held to 3 and gives the same result.
void TabulorModel::MoveSheet(unsigned int from, unsigned int to)
{
    const int count = NumSheets();
    if (from < m_selections.size() && from < m_topLeftCells.size())
    {
        const size_t last = m_selections.size() - 1;
        const size_t target = std::min<size_t>(to, last);
        // A copy, not a reference: the erase on the next line moves the later entries over this
        // place.
        const TCellRange selection = m_selections[from];
        m_selections.erase(m_selections.begin() + from);
        m_selections.insert(m_selections.begin() + std::min(target, m_selections.size()), selection);
        const TCellRef topLeft = m_topLeftCells[from];
        m_topLeftCells.erase(m_topLeftCells.begin() + from);
        m_topLeftCells.insert(m_topLeftCells.begin() + std::min(target, m_topLeftCells.size()), topLeft);
    }
    ClearCopyRange();
    const bool movedActive = static_cast<int>(from) == m_activeIndex;
    // Through the document: the undo history, which addresses sheets by
    // position, goes with the old order.
    m_document->GetDom()->ReorderWorksheet(static_cast<int>(from), static_cast<int>(to));
    if (movedActive)
        m_activeIndex = std::min(static_cast<int>(to), count - 1);
    else
    {
        // Another sheet moved across the active one shifts its place: the
        // index follows the sheet, else edits would land on the sheet now at
        // the old place while the view shows the active one.
        const int index = m_document->GetWorkbook()->SheetIndex(m_activeSheet);
        if (index >= 0)
            m_activeIndex = index;
    }
    m_document->GetWorkbook()->SetActSheetAndMarkWindowDirty(static_cast<short>(m_activeIndex));
}

void TabulorModel::RenameSheet(unsigned int index, const CsString& name)
{
    m_document->GetDom()->RenameWorksheet(static_cast<int>(index), name);
}

// Needs an active sheet: the index is -1 after Reset, and the cast turns that into a place far
// outside the list. The reference does not outlive a change to the list, such as AddSheet or
// RemoveSheet.
const TCellRange& TabulorModel::GetSelectedRange() const
{
    return m_selections[static_cast<size_t>(m_activeIndex)];
}

void TabulorModel::SetSelectedRange(const TCellRange& range)
{
    m_selections[static_cast<size_t>(m_activeIndex)] = range;
}

const TCellRef& TabulorModel::GetTopLeftCell() const
{
    return m_topLeftCells[static_cast<size_t>(m_activeIndex)];
}

void TabulorModel::SetTopLeftCell(const TCellRef& cell)
{
    m_topLeftCells[static_cast<size_t>(m_activeIndex)] = cell;
}

void TabulorModel::SetCopyRange(const TCellRange& range)
{
    m_copySheetIndex = m_activeIndex;
    m_copyRange = range;
}

void TabulorModel::ClearCopyRange()
{
    m_copySheetIndex = m_activeIndex;
    m_copyRange = TCellRange();
}

TCellRange TabulorModel::GetCopyRange() const
{
    return m_copySheetIndex == m_activeIndex ? m_copyRange : TCellRange();
}

void TabulorModel::Visit(const TB_DocEvent_WorksheetInserted& event)
{
    CWorkbook* workbook = m_document->GetWorkbook();
    // A sheet inserted at the active position becomes the active one and the index stays.
    // Otherwise the shown sheet stays and its index is looked up: with sheet 2 active, an
    // insertion at 0 makes it 3.
    if (event.sheetIndex == m_activeIndex)
        m_activeSheet = workbook->Sheet(m_activeIndex);
    else
        m_activeIndex = workbook->SheetIndex(m_activeSheet);
    followActiveSheet();
}

void TabulorModel::Visit(const TB_DocEvent_WorksheetAboutToBeDeleted& event)
{
    if (event.sheetIndex != m_activeIndex)
        return;
    // Moves off the sheet while it still exists, to the right or, from the last place, to the
    // left. The index is still in the old numbering: deleting active sheet 1 of 3 gives 2 here,
    // and WorksheetDeletionComplete then corrects it to 1.
    ShiftActiveSheet(m_activeIndex == NumSheets() - 1 ? -1 : 1);
}

void TabulorModel::Visit(const TB_DocEvent_WorksheetDeletionComplete&)
{
    m_activeIndex = m_document->GetWorkbook()->SheetIndex(m_activeSheet);
    followActiveSheet();
}

void TabulorModel::followActiveSheet()
{
    // The workbook keeps the active sheet by its place too (a save opens on
    // it): a sheet put in or taken out before the one shown moves that place.
    if (m_activeIndex >= 0)
        m_document->GetWorkbook()->SetActSheetAndMarkWindowDirty(static_cast<short>(m_activeIndex));
}

namespace {

// The format index a row or column run gives the cell, else -1.
int lineFormat(const ISpreadSheet& sheet, int row, int col)
{
    // The row wins over the column: with format 7 on the row and 9 on the column the cell gets 7,
    // and 9 only when the row has no entry or holds -1.
    const TRowColInfo* rowInfo = sheet.Rows().Find(row);
    if (rowInfo && rowInfo->cellFormatIndex != -1)
        return rowInfo->cellFormatIndex;
    const TRowColInfo* colInfo = sheet.Columns().Find(col);
    if (colInfo && colInfo->cellFormatIndex != -1)
        return colInfo->cellFormatIndex;
    return -1;
}

void fillBorder(CellDataBorder& border, int32_t style, const TB_Color& color, const CWorkbook& workbook)
{
    border.style = style;
    // Style 0 leaves the colour and weight of the record as they were.
    if (style == 0)
        return;
    border.color = resolve(color, workbook, 0);
    border.weight = style == 2 ? 2 : style == 5 ? 3 : 1;
}

} // namespace

int TabulorModel::GetCellFormatId(const TCellRefEx& ref) const
{
    TCell cell(ref.row, ref.col);
    int index = -1;
    // A cell with its own record uses that record's format, even where its row or column has
    // another. An index of -1 from either source is reported as format 0.
    if (ref.sheet->GetCellCopy(cell))
        index = cell.formatIndex;
    else
        index = lineFormat(*ref.sheet, ref.row, ref.col);
    return index == -1 ? 0 : index;
}

int TabulorModel::GetActiveCellFormatId() const
{
    return GetCellFormatId(ActiveCell());
}

// Format 0 is not looked up: the default-constructed format supplies the number-format index.
// Exceptions from the tables pass to the caller, unlike in RequestCellData.
void TabulorModel::GetActiveCellNumberFormatString(CsString& code) const
{
    code.clear();
    const CWorkbook& workbook = *m_document->GetWorkbook();
    TCellFormat format;
    const int id = GetActiveCellFormatId();
    if (id > 0)
        workbook.CellFormatTable().GetL(id, format);
    const ExcelContentFormat* numberFormat = workbook.FormatTable().GetL(format.contentFormatIndex);
    if (numberFormat)
        code.append(numberFormat->GetOriginalFormatCode());
}

bool TabulorModel::RequestCellData(const TCellRefEx& ref, CellData& data) const
{
    try
    {
        return fillCellData(ref, data);
    }
    catch (const CsException& e)
    {
        // A damaged file's table index: the cell keeps what could be read
        // and the grid goes on drawing.
        const std::string line = "cell " + std::to_string(ref.row) + "," + std::to_string(ref.col) +
                                 ": a format, font or number-format index outside its table (" +
                                 std::to_string(e.m_code) + ")";
        ChLogFunction(line.c_str(), 0, ChLogLevelWarning, __FILE__, __LINE__);
        return true;
    }
}

// Fills the record in stages: fill and borders, then value and text, then font and alignment. The
// order matters when a table lookup throws, since RequestCellData keeps what was set before it: a
// bad font index still leaves the text and number in place.
bool TabulorModel::fillCellData(const TCellRefEx& ref, CellData& data) const
{
    if (!ref.sheet)
        return false;
    const ISpreadSheet& sheet = *ref.sheet;
    TCell cell(ref.row, ref.col);
    const bool hasRecord = sheet.GetCellCopy(cell);
    int index = -1;
    if (hasRecord)
        index = cell.formatIndex;
    else
    {
        index = lineFormat(sheet, ref.row, ref.col);
        // Leaves before the first write to the record, which keeps it untouched when the answer is
        // false.
        if (index == -1)
            return false;
    }
    data.isDefault = false;
    const CWorkbook& workbook = *m_document->GetWorkbook();
    TCellFormat format;
    if (index > 0)
        workbook.CellFormatTable().GetL(index, format);

    data.fillColor = resolve(format.GetEffectiveCellColorID(), workbook, 0x00FFFFFF);
    fillBorder(data.topBorder, format.topBorderStyle, format.topBorderColor, workbook);
    fillBorder(data.rightBorder, format.rightBorderStyle, format.rightBorderColor, workbook);
    fillBorder(data.bottomBorder, format.bottomBorderStyle, format.bottomBorderColor, workbook);
    fillBorder(data.leftBorder, format.leftBorderStyle, format.leftBorderColor, workbook);
    // An empty cell formatted through its row or column needs only fill and borders.
    if (!hasRecord)
        return true;

    const ExcelContentFormat* numberFormat = nullptr;
    if (index > 0)
        numberFormat = workbook.FormatTable().GetL(format.contentFormatIndex);
    const TCellData& value = cell.value;
    data.isNumber = value.type == TCellData::ENumber;
    const double number = data.isNumber ? value.GetNumber() : 0;
    // Set for a date format when the value is not a number above 0: -3, 0 or a text sets it, 44000
    // does not.
    data.cannotShowDate = numberFormat && numberFormat->IsDateFormat() && !(data.isNumber && number > 0);

    // The pointer is overwritten without freeing an earlier string, so a record must not be filled
    // twice.
    data.text = TCellFacade(sheet, TCellRef(ref.row, ref.col)).GetCellTextForDisplay(false);

    // The section of the number format that applies to the value.
    const ExcelContentFormatClause* clause = nullptr;
    if (numberFormat)
        clause = data.isNumber ? numberFormat->GetRelevantNumericClause(number) : numberFormat->GetTextClause();
    data.number = number;
    data.isGeneral = data.isNumber && (!numberFormat || (clause && clause->clauseType == ExcelContentFormatClause::EGeneral));

    TCellFont font;
    font.Clear();
    workbook.FontTable().GetL(format.fontIndex, font);
    data.fontSize = static_cast<uint16_t>(font.height);
    // A colour in the applicable number-format section takes precedence over the font's: under
    // 0;[Red]-0 the value -5 is drawn in the section's red, while 5 keeps the font colour.
    if (clause && clause->color && clause->color->colorIndex != -1)
    {
        unsigned rgb = 0;
        workbook.ColorTable().GetL(clause->color->colorIndex, rgb);
        data.textColor = rgb;
    }
    else
        data.textColor = resolve(font.color, workbook, 0);
    data.fontName = workbook.FontNameTable().GetL(font.nameIndex);
    data.isBold = font.weight == 700;
    data.isItalic = (font.styleFlags & 8u) != 0;
    // The low three bits hold the underline kind, 8 is italic and 16 strikeout; flags of 24
    // therefore mean italic and struck out. The accounting underlines are reduced to plain single
    // and double.
    switch (font.styleFlags & 7u)
    {
    case TCellFont::ESingle:
    case TCellFont::ESingleAccounting:
        data.underline = 1;
        break;
    case TCellFont::EDouble:
    case TCellFont::EDoubleAccounting:
        data.underline = 2;
        break;
    default:
        data.underline = 0;
    }
    data.strikeout = (font.styleFlags & 16u) != 0;

    data.verAlign = format.verAlign;
    data.horAlign = format.horAlign;
    // General alignment is settled by the value: booleans and errors are centred, numbers go
    // right, or left when a text section applies. Other values keep the general setting.
    if (data.horAlign == TCellFormat::EHorGeneral)
    {
        if (value.type == TCellData::EBoolean || value.type == TCellData::EError)
            data.horAlign = TCellFormat::EHorCentre;
        else if (data.isNumber)
            data.horAlign = clause && clause->clauseType == ExcelContentFormatClause::EText ? TCellFormat::EHorLeft
                                                                                           : TCellFormat::EHorRight;
    }
    data.wrapText = format.wrapText;
    return true;
}

void TabulorModel::BuildSmallColorArray(std::vector<pf::Color>& colors) const
{
    ZV_ASSERT(m_document, "Model should be initialized");
    static const unsigned char kPalette[16][3] = {
        {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0},
        {255, 0, 255},   {0, 255, 255},   {128, 0, 0},     {0, 128, 0},     {0, 0, 128},     {128, 128, 0},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {128, 128, 128}};
    // Appends to the caller's vector, scaling each channel from 0-255 to 0-1: 128 becomes about
    // 0.502. Alpha is 1, fully opaque.
    for (const auto& c : kPalette)
        colors.push_back(pf::Color{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1});
}

} // namespace TB_App
} // namespace ORX
