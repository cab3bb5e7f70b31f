// zelvane doc-render FILE OUT_DIR [--scale S] [--continuous] [--text] [--password P]:
// draws the pages of a .doc as the word processor shows them in print layout,
// one OUT_DIR/page-N.png per page (N from 1) at 20 twips a pixel x S
// (default 1); --continuous draws the continuous view in slices one page
// high; --text also lists each piece of text drawn, after the files:
// 'text N LEFT BASELINE "TEXT"' (picture N, pixels). OUT_DIR is made when missing. A file that cannot be opened or a
// picture that cannot be written prints one line and exits 2.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/richtext/DocRender.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

namespace {

const char* const kDocRenderUsage = "usage: zelvane doc-render FILE OUT_DIR [--scale S] [--continuous] [--text] [--password P]";

int runDocRender(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    ORX::RTEngine::DocRenderOptions options;
    bool scaleGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--scale")
        {
            if (scaleGiven || i + 1 >= args.size() || !zelvane::parseScale(args[i + 1], options.scale))
                return zelvane::fail(kDocRenderUsage);
            scaleGiven = true;
            ++i;
        }
        else
            rest.push_back(args[i]);
    }
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool text = false;
    if (!zelvane::readFilesAndPassword(rest, 2, kDocRenderUsage, files, password,
                                       {{"--continuous", &options.continuous}, {"--text", &text}}))
        return zelvane::kExitFailure;
    std::string drawn;
    if (text)
        options.textSink = [&drawn](int picture, const std::string& piece, int left, int baseline) {
            drawn += "text " + std::to_string(picture) + " " + std::to_string(left) + " " + std::to_string(baseline) +
                     " \"";
            for (const char c : piece)
            {
                if (c == '"' || c == '\\')
                    drawn += '\\';
                if (static_cast<unsigned char>(c) < 0x20)
                    drawn += ' ';
                else
                    drawn += c;
            }
            drawn += "\"\n";
        };
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zelvane::openWordInput(files[0], password);
    if (!doc)
        return zelvane::kExitFailure;
    if (!zelvane::ensureFolder(files[1]))
        return zelvane::kExitFailure;
    std::vector<std::string> written;
    std::string error;
    try
    {
        if (!ORX::RTEngine::DocRender(*doc, files[1], options, written, error))
            return zelvane::fail(error);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(files[0] + ": cannot be laid out (error " + std::to_string(e.m_code) + ")");
    }
    for (const std::string& path : written)
        std::printf("%s\n", path.c_str());
    std::fwrite(drawn.data(), 1, drawn.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocRender({"doc-render", "FILE OUT_DIR [--scale S] [--continuous] [--text] [--password P]",
                                          "draw the pages of a .doc as PNG pictures", runDocRender});

} // namespace
