// zelvane doc-edit IN OUT --script FILE [--password P] [--paginate]
// [--render OUT_DIR]: applies
// an edit script (see DocEditScript.h) to a word-processing document and
// writes the result. IN is "new" for a blank document, a .txt or a .doc
// (opened with the password when given); OUT "-" prints the document's
// listing, any other OUT is saved as doc-save saves (a .txt as text, else a
// .doc). A bad script line prints
// "zelvane: FILE:LINE: <message>" and exits 2 without writing anything; so
// does an IN that cannot be opened ("zelvane: IN: <why>"). With --paginate
// the document is paginated in print layout after the script, every page,
// and the page count goes to stderr. With --render the document's view is
// made before the script, told of every edit as it happens, and its pages
// drawn into OUT_DIR after the script as doc-render draws them.
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engines/richtext/DocPaginate.h"
#include "engines/richtext/DocRender.h"
#include "engines/richtext/SC_RichTextDocumentObserver.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "platform/graphics/PgFont.h"
#include "tools/zelvane/DocEditScript.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/DocListing.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

namespace {

const char* const kDocEditUsage = "IN OUT --script FILE [--password P] [--paginate] [--render OUT_DIR]";

int runDocEdit(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    std::string scriptPath;
    bool paginate = false;
    std::string renderDir;
    bool render = false;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take take = password.take(args, i);
        if (take == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(std::string("usage: zelvane doc-edit ") + kDocEditUsage);
        if (take == zelvane::VerbPassword::kTaken)
            continue;
        if (args[i] == "--script" && i + 1 < args.size() && scriptPath.empty())
            scriptPath = args[++i];
        else if (args[i] == "--paginate" && !paginate)
            paginate = true;
        else if (args[i] == "--render" && i + 1 < args.size() && !render)
        {
            render = true;
            renderDir = args[++i];
        }
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2 || scriptPath.empty())
        return zelvane::fail(std::string("usage: zelvane doc-edit ") + kDocEditUsage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    std::string script;
    if (!zelvane::readSmallFile(scriptPath, script))
        return zelvane::kExitFailure;
    // Laying out or drawing needs the font configuration: it is loaded on a
    // thread of its own while the document is read, and waited for before
    // the layout starts (a font asked for sooner waits for the loading).
    struct FontConfiguration
    {
        std::thread loading;
        void wait()
        {
            if (loading.joinable())
                loading.join();
        }
        ~FontConfiguration() { wait(); }
    } fontConfiguration;
    if (paginate || render)
    {
        try
        {
            fontConfiguration.loading = std::thread([] { pg::loadFontConfiguration(); });
        }
        catch (const std::system_error&)
        {
            // No thread: the first font loads the configuration.
        }
    }
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zelvane::openWordInput(files[0], password);
    fontConfiguration.wait();
    if (!doc)
        return zelvane::kExitFailure;
    std::string out;
    try
    {
        std::unique_ptr<ORX::RTEngine::DocRenderer> renderer;
        std::unique_ptr<ORX::RTEngine::SC_RichTextFacadeObserver> observer;
        if (render)
        {
            renderer.reset(new ORX::RTEngine::DocRenderer(*doc, ORX::RTEngine::DocRenderOptions()));
            observer.reset(new ORX::RTEngine::SC_RichTextFacadeObserver(renderer->facade()));
            doc->AddDocumentObserver(observer.get());
        }
        struct Detach
        {
            ORX::SCEngine::Scribent_DOM& doc;
            ORX::SCEngine::SC_iDocumentObserver* observer;
            ~Detach()
            {
                if (observer)
                    doc.RemoveDocumentObserver(observer);
            }
        } detach{*doc, observer.get()};
        zelvane::runEditScript(*doc, script);
        if (renderer)
        {
            std::vector<std::string> written;
            std::string error;
            if (!zelvane::ensureFolder(renderDir) || !renderer->render(renderDir, written, error))
                return error.empty() ? zelvane::kExitFailure : zelvane::fail(error);
        }
        if (paginate)
        {
            using namespace ORX::RTEngine;
            ORX::Smart_ptr<ZV_iTwipsPixelsMapper> mapper(new ZV_iPhoneTwipsPixelsMapper(1.0f));
            ORX::Smart_ptr<ZV_FontFactory> fonts(new ZV_iPhoneFontFactory(mapper));
            // Only the page count is printed: the lines' texts are not made.
            const DocPaginateResult pages = DocPaginate(*doc, mapper, fonts, false, false, false);
            std::fprintf(stderr, "pages %zu\n", pages.pages.size());
        }
        if (files[1] == "-")
            out = zelvane::listDocument(*doc);
    }
    catch (const zelvane::EditScriptError& e)
    {
        return zelvane::fail(scriptPath + ":" + std::to_string(e.line) + ": " + e.what());
    }
    catch (const CsException& e)
    {
        return zelvane::fail("doc-edit: the edit failed (error " + std::to_string(e.m_code) + ")");
    }
    if (files[1] != "-")
        return zelvane::saveWordOutput(*doc, files[0], files[1], password);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocEdit({"doc-edit", kDocEditUsage,
                                        "apply an edit script to a word-processing document and print its listing", runDocEdit});

} // namespace
