// Fuzz target: an .xls loaded as the spreadsheet application loads it, a
// row or column edit made on every sheet's features, and the workbook saved
// into memory with itself as the source, so that every record the save
// carries moved (merges, links, notes, checks and their formulas, breaks,
// the autofilter and its name, conditional formats, the drawing's anchors,
// the pivot tables' places and their caches' sources)
// is read from the input. The first three bytes give the edit (bit 0 of the
// first: columns, bit 1: a deletion; the first line; the count, 1 to 8), the
// rest is the file. Seeds: the fixtures of xls_resave behind an edit.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "foundation/base/CsException.h"
#include "fuzz/MovedSave.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

class QuietProgress : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ORX::TB_Engine;
    if (size < 4 || size > (1u << 22))
        return 0;
    const SheetLineEdit edit = EditOfBytes(data);
    FILE* in = fmemopen(const_cast<uint8_t*>(data + 3), size - 3, "rb");
    if (!in)
        return 0;
    FILE* out = fmemopen(nullptr, 16u << 20, "w+b");
    if (out)
    {
        static DefaultWorkbookStrings strings;
        static FunctionRegistry functions;
        try
        {
            ORX::XlsFilter::TblFilter filter;
            bool writeReserved = false, readOnlyRecommended = false;
            if (filter.CheckRestrictions(&in, writeReserved, readOnlyRecommended) == 0)
            {
                std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
                QuietProgress progress;
                filter.LoadFile(in, *workbook, progress);
                EditEverySheet(*workbook, edit);
                filter.WriteFile(out, in, *workbook, progress);
            }
        }
        catch (const CsException&)
        {
        }
        std::fclose(out);
    }
    if (in)
        std::fclose(in);
    return 0;
}
