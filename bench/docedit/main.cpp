// zv_bench_docedit IN.doc: times, inside one process, the phases of an edit
// session on a large document: the load into the word-processing engine, the
// pagination of every page, the save over the source into a temporary file;
// then, with the view of the document attached as an observer, one character
// typed on page 1 (SC_InsertText) and page 1 drawn again, 50 times (median).
// Prints "metric<TAB>ours<TAB>peer<TAB>ratio" lines (no peer here: "-").
#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/DocRender.h"
#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes one document through load, pagination and save, once each, and then through repeated
// typing with redraws. The save comes before the typing, so it writes the document without the
// typed characters. During typing the observer links the two sides: the operation changes the
// document, and the observer, built on the renderer's facade, is how the renderer learns of it
// before the next draw. A wrong command line exits with 2, a failure in the work with 1.
double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_bench_docedit IN.doc\n");
        return 2;
    }
    const std::string path = argv[1];
    try {
        using namespace ORX::RTEngine;
        auto t = Clock::now();
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = ORX::WrdFilter::DocLoad(path);
        std::printf("docedit load seconds\t%.3f\t-\t-\n", seconds(t));

        ORX::Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
        ORX::Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
        // Restarted here so that building the mapper and the font factory is not counted as
        // pagination.
        t = Clock::now();
        const DocPaginateResult pages = DocPaginate(*doc, mapper, fonts, false, false, false);
        std::printf("docedit paginate (%zu pages) seconds\t%.3f\t-\t-\n", pages.pages.size(), seconds(t));

        FILE* out = std::tmpfile();
        if (!out)
            throw CsException(1);
        t = Clock::now();
        ORX::WrdFilter::DocSave(*doc, out, path, ORX::zvstring());
        std::printf("docedit save seconds\t%.3f\t-\t-\n", seconds(t));
        std::fclose(out);

        DocRenderer renderer(*doc, DocRenderOptions());
        // Declared after the document and the renderer, so it is destroyed before both.
        SC_RichTextFacadeObserver observer(renderer.facade());
        doc->AddDocumentObserver(&observer);
        std::string error;
        // Pages count from 0, so this is page 1. Drawing it once before the loop keeps the cost of
        // the first draw out of the samples.
        if (!renderer.renderPage(0, std::string(), error)) {
            std::fprintf(stderr, "zv_bench_docedit: %s\n", error.c_str());
            return 1;
        }
        CsString typed;
        typed.append("x");
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            t = Clock::now();
            // An empty range inserts without replacing anything. The position moves on by one each
            // time, from 20 to 69, so every character lands right after the one before, as in
            // typing.
            const uint32_t at = 20 + static_cast<uint32_t>(i);
            ORX::SC_Operations::SC_InsertText()(*doc, 0, ORX::SCEngine::SC_CursorRange(at, at),
                                                ORX::SCEngine::SC_CharUpdateProps(), typed);
            if (!renderer.renderPage(0, std::string(), error)) {
                std::fprintf(stderr, "zv_bench_docedit: %s\n", error.c_str());
                return 1;
            }
            // One sample covers both the insertion and the redraw, since the clock was started
            // before the insertion.
            times.push_back(seconds(t));
        }
        // The document outlives the observer, so the pointer is taken out before the block ends.
        doc->RemoveDocumentObserver(&observer);
        std::sort(times.begin(), times.end());
        // With 50 sorted samples, index 25 is the upper of the two middle ones. Unlike the lines
        // above, this one fills the peer column, with a fixed 16 ms: a median of 0.008 s prints
        // 8.00 and a ratio of 0.50, and a ratio below 1 means faster than that figure.
        std::printf("docedit type and redraw page 1 median ms\t%.2f\t16\t%.2f\n", times[25] * 1000,
                    times[25] * 1000 / 16);
    } catch (const CsException& e) {
        std::fprintf(stderr, "zv_bench_docedit: error %d\n", e.m_code);
        return 1;
    }
    return 0;
}
