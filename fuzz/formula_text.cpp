// Fuzz target: typed formula text (the input's bytes widened to 16-bit units,
// or after FF FE the rest as UTF-16 little-endian) into token bytes
// on a workbook of three sheets that links another workbook ("[1]Data",
// "[1]'Other Sheet'", a cached row on Data, its name "[1]!Rate"). Every text gives bytes or 22538
// (22541 for a function without a record); bytes it gives decode and
// evaluate, and only an array constant gives extra data.
#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaBytesReader.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    static FunctionRegistry* registry = new FunctionRegistry;
    static SampleWorkbook* sample = [] {
        SampleWorkbook* made = new SampleWorkbook(*registry);
        XlLink* other = new XlLink();
        other->kind = XlSupBook::kExternal;
        XlString* path = new XlString();
        path->setString("\x01other.xlsx");
        other->takeEncodedName(path);
        for (const char* name : {"Data", "Other Sheet"})
        {
            XlString* tab = new XlString();
            tab->setString(name);
            other->appendTabName(tab);
        }
        other->sheetCount = 2;
        XlHeader xctHeader(0x0059, 4, 0);
        XlXct* xct = new XlXct(xctHeader);
        xct->crnCount = 1;
        other->takeOperandRecord(xct);
        XlHeader crnHeader(0x005A, 0, 0);
        XlCrn* row = new XlCrn(crnHeader);
        row->lastColumn = 1;
        for (double v : {7.0, 2.0})
        {
            XlOper* value = new XlOper();
            value->type = XlOper::kNumber;
            value->number = v;
            row->appendOperand(value);
        }
        other->takeOperandRecord(row);
        // Its defined name Rate, Data!B1 (as an .xls's EXTERNNAME holds it).
        XlHeader nameHeader(0x0023, 0, 0);
        XlExternName* rate = new XlExternName(nameHeader);
        XlString* rateName = new XlString();
        rateName->setString("Rate");
        rate->setName(rateName);
        rate->nameLength = 4;
        rate->setNameDefinition(new unsigned char[9]{0x3A, 0, 0, 0, 0, 0, 0, 1, 0}, 9);
        other->appendExternalName(rate);
        made->workbook().LinkTable().AppendLink(other);
        return made;
    }();
    if (size > 20000)
        return 0;
    CsString text;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        for (size_t i = 2; i + 1 < size; i += 2)
            text.append(static_cast<unsigned short>(data[i] | (data[i + 1] << 8)));
    else
        for (size_t i = 0; i < size; ++i)
            text.append(static_cast<unsigned short>(data[i]));
    ISpreadSheet& sheet = *sample->workbook().Sheet(0);
    Formula formula;
    try
    {
        formula.InitializeFromText(text, sheet);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 22538 && e.m_code != 22541)
            std::abort();
        return 0;
    }
    // Only an array constant writes extra data.
    bool brace = false;
    for (uint32_t i = 0; i < text.m_ulCount && !brace; ++i)
        brace = text.m_pBuffer[i] == '{';
    if (formula.ExtraByteLen() != 0 && !brace)
        std::abort();
    // What the emitter wrote reads back and evaluates.
    ReEmitFormula(formula, *registry);
    TCellRef cell(4, 4);
    TCellData value;
    formula.Evaluate(sheet, cell, value);
    return 0;
}
