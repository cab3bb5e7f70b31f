// zelvane pptx-open FILE: a .pptx or .ppsx loaded through its filter into
// the presentation model and listed as ppt-open lists a .ppt (size, pages
// with their objects, fonts, pictures, hyperlinks), then one
// "warning TEXT" line per warning of the load. Bad input: one line on
// stderr with the .pptx meaning of the code, exit 2.
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"

#include <string>
#include <vector>

namespace {

const char kPptxOpenUsage[] = "usage: zelvane pptx-open FILE";

int runPptxOpenVerb(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return zelvane::fail(kPptxOpenUsage);
    return zelvane::runPptxOpen(args[0]);
}

zelvane::VerbRegistrar registerPptxOpen({"pptx-open", "FILE",
                                         "load a .pptx into the presentation model and list its pages",
                                         runPptxOpenVerb});

} // namespace
