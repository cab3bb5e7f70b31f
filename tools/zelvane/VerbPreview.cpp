// zelvane preview FILE OUT.png [--size N] [--cache DIR] [--mask fit|fill]:
// the file's preview as the file manager makes it: through the handler for
// its type, stored in the preview cache at DIR (a private folder when
// absent), written to OUT.png. A preview cached for the file is used while
// the file is unchanged ("cache hit dirty=0"); a changed file's entry is
// reported ("cache hit dirty=1") and made anew.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

#include "apps/kit/images/ImageOp.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/neighbours/RVFolderRepository.h"
#include "apps/storage-client/previews/RVLocalPreviewGenerator.h"
#include "apps/shell/preview/FilePreviewHandlerFactory.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/preview/PreviewCacheManager.h"
#include "apps/shell/preview/ScaleImageOperation.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfImage.h"
#include "tools/zelvane/Verb.h"

namespace {

// Makes one PNG preview of one file, by way of a preview cache. The arguments and paths are
// checked first, so a bad call ends before a cache or generator exists. The provider is then asked
// for a stored preview, and a new one is requested only on a miss or when the stored one is dirty.
// Both requests report to a delegate while the main run loop is pumped. The chosen picture is
// scaled if a mask was given and then written out, with failures from generation onward kept in
// one status so that the shutdown still runs.
const char* const kPreviewUsage =
    "usage: zelvane preview FILE OUT.png [--size N] [--cache DIR] [--mask fit|fill]";

// Waits on the main loop for a request's one report.
class PreviewWait : public RVRequestDelegate
{
public:
    // done ends the wait, and the other two tell how it ended. A failure leaves both ok and
    // cancelled false and fills error instead.
    bool done = false, ok = false, cancelled = false;
    ZVError error;
    pf::Ref<pf::Object> response;
    // Claims every callback, so a sender that asks first leaves no report out; a withheld one
    // would keep run() looping.
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        done = ok = true;
        response = r.response();
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        done = true;
        error = e;
    }
    void requestCancelled(RVRequest&, const pf::Ref<pf::Object>&) override { done = cancelled = true; }
    // Returns at once if the report came before the call. Otherwise it pumps the main loop in
    // slices of 0.05 and looks at done after each.
    void run()
    {
        while (!done)
            pf::RunLoop::main().runOnce(0.05);
    }
};

// Looks for the failure reason first, then the description, and takes the first that is present as
// a string. Without either, the text is the error's domain, or a fixed sentence if that is empty
// too.
std::string errorReason(const ZVError& e)
{
    if (e.userInfo)
        for (const char16_t* key : {ZVError::kLocalizedFailureReasonKey, ZVError::kLocalizedDescriptionKey})
        {
            const auto it = e.userInfo->find(key);
            if (it != e.userInfo->end() && it->second.kind() == pf::Value::Kind::String)
                return shell_text::utf8(it->second.string());
        }
    return e.domain.empty() ? std::string("cannot make the preview") : e.domain;
}

int runPreview(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    int side = 512;
    std::string cacheDir, mask;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // A repeated --size replaces the earlier one, but a second --cache or --mask fails its
        // empty() test and ends as a usage error. So does an option that lacks its value, since it
        // falls through to the test for a leading dash.
        if (args[i] == "--size" && i + 1 < args.size())
        {
            char* end = nullptr;
            const long v = std::strtol(args[++i].c_str(), &end, 10);
            // The test of *end refuses trailing text such as "12px". An empty value parses as 0
            // and fails the lower bound, and an overflowing one is clamped by strtol and fails the
            // upper.
            if (!end || *end || v < 1 || v > 4096)
                return zelvane::fail(kPreviewUsage);
            side = int(v);
        }
        else if (args[i] == "--cache" && i + 1 < args.size() && cacheDir.empty())
            cacheDir = args[++i];
        else if (args[i] == "--mask" && i + 1 < args.size() && mask.empty())
        {
            mask = args[++i];
            if (mask != "fit" && mask != "fill")
                return zelvane::fail(kPreviewUsage);
        }
        else if (!args[i].empty() && args[i][0] == '-')
            return zelvane::fail(kPreviewUsage);
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2)
        return zelvane::fail(kPreviewUsage);
    const std::string& in = files[0];
    const std::string& out = files[1];
    // Opened only to have openInput report an unreadable file; the rest works from the path.
    FILE* probe = zelvane::openInput(in);
    if (!probe)
        return zelvane::kExitFailure;
    std::fclose(probe);
    char real[4096];
    // The resolved path is absolute, so the search for a slash below finds one. "/a.ppt" has it at
    // 0 and gives the folder "/" and the name "a.ppt"; "/d/a.ppt" gives "/d" and "a.ppt".
    if (!::realpath(in.c_str(), real))
        return zelvane::fail(in + ": cannot open");
    const std::string path = real;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    if (cacheDir.empty())
    {
        try
        {
            cacheDir = ORX::TemporaryFolder() + "/PreviewCache";
        }
        catch (...)
        {
            return zelvane::fail("cannot make the private cache folder");
        }
    }
    else
    {
        struct stat st;
        // A path that does not exist yet passes; just an existing entry that is no folder is
        // refused.
        if (::stat(cacheDir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            return zelvane::fail(cacheDir + ": not a folder");
    }
    if (!gStowboxResBundle)
        gStowboxResBundle =
            pf::Bundle::bundleWithPath(pf::Bundle::main().bundlePath() + "/StowboxRes.bundle");

    int status = 0;
    {
        auto factory = std::make_shared<StowboxFilePreviewHandlerFactory>();
        auto generator = pf::make<RVLocalPreviewGenerator>(factory, nullptr);
        // The file's own folder serves as the repository root, so the item's relative path is a
        // slash and the bare name.
        RVFolderRepository repository("preview", folder, generator);
        ZVError itemError;
        const pf::Ref<RVRepositoryItem> item = repository.itemAtRelativePath("/" + name, &itemError);
        if (!item)
            return zelvane::fail(in + ": cannot open");
        if (!repository.canGeneratePreviewForItem(*item))
            return zelvane::fail(in + ": no preview for " + (item->fileUTI().empty() ? "this kind of file"
                                                                                     : item->fileUTI()) +
                                 " (1001)");
        // Cache and provider share this queue, which is why waiting on it further down covers the
        // work of both.
        auto queue = std::make_shared<pf::OperationQueue>(1);
        auto cache = std::make_shared<PreviewCacheManager>(cacheDir, queue);
        FilePreviewProvider provider(cache, float(side), float(side), queue);

        pf::ImageRef image;
        auto cached = pf::make<PreviewWait>();
        provider.requestCachedPreviewForItem(item, cached, nullptr);
        cached->run();
        // A store that cannot be opened even made anew: previews are still
        // made, only not kept.
        if (std::optional<ZVError> e = cache->openError())
            std::printf("cache: cannot open (%s %lld)\n", e->domain.c_str(), static_cast<long long>(e->code));
        // The cast gives null when there is no response or one of another type, and either counts
        // as a miss.
        auto response = std::dynamic_pointer_cast<PreviewResponse>(cached->response);
        if (cached->ok && response && response->image())
        {
            std::printf("cache hit dirty=%d\n", response->isDirty() ? 1 : 0);
            // A dirty hit leaves image null, and that alone sends the run into the generating
            // branch.
            if (!response->isDirty())
                image = response->image();
        }
        else
            std::printf("cache miss\n");
        if (!image)
        {
            auto made = pf::make<PreviewWait>();
            provider.requestPreviewForItem(item, made, nullptr);
            made->run();
            if (!made->ok)
            {
                // The conditional yields a temporary, which the const reference keeps alive to the
                // end of the block. For a cancelled request the error is left blank and the
                // message carries 1000 instead of its code.
                const ZVError& e = made->cancelled ? ZVError() : made->error;
                status = zelvane::fail(in + ": " + (made->cancelled ? std::string("cancelled") : errorReason(e)) +
                                       " (" + std::to_string(made->cancelled ? 1000 : e.code) + ")");
            }
            else
            {
                image = std::dynamic_pointer_cast<RVImageResponse>(made->response)
                            ? std::dynamic_pointer_cast<RVImageResponse>(made->response)->image
                            : nullptr;
                if (image)
                    std::printf("generated %dx%d\n", image->bitmap()->width(), image->bitmap()->height());
            }
        }
        // What the queue still holds (the store) ends before the totals.
        queue->waitUntilAllOperationsAreFinished();
        // Lets the main loop deliver what the finished operations may have posted to it.
        pf::RunLoop::main().runUntilIdle();
        if (image)
        {
            std::printf("cache total %llu bytes\n", static_cast<unsigned long long>(cache->totalImageDataSize()));
            if (!mask.empty())
            {
                ScaleImageOperation loader(nullptr, 0, 0, true, 0, nullptr);
                // Comes after the cache has done its work, so --mask changes the written picture
                // and not the stored preview.
                image = ScaleImageOperation::scaleImage(image, float(side), float(side), true,
                                                        mask == "fill" ? ScaleImageOperation::kResizingFill
                                                                       : ScaleImageOperation::kResizingFit);
                if (!image)
                    status = zelvane::fail(out + ": cannot make the picture");
            }
        }
        if (image && status == 0)
        {
            ORX::SaveFailure failure;
            // A set failure means the write went wrong and carries the reason; an unset one means
            // no PNG could be made from the picture.
            if (!writeImagePng(image, out, &failure))
                status = failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot make the picture");
        }
        // Failed generation, scaling and writing merely set status, so they pass through here as
        // well.
        generator->shutdown();
    }
    return zelvane::endVerb(status);
}

zelvane::VerbRegistrar registerPreview({"preview", "FILE OUT.png [--size N] [--cache DIR] [--mask fit|fill]",
                                        "make a file's preview through the preview cache", runPreview});

} // namespace
