/*
 * Builds the parts of a document test around one ordered log: DocFixture owns it, while the engine
 * and any LogObserver hold references and append lines that a test then compares. Events travel
 * through ReceiveDocEvent and Accept into the matching Visit; recalculation calls arrive straight
 * at the engine's overrides. The engine calculates nothing and answers with a flag the test sets.
 * An edit is a function wrapped in LambdaOperation, which can fill its compound command with
 * setCell and numberCell. sheetSnapshot turns a sheet's state into a string, so two states compare
 * with plain equality.
 */
#pragma once
// What the document and editing tests share: a recalculation engine that
// records its calls, an observer that writes every event as a line of a log,
// a context counting its instances, simple operations, and a snapshot of a
// sheet to compare before and after undo.
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_RecalcEngine.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"

namespace zvdoc {

using namespace ORX::TB_Engine;

inline CsString text(const std::string& s)
{
    // Only the pointer is passed, not the length, so a string with an embedded zero would end
    // there.
    CsString t;
    t.append(s.c_str());
    return t;
}

// One log shared by the engine, the observers and the undo observer, so
// tests see the order of everything.
typedef std::vector<std::string> Log;

class RecordingEngine : public TB_RecalcEngine
{
public:
    explicit RecordingEngine(Log& log) : m_log(log), recalcResult(false) {}
    void Init(CWorkbook&) override { m_log.push_back("engine Init"); }
    // Const overrides can still write, because m_log is a reference and the engine's constness
    // does not reach the log behind it.
    void GlobalRecalculate(CWorkbook&) const override { m_log.push_back("engine GlobalRecalculate"); }
    void RecalculateIfNecessary() const override { m_log.push_back("engine RecalculateIfNecessary"); }
    bool RecalculateOnCellChange(CWorkbook&, const TCellRefEx& cell) const override
    {
        // Row first, then column: a change at row 2, column 3 logs "engine RecalculateOnCellChange
        // 2,3".
        m_log.push_back("engine RecalculateOnCellChange " + std::to_string(cell.row) + "," + std::to_string(cell.col));
        return recalcResult;
    }
    bool RecalculateOnMassCellChange(CWorkbook&, const CellRangeCollection& ranges) const override
    {
        // Logs the number of ranges, not of cells: one range covering twenty cells logs 1.
        m_log.push_back("engine RecalculateOnMassCellChange " + std::to_string(ranges.m_count));
        return recalcResult;
    }
    bool RecalculateVolatile(CWorkbook&) const override
    {
        m_log.push_back("engine RecalculateVolatile");
        return recalcResult;
    }
    void HandleCellFormulaChange(const TCellRefEx&) override { m_log.push_back("engine HandleCellFormulaChange"); }
    void HandleMassCellModification(const CellRangeCollection&) override
    {
        m_log.push_back("engine HandleMassCellModification");
    }
    void PreWorksheetRemoval(CWorkbook&, int) override { m_log.push_back("engine PreWorksheetRemoval"); }
    void PostWorksheetRemoval(CWorkbook&) override { m_log.push_back("engine PostWorksheetRemoval"); }
    // Neither logs nor calls the functor, so a caller finds no dependent cells.
    void VisitDirectlyDependentCells(const CellRangeCollection&, CellFunctor&) const override {}

    // Not owned; the log must outlive the engine.
    Log& m_log;
    // The answer of the three bool overrides; false until a test changes it.
    bool recalcResult;
};

// A null pointer and an empty collection both give "[]". Two ranges give, for example, "[0,0:1,2
// 3,0:3,0]", each as top left and bottom right.
inline std::string rangesText(const CellRangeCollectionPtr& ranges)
{
    std::ostringstream out;
    out << "[";
    // The pointer is tested before m_count is read, on which the null case depends.
    for (uint32_t i = 0; ranges && i < ranges->m_count; ++i)
    {
        const TCellRangeEx& r = (*ranges)[i];
        out << (i ? " " : "") << r.topLeft.row << "," << r.topLeft.col << ":" << r.bottomRight.row << ","
            << r.bottomRight.col;
    }
    out << "]";
    return out.str();
}

// Writes each event as one line: its name and its fields.
class LogObserver : public TB_IDocumentObserver, public TB_DocEventVisitor
{
public:
    // The name prefixes each line, which tells several observers on one log apart; an empty name
    // adds nothing.
    LogObserver(Log& log, const std::string& name = "") : m_log(log), m_name(name) {}
    void ReceiveDocEvent(const TB_DocEvent& event) override
    {
        // Accept calls back the Visit overload for the event's concrete type. The line is written
        // before onEvent runs, so whatever the callback logs comes after it.
        event.Accept(*this);
        if (onEvent)
            onEvent();
    }

    void Visit(const TB_DocEvent_CellValueChanged& e) override
    {
        put("CellValueChanged " + cell(e.cell));
        lastSheet = e.sheet;
    }
    void Visit(const TB_DocEvent_FormatChanged& e) override { ranges("FormatChanged", e.sheet, e.ranges); }
    void Visit(const TB_DocEvent_ValuesChanged& e) override { ranges("ValuesChanged", e.sheet, e.ranges); }
    void Visit(const TB_DocEvent_RangeValuesChanged& e) override
    {
        // Corners without brackets, such as "RangeValuesChanged 0,0:4,1"; lastRanges stays as it
        // was.
        put("RangeValuesChanged " + cell(e.range.topLeft) + ":" + cell(e.range.bottomRight));
        lastSheet = e.sheet;
    }
    void Visit(const TB_DocEvent_Replace& e) override { ranges("Replace", e.sheet, e.ranges); }
    void Visit(const TB_DocEvent_WorksheetRenamed& e) override
    {
        put("WorksheetRenamed " + std::to_string(e.sheetIndex));
    }
    void Visit(const TB_DocEvent_WorksheetInserted& e) override
    {
        put("WorksheetInserted " + std::to_string(e.sheetIndex));
    }
    void Visit(const TB_DocEvent_Recalc&) override { put("Recalc"); }
    void Visit(const TB_DocEvent_RowOrColumnSizeChanged& e) override
    {
        ranges("RowOrColumnSizeChanged", e.sheet, e.ranges);
    }
    void Visit(const TB_DocEvent_WorksheetAboutToBeDeleted& e) override
    {
        put("WorksheetAboutToBeDeleted " + std::to_string(e.sheetIndex));
    }
    void Visit(const TB_DocEvent_WorksheetDeletionComplete&) override { put("WorksheetDeletionComplete"); }
    void Visit(const TB_DocEvent_RowInserted& e) override { structure("RowInserted", e); }
    void Visit(const TB_DocEvent_RowDeleted& e) override { structure("RowDeleted", e); }
    void Visit(const TB_DocEvent_ColumnInserted& e) override { structure("ColumnInserted", e); }
    void Visit(const TB_DocEvent_ColumnDeleted& e) override { structure("ColumnDeleted", e); }

    Log& m_log;
    std::string m_name;
    // Optional; an empty function is skipped. It runs inside the notification, so it can look at
    // the document in the middle of an edit.
    std::function<void()> onEvent;
    // Keeps its former value through rename, insert, delete and recalculation events of
    // worksheets, so it can stem from an earlier event.
    const ISpreadSheet* lastSheet = nullptr;
    // A raw pointer that does not keep the collection alive: compare its address, and read through
    // it only while something else holds the ranges.
    const CellRangeCollection* lastRanges = nullptr;

private:
    static std::string cell(const TCellRef& c) { return std::to_string(c.row) + "," + std::to_string(c.col); }
    void put(const std::string& line) { m_log.push_back(m_name.empty() ? line : m_name + " " + line); }
    void ranges(const std::string& name, const ISpreadSheet* sheet, const CellRangeCollectionPtr& r)
    {
        put(name + " " + rangesText(r));
        lastSheet = sheet;
        lastRanges = r.get();
    }
    // Shared by the four row and column events. Two rows inserted from row 3 log "RowInserted 3+2"
    // and then the ranges.
    void structure(const std::string& name, const TB_DocEvent_Structure& e)
    {
        put(name + " " + std::to_string(e.first) + "+" + std::to_string(e.count) + " " + rangesText(e.ranges));
        lastSheet = e.sheet;
        lastRanges = e.ranges.get();
    }
};

// A cell-value context that counts the living instances: with the tests
// holding no reference of their own, that is the number of living
// transactions.
class CountingContext : public TB_EditContext_EditCellValue
{
public:
    CountingContext(ISpreadSheet* sheet, const TCellRef& cell) : TB_EditContext_EditCellValue(sheet, cell)
    {
        ++live();
    }
    ~CountingContext() override { --live(); }
    static int& live()
    {
        // A static inside an inline member is one object for the whole program. It is not reset
        // between tests, so a context left alive in one test still counts in the next.
        static int count = 0;
        return count;
    }
};

// Counts the edits stored.
class StoreCounter : public UndoStackObserver
{
public:
    // The counter belongs to the test and must outlive the observer. Undo, redo and reset leave it
    // unchanged.
    explicit StoreCounter(int& count) : m_count(count) {}
    void Reset() override {}
    void Store(TB_Transaction*) override { ++m_count; }
    void Undo(CWorkbook&) override {}
    void Redo(CWorkbook&) override {}

private:
    int& m_count;
};

// Runs a function as the operation.
class LambdaOperation : public TB_Operation
{
public:
    // The function is kept until Execute, so variables it captures by reference must still exist
    // then.
    explicit LambdaOperation(std::function<void(CWorkbook&, TB_CompoundCommand&)> f) : m_f(f) {}
    void Execute(CWorkbook& workbook, TB_CompoundCommand& commands) override { m_f(workbook, commands); }

private:
    std::function<void(CWorkbook&, TB_CompoundCommand&)> m_f;
};

// Applies a cell command and keeps it when it changed something, as the
// actions do.
inline void setCell(CWorkbook& workbook, TB_CompoundCommand& commands, int sheet, const TCell& cell)
{
    // Apply comes first because its result decides who ends up with the command: the compound on
    // true, this function, which deletes it, on false. An edit that changes nothing therefore adds
    // no command.
    TB_Command* command = new TB_Command_SetCell(sheet, cell);
    if (command->Apply(workbook))
        commands.AddCommand(command);
    else
        delete command;
}

inline TCell numberCell(int row, int col, double value)
{
    TCell cell(row, col);
    // Only the value is set; format and formula stay as the TCell constructor leaves them.
    cell.value = TCellData::Number(value);
    return cell;
}

// Everything of a sheet an edit may change, in a comparable text.
inline std::string sheetSnapshot(const ISpreadSheet& sheet)
{
    std::ostringstream out;
    for (const auto& entry : sheet)
    {
        const TCell& c = entry.second;
        // Format and formula are written as indices, so snapshots are meant for comparison within
        // one workbook. The value goes in as type and Bits(), since a double printed with the
        // stream's default six digits would hide small differences.
        out << c.Row() << "," << c.Col() << " f" << c.formatIndex << " x" << c.formulaIndex << " t" << c.value.type
            << " " << c.value.Bits() << ";";
    }
    out << "|rows";
    // Written per run as first-last:size/format/outline/hidden, for example "0-4:20/1/0/0". Equal
    // rows split into different runs give different text.
    for (const auto& run : sheet.Rows())
        out << " " << run.first << "-" << run.last << ":" << run.info.size << "/" << run.info.cellFormatIndex << "/"
            << run.info.outlineLevel << "/" << run.info.hidden;
    out << "|cols";
    for (const auto& run : sheet.Columns())
        out << " " << run.first << "-" << run.last << ":" << run.info.size << "/" << run.info.cellFormatIndex << "/"
            << run.info.outlineLevel << "/" << run.info.hidden;
    out << "|defaults " << sheet.DefaultRowHeight() << "," << sheet.DefaultColumnWidth();
    return out.str();
}

// A document over the default strings and a recording engine, with a new
// workbook.
struct DocFixture
{
    // Members are built in declaration order, so log must stand before engine, and strings and
    // engine before dom. Destruction runs backwards, so the document goes while its engine and the
    // log still exist.
    DocFixture() : engine(log), dom(strings, engine) { dom.CreateWorkbook(); }
    // Looked up on each call instead of cached, so it follows the document's current workbook;
    // there must be one.
    CWorkbook& workbook() { return *dom.Workbook(); }
    ISpreadSheet& sheet(int i = 0) { return *workbook().Sheet(i); }

    Log log;
    DefaultWorkbookStrings strings;
    RecordingEngine engine;
    Tabulor_DOM dom;
};

} // namespace zvdoc
