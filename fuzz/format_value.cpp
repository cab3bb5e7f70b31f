// Fuzz target: number-format codes and typed cell input. The first 8 bytes
// are a double (the value), the next a set of flags (1904 system, keep sign,
// string value); the rest, as little-endian 16-bit units, is the code, which
// is also given to the typed-input readers.
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/ExcelContentFormatter.h"
#include "engines/spreadsheet/workbook/TB_CellUtil.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TB_Time.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    static bool ready = false;
    if (!ready)
    {
        SetDefaultLocale("en_US");
        SetDefaultTimeZone("Etc/UTC");
        TB_Time::SetClockForTesting(true, 1773576000, 0);
        ready = true;
    }
    if (size < 9)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const uint8_t flags = data[8];
    CsString code;
    for (size_t i = 9; i + 1 < size; i += 2)
        code.append(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
    const CWorkbook::TDateSystem system = (flags & 1) ? CWorkbook::E1904 : CWorkbook::E1900;

    TB_StringTable strings;
    TCellData cell = TCellData::Number(value);
    if (flags & 4)
        cell = TCellData::String(strings.AddL(new CsString(code)));
    ExcelContentFormat format(0, code);
    GridContentFormatter formatter(system, &strings);
    std::unique_ptr<FormattedContent> content(formatter(cell, &format, (flags & 2) != 0));
    if (content->Text().m_ulCount > code.m_ulCount * 64u + 4096u)
        std::abort();

    if (flags & 8)
    {
        double parsed = 0;
        TB_CellUtil::ParseNumber(code, parsed);
        TB_CellUtil::IsProbablyNumeric(code);
        if (code.m_ulCount <= 256)
            TB_CellUtil::ParseDateTimeValue(code, system, parsed);
    }
    try
    {
        TB_Time t(value, system);
        t.Format(code);
        t.AddMonths(static_cast<int>(flags) - 128);
        t.GetOleTime(system);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22535)
            std::abort();
    }
    return 0;
}
