#pragma once
// The listing of a workbook opened into the engine, shared by the verbs that
// open workbooks (xls-open, xlsx-open); written to standard output.
#include <memory>

namespace ORX { namespace TB_Engine { class CWorkbook; class TB_RecalcEngine; } }

namespace zelvane {

// The part of a listing that does not depend on values, found and made
// while the loaded workbook is recalculated, on cores the recalculation
// leaves idle: the pieces of large sheets, their used ranges and their
// formula texts. It must not outlive the workbook.
class ListingAhead
{
public:
    ListingAhead();
    ~ListingAhead();
    ListingAhead(const ListingAhead&) = delete;
    ListingAhead& operator=(const ListingAhead&) = delete;

    // Builds the workbook's graph and recalculates every formula through
    // `recalculation`, as the open functions do when given one, meanwhile
    // making what the listing can take. Throws what the recalculation
    // throws; what is made ahead never makes it fail.
    void recalculate(ORX::TB_Engine::CWorkbook& workbook, ORX::TB_Engine::TB_RecalcEngine& recalculation);

    struct State;

private:
    friend void listWorkbook(ORX::TB_Engine::CWorkbook& workbook, ListingAhead* ahead);
    void prepare(ORX::TB_Engine::CWorkbook& workbook) noexcept;
    void startTexts() noexcept;
    std::unique_ptr<State> m_state;
};

// Lists the workbook; `ahead`, when given, is what was made for it during
// its recalculation.
void listWorkbook(ORX::TB_Engine::CWorkbook& workbook, ListingAhead* ahead = nullptr);

} // namespace zelvane

namespace zelvane {

// The workbook's style tables as the engine holds them, one line each:
//   numfmt INDEX ID CODE
//   font INDEX NAME SIZE WEIGHT FLAGS COLOUR
//   xf INDEX font=F numfmt=N align=H/V wrap=0|1 rotation=R indent=I
//      fill=PATTERN/FG/BG border=STYLE:COLOUR,... (left, right, bottom, top,
//      diagonal) diagonal=D locked=0|1 hidden=0|1
//   palette INDEX rgb:RRGGBB      entries that differ from fresh's
//   theme SLOT rgb:RRGGBB          the twelve theme colours
// Colours are rgb:RRGGBB, indexed:N, theme:N/TINT or auto.
void listFormats(const ORX::TB_Engine::CWorkbook& workbook, const ORX::TB_Engine::CWorkbook& fresh);

} // namespace zelvane
