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
    if (m_before && !m_before())
        return false;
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
    // The table's index, once entered.
    int index;
};

struct SheetTableWrites::KeptFormula
{
    Formula formula;
    int row, column;
    int index;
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
    m_strings.push_back(KeptString{std::move(owned), merge, row, column, -1});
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
    m_formulas.push_back(KeptFormula{std::move(*owned), row, column, -1});
    return static_cast<int>(m_formulas.size() - 1);
}

const Formula* SheetTableWrites::GetFormula(int index) const
{
    if (!Deferred())
        return m_workbook.FormulaTable().GetL(index);
    if (index < 0 || static_cast<size_t>(index) >= m_formulas.size())
        throw CsException(22541);
    return &m_formulas[static_cast<size_t>(index)].formula;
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
    Enter();
    Give(sheet, record);
}

void SheetTableWrites::Enter()
{
    ORX::TB_Engine::TB_StringTable& strings = m_workbook.StringTable();
    for (KeptString& kept : m_strings)
        kept.index =
            kept.merge ? strings.AddL(kept.text.release()) : strings.addWithoutMerging(kept.text.release(), nullptr);
    for (KeptFormula& kept : m_formulas)
        kept.index = m_workbook.FormulaTable().AddL(std::move(kept.formula));
}

namespace {

// Finds the stored cells of places asked for mostly in ascending order (as
// a file lists its cells) by one walk through the sheet, instead of a search
// for each; a place before the walk's is looked up alone. A change gives a
// cell a table index, which never makes it an empty record, so it is made in
// place as SetCellL would make it.
class CellWalk
{
public:
    explicit CellWalk(ISpreadSheet& sheet) : m_sheet(sheet), m_at(sheet.begin()), m_end(sheet.end()) {}

    // Calls change(TCell&) on a copy of the stored cell at row, column, when
    // there is one, and stores the copy when change returns true.
    template <class Change>
    void Visit(int row, int column, Change change)
    {
        const int key = TCell::MakeKey(row, column);
        if (key >= m_key)
        {
            m_key = key;
            while (m_at != m_end && m_at->first < key)
                ++m_at;
            if (m_at == m_end || m_at->first != key)
                return;
            TCell cell = m_at->second;
            if (change(cell))
                m_at->second = cell;
            return;
        }
        TCell cell(row, column);
        if (m_sheet.GetCellCopy(cell) && change(cell))
            m_sheet.SetCellL(cell);
    }

private:
    ISpreadSheet& m_sheet;
    ISpreadSheet::iterator m_at, m_end;
    int m_key = -1;
};

} // namespace

void SheetTableWrites::Give(ISpreadSheet& sheet, SheetOpaqueFilterData& record)
{
    // The cells get their indices in the order the entries were kept; a cell
    // gets its index only while it still holds the place it was given (a
    // later cell at the same reference replaces it, as it does in a load of
    // one sheet at a time).
    {
        CellWalk walk(sheet);
        for (size_t i = 0; i < m_strings.size(); ++i)
        {
            const KeptString& kept = m_strings[i];
            const TCellData place = TCellData::String(static_cast<int>(i));
            const TCellData given = TCellData::String(kept.index);
            walk.Visit(kept.row, kept.column, [&](TCell& cell) {
                if (!(cell.value == place))
                    return false;
                cell.value = given;
                return true;
            });
            // A formula kept as text keeps its cached value too.
            if (record.formulas.empty())
                continue;
            const auto found = record.formulas.find(TCell::MakeKey(kept.row, kept.column));
            if (found != record.formulas.end() && found->second.type == static_cast<uint32_t>(TCellData::EString) &&
                found->second.valueBits == place.Bits())
                found->second.valueBits = given.Bits();
        }
    }
    m_strings.clear();
    {
        CellWalk walk(sheet);
        for (size_t i = 0; i < m_formulas.size(); ++i)
        {
            const KeptFormula& kept = m_formulas[i];
            walk.Visit(kept.row, kept.column, [&](TCell& cell) {
                if (cell.formulaIndex != static_cast<int>(i))
                    return false;
                cell.formulaIndex = kept.index;
                return true;
            });
        }
    }
    m_formulas.clear();
}

} } // namespace ORX::XlsXFilter
