// Builds a workbook of 1,000,000 formulas (=A1+1 chains of 1,000 cells down
// 250 columns, and =SUM over 10-cell blocks) as a file filter would, then
// times the graph build, a full recalculation and a one-cell change that
// dirties 1,000 formulas, and measures the graph's memory per formula.
// Given an .xls or .xlsx file instead, loads it as xls-open or xlsx-open does
// and times the graph build and the full recalculation of its formulas: the
// first one (the one an open runs) and the best of three; then the making of
// the nodes that an open leaves out, which the first change after it pays.
// Prints "metric<TAB>value" lines; beside wall-clock times, the best of
// three full recalculations, the median change and the processor time of
// this thread, since other processes on a shared machine stretch single runs.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "engines/spreadsheet/xls/XlsOpen.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "foundation/base/CsString.h"

using namespace ORX::TB_Engine;

namespace {

// The resident set now (VmRSS) or at its peak (VmHWM), in KB.
long residentKb(const char* field = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n));
    return 0;
}

std::vector<unsigned char> ref(int row, int col)
{
    return {0x44, static_cast<unsigned char>(row & 0xFF), static_cast<unsigned char>(row >> 8),
            static_cast<unsigned char>(col), 0xC0};
}

void addFormula(CWorkbook& book, ISpreadSheet& sheet, int row, int col, const std::vector<unsigned char>& tokens)
{
    Formula* formula = new Formula();
    formula->Initialize(tokens.data(), static_cast<unsigned>(tokens.size()), static_cast<unsigned>(tokens.size()));
    TCell cell(row, col);
    cell.formulaIndex = book.FormulaTable().AddL(formula);
    sheet.SetCellL(cell);
}

double since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of the process, all its threads (a level's formulas
// may be evaluated on helpers), in seconds: on a shared machine it leaves out
// the time other processes took the processor away.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The file's workbook: load, graph and full recalculation (best of three).
int recalculateFile(const char* path)
{
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> book(WorkbookFactory::CreateL(strings, functions));
    FILE* file = std::fopen(path, "rb");
    if (!file)
    {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    const std::string name(path);
    const bool xlsx = name.size() > 5 && name.compare(name.size() - 5, 5, ".xlsx") == 0;
    int status = 0;
    auto start = std::chrono::steady_clock::now();
    if (xlsx)
    {
        ORX::XlsXFilter::XlsxOpenResult opened;
        ORX::XlsXFilter::XlsxOpenWorkbook(file, ORX::zvstring(), *book, opened);
        status = opened.status;
    }
    else
    {
        ORX::XlsFilter::XlsOpenResult opened;
        ORX::XlsFilter::XlsOpenWorkbook(file, ORX::zvstring(), *book, opened);
        status = opened.status;
    }
    std::fclose(file);
    if (status != 0)
    {
        std::fprintf(stderr, "cannot load %s (%d)\n", path, status);
        return 1;
    }
    std::printf("load s\t%.3f\n", since(start));
    std::unique_ptr<TB_DependencyRecalcEngine> made(new TB_DependencyRecalcEngine);
    TB_DependencyRecalcEngine& engine = *made;
    start = std::chrono::steady_clock::now();
    const double graphCpu = cpuSeconds();
    engine.Init(*book);
    std::printf("graph build s\t%.3f\n", since(start));
    std::printf("graph build cpu s\t%.3f\n", cpuSeconds() - graphCpu);
    // Builds again in fresh engines: the best processor time of three.
    double bestGraphCpu = 0;
    for (int run = 0; run < 3; ++run)
    {
        TB_DependencyRecalcEngine again;
        const double cpu = cpuSeconds();
        again.Init(*book);
        const double took = cpuSeconds() - cpu;
        bestGraphCpu = run == 0 || took < bestGraphCpu ? took : bestGraphCpu;
    }
    std::printf("graph build cpu s (best of 3 more)\t%.3f\n", bestGraphCpu);
    double best = 0, bestCpu = 0;
    for (int run = 0; run < 3; ++run)
    {
        start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        engine.GlobalRecalculate(*book);
        const double seconds = since(start), cpu = cpuSeconds() - cpuStart;
        if (run == 0)
            std::printf("first recalculation s\t%.3f\n", seconds);
        best = run == 0 || seconds < best ? seconds : best;
        bestCpu = run == 0 || cpu < bestCpu ? cpu : bestCpu;
    }
    std::printf("file recalculation cpu s\t%.3f\n", bestCpu);
    std::printf("file recalculation s (best of 3)\t%.3f\n", best);
    // More recalculations for a profiler to sample, when asked.
    if (const char* loops = std::getenv("ZV_PROFILE_LOOPS"))
        for (int run = std::atoi(loops); run > 0; --run)
            engine.GlobalRecalculate(*book);
    // The nodes of the plain cells formulas read, which an open never needs,
    // made as the first change after it makes them.
    start = std::chrono::steady_clock::now();
    const size_t nodes = engine.Nodes().size();
    std::printf("graph completion s\t%.3f\n", since(start));
    std::printf("graph nodes\t%zu\n", nodes);
    // The graph let go, as at the end of an open.
    start = std::chrono::steady_clock::now();
    made.reset();
    std::printf("graph teardown s\t%.3f\n", since(start));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return recalculateFile(argv[1]);
    // The process before the workbook: the baseline of the peak per formula.
    const long baseline = residentKb();
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    CWorkbook book(strings, functions);
    CsString name1, name2;
    name1.append("Sheet1");
    name2.append("Sheet2");
    book.InsertWorksheet(name1, 0);
    book.InsertWorksheet(name2, 1);
    ISpreadSheet& chains = *book.Sheet(0);
    ISpreadSheet& sums = *book.Sheet(1);

    int formulas = 0;
    // Sheet1: 250 columns, each two chains of 1,000 cells below a constant.
    for (int col = 0; col < 250; ++col)
        for (int start : {0, 1001})
        {
            TCell seed(start, col);
            seed.value = TCellData::Number(col);
            chains.SetCellL(seed);
            for (int r = start + 1; r <= start + 1000; ++r, ++formulas)
            {
                std::vector<unsigned char> tokens = ref(r - 1, col);
                tokens.insert(tokens.end(), {0x1E, 0x01, 0x00, 0x03});
                addFormula(book, chains, r, col, tokens);
            }
        }
    // Sheet2: constants in A1:J50000; each of K to T sums its own 10-cell
    // block of one column.
    for (int r = 0; r < 50000; ++r)
        for (int col = 0; col < 10; ++col)
        {
            TCell value(r, col);
            value.value = TCellData::Number(r % 7 + col);
            sums.SetCellL(value);
        }
    for (int r = 0; r < 50000 && formulas < 1000000; ++r)
        for (int k = 0; k < 10 && formulas < 1000000; ++k, ++formulas)
        {
            // Ten rows share each block, so blocks have ten readers.
            const int top = r - r % 10;
            std::vector<unsigned char> tokens{0x25,
                                              static_cast<unsigned char>(top & 0xFF),
                                              static_cast<unsigned char>(top >> 8),
                                              static_cast<unsigned char>((top + 9) & 0xFF),
                                              static_cast<unsigned char>((top + 9) >> 8),
                                              static_cast<unsigned char>(k),
                                              0xC0,
                                              static_cast<unsigned char>(k),
                                              0xC0,
                                              0x42,
                                              0x01,
                                              0x04,
                                              0x00};
            addFormula(book, sums, r, 10 + k, tokens);
        }
    std::printf("formulas\t%d\n", formulas);

    const long before = residentKb();
    TB_DependencyRecalcEngine engine;
    auto start = std::chrono::steady_clock::now();
    engine.Init(book);
    const double build = since(start);
    const long after = residentKb();
    std::printf("graph build s\t%.3f\n", build);
    std::printf("graph nodes\t%zu\n", engine.Nodes().size());
    std::printf("graph blocks\t%zu\n", engine.Ranges().size());
    std::printf("graph bytes per formula\t%.0f\n", (after - before) * 1024.0 / formulas);

    // The first full recalculation, then the best of three: other processes
    // on a shared machine stretch single runs.
    double best = 0, cpuStart = 0;
    for (int run = 0; run < 3; ++run)
    {
        start = std::chrono::steady_clock::now();
        cpuStart = cpuSeconds();
        engine.GlobalRecalculate(book);
        const double seconds = since(start), cpu = cpuSeconds() - cpuStart;
        if (run == 0)
        {
            std::printf("full recalculation s\t%.3f\n", seconds);
            std::printf("full recalculation cpu s\t%.3f\n", cpu);
        }
        if (run == 0)
            std::printf("first recalculation s\t%.3f\n", seconds);
        best = run == 0 || seconds < best ? seconds : best;
    }
    std::printf("full recalculation s (best of 3)\t%.3f\n", best);

    TCell check(1000, 0);
    chains.GetCellCopy(check);
    std::printf("chain end value\t%.0f\n", check.value.GetNumber());

    // One constant at the head of a chain: 1,000 dependents.
    double worst = 0, total = 0, cpuTotal = 0;
    std::vector<double> times;
    // ZV_BENCH_REPEAT changes the count (for profiling); 250 columns take turns.
    const char* repeatText = std::getenv("ZV_BENCH_REPEAT");
    const int repeats = repeatText && std::atoi(repeatText) > 0 ? std::atoi(repeatText) : 20;
    for (int i = 0; i < repeats; ++i)
    {
        TCell seed(0, i % 250);
        seed.value = TCellData::Number(100 + i / 250 * 7 + i % 250);
        chains.SetCellL(seed);
        start = std::chrono::steady_clock::now();
        cpuStart = cpuSeconds();
        const TCellRefEx cell(0, i % 250, &chains);
        engine.HandleCellFormulaChange(cell);
        engine.RecalculateOnCellChange(book, cell);
        const double seconds = since(start);
        cpuTotal += cpuSeconds() - cpuStart;
        total += seconds;
        times.push_back(seconds);
        worst = seconds > worst ? seconds : worst;
    }
    chains.GetCellCopy(check);
    std::printf("chain end value after change\t%.0f\n", check.value.GetNumber());
    std::printf("one-cell change ms (mean of %d)\t%.3f\n", repeats, total / repeats * 1000);
    std::sort(times.begin(), times.end());
    std::printf("one-cell change ms (median)\t%.3f\n", times[times.size() / 2] * 1000);
    std::printf("one-cell change ms (worst)\t%.3f\n", worst * 1000);
    std::printf("one-cell change cpu ms (mean)\t%.3f\n", cpuTotal / repeats * 1000);
    std::printf("peak resident MB\t%.0f\n", residentKb("VmHWM:") / 1024.0);
    // Everything the formulas need: cells, formula tokens, graph, values.
    std::printf("peak resident bytes per formula above the empty process\t%.0f\n",
                (residentKb("VmHWM:") - baseline) * 1024.0 / formulas);
    return 0;
}
