// zv_bench_docx_filter IN.docx MAIN-PART-BYTES: times, inside one process,
// the load of a package into the engine (its main part read by the
// paragraph and run builders), its save over itself into a temporary
// file (the main part written by the generators) and the text road's
// listing of it (what docx-open --text prints); prints
// "metric<TAB>ours<TAB>peer<TAB>ratio" lines (no peer here: "-"): seconds,
// MB/s of the main part's uncompressed bytes (given by the caller) and the
// peak memory of the process.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/DocxText.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::unique_ptr<ORX::SCEngine::Scribent_DOM> load(const char* path)
{
    FILE* in = std::fopen(path, "rb");
    if (!in)
        throw CsException(1004);
    int status = 0;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = ORX::ZavOFilter::DocxLoad(in, ORX::zvstring(), status);
    std::fclose(in);
    if (!document)
        throw CsException(1004);
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: zv_bench_docx_filter IN.docx MAIN-PART-BYTES\n");
        return 2;
    }
    const double megabytes = std::atof(argv[2]) / (1024.0 * 1024.0);
    try
    {
        double bestLoad = 1e9, bestSave = 1e9;
        for (int i = 0; i < 3; ++i)
        {
            auto t = std::chrono::steady_clock::now();
            std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = load(argv[1]);
            const double l = seconds(t);
            FILE* out = std::tmpfile();
            if (!out)
                throw CsException(1);
            t = std::chrono::steady_clock::now();
            ORX::ZavOFilter::DocxSave(*document, out, argv[1], ORX::zvstring(), ORX::OfficeOpenXML::DocxKind::Document);
            const double s = seconds(t);
            std::fclose(out);
            bestLoad = l < bestLoad ? l : bestLoad;
            bestSave = s < bestSave ? s : bestSave;
        }
        double bestText = 1e9;
        for (int i = 0; i < 3; ++i)
        {
            FILE* in = std::fopen(argv[1], "rb");
            if (!in)
                throw CsException(1004);
            const auto t = std::chrono::steady_clock::now();
            int status = 0;
            std::string listing;
            const bool listed = ORX::ZavOFilter::DocxLoadText(in, ORX::zvstring(), status, listing);
            const double l = seconds(t);
            std::fclose(in);
            if (!listed || status != 0)
                throw CsException(1004);
            bestText = l < bestText ? l : bestText;
        }
        std::printf("docx load seconds\t%.3f\t-\t-\n", bestLoad);
        std::printf("docx main part read MB/s\t%.1f\t-\t-\n", megabytes / bestLoad);
        std::printf("docx save seconds\t%.3f\t-\t-\n", bestSave);
        std::printf("docx main part written MB/s\t%.1f\t-\t-\n", megabytes / bestSave);
        std::printf("docx text road seconds\t%.3f\t-\t-\n", bestText);
        std::printf("docx main part read as text MB/s\t%.1f\t-\t-\n", megabytes / bestText);
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        std::printf("docx load+save peak-KB\t%ld\t-\t-\n", usage.ru_maxrss);
    }
    catch (const CsException& e)
    {
        std::fprintf(stderr, "zv_bench_docx_filter: failed (%d)\n", static_cast<int>(e.m_code));
        return 1;
    }
    return 0;
}
