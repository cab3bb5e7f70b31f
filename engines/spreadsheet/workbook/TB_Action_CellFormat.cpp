/*
 * Turns a single formatting change into recorded commands, for one cell or for a row or column
 * stretch. An action copies the current format, and the font where needed, out of the workbook
 * tables, lets a changeFormat or changeFont override edit the copy, and puts the result back to
 * obtain an index. Cell actions then point the cell at that index through a command, while row and
 * column actions only write it into newInfo for their caller. The bool from the Change functions
 * steers this flow: false means the copy already had the value.
 */
#include "engines/spreadsheet/workbook/TB_Action_CellFormat.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"

namespace ORX {
namespace TB_Engine {

namespace {

// The italic bit of a font's style flags.
const uint32_t kItalic = 1u << 3;

// T is deduced from both arguments, so callers cast the value to the field's own type first, and
// the comparison sees the value as it would be stored.
template <class T>
bool changeField(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// side must be a border member of the same format, since hasBorders is raised on format while the
// style is written through side.
bool changeBorder(TCellFormat& format, TCellFormat::TBorderStyles& side, TCellFormat::TBorderStyles value)
{
    if (side == value)
        return false;
    side = value;
    format.hasBorders = true;
    return true;
}

void setCellFormat(CWorkbook& workbook, TB_CompoundCommand& commands, int sheetIndex, const TCellRef& cell,
                   int index)
{
    TB_Action_ApplyCommand1<TB_Command_SetCellFormat, int>(sheetIndex, cell, index)(workbook, commands);
}

} // namespace

void TB_Action_CellFormat::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    const int index = TB_Command_Utils::GetEffectiveCellFormat(*workbook.Sheet(m_sheetIndex), m_cell);
    TCellFormat format;
    workbook.CellFormatTable().GetL(index, format);
    // Leaving here keeps both the format table and the command list untouched.
    if (!changeFormat(format))
        return;
    // The format needs its table index before the cell can refer to it, so this comes ahead of the
    // cell command.
    const int changed = TB_Command_Utils::AddCellFormat(workbook, commands, format);
    setCellFormat(workbook, commands, m_sheetIndex, m_cell, changed);
}

void TB_Action_RowOrColumnSet_CellFormat::operator()(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                     const TRowColInfo& oldInfo, TRowColInfo& newInfo)
{
    const bool ownFormat = oldInfo.cellFormatIndex != -1;
    TCellFormat format;
    workbook.CellFormatTable().GetL(ownFormat ? oldInfo.cellFormatIndex : 0, format);
    const bool changed = changeFormat(format);
    // A stretch with index -1 gets an index even if format 0 already has the value; one with its
    // own format and no change leaves newInfo as the caller filled it.
    if (!ownFormat || changed)
        newInfo.cellFormatIndex = TB_Command_Utils::AddCellFormat(workbook, commands, format);
}

void TB_Action_Font::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    const int index = TB_Command_Utils::GetEffectiveCellFormat(*workbook.Sheet(m_sheetIndex), m_cell);
    TCellFormat format;
    workbook.CellFormatTable().GetL(index, format);
    TCellFont font;
    workbook.FontTable().GetL(format.fontIndex, font);
    if (!changeFont(font))
        return;
    // Font first, then format: the format stores the font by index, so it can be looked up or
    // added only once fontIndex is final.
    format.fontIndex = TB_Command_Utils::AddCellFont(workbook, commands, font);
    const int changed = TB_Command_Utils::AddCellFormat(workbook, commands, format);
    setCellFormat(workbook, commands, m_sheetIndex, m_cell, changed);
}

void TB_Action_RowColumnSet_Font::operator()(CWorkbook& workbook, TB_CompoundCommand& commands,
                                             const TRowColInfo& oldInfo, TRowColInfo& newInfo)
{
    // A row or column without a format of its own shows format 0: the new
    // format is that one with the font changed, so that its fill, number
    // format and alignment stay as they were shown.
    TCellFormat format;
    workbook.CellFormatTable().GetL(oldInfo.cellFormatIndex != -1 ? oldInfo.cellFormatIndex : 0, format);
    TCellFont font;
    workbook.FontTable().GetL(format.fontIndex, font);
    // Unlike the cell format version above, an unchanged font leaves a stretch at -1 without a
    // format of its own.
    if (!changeFont(font))
        return;
    format.fontIndex = TB_Command_Utils::AddCellFont(workbook, commands, font);
    newInfo.cellFormatIndex = TB_Command_Utils::AddCellFormat(workbook, commands, format);
}

bool ChangeHorAlign(TCellFormat& format, const TCellFormat::THorAlign& value)
{
    return changeField(format.horAlign, value);
}

bool ChangeVerAlign(TCellFormat& format, const TCellFormat::TVerAlign& value)
{
    return changeField(format.verAlign, value);
}

bool ChangeWrapText(TCellFormat& format, const bool& value)
{
    return changeField(format.wrapText, value);
}

bool ChangeLeftBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value)
{
    return changeBorder(format, format.leftBorderStyle, value);
}

bool ChangeRightBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value)
{
    return changeBorder(format, format.rightBorderStyle, value);
}

bool ChangeTopBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value)
{
    return changeBorder(format, format.topBorderStyle, value);
}

bool ChangeBottomBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value)
{
    return changeBorder(format, format.bottomBorderStyle, value);
}

bool ChangeCellColor(TCellFormat& format, const TB_Color& value)
{
    // A kept fill the engine does not draw (a file's gradient) is replaced
    // even by the colour the engine shows for it.
    if (format.GetEffectiveCellColorID() == value && !format.keptFill)
        return false;
    format.SetEffectiveCellColorID(value);
    return true;
}

bool ChangeFontName(TCellFont& font, const int& value)
{
    // The value is already an index; no name is looked up or added here.
    return changeField(font.nameIndex, static_cast<int32_t>(value));
}

bool ChangeFontSize(TCellFont& font, const unsigned int& value)
{
    // Checked before the narrowing cast, where 40000 would typically wrap to -25536. The throw
    // comes before the calling action has added a font or format.
    if (value > 32767u)
        throw CsException(22541);
    return changeField(font.height, static_cast<int16_t>(value));
}

bool ChangeFontWeight(TCellFont& font, const short& value)
{
    return changeField(font.weight, static_cast<uint16_t>(value));
}

bool ChangeFontItalic(TCellFont& font, const bool& value)
{
    if (((font.styleFlags & kItalic) != 0) == value)
        return false;
    // Other style bits survive: flags 0x0A with value false become 0x02, and with true 0x02
    // becomes 0x0A.
    font.styleFlags = value ? (font.styleFlags | kItalic) : (font.styleFlags & ~kItalic);
    return true;
}

bool ChangeFontColor(TCellFont& font, const TB_Color& value)
{
    if (font.color == value)
        return false;
    font.color = value;
    return true;
}

void TB_Action_NumberFormat::operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
{
    // The index must be resolved before the base operator runs, because that calls changeFormat,
    // which would otherwise store -1. It stays in m_index, so a later run of this object skips the
    // lookup.
    if (m_index < 0)
        m_index = TB_Command_Utils::AddContentFormat(workbook, commands, m_code);
    TB_Action_CellFormat::operator()(workbook, commands);
}

bool TB_Action_NumberFormat::changeFormat(TCellFormat& format)
{
    return changeField(format.contentFormatIndex, static_cast<int32_t>(m_index));
}

void TB_Action_RowOrColumnSet_NumberFormat::operator()(CWorkbook& workbook, TB_CompoundCommand& commands,
                                                       const TRowColInfo& oldInfo, TRowColInfo& newInfo)
{
    // Resolved first for the same reason as in the cell version; one object applied to several
    // stretches reuses the index.
    if (m_index < 0)
        m_index = TB_Command_Utils::AddContentFormat(workbook, commands, m_code);
    TB_Action_RowOrColumnSet_CellFormat::operator()(workbook, commands, oldInfo, newInfo);
}

bool TB_Action_RowOrColumnSet_NumberFormat::changeFormat(TCellFormat& format)
{
    return changeField(format.contentFormatIndex, static_cast<int32_t>(m_index));
}

} // namespace TB_Engine
} // namespace ORX

bool SimpleCellFormatAction::changeFormat(ORX::TB_Engine::TCellFormat& format)
{
    // Compares and replaces the whole format, not one attribute, so nothing of the cell's earlier
    // format remains after a change.
    if (format == m_format)
        return false;
    format = m_format;
    return true;
}
