#pragma once
// The one gateway through which the spreadsheet screens change a workbook:
// every edit becomes one engine operation run on the document object as
// one undoable transaction, with the edit context that tells the
// observers what changed. The proxy keeps no workbook state of its own: it
// reads the active sheet, the active cell and the selection from the
// controller and its model at each call. Editing here, formatting in
// EngineProxyFormatting.cpp.
#include "engines/spreadsheet/workbook/CellRangeCollection.h"
#include "engines/spreadsheet/workbook/TB_DocEvent.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "foundation/engine/Smart_ptr.h"

#include <cstdint>
#include <vector>

class CsString;
struct CellBorderState;

namespace pf {
struct Color;
}

namespace ORX {
namespace TB_Engine {
class TB_EditContext;
class TB_Operation;
class Tabulor_DOM;
} // namespace TB_Engine
namespace TB_App {

class TabulorController;
class TabulorDocument;

class EngineProxy
{
public:
    explicit EngineProxy(TabulorController& controller) : m_controller(controller) {}
    EngineProxy(const EngineProxy&) = delete;
    EngineProxy& operator=(const EngineProxy&) = delete;

    // Forgets the document.
    void Reset() { m_document = nullptr; }
    // Asserts a document and none bound yet.
    void SetDocument(TabulorDocument* document);
    void UpdateCellsIfNecessary();

    // Unlike the edits, these leave the dirty flag alone.
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    void DeleteColumns();
    void DeleteRows();
    void InsertRowsBefore();
    void InsertRowsAfter();
    void InsertColumnsBefore();
    void InsertColumnsAfter();
    // Stores the text typed into the active cell (wrapped when it holds a
    // line feed). False with error set to the localised refusal when the
    // engine does not take it or it is longer than a cell holds (32,767
    // units); the dirty flag is left as it was.
    bool ChangeCellValue(const CsString& text, CsString& error);

    // Queries about the active cell's format.
    TB_Engine::TCellFormat GetActiveCellFormat() const;
    // False when the cell has no fill; otherwise its RGB as 0x00BBGGRR.
    bool GetActiveCellColor(uint32_t& rgb) const;
    // The fill colour's position in colors; -1 without a fill, -2 when no
    // entry matches.
    int GetActiveCellColorIndexInTable(const std::vector<pf::Color>& colors) const;
    TB_Engine::TCellFont GetActiveCellFont() const;
    int GetFontHeight() const;
    // False when the font colour is automatic.
    bool GetActiveCellFontColor(uint32_t& rgb) const;
    int GetActiveCellFontColorIndexInTable(const std::vector<pf::Color>& colors) const;
    bool IsBold() const;
    bool IsItalic() const;
    CsString GetFontName() const;

    // Commands on the selection, one undoable step each. A null or empty
    // name keeps the name, a height of 0 or less keeps the height.
    void SetFont(const CsString* name, int height);
    void SetAlignment(TB_Engine::TCellFormat::THorAlign hor, TB_Engine::TCellFormat::TVerAlign ver, bool wrap);
    void SetNumberFormat(const CsString& code);
    void ToggleBold();
    void ToggleItalic();
    void SetFontColor(uint32_t rgb);
    void ClearFontColor();
    void SetCellColor(uint32_t rgb);
    void ClearCellColor();
    void Clear(bool formats, bool contents);
    void SetSelectionColumnWidth(int width, const TB_Engine::CellRangeCollectionPtr& ranges);
    void SetSelectionRowHeight(int height, const TB_Engine::CellRangeCollectionPtr& ranges);

    // One side of one cell of the active sheet: its line style, with the
    // line colour as 0x00BBGGRR in rgb (0 without one). A side without a
    // line of its own shows the facing side of the neighbour there.
    int GetTopBorderStyle(int row, int col, uint32_t& rgb) const;
    int GetBottomBorderStyle(int row, int col, uint32_t& rgb) const;
    int GetLeftBorderStyle(int row, int col, uint32_t& rgb) const;
    int GetRightBorderStyle(int row, int col, uint32_t& rgb) const;
    // The border panel's five entries for the selection: style -1 where its
    // cells differ (and for the inner lines of a single cell), the colour of
    // the first cell.
    void GetCellBorderStyle(CellBorderState& state) const;
    // The styles of the changed entries put on the selection as one
    // undoable step; a side set here clears the facing side of the cell
    // beyond it. Colours are not written.
    void SetCellBorderStyle(const CellBorderState& state);

    void RunFormatCommand(TB_Engine::TB_Operation& operation, const TB_Engine::CellRangeCollectionPtr& ranges);
    void RunRowColSizeCommand(TB_Engine::TB_Operation& operation, const TB_Engine::CellRangeCollectionPtr& ranges);

    // A screen colour as 0x00BBGGRR: each component times 255, truncated,
    // low 8 bits.
    static uint32_t RgbOfColor(const pf::Color& color);

private:
    TB_Engine::Tabulor_DOM& dom() const;
    // Executes, then marks the document dirty after a normal return.
    void run(TB_Engine::TB_Operation& operation, TB_Engine::TB_EditContext* context);
    void insertRows(bool before);
    void insertColumns(bool before);
    int colorIndexInTable(bool fill, const std::vector<pf::Color>& colors) const;
    // The style of one side (0 top, 1 bottom, 2 left, 3 right) stored on the
    // cell itself; 0, rgb untouched, for a cell without a format of its own.
    int ownBorderSide(int row, int col, int side, uint32_t& rgb) const;
    int borderSide(int row, int col, int side, uint32_t& rgb) const;

    TabulorDocument* m_document = nullptr;
    TabulorController& m_controller;
};

} // namespace TB_App
} // namespace ORX
