#include "openxml/xlsx/XlsxSheetWrites.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "openxml/xlsx/XlsxRecords.h"

namespace ORX { namespace XlsXFilter {

using ::ORX::TB_Engine::Formula;
using ::ORX::TB_Engine::ISpreadSheet;
using ::ORX::TB_Engine::TCell;
using ::ORX::TB_Engine::TCellData;

bool SheetTurns::WaitFor(size_t sheet)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, sheet] { return m_next >= sheet || m_failed < sheet; });
    return m_failed >= sheet;
}

void SheetTurns::Written(size_t sheet)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_next = sheet + 1;
    }
    m_changed.notify_all();
}

void SheetTurns::Failed(size_t sheet)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (sheet < m_failed)
            m_failed = sheet;
    }
    m_changed.notify_all();
}

struct SheetTableWrites::KeptString
{
    std::unique_ptr<CsString> text;
    bool merge;
    int row, column;
};

struct SheetTableWrites::KeptFormula
{
    std::unique_ptr<Formula> formula;
    int row, column;
};

SheetTableWrites::SheetTableWrites(ORX::TB_Engine::CWorkbook& workbook, SheetTurns* turns, size_t sheet)
    : m_workbook(workbook), m_turns(turns), m_sheet(sheet)
{
}

SheetTableWrites::~SheetTableWrites()
{
}

int SheetTableWrites::AddString(CsString* text, bool merge, int row, int column)
{
    std::unique_ptr<CsString> owned(text);
    if (!Deferred())
    {
        ORX::TB_Engine::TB_StringTable& table = m_workbook.StringTable();
        return merge ? table.AddL(owned.release()) : table.addWithoutMerging(owned.release(), nullptr);
    }
    m_strings.push_back(KeptString{std::move(owned), merge, row, column});
    return static_cast<int>(m_strings.size() - 1);
}

int SheetTableWrites::AddFormula(Formula* formula, int row, int column)
{
    std::unique_ptr<Formula> owned(formula);
    if (!Deferred())
    {
        try
        {
            return m_workbook.FormulaTable().AddL(owned.release());
        }
        catch (const CsException&)
        {
            return -1;
        }
    }
    if (!owned)
        return -1;
    m_formulas.push_back(KeptFormula{std::move(owned), row, column});
    return static_cast<int>(m_formulas.size() - 1);
}

const Formula* SheetTableWrites::GetFormula(int index) const
{
    if (!Deferred())
        return m_workbook.FormulaTable().GetL(index);
    if (index < 0 || static_cast<size_t>(index) >= m_formulas.size())
        throw CsException(22541);
    return m_formulas[static_cast<size_t>(index)].formula.get();
}

void SheetTableWrites::TakeTurn(ISpreadSheet& sheet, SheetOpaqueFilterData& record)
{
    if (!Deferred())
        return;
    if (!m_turns->WaitFor(m_sheet))
        throw SheetLoadAbandoned();
    Write(sheet, record);
    m_direct = true;
}

void SheetTableWrites::Write(ISpreadSheet& sheet, SheetOpaqueFilterData& record)
{
    // The entries go in as they were kept; a cell gets its index only while
    // it still holds the place it was given (a later cell at the same
    // reference replaces it, as it does in a load of one sheet at a time).
    ORX::TB_Engine::TB_StringTable& strings = m_workbook.StringTable();
    for (size_t i = 0; i < m_strings.size(); ++i)
    {
        KeptString& kept = m_strings[i];
        const int index =
            kept.merge ? strings.AddL(kept.text.release()) : strings.addWithoutMerging(kept.text.release(), nullptr);
        const TCellData place = TCellData::String(static_cast<int>(i));
        TCell cell(kept.row, kept.column);
        if (sheet.GetCellCopy(cell) && cell.value == place)
        {
            cell.value = TCellData::String(index);
            sheet.SetCellL(cell);
        }
        // A formula kept as text keeps its cached value too.
        const auto found = record.formulas.find(cell.key);
        if (found != record.formulas.end() && found->second.type == static_cast<uint32_t>(TCellData::EString) &&
            found->second.valueBits == place.Bits())
            found->second.valueBits = TCellData::String(index).Bits();
    }
    m_strings.clear();
    for (size_t i = 0; i < m_formulas.size(); ++i)
    {
        KeptFormula& kept = m_formulas[i];
        int index;
        try
        {
            index = m_workbook.FormulaTable().AddL(kept.formula.release());
        }
        catch (const CsException&)
        {
            index = -1;
        }
        TCell cell(kept.row, kept.column);
        if (sheet.GetCellCopy(cell) && cell.formulaIndex == static_cast<int>(i))
        {
            cell.formulaIndex = index;
            sheet.SetCellL(cell);
        }
    }
    m_formulas.clear();
}

} } // namespace ORX::XlsXFilter
