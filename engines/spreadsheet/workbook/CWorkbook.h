#pragma once
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/RPointerTableImpl.h"
#include "engines/spreadsheet/workbook/RTObjectTableImpl.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

typedef RTObjectTableImpl<unsigned int> TColorTable;
typedef RPointerTableImpl<CsString, CsString, true> TFontNameTable;
typedef RPointerTableImpl<ExcelContentFormat, CsString, false> TFormatTable;
typedef RPointerTableImpl<CsString, CsString, false> TStyleNameTable;
typedef RTObjectTableImpl<TCellStyle> TStyleTable;

// The root of the spreadsheet model: the owner of the tables that cells,
// rows and columns refer to by index.
class CWorkbook
{
public:
    CWorkbook() {}
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;
    virtual ~CWorkbook() {}

    // Colour palette, 0x00BBGGRR values indexed by palette index.
    virtual TColorTable& ColorTable() { return m_colorTable; }
    virtual const TColorTable& ColorTable() const { return m_colorTable; }
    virtual TFontNameTable& FontNameTable() { return m_fontNameTable; }
    virtual const TFontNameTable& FontNameTable() const { return m_fontNameTable; }
    // Number formats; a format's position is its index in cell formats.
    virtual TFormatTable& FormatTable() { return m_formatTable; }
    virtual const TFormatTable& FormatTable() const { return m_formatTable; }
    virtual TStyleNameTable& StyleNameTable() { return m_styleNameTable; }
    virtual const TStyleNameTable& StyleNameTable() const { return m_styleNameTable; }
    virtual TStyleTable& StyleTable() { return m_styleTable; }
    virtual const TStyleTable& StyleTable() const { return m_styleTable; }
    virtual TB_StringTable& StringTable() { return m_stringTable; }
    virtual const TB_StringTable& StringTable() const { return m_stringTable; }
    // Theme colours indexed by theme colour number.
    virtual TColorTable& Theme() { return m_theme; }
    virtual const TColorTable& Theme() const { return m_theme; }

private:
    TColorTable m_colorTable;
    TFontNameTable m_fontNameTable;
    TFormatTable m_formatTable;
    TStyleNameTable m_styleNameTable;
    TStyleTable m_styleTable;
    TB_StringTable m_stringTable;
    TColorTable m_theme;
};

} // namespace TB_Engine
} // namespace ORX
