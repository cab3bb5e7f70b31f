// zv_bench_xls_allocs IN.xls OUT.xls: loads IN into the engine and saves it
// as OUT with IN as the source (what xls-save does), counting the
// allocations (operator new) of the load and of the save apart. Prints
// "metric<TAB>value" lines: the cells loaded, the allocations of each phase
// and per cell. A save allocates little apart from its cells; a load holds
// its shared strings, one or two allocations each, so a workbook of many
// distinct texts counts more per cell.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/TblFilter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

unsigned long long g_allocations = 0;

void* allocate(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

class Quiet : public ORX::TB_Engine::iTblFilter::iTblFilterProgress
{
public:
    void Update(unsigned int) override {}
    void Warn(const ORX::zvstring&) override {}
};

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    using namespace ORX::TB_Engine;
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zv_bench_xls_allocs IN.xls OUT.xls\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    FILE* out = std::fopen(argv[2], "w+b");
    if (!in || !out)
    {
        std::fprintf(stderr, "zv_bench_xls_allocs: cannot open the files\n");
        return 1;
    }
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    ORX::XlsFilter::TblFilter filter;
    Quiet progress;
    const unsigned long long start = g_allocations;
    bool writeReserved = false;
    bool readOnlyRecommended = false;
    if (filter.CheckRestrictions(&in, writeReserved, readOnlyRecommended) != 0)
    {
        std::fprintf(stderr, "zv_bench_xls_allocs: %s is protected\n", argv[1]);
        return 1;
    }
    filter.LoadFile(in, *workbook, progress);
    const unsigned long long loaded = g_allocations;
    filter.WriteFile(out, in, *workbook, progress);
    const unsigned long long saved = g_allocations;
    std::fclose(in);
    if (std::fclose(out) != 0)
        return 1;
    unsigned long long cells = 0;
    for (int i = 0; i < workbook->SheetCount(); ++i)
        cells += workbook->Sheet(i)->GetCellCount();
    const double per = cells ? 1.0 / static_cast<double>(cells) : 0.0;
    std::printf("cells\t%llu\n", cells);
    std::printf("shared strings\t%u\n", workbook->StringTable().Count());
    std::printf("load allocations\t%llu\n", loaded - start);
    std::printf("save allocations\t%llu\n", saved - loaded);
    std::printf("load allocations per cell\t%.4f\n", static_cast<double>(loaded - start) * per);
    std::printf("save allocations per cell\t%.4f\n", static_cast<double>(saved - loaded) * per);
    std::printf("allocations per cell\t%.4f\n", static_cast<double>(saved - start) * per);
    return 0;
}
