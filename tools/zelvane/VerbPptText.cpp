// zelvane ppt-text FILE [--styles] [--runs] [--format]: the text of every slide shape
// that holds styled text, one line per shape (slide, shape path, text type,
// text with its fields and hyperlinks), with --runs each followed by the
// runs of its editable rich text, with --format by the formatting of each
// of its positions, and with --styles the masters' default
// text styles; the format is PptText.h's. Bad input: one line on stderr naming
// the code, exit 2. A .pptx or .ppsx is read through its own filter, the
// warnings of its load on stderr.
#include "engines/presentation/ppt/PptText.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kPptTextUsage[] = "usage: zelvane ppt-text FILE [--styles] [--runs] [--format]";

int runPptText(const std::vector<std::string>& args)
{
    ORX::PptFilter::PptTextOptions options;
    std::string path;
    for (const std::string& a : args)
    {
        if (a == "--styles")
            options.styles = true;
        else if (a == "--runs")
            options.runs = true;
        else if (a == "--format")
            options.format = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail(kPptTextUsage);
    }
    if (path.empty())
        return zelvane::fail(kPptTextUsage);
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string out;
    std::string error;
    std::vector<std::string> warnings;
    try
    {
        if (zelvane::isPptxInput(path))
        {
            std::unique_ptr<ORX::PZEngine::iPZMFilter> filter(
                ORX::PZX_Filter::CreatePresentationFilter(path.c_str()));
            error = zelvane::openPresentationInput(*filter, f, path);
            if (error.empty())
                ORX::PptFilter::PptTextFile(f, *filter, *zelvane::scratchBitmap(), options, out, warnings);
        }
        else
            ORX::PptFilter::PptTextFile(f, options, out);
    }
    catch (const CsException& e)
    {
        error = path + ": cannot read the presentation's texts (" + std::to_string(e.m_code) + ")";
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), warning.c_str());
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptText({"ppt-text", "FILE [--styles] [--runs] [--format]", "list the text of every slide shape of a .ppt", runPptText});

} // namespace
