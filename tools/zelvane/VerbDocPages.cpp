// zelvane doc-pages FILE [--continuous] [--cells] [--scale S] [--password P]: the main
// text of a .doc (or a .txt) laid out as the word processor lays it out, with the
// platform fonts at S × 20 twips a pixel (default 1). Print layout lists each
// page ("page N first=P number=T type=Y section=S") and its lines
// ('  FIRST LENGTH "TEXT"'); --continuous lists the lines of the one column.
// --cells (print layout) adds each table cell and each repeated header cell:
// 'cell|repeat PAGE LEVEL LEFT TOP WIDTH HEIGHT TEXTX TEXTY "TEXT"' in twips
// on the page, TEXTX/TEXTY where the cell's first line begins.
#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdDocumentWalk.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ORX::RTEngine;

namespace {

const char* const kDocPagesUsage = "usage: zelvane doc-pages FILE [--continuous] [--cells] [--scale S] [--password P]";

int runDocPages(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    float scale = 1.0f;
    bool scaleGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--scale")
        {
            if (scaleGiven || i + 1 >= args.size() || !zelvane::parseScale(args[i + 1], scale))
                return zelvane::fail(kDocPagesUsage);
            scaleGiven = true;
            ++i;
        }
        else
            rest.push_back(args[i]);
    }
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool continuous = false;
    bool cells = false;
    if (!zelvane::readFilesAndPassword(rest, 1, kDocPagesUsage, files, password,
                                       {{"--continuous", &continuous}, {"--cells", &cells}}))
        return zelvane::kExitFailure;
    if (continuous && cells)
        return zelvane::fail(kDocPagesUsage);
    const std::string& path = files[0];
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = zelvane::loadWordFile(path, password);
    if (!document)
        return zelvane::kExitFailure;
    std::string out;
    try
    {
        ORX::Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(scale));
        ORX::Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
        out = DocPaginateListing(DocPaginate(*document, mapper, fonts, continuous, cells), continuous);
    }
    catch (const CsException& e)
    {
        WrdDocumentWalk walk;
        return zelvane::fail(path + ": " + describeWordError(e.m_code, walk));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocPages({"doc-pages", "FILE [--continuous] [--cells] [--scale S] [--password P]",
                                         "lay out the main text of a .doc on pages and list pages and lines", runDocPages});

} // namespace
