// The formatting half of the engine proxy: questions about the active
// cell's format and the formatting commands on the selection.
#include "apps/spreadsheet/core/EngineProxy.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorController.h"
#include "apps/spreadsheet/core/TabulorDocument.h"
#include "apps/spreadsheet/core/TabulorModel.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/TB_Color.h"
#include "engines/spreadsheet/workbook/TB_EditContext.h"
#include "engines/spreadsheet/workbook/TB_Operation.h"
#include "engines/spreadsheet/workbook/TB_Operation_MultiCellsBase.h"
#include "engines/spreadsheet/workbook/TB_Operation_ResizeRowsAndOrColumns.h"
#include "engines/spreadsheet/workbook/TB_Operation_SetCellValue.h"
#include "engines/spreadsheet/workbook/Tabulor_DOM.h"
#include "foundation/base/CsString.h"
#include "platform/ui/PfColor.h"

namespace ORX {
namespace TB_App {

using namespace ORX::TB_Engine;

TCellFormat EngineProxy::GetActiveCellFormat() const
{
    dom();
    TCellFormat format;
    m_document->GetWorkbook()->CellFormatTable().GetL(m_controller.Model()->GetActiveCellFormatId(), format);
    return format;
}

TCellFont EngineProxy::GetActiveCellFont() const
{
    const TCellFormat format = GetActiveCellFormat();
    TCellFont font;
    m_document->GetWorkbook()->FontTable().GetL(format.fontIndex, font);
    return font;
}

bool EngineProxy::GetActiveCellColor(uint32_t& rgb) const
{
    const TCellFormat format = GetActiveCellFormat();
    const CWorkbook& workbook = *m_document->GetWorkbook();
    const TB_Color color = format.GetEffectiveCellColorID();
    if (getIndex(color, workbook, -1) == -1)
        return false;
    rgb = resolve(color, workbook, 0x00FFFFFF);
    return true;
}

bool EngineProxy::GetActiveCellFontColor(uint32_t& rgb) const
{
    const TCellFont font = GetActiveCellFont();
    const CWorkbook& workbook = *m_document->GetWorkbook();
    if (getIndex(font.color, workbook, -1) == -1)
        return false;
    rgb = resolve(font.color, workbook, 0);
    return true;
}

uint32_t EngineProxy::RgbOfColor(const pf::Color& color)
{
    auto component = [](double v) { return static_cast<uint32_t>(static_cast<int64_t>(v * 255.0)) & 0xFF; };
    return component(color.r) | (component(color.g) << 8) | (component(color.b) << 16);
}

int EngineProxy::colorIndexInTable(bool fill, const std::vector<pf::Color>& colors) const
{
    uint32_t rgb = 0;
    if (!(fill ? GetActiveCellColor(rgb) : GetActiveCellFontColor(rgb)))
        return -1;
    for (size_t i = 0; i < colors.size(); ++i)
        if (RgbOfColor(colors[i]) == rgb)
            return static_cast<int>(i);
    return -2;
}

int EngineProxy::GetActiveCellColorIndexInTable(const std::vector<pf::Color>& colors) const
{
    return colorIndexInTable(true, colors);
}

int EngineProxy::GetActiveCellFontColorIndexInTable(const std::vector<pf::Color>& colors) const
{
    return colorIndexInTable(false, colors);
}

int EngineProxy::GetFontHeight() const
{
    return GetActiveCellFont().height;
}

bool EngineProxy::IsBold() const
{
    return GetActiveCellFont().weight == 700;
}

bool EngineProxy::IsItalic() const
{
    return (GetActiveCellFont().styleFlags & 8) != 0;
}

CsString EngineProxy::GetFontName() const
{
    const TCellFont font = GetActiveCellFont();
    const CsString* name = m_document->GetWorkbook()->FontNameTable().GetL(font.nameIndex);
    return name ? *name : CsString();
}

void EngineProxy::RunFormatCommand(TB_Operation& operation, const CellRangeCollectionPtr& ranges)
{
    run(operation, new TB_EditContext_ModifyFormat(m_controller.Model()->ActiveSheet(), ranges));
}

void EngineProxy::RunRowColSizeCommand(TB_Operation& operation, const CellRangeCollectionPtr& ranges)
{
    run(operation, new TB_EditContext_ChangeRowOrColumnSize(m_controller.Model()->ActiveSheet(), ranges));
}

void EngineProxy::SetFont(const CsString* name, int height)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const int sheetIndex = m_controller.Model()->ActiveIndex();
    TB_CompoundOperation operation;
    bool any = false;
    // Letter case counts: "arial" over "Arial" is a change.
    if (name && name->m_ulCount > 0 && !(*name == GetFontName()))
    {
        // Into the name table at once, outside the edit: an undo leaves the
        // name there, unused.
        const int index = m_document->GetWorkbook()->FontNameTable().AddL(new CsString(*name));
        operation.AppendOperation(new TB_Operation_FontName(sheetIndex, selection, index));
        any = true;
    }
    if (height > 0 && height != GetFontHeight())
    {
        operation.AppendOperation(new TB_Operation_FontSize(sheetIndex, selection, static_cast<unsigned>(height)));
        any = true;
    }
    if (!any)
        return;
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetAlignment(TCellFormat::THorAlign hor, TCellFormat::TVerAlign ver, bool wrap)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const int sheetIndex = m_controller.Model()->ActiveIndex();
    TB_CompoundOperation operation;
    operation.AppendOperation(new TB_Operation_HorAlign(sheetIndex, selection, hor));
    operation.AppendOperation(new TB_Operation_VerAlign(sheetIndex, selection, ver));
    operation.AppendOperation(new TB_Operation_WrapText(sheetIndex, selection, wrap));
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetNumberFormat(const CsString& code)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    // The operation refers to the code: a copy that outlives it.
    const CsString kept(code);
    TB_Operation_NumberFormat operation(m_controller.Model()->ActiveIndex(), selection, kept);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ToggleBold()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    const short weight = GetActiveCellFont().weight == 700 ? 400 : 700;
    TB_Operation_FontWeight operation(m_controller.Model()->ActiveIndex(), selection, weight);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ToggleItalic()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_FontItalic operation(m_controller.Model()->ActiveIndex(), selection, !IsItalic());
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetFontColor(uint32_t rgb)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_AddAndApplyFontColor operation(m_controller.Model()->ActiveIndex(), selection, rgb);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ClearFontColor()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_FontColor operation(m_controller.Model()->ActiveIndex(), selection, TB_Color::Indexed(-1));
    RunFormatCommand(operation, selection);
}

void EngineProxy::SetCellColor(uint32_t rgb)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_AddAndApplyCellColor operation(m_controller.Model()->ActiveIndex(), selection, rgb);
    RunFormatCommand(operation, selection);
}

void EngineProxy::ClearCellColor()
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_CellColor operation(m_controller.Model()->ActiveIndex(), selection, TB_Color::Indexed(-1));
    RunFormatCommand(operation, selection);
}

void EngineProxy::Clear(bool formats, bool contents)
{
    dom();
    const CellRangeCollectionPtr selection = m_controller.CurrentSelection();
    TB_Operation_Clear operation(m_controller.Model()->ActiveIndex(), selection, formats, contents);
    run(operation, new TB_EditContext_ModifyValues(m_controller.Model()->ActiveSheet(), selection));
}

void EngineProxy::SetSelectionColumnWidth(int width, const CellRangeCollectionPtr& ranges)
{
    dom();
    TB_Operation_ResizeRowsAndOrColumns operation(m_controller.Model()->ActiveIndex(), ranges, false, true, width);
    RunRowColSizeCommand(operation, ranges);
}

void EngineProxy::SetSelectionRowHeight(int height, const CellRangeCollectionPtr& ranges)
{
    dom();
    TB_Operation_ResizeRowsAndOrColumns operation(m_controller.Model()->ActiveIndex(), ranges, true, false, height);
    RunRowColSizeCommand(operation, ranges);
}

} // namespace TB_App
} // namespace ORX
