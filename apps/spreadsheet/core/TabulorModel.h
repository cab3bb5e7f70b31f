#pragma once
// The spreadsheet editor's per-document view state and its window onto the
// engine document: the active sheet, each sheet's selection and top-left
// cell, the range marked for copying, the sheets themselves, the fan-out of
// the engine's events to the model's observers, and the drawing record of
// every cell.
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "platform/ui/PfColor.h"

#include <memory>
#include <vector>

class CsString;
struct CellData;

namespace ORX {
namespace TB_Engine {
class ISpreadSheet;
class TB_Operation;
} // namespace TB_Engine
namespace TB_App {

class RecalcObserver;
class TabulorDocument;
class TB_ModelObserver;

class TabulorModel : public TB_Engine::TB_IDocumentObserver, public TB_Engine::TB_DocEventVisitor
{
public:
    TabulorModel();
    ~TabulorModel() override;
    TabulorModel(const TabulorModel&) = delete;
    TabulorModel& operator=(const TabulorModel&) = delete;

    // Attaches a loaded document (asserts: not null, none attached).
    void SetDocument(TabulorDocument* document);
    void Reset();
    TabulorDocument* Document() const { return m_document; }

    // Observers are owned from here on: the model deletes one that asks to
    // go and those left when it dies.
    void AddModelObserver(TB_ModelObserver* observer);
    void AddRecalcModelObserver(TB_ModelObserver* observer);
    void RemoveModelObserver(TB_ModelObserver* observer);
    const std::vector<TB_ModelObserver*>& Observers() const { return m_observers; }

    void ReceiveDocEvent(const TB_Engine::TB_DocEvent& event) override;
    // Runs the operation on the engine document; the context is reference
    // counted and the engine keeps it with the transaction.
    void ExecuteDomOperation(TB_Engine::TB_Operation& operation, TB_Engine::TB_EditContext* context);

    int NumSheets() const;
    TB_Engine::ISpreadSheet* GetSheetByIndex(int index) const;
    void BuildWorksheetsNameArray(std::vector<CsString>& names) const;
    TB_Engine::ISpreadSheet* ActiveSheet() const { return m_activeSheet; }
    int ActiveIndex() const { return m_activeIndex; }
    TB_Engine::TCellRefEx ActiveCell() const;
    void SetActiveSheet(int index);
    // Moves the active sheet by step, passing over chart sheets; nothing
    // changes when no worksheet lies that way.
    void ShiftActiveSheet(int step);
    void AddSheet(const CsString& name);
    void RemoveSheet(unsigned int index);
    void MoveSheet(unsigned int from, unsigned int to);
    void RenameSheet(unsigned int index, const CsString& name);

    const TB_Engine::TCellRange& GetSelectedRange() const;
    void SetSelectedRange(const TB_Engine::TCellRange& range);
    const TB_Engine::TCellRef& GetTopLeftCell() const;
    void SetTopLeftCell(const TB_Engine::TCellRef& cell);
    void SetCopyRange(const TB_Engine::TCellRange& range);
    void ClearCopyRange();
    // The marked range on the sheet where it was set, else the empty range.
    TB_Engine::TCellRange GetCopyRange() const;

    int GetCellFormatId(const TB_Engine::TCellRefEx& cell) const;
    int GetActiveCellFormatId() const;
    void GetActiveCellNumberFormatString(CsString& code) const;
    // Fills a freshly made record; false (record untouched) when the cell
    // has no record and no row or column format. A damaged file's format,
    // font or number-format index leaves the record's defaults for what it
    // could not read, logs one line and answers true.
    bool RequestCellData(const TB_Engine::TCellRefEx& cell, CellData& data) const;
    // The sixteen colours of the small palette (asserts a document).
    void BuildSmallColorArray(std::vector<pf::Color>& colors) const;

    void Visit(const TB_Engine::TB_DocEvent_CellValueChanged&) override {}
    void Visit(const TB_Engine::TB_DocEvent_FormatChanged&) override {}
    void Visit(const TB_Engine::TB_DocEvent_ValuesChanged&) override {}
    void Visit(const TB_Engine::TB_DocEvent_RangeValuesChanged&) override {}
    void Visit(const TB_Engine::TB_DocEvent_Replace&) override {}
    void Visit(const TB_Engine::TB_DocEvent_WorksheetRenamed&) override {}
    void Visit(const TB_Engine::TB_DocEvent_WorksheetInserted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_Recalc&) override {}
    void Visit(const TB_Engine::TB_DocEvent_RowOrColumnSizeChanged&) override {}
    void Visit(const TB_Engine::TB_DocEvent_WorksheetAboutToBeDeleted& event) override;
    void Visit(const TB_Engine::TB_DocEvent_WorksheetDeletionComplete& event) override;
    void Visit(const TB_Engine::TB_DocEvent_RowInserted&) override {}
    void Visit(const TB_Engine::TB_DocEvent_RowDeleted&) override {}
    void Visit(const TB_Engine::TB_DocEvent_ColumnInserted&) override {}
    void Visit(const TB_Engine::TB_DocEvent_ColumnDeleted&) override {}

private:
    bool fillCellData(const TB_Engine::TCellRefEx& cell, CellData& data) const;
    // Gives the workbook the active sheet's place after sheets moved.
    void followActiveSheet();

    TabulorDocument* m_document = nullptr;
    TB_Engine::ISpreadSheet* m_activeSheet = nullptr;
    int m_activeIndex = -1;
    std::vector<TB_ModelObserver*> m_observers;
    RecalcObserver* m_recalcObserver = nullptr;
    std::vector<TB_Engine::TCellRange> m_selections;
    int m_copySheetIndex = -1;
    TB_Engine::TCellRange m_copyRange;
    std::vector<TB_Engine::TCellRef> m_topLeftCells;
};

} // namespace TB_App
} // namespace ORX
