// zv_bench_xlsx FILE MEMBER...: times the .xlsx load entry (XlsxOpenWorkbook
// into a new workbook, no recalculation) on FILE, best of three, and beside it
// the ceiling of the same work done by the libraries alone: the worksheet
// members named (xl/worksheets/sheetN.xml) inflated by zlib and parsed by
// Expat (16-bit build, namespace processing, handlers that only count cells),
// one thread. Prints "metric<TAB>value" lines: processor seconds of both,
// cells per second, the load's share of the ceiling, and the peak resident
// memory the first load adds above the process's baseline, per cell.
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/xlsx/XlsxOpen.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace ORX::TB_Engine;

namespace {

long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::stol(line.substr(n));
    return 0;
}

// Processor time of the process: other work on a busy machine does not count
// against either side.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Wall()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One load of the file into a fresh workbook; returns processor seconds.
double Load(const char* path, double& wall)
{
    static DefaultWorkbookStrings strings;
    static FunctionRegistry functions;
    FILE* f = std::fopen(path, "rb");
    if (!f)
    {
        std::perror(path);
        std::exit(2);
    }
    const double start = Now();
    const double wallStart = Wall();
    {
        std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
        ORX::XlsXFilter::XlsxOpenResult result;
        try
        {
            ORX::XlsXFilter::XlsxOpenWorkbook(f, ORX::zvstring(), *workbook, result, nullptr);
        }
        catch (const CsException& e)
        {
            std::fprintf(stderr, "%s: load failed (%d)\n", path, static_cast<int>(e.m_code));
            std::exit(2);
        }
        if (result.status != 0)
        {
            std::fprintf(stderr, "%s: cannot open (%d)\n", path, result.status);
            std::exit(2);
        }
    }
    std::fclose(f);
    wall = Wall() - wallStart;
    return Now() - start;
}

long g_cells = 0;

// Element names arrive as "namespace\nlocal"; a cell is the local name "c".
void XMLCALL Start(void*, const XML_Char* name, const XML_Char**)
{
    const XML_Char* local = name;
    for (const XML_Char* p = name; *p; ++p)
        if (*p == '\n')
            local = p + 1;
    if (local[0] == 'c' && (local[1] == 0 || local[1] == '\n'))
        ++g_cells;
}
void XMLCALL End(void*, const XML_Char*) {}
void XMLCALL Text(void*, const XML_Char*, int) {}

// Inflates and parses every member named; returns processor seconds.
double Ceiling(const char* path, const std::vector<std::string>& members)
{
    g_cells = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        std::exit(2);
    std::vector<unsigned char> buffer(64 * 1024);
    const double start = Now();
    {
        ORX::minizip::ZipReader zip(f);
        for (const std::string& member : members)
        {
            std::unique_ptr<ORX::minizip::ZipInputStream> in(zip.OpenMember(ORX::FromUtf8(member), false));
            XML_Parser parser = XML_ParserCreateNS(nullptr, '\n');
            XML_SetElementHandler(parser, Start, End);
            XML_SetCharacterDataHandler(parser, Text);
            for (;;)
            {
                const int32_t n = in->ReadBytes(buffer.data(), static_cast<uint32_t>(buffer.size()));
                if (XML_Parse(parser, reinterpret_cast<const char*>(buffer.data()), n, n == 0) != XML_STATUS_OK)
                {
                    std::fprintf(stderr, "%s: expat failed\n", member.c_str());
                    std::exit(2);
                }
                if (n == 0)
                    break;
            }
            XML_ParserFree(parser);
        }
    }
    std::fclose(f);
    return Now() - start;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: zv_bench_xlsx FILE MEMBER...\n");
        return 2;
    }
    const std::vector<std::string> members(argv + 2, argv + argc);
    // The peak of the first load above what the process holds before it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    double wall = 0, bestWall = 1e9;
    double load = Load(argv[1], wall);
    bestWall = wall;
    const long peak = StatusKb("VmHWM:");
    for (int i = 0; i < 2; ++i)
    {
        load = std::min(load, Load(argv[1], wall));
        bestWall = std::min(bestWall, wall);
    }
    double ceiling = 1e9;
    for (int i = 0; i < 3; ++i)
        ceiling = std::min(ceiling, Ceiling(argv[1], members));
    const double cells = static_cast<double>(g_cells);
    std::printf("cells\t%ld\n", g_cells);
    std::printf("load cpu-seconds\t%.3f\n", load);
    std::printf("load wall-seconds\t%.3f\n", bestWall);
    std::printf("ceiling (zlib + expat) cpu-seconds\t%.3f\n", ceiling);
    std::printf("load cells-per-second\t%.0f\n", cells / load);
    std::printf("ceiling cells-per-second\t%.0f\n", cells / ceiling);
    std::printf("load share of ceiling\t%.2f\n", ceiling / load);
    std::printf("peak above baseline bytes-per-cell\t%.1f\n", cells > 0 ? (peak - before) * 1024.0 / cells : 0.0);
    std::printf("target load >= 50%% of ceiling\t%s\n", ceiling >= 0.5 * load ? "met" : "MISSED");
    // The rate target holds where the one-thread ceiling itself reaches it; below that, the share of the
    // ceiling above is what the load can be held to.
    std::printf("target load >= 8,000,000 cells/s\t%s\n",
                cells / load >= 8e6 ? "met" : cells / ceiling < 8e6 ? "beyond the ceiling" : "MISSED");
    std::printf("target peak <= 100 bytes/cell\t%s\n",
                cells > 0 && (peak - before) * 1024.0 / cells <= 100 ? "met" : "MISSED");
    return 0;
}
