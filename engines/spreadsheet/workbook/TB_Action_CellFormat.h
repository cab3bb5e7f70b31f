#pragma once
// Formatting actions: one format change on one cell, or the new format of
// one row or column stretch, recorded as commands. Actions work on copies of
// the table entries and put the result back through the tables, so formats
// are never edited in place and equal formats stay shared.
#include "engines/spreadsheet/workbook/TB_Command_Utils.h"
#include "engines/spreadsheet/workbook/TRowColInfo.h"

namespace ORX {
namespace TB_Engine {

// Gives one cell its effective format with one change on top.
class TB_Action_CellFormat
{
public:
    TB_Action_CellFormat(int sheetIndex, const TCellRef& cell) : m_sheetIndex(sheetIndex), m_cell(cell) {}
    virtual ~TB_Action_CellFormat() {}
    // Nothing is recorded when the format already has the value.
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands);

protected:
    // Changes the copy; false when it already had the value.
    virtual bool changeFormat(TCellFormat& format) = 0;

    int m_sheetIndex;
    TCellRef m_cell;
};

// Computes the format of a row or column stretch: one without a format of
// its own starts from format 0 and always receives one.
class TB_Action_RowOrColumnSet_CellFormat
{
public:
    TB_Action_RowOrColumnSet_CellFormat(int sheetIndex, bool isRow) : m_sheetIndex(sheetIndex), m_isRow(isRow) {}
    virtual ~TB_Action_RowOrColumnSet_CellFormat() {}
    // newInfo holds a copy of oldInfo; only its format index is written.
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands, const TRowColInfo& oldInfo,
                    TRowColInfo& newInfo);

protected:
    virtual bool changeFormat(TCellFormat& format) = 0;

    int m_sheetIndex;
    bool m_isRow;
};

// Changes the font of one cell's effective format.
class TB_Action_Font
{
public:
    TB_Action_Font(int sheetIndex, const TCellRef& cell) : m_sheetIndex(sheetIndex), m_cell(cell) {}
    virtual ~TB_Action_Font() {}
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands);

protected:
    virtual bool changeFont(TCellFont& font) = 0;

    int m_sheetIndex;
    TCellRef m_cell;
};

// Changes the font of a row or column stretch; one without a format of its
// own starts from a cleared format and receives one only when the font
// changes.
class TB_Action_RowColumnSet_Font
{
public:
    TB_Action_RowColumnSet_Font(int sheetIndex, bool isRow) : m_sheetIndex(sheetIndex), m_isRow(isRow) {}
    virtual ~TB_Action_RowColumnSet_Font() {}
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands, const TRowColInfo& oldInfo,
                    TRowColInfo& newInfo);

protected:
    virtual bool changeFont(TCellFont& font) = 0;

    int m_sheetIndex;
    bool m_isRow;
};

// The attribute changes shared by the cell and the row/column forms: each
// sets the attribute and returns true, or returns false when it already had
// the value.
bool ChangeHorAlign(TCellFormat& format, const TCellFormat::THorAlign& value);
bool ChangeVerAlign(TCellFormat& format, const TCellFormat::TVerAlign& value);
bool ChangeWrapText(TCellFormat& format, const bool& value);
// Border sides set hasBorders only when they change the style.
bool ChangeLeftBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value);
bool ChangeRightBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value);
bool ChangeTopBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value);
bool ChangeBottomBorderStyle(TCellFormat& format, const TCellFormat::TBorderStyles& value);
// Through the effective cell colour, which switches between no fill and a
// solid one.
bool ChangeCellColor(TCellFormat& format, const TB_Color& value);
bool ChangeFontName(TCellFont& font, const int& value);
// 22541 for a height above 32,767 (the field is signed 16-bit).
bool ChangeFontSize(TCellFont& font, const unsigned int& value);
bool ChangeFontWeight(TCellFont& font, const short& value);
// The italic bit alone.
bool ChangeFontItalic(TCellFont& font, const bool& value);
bool ChangeFontColor(TCellFont& font, const TB_Color& value);

template <class Value, bool (*Change)(TCellFormat&, const Value&)>
class TB_Action_CellFormatT : public TB_Action_CellFormat
{
public:
    TB_Action_CellFormatT(int sheetIndex, const TCellRef& cell, const Value& value)
        : TB_Action_CellFormat(sheetIndex, cell), m_value(value)
    {
    }

protected:
    bool changeFormat(TCellFormat& format) override { return Change(format, m_value); }
    Value m_value;
};

template <class Value, bool (*Change)(TCellFormat&, const Value&)>
class TB_Action_RowOrColumnSet_CellFormatT : public TB_Action_RowOrColumnSet_CellFormat
{
public:
    TB_Action_RowOrColumnSet_CellFormatT(int sheetIndex, bool isRow, const Value& value)
        : TB_Action_RowOrColumnSet_CellFormat(sheetIndex, isRow), m_value(value)
    {
    }

protected:
    bool changeFormat(TCellFormat& format) override { return Change(format, m_value); }
    Value m_value;
};

template <class Value, bool (*Change)(TCellFont&, const Value&)>
class TB_Action_FontT : public TB_Action_Font
{
public:
    TB_Action_FontT(int sheetIndex, const TCellRef& cell, const Value& value)
        : TB_Action_Font(sheetIndex, cell), m_value(value)
    {
    }

protected:
    bool changeFont(TCellFont& font) override { return Change(font, m_value); }
    Value m_value;
};

template <class Value, bool (*Change)(TCellFont&, const Value&)>
class TB_Action_RowColumnSet_FontT : public TB_Action_RowColumnSet_Font
{
public:
    TB_Action_RowColumnSet_FontT(int sheetIndex, bool isRow, const Value& value)
        : TB_Action_RowColumnSet_Font(sheetIndex, isRow), m_value(value)
    {
    }

protected:
    bool changeFont(TCellFont& font) override { return Change(font, m_value); }
    Value m_value;
};

#define ZV_FORMAT_ACTIONS(Cell, RowColumn, Value, Change)                                                       \
    class Cell : public TB_Action_CellFormatT<Value, &Change>                                                  \
    {                                                                                                          \
    public:                                                                                                    \
        using TB_Action_CellFormatT::TB_Action_CellFormatT;                                                    \
    };                                                                                                         \
    class RowColumn : public TB_Action_RowOrColumnSet_CellFormatT<Value, &Change>                              \
    {                                                                                                          \
    public:                                                                                                    \
        using TB_Action_RowOrColumnSet_CellFormatT::TB_Action_RowOrColumnSet_CellFormatT;                      \
    };

#define ZV_FONT_ACTIONS(Cell, RowColumn, Value, Change)                                                         \
    class Cell : public TB_Action_FontT<Value, &Change>                                                        \
    {                                                                                                          \
    public:                                                                                                    \
        using TB_Action_FontT::TB_Action_FontT;                                                                \
    };                                                                                                         \
    class RowColumn : public TB_Action_RowColumnSet_FontT<Value, &Change>                                      \
    {                                                                                                          \
    public:                                                                                                    \
        using TB_Action_RowColumnSet_FontT::TB_Action_RowColumnSet_FontT;                                      \
    };

ZV_FORMAT_ACTIONS(TB_Action_HorAlign, TB_Action_RowOrColumnSet_HorAlign, TCellFormat::THorAlign, ChangeHorAlign)
ZV_FORMAT_ACTIONS(TB_Action_VerAlign, TB_Action_RowOrColumnSet_VerAlign, TCellFormat::TVerAlign, ChangeVerAlign)
ZV_FORMAT_ACTIONS(TB_Action_WrapText, TB_Action_RowOrColumnSet_WrapText, bool, ChangeWrapText)
ZV_FORMAT_ACTIONS(TB_Action_LeftBorderStyle, TB_Action_RowOrColumnSet_LeftBorderStyle, TCellFormat::TBorderStyles,
                  ChangeLeftBorderStyle)
ZV_FORMAT_ACTIONS(TB_Action_RightBorderStyle, TB_Action_RowOrColumnSet_RightBorderStyle, TCellFormat::TBorderStyles,
                  ChangeRightBorderStyle)
ZV_FORMAT_ACTIONS(TB_Action_TopBorderStyle, TB_Action_RowOrColumnSet_TopBorderStyle, TCellFormat::TBorderStyles,
                  ChangeTopBorderStyle)
ZV_FORMAT_ACTIONS(TB_Action_BottomBorderStyle, TB_Action_RowOrColumnSet_BottomBorderStyle,
                  TCellFormat::TBorderStyles, ChangeBottomBorderStyle)
ZV_FORMAT_ACTIONS(TB_Action_CellColor, TB_Action_RowOrColumnSet_CellColor, TB_Color, ChangeCellColor)
ZV_FONT_ACTIONS(TB_Action_FontName, TB_Action_RowColumnSet_FontName, int, ChangeFontName)
ZV_FONT_ACTIONS(TB_Action_FontSize, TB_Action_RowColumnSet_FontSize, unsigned int, ChangeFontSize)
ZV_FONT_ACTIONS(TB_Action_FontWeight, TB_Action_RowColumnSet_FontWeight, short, ChangeFontWeight)
ZV_FONT_ACTIONS(TB_Action_FontItalic, TB_Action_RowColumnSet_FontItalic, bool, ChangeFontItalic)
ZV_FONT_ACTIONS(TB_Action_FontColor, TB_Action_RowColumnSet_FontColor, TB_Color, ChangeFontColor)

#undef ZV_FORMAT_ACTIONS
#undef ZV_FONT_ACTIONS

// The number format: the code is looked up or added (one number-format
// command each time an action runs), then set as the format's number format.
// The code is referred to, not copied.
class TB_Action_NumberFormat : public TB_Action_CellFormat
{
public:
    TB_Action_NumberFormat(int sheetIndex, const TCellRef& cell, const CsString& code)
        : TB_Action_CellFormat(sheetIndex, cell), m_code(code), m_index(-1)
    {
    }
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands);

protected:
    bool changeFormat(TCellFormat& format) override;

private:
    const CsString& m_code;
    int m_index;
};

class TB_Action_RowOrColumnSet_NumberFormat : public TB_Action_RowOrColumnSet_CellFormat
{
public:
    TB_Action_RowOrColumnSet_NumberFormat(int sheetIndex, bool isRow, const CsString& code)
        : TB_Action_RowOrColumnSet_CellFormat(sheetIndex, isRow), m_code(code), m_index(-1)
    {
    }
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands, const TRowColInfo& oldInfo,
                    TRowColInfo& newInfo);

protected:
    bool changeFormat(TCellFormat& format) override;

private:
    const CsString& m_code;
    int m_index;
};

// Builds one command from (sheet index, cell, argument), applies it and
// keeps it when it changed something.
template <class Command, class Arg>
class TB_Action_ApplyCommand1
{
public:
    TB_Action_ApplyCommand1(int sheetIndex, const TCellRef& cell, const Arg& arg)
        : m_sheetIndex(sheetIndex), m_cell(cell), m_arg(arg)
    {
    }
    void operator()(CWorkbook& workbook, TB_CompoundCommand& commands)
    {
        ChAutoPtr<Command> command(new Command(m_sheetIndex, m_cell, m_arg));
        if (command->Apply(workbook))
            commands.AddCommand(command.releaseValue());
    }

private:
    int m_sheetIndex;
    TCellRef m_cell;
    Arg m_arg;
};

} // namespace TB_Engine
} // namespace ORX

// Gives a cell a whole prepared format (shared through the table).
class SimpleCellFormatAction : public ORX::TB_Engine::TB_Action_CellFormat
{
public:
    SimpleCellFormatAction(const ORX::TB_Engine::TCellFormat& format, int sheetIndex,
                           const ORX::TB_Engine::TCellRef& cell)
        : TB_Action_CellFormat(sheetIndex, cell), m_format(format)
    {
    }

protected:
    bool changeFormat(ORX::TB_Engine::TCellFormat& format) override;

private:
    ORX::TB_Engine::TCellFormat m_format;
};
