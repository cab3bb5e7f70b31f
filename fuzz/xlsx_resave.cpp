// Fuzz target: bytes opened as a SpreadsheetML package (XlsxOpenWorkbook),
// saved into memory over themselves (XlsxSaveLoaded) and opened again; the
// cells of the two loads must agree.
// Seeds: the packages of openxml/xlsx/tests/data.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "openxml/xlsx/XlsxSave.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace ORX::TB_Engine;

// String cells hold an index into their own workbook's string table, and the two loads may number
// the same text differently, so the text is compared and not the index. The count is in two-byte
// units: a count of 3 compares 6 bytes. Equal counts of 0 agree without either buffer being
// touched.
bool SameText(const CWorkbook& a, int ia, const CWorkbook& b, int ib)
{
    const CsString* sa = a.StringTable().GetL(ia);
    const CsString* sb = b.StringTable().GetL(ib);
    if (sa->m_ulCount != sb->m_ulCount)
        return false;
    return sa->m_ulCount == 0 || std::memcmp(sa->m_pBuffer, sb->m_pBuffer, sa->m_ulCount * 2) == 0;
}

// Aborts at the first difference, since an abort is what the fuzzer records as a finding. Sheets
// are paired by position and cells by iteration order, so both loads must yield their cells in the
// same order.
void Compare(const CWorkbook& a, const CWorkbook& b)
{
    if (a.SheetCount() != b.SheetCount())
        std::abort();
    for (int s = 0; s < a.SheetCount(); ++s)
    {
        const ISpreadSheet& x = *a.Sheet(s);
        const ISpreadSheet& y = *b.Sheet(s);
        // Equal counts let the loop below test only the first iterator; without this check the
        // second could run past its end.
        if (x.GetCellCount() != y.GetCellCount())
            std::abort();
        auto i = x.begin();
        auto j = y.begin();
        for (; i != x.end(); ++i, ++j)
        {
            const TCell& c = i->second;
            const TCell& d = j->second;
            if (c.key != d.key || c.value.IsEmpty() != d.value.IsEmpty() || c.HasFormula() != d.HasFormula())
                std::abort();
            // Two empty cells have already agreed on key and on having a formula, which is all
            // that is asked of them.
            if (c.value.IsEmpty())
                continue;
            if (c.value.type != d.value.type)
                std::abort();
            if (c.value.type == TCellData::EString)
            {
                if (!SameText(a, c.value.GetStringIndex(), b, d.value.GetStringIndex()))
                    std::abort();
            }
            else if (c.value.type == TCellData::ENumber)
            {
                const double u = c.value.GetNumber(), v = d.value.GetNumber();
                // NaN differs from itself, so a plain comparison would report a NaN that came back
                // as NaN. The second half accepts that pair, while NaN against 1.0 still aborts.
                // Zero and minus zero count as equal.
                if (u != v && !(u != u && v != v))
                    std::abort();
            }
            else if (c.value.Bits() != d.value.Bits())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    FILE* out = std::tmpfile();
    if (!out)
    {
        std::fclose(in);
        return 0;
    }
    std::unique_ptr<CWorkbook> first(WorkbookFactory::CreateL(strings, functions));
    bool loaded = false;
    try
    {
        ORX::XlsXFilter::XlsxOpenResult result;
        ORX::XlsXFilter::XlsxOpenWorkbook(in, ORX::zvstring(), *first, result);
        loaded = result.status == 0;
    }
    catch (const CsException&)
    {
    }
    if (loaded)
    {
        // A package that loads saves, or fails with a clear error; what it
        // saved loads again with the same cells.
        bool saved = false;
        try
        {
            // The package just loaded is passed as the source, so its file stays open until the
            // save is over.
            ORX::XlsXFilter::XlsxSaveLoaded(*first, in, out, ORX::XlsXFilter::XlsxKind::Workbook);
            saved = true;
        }
        catch (const CsException&)
        {
        }
        if (saved)
        {
            std::unique_ptr<CWorkbook> second(WorkbookFactory::CreateL(strings, functions));
            ORX::XlsXFilter::XlsxOpenResult again;
            // The second load has to start at the first byte, and a stream that was written needs
            // a reposition before it is read.
            std::fseek(out, 0, SEEK_SET);
            // No handler surrounds this load: a CsException here leaves the function and ends the
            // run, just as a non-zero status does.
            ORX::XlsXFilter::XlsxOpenWorkbook(out, ORX::zvstring(), *second, again);
            if (again.status != 0)
                std::abort();
            Compare(*first, *second);
        }
    }
    std::fclose(in);
    std::fclose(out);
    return 0;
}
