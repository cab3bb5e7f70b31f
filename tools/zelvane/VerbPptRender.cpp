// zelvane ppt-render FILE OUT_DIR [--width W] [--comments]: loads the .ppt
// through the .ppt filter (a .pptx or .ppsx through its own) into a
// presentation document and draws every slide
// (background, master, placeholders, fields, texts, shapes, pictures and
// comment markers, the last only with --comments: a picture of a slide, as
// LibreOffice exports one, shows none; --no-comments is still taken) into
// OUT_DIR/slide-NNN.png, W pixels wide (960 by default, at most 8192), the height
// from the slide size. Bad input: one line on stderr, exit 2; a slide whose
// drawing fails is named and the others are still written (exit 2 at the
// end).
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/PresentationFailure.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char kPptRenderUsage[] =
    "usage: zelvane ppt-render FILE OUT_DIR [--width W] [--comments] (W from 1 to 8192)";
const int32_t kMaxSide = 8192;

// A bitmap of the given size; its y axis points up, so the document's view
// turns it down.
std::unique_ptr<MfiPhoneGdiDeviceDriver> bitmap(int32_t width, int32_t height)
{
    // The bitmap driver makes one pixel more than the size it is given.
    return std::unique_ptr<MfiPhoneGdiDeviceDriver>(
        MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)));
}

int runPptRender(const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    int32_t width = 960;
    bool comments = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--width" && i + 1 < args.size())
        {
            char* end = nullptr;
            const long w = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || w < 1 || w > kMaxSide)
                return zelvane::fail(kPptRenderUsage);
            width = int32_t(w);
        }
        else if (args[i] == "--comments")
            comments = true;
        else if (args[i] == "--no-comments")
            comments = false;
        else if (!args[i].empty() && args[i][0] != '-')
            paths.push_back(args[i]);
        else
            return zelvane::fail(kPptRenderUsage);
    }
    if (paths.size() != 2)
        return zelvane::fail(kPptRenderUsage);
    const std::string& path = paths[0];
    const std::string& outDir = paths[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    // A .pptx is drawn through its filter, which lives as long as the
    // document.
    const bool pptx = zelvane::isPptxInput(path);
    std::unique_ptr<ORX::PZEngine::iPZMFilter> filter;
    std::unique_ptr<ORX::PptFilter::PptRenderDocument> loaded;
    std::string error;
    try
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> scratch = bitmap(1, 1);
        if (!scratch)
            throw CsException(1);
        if (pptx)
        {
            filter.reset(ORX::PZX_Filter::CreatePresentationFilter(path.c_str()));
            error = zelvane::openPresentationInput(*filter, f, path);
            if (error.empty())
                loaded.reset(new ORX::PptFilter::PptRenderDocument(f, *scratch, *filter));
        }
        else
            loaded.reset(new ORX::PptFilter::PptRenderDocument(f, *scratch));
    }
    catch (const CsException& e)
    {
        error = pptx ? path + ": " + zelvane::pptxFailure(e.m_code) : zelvane::presentationFailure(path, e.m_code);
    }
    if (!error.empty())
    {
        std::fclose(f);
        return zelvane::fail(error);
    }
    for (const std::string& warning : loaded->warnings())
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), warning.c_str());
    ORX::PZEngine::Prezmo_DOM& document = loaded->document();
    int slideWidth = 0, slideHeight = 0;
    document.GetDocNativeSlideSize(slideWidth, slideHeight);
    const int32_t height = ORX::PptFilter::PptRenderDocument::heightFor(slideWidth, slideHeight, width, kMaxSide);
    if (height == 0)
        error = path + ": slide size " + std::to_string(slideWidth) + " x " + std::to_string(slideHeight) +
                " cannot be drawn " + std::to_string(width) + " pixels wide";
    else if (::mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST)
        error = outDir + ": cannot make the folder";
    if (!error.empty())
    {
        loaded.reset();
        std::fclose(f);
        return zelvane::fail(error);
    }
    // The bitmap driver maps the slide onto one pixel less than the bitmap
    // (its size counts pixel centres): the view stretches it back over the
    // whole bitmap, so that the slide's edges fall on the picture's.
    document.SetViewTransform(CsMatrix2D<double>(width > 1 ? double(width) / (width - 1) : 1.0, 0, 0,
                                                 height > 1 ? -double(height) / (height - 1) : -1.0, 0, height));
    bool failed = false;
    const int count = document.GetDocSlideCount();
    for (int n = 0; n < count; ++n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/slide-%03d.png", n + 1);
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver = bitmap(width, height);
        try
        {
            if (!driver)
                throw CsException(1);
            document.GetDocSlide(n, *driver, comments);
        }
        catch (const CsException& e)
        {
            std::fprintf(stderr, "zelvane: %s: slide %d: drawing failed (%d)\n", path.c_str(), n + 1, e.m_code);
            failed = true;
            continue;
        }
        const std::string out = outDir + name;
        ORX::SaveFailure failure;
        if (!driver->GetContext() || !pg::savePng(*driver->GetContext(), out, &failure))
        {
            if (failure)
                zelvane::failWrite(out, failure);
            else
                std::fprintf(stderr, "zelvane: %s: cannot write\n", out.c_str());
            failed = true;
        }
    }
    loaded.reset();
    std::fclose(f);
    return failed ? zelvane::kExitFailure : 0;
}

zelvane::VerbRegistrar registerPptRender({"ppt-render", "FILE OUT_DIR [--width W] [--comments]",
                                          "draw every slide of a .ppt to PNG files", runPptRender});

} // namespace
