#pragma once
// Worksheets loaded side by side, each on a thread of its own, fill the
// workbook's string and formula tables in exactly the order a load of one
// sheet after the other does, so that every index the cells hold, and every
// table a save writes, is the same whichever way the book was loaded.
//
// A sheet's load keeps its table entries back (the cells hold places in its
// own lists) until every sheet before it has written its entries; then its
// entries go into the tables and its cells get their table indices. A write
// that cannot be kept back (the fonts of a rich text, a string a formula
// text holds) waits for that turn first, and the rest of the sheet then
// writes directly.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CsString;

namespace ORX {
namespace TB_Engine { class CWorkbook; class ISpreadSheet; class Formula; }
namespace XlsXFilter {

class SheetOpaqueFilterData;

// The order in which the sheets of one load write the tables.
class SheetTurns
{
public:
    SheetTurns() = default;
    // The first turn waits for `before` (entries written ahead of every
    // sheet's); when it returns false, they failed and no sheet writes.
    explicit SheetTurns(std::function<bool()> before) : m_before(std::move(before)) {}
    // Waits until every sheet before `sheet` has written its entries; false
    // (at once) when a sheet before it failed, as nothing of it matters then.
    bool WaitFor(size_t sheet);
    // The sheet has written its entries; the next one may.
    void Written(size_t sheet);
    // The sheet's load failed: the sheets after it stop waiting.
    void Failed(size_t sheet);

private:
    std::function<bool()> m_before;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;
    size_t m_failed = SIZE_MAX;
};

// Thrown out of a sheet's load when a sheet before it failed.
struct SheetLoadAbandoned
{
};

// The table writes of one sheet's load.
class SheetTableWrites
{
public:
    // Without turns every write goes straight into the tables.
    SheetTableWrites(ORX::TB_Engine::CWorkbook& workbook, SheetTurns* turns, size_t sheet);
    ~SheetTableWrites();
    SheetTableWrites(const SheetTableWrites&) = delete;
    SheetTableWrites& operator=(const SheetTableWrites&) = delete;

    // The string of the cell at row, column (merged with an equal plain
    // string when merge); takes text. The index the cell is to hold.
    int AddString(CsString* text, bool merge, int row, int column);
    // The formula of the cell; takes formula. Its index, -1 when the table
    // refuses it.
    int AddFormula(ORX::TB_Engine::Formula* formula, int row, int column);
    // The formula at an index AddFormula gave.
    const ORX::TB_Engine::Formula* GetFormula(int index) const;

    // Entries are being kept back.
    bool Deferred() const { return m_turns && !m_direct; }
    // Before a write straight into the workbook: waits for the sheet's turn
    // and writes what was kept back (SheetLoadAbandoned when a sheet before
    // it failed).
    void TakeTurn(ORX::TB_Engine::ISpreadSheet& sheet, SheetOpaqueFilterData& record);
    // Enter, then Give.
    void Write(ORX::TB_Engine::ISpreadSheet& sheet, SheetOpaqueFilterData& record);
    // Writes what was kept back into the tables; called in the sheet's turn.
    void Enter();
    // Gives the sheet's cells the indices their entries got from Enter. It
    // touches only the sheet and its record, so it may run after the turn
    // has passed to the next sheet.
    void Give(ORX::TB_Engine::ISpreadSheet& sheet, SheetOpaqueFilterData& record);

    // Progress fractions of the sheet kept for its turn.
    std::vector<double> progress;

private:
    struct KeptString;
    struct KeptFormula;

    ORX::TB_Engine::CWorkbook& m_workbook;
    SheetTurns* m_turns;
    size_t m_sheet;
    bool m_direct = false;
    std::vector<KeptString> m_strings;
    std::vector<KeptFormula> m_formulas;
};

} // namespace XlsXFilter
} // namespace ORX
