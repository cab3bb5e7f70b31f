// zelvane prez-doc FILE [--save OUT] [--type UTI] [--cancel-at P]
// [--password PW]: opens a .ppt or .pptx as the presentation screen does,
// through its document object: prints "type UTI", "editable yes|no" and
// "filter ppt|pptx", loads the file on a work thread while the main run
// loop serves its reports ("progress P" once per distinct percentage,
// "warn "TEXT"" for each warning), finishes the model on a bitmap 960
// pixels wide and prints "slides N" and "size W H" (master units). With
// --save the model is written to OUT (which may be FILE) through the
// document's save, on a work thread as well, in the type UTI when given
// (else the file's own type, as the screen saves in place), and "saved" is
// printed. --cancel-at P cancels the work thread at the
// first report of P or more: "cancelled", exit 0. A missing file, no
// filter, a failed load or a refused save: one line on stderr, exit 2 (a
// failed write as "OUT: cannot write: REASON").
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/ProgressObject.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptRender.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/runtime/PfThread.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/PresentationFailure.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kPrezDocUsage[] =
    "usage: zelvane prez-doc FILE [--save OUT] [--type UTI] [--cancel-at P] [--password PW] (P from 0 to 100)";
const int32_t kPrezDocWidth = 960;

// Prints what the work thread reports, on the main thread, and cancels the
// thread at the first report of cancelAt or more.
class PrezDocReceiver : public ORX::PZ_App::ProgressReceiver
{
public:
    int cancelAt = -1;
    pf::Thread* worker = nullptr;
    bool cancelled = false;

    void setPercentComplete(float fraction) override
    {
        const int percent = int(std::lround(double(fraction) * 100.0));
        if (percent != m_last)
            std::printf("progress %d\n", percent);
        m_last = percent;
        if (cancelAt >= 0 && percent >= cancelAt && !cancelled && worker)
        {
            worker->cancel();
            cancelled = true;
        }
    }
    void setStatusMessage(const std::u16string& message) override
    {
        std::printf("warn %s\n", zelvane::jsonQuoted(message).c_str());
    }
    // A new piece of work reports from the start again.
    void restart() { m_last = -1; }

private:
    int m_last = -1;
};

// Runs work on a pf::Thread while the main run loop serves its reports.
void prezDocOnWorker(PrezDocReceiver& receiver, const std::function<void()>& work)
{
    pf::Ref<pf::Thread> thread = pf::Thread::create([&work](pf::Thread&) { work(); });
    receiver.worker = thread.get();
    receiver.restart();
    thread->start();
    while (!thread->isFinished())
        pf::RunLoop::main().runOnce(0.05);
    thread->join();
    pf::RunLoop::main().runUntilIdle();
    receiver.worker = nullptr;
}

std::string prezDocLoadFailure(const std::string& path, int32_t code)
{
    if (code == 1006 || zelvane::isPptxInput(path))
        return path + ": " + zelvane::pptxFailure(code);
    return zelvane::presentationFailure(path, code);
}

int runPrezDoc(const std::vector<std::string>& args)
{
    std::string path, out, type;
    int cancelAt = -1;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take take = password.take(args, i);
        if (take == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(kPrezDocUsage);
        if (take == zelvane::VerbPassword::kTaken)
            continue;
        if (args[i] == "--save" && i + 1 < args.size() && out.empty())
            out = args[++i];
        else if (args[i] == "--type" && i + 1 < args.size() && type.empty())
            type = args[++i];
        else if (args[i] == "--cancel-at" && i + 1 < args.size() && cancelAt < 0)
        {
            char* end = nullptr;
            const long p = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || args[i].empty() || p < 0 || p > 100)
                return zelvane::fail(kPrezDocUsage);
            cancelAt = int(p);
        }
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else
            return zelvane::fail(kPrezDocUsage);
    }
    if (path.empty() || (!out.empty() && out[0] == '-') || (!type.empty() && type[0] == '-'))
        return zelvane::fail(kPrezDocUsage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    FILE* input = zelvane::openInput(path);
    if (!input)
        return zelvane::kExitFailure;
    std::fclose(input);

    std::unique_ptr<ORX::PZ_App::PrezmoDocument> document;
    try
    {
        document.reset(new ORX::PZ_App::PrezmoDocument(path));
        if (!document->file())
            return zelvane::fail(path + ": cannot open");
        if (document->NeedOpenPassword())
        {
            if (!password.given())
                return zelvane::fail(zelvane::passwordRefusal(path, -1));
            const ORX::zvstring& units = password.units();
            if (!document->OpenAllowed(std::u16string(units.begin(), units.end())))
                return zelvane::fail(zelvane::passwordRefusal(path, -2));
        }
    }
    catch (const CsException& e)
    {
        return zelvane::fail(prezDocLoadFailure(path, e.m_code));
    }
    std::printf("type %s\n", document->documentType().c_str());
    std::printf("editable %s\n", document->IsFileEditable(path) ? "yes" : "no");
    std::printf("filter %s\n",
                dynamic_cast<ORX::PZX_Filter::PzmXFilter*>(document->Filter()) ? "pptx" : "ppt");

    PrezDocReceiver receiver;
    receiver.cancelAt = cancelAt;
    ORX::PZ_App::ProgressObject progress(&receiver);
    int32_t loadCode = -1;
    prezDocOnWorker(receiver, [&] {
        try
        {
            document->LoadFile(progress);
        }
        catch (const CsException& e)
        {
            loadCode = e.m_code;
        }
    });
    if (loadCode == 0)
    {
        std::printf("cancelled\n");
        document.reset();
        return zelvane::endVerb(0);
    }
    if (loadCode != -1)
        return zelvane::fail(prezDocLoadFailure(path, loadCode));

    ORX::PZEngine::Prezmo_DOM& dom = *document->GetDom();
    int width = 0, height = 0;
    dom.GetDocNativeSlideSize(width, height);
    const int32_t pixels = ORX::PptFilter::PptRenderDocument::heightFor(width, height, kPrezDocWidth, 8192);
    if (pixels == 0)
        return zelvane::fail(path + ": slide size " + std::to_string(width) + " x " + std::to_string(height) +
                             " cannot be drawn");
    try
    {
        document->Postconstruct(kPrezDocWidth, pixels);
    }
    catch (const CsException& e)
    {
        return zelvane::fail(prezDocLoadFailure(path, e.m_code));
    }
    std::printf("slides %d\n", dom.GetDocSlideCount());
    std::printf("size %d %d\n", width, height);

    if (!out.empty())
    {
        bool saved = false;
        std::u16string message;
        ORX::SaveFailure failure;
        int32_t code = -1;
        prezDocOnWorker(receiver, [&] {
            saved = document->SaveFile(out, path, progress, &message, type.empty() ? document->documentType() : type,
                                       &failure, &code);
        });
        if (!saved)
        {
            if (code == 0)
            {
                std::printf("cancelled\n");
                document.reset();
                return zelvane::endVerb(0);
            }
            if (failure)
                return zelvane::failWrite(out, failure);
            if (code == 23560)
                return zelvane::fail(out + ": " + zelvane::pptxFailure(code));
            if (code > 0)
                return zelvane::fail(zelvane::presentationFailure(out, code, "save"));
            return zelvane::fail(out + ": " + zvplatform::utf::Utf16ToUtf8(message));
        }
        std::printf("saved\n");
    }
    document.reset();
    return zelvane::endVerb(zelvane::outputWritten() ? 0 : zelvane::kExitFailure);
}

zelvane::VerbRegistrar prezDocVerb({"prez-doc", "FILE [--save OUT] [--type UTI] [--cancel-at P] [--password PW]",
                                    "open, load and save a presentation through its document, with progress",
                                    runPrezDoc});

} // namespace
