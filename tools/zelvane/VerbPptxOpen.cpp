// zelvane pptx-open FILE [--password P] [--shapes]: a .pptx or .ppsx loaded through
// its filter into the presentation model (an encrypted package decrypted
// with the password, or the format's fixed one), finished by the pass
// after loading as ppt-render loads it (a slide's tables grow their rows to
// their text and take their cells and lines then), and listed as ppt-open
// lists a .ppt (size, pages with their objects, fonts, pictures,
// hyperlinks; with --shapes each object's shape record as ppt-open --shapes
// lists it), then one "warning TEXT" line per warning of the load. Bad
// input: one line on stderr with the .pptx meaning of the code, exit 2; a
// missing or wrong password "FILE: password needed" or "FILE: wrong
// password". The password is never printed.
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <string>
#include <vector>

namespace {

const char kPptxOpenUsage[] = "usage: zelvane pptx-open FILE [--password P] [--shapes]";

int runPptxOpenVerb(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool shapes = false;
    if (!zelvane::readFilesAndPassword(args, 1, kPptxOpenUsage, files, password, {{"--shapes", &shapes}}))
        return zelvane::kExitFailure;
    if (files[0].empty() || files[0][0] == '-')
        return zelvane::fail(kPptxOpenUsage);
    return zelvane::runPptxOpen(files[0], &password, shapes);
}

zelvane::VerbRegistrar registerPptxOpen({"pptx-open", "FILE [--password P] [--shapes]",
                                         "load a .pptx into the presentation model and list its pages",
                                         runPptxOpenVerb});

} // namespace
