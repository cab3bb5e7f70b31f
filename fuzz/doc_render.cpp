// Fuzz target: a .doc loaded through the one load entry and drawn as
// doc-render draws it (print layout at a tenth of the scale, the first pages
// drawn on a bitmap and not written), then its continuous view scrolled,
// drawn (not written), hit-tested and given a cursor. Seeds: fixtures of formats/word/tests/data,
// and the .doc files of drawn shapes (groups, paths, turned shapes) that our
// save and LibreOffice write of make_drawn_shapes.py's Word shapes.
#include "engines/richtext/DocRender.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace ORX::RTEngine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool fonts = setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    (void)fonts;
    if (size > (1u << 20))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        int status = 0;
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = ORX::WrdFilter::DocLoad(f, ORX::zvstring(), status);
        std::fclose(f);
        f = nullptr;
        if (!document)
            return 0;
        DocRenderOptions options;
        options.scale = 0.1f;
        {
            DocRenderer pages(*document, options);
            std::string error;
            for (int i = 0; i < pages.pageCount() && i < 3; ++i)
                pages.renderPage(i, std::string(), error);
        }
        options.continuous = true;
        DocRenderer flow(*document, options);
        ZV_RichTextViewSCAdapter& facade = flow.facade();
        const int length = static_cast<int>(size % 997);
        facade.Scroll(0, -200);
        std::string error;
        flow.renderView(std::string(), error);
        facade.SetCursorDocPos(static_cast<unsigned>(length), false, true);
        Point<kViewSpace> p;
        facade.DocPosToXyPos_MainText(length, p);
        facade.XyPosToDocPos_MainTextL(p);
        facade.SetMainTextSelection(0, static_cast<unsigned>(length / 2));
        facade.Update_ReformatAll();
    }
    catch (const CsException&)
    {
    }
    if (f)
        std::fclose(f);
    return 0;
}
