// zelvane wp-doc FILE [--password P] [--save OUT [--as doc|docx|txt]]
//                     [--find TEXT [--from POS] [--prev] [--wrap]]
// Opens FILE as the word processor does (its kind by content, the open
// password checked, the load in a transaction never committed) and prints
// "type UTI", "filter doc|docx|docm|txt", "chars N" and "paragraphs N" of
// the main text. --save writes the document to OUT (in the kind of --as,
// else FILE's kind) as the word processor saves, beside OUT and renamed over
// it, and prints "saved OUT" with the message for the user after ": ".
// --find searches the main text from POS (0 by default) down, or up with
// --prev, ignoring case, and prints one line a step until nothing more is
// found: "found POS LEN", "wrap-down" or "wrap-up" (an end reached; with
// --wrap the first such offer is taken and the search goes on from the other
// end), "not-found". A file that cannot be read, a missing or wrong password
// or a file no filter serves prints one line and exits 2.
#include "apps/kit/document/ZVDocument.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/Find/DocTextFindReplaceModel.h"
#include "apps/wordprocessor/core/Find/FindPerformer.h"
#include "apps/wordprocessor/core/Find/FindReplace.h"
#include "apps/wordprocessor/core/Find/FindReplaceObserverInterface.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/WpDocOpen.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// A namespace of its own: the verbs are compiled in batches.
namespace wp_doc_verb {

using ORX::SC_App::ScribentDocument;

const char kUsage[] = "usage: zelvane wp-doc FILE [--password P] [--save OUT [--as doc|docx|txt]] "
                      "[--find TEXT [--from POS] [--prev] [--wrap]]";

// Prints each step's result and remembers the last one.
class StepPrinter : public ORX::SC_App::FindReplaceObserverInterface
{
public:
    enum Last
    {
        kFound,
        kWrap,
        kNotFound
    };
    Last last = kNotFound;

    void OccurenceFound(uint32_t position, uint32_t length) override
    {
        std::printf("found %u %u\n", position, length);
        last = kFound;
    }
    void OccurencesFound(const std::vector<uint32_t>&, uint32_t) override {}
    void OccurenceNotFound(ORX::SC_App::Search_t why) override
    {
        if (why == ORX::SC_App::kSearchWrapDown || why == ORX::SC_App::kSearchWrapUp)
        {
            std::printf(why == ORX::SC_App::kSearchWrapDown ? "wrap-down\n" : "wrap-up\n");
            last = kWrap;
            return;
        }
        std::printf("not-found\n");
        last = kNotFound;
    }
    void DoReplace(const CsString&, uint32_t, uint32_t) override {}
    void PrepareReplace(const CsString&, uint32_t, uint32_t) override {}
    void PrepareReplaceAll() override {}
    void Finish() override {}
    void OperationFailed() override {}
};

const char* filterName(const std::string& type)
{
    if (type == kZVMSWordDocType)
        return "doc";
    if (type == kZVMSWord2007DocType)
        return "docx";
    if (type == kZVMSWord2007MacroEnabledDocType)
        return "docm";
    if (type == kZVPlainTextType)
        return "txt";
    return "none";
}

struct WpDocOptions
{
    std::string path;
    std::string out;
    std::string as;
    bool find = false;
    std::string findText;
    uint32_t from = 0;
    bool prev = false;
    bool wrap = false;
};

bool parseOptions(const std::vector<std::string>& args, WpDocOptions& o, zelvane::VerbPassword& password)
{
    bool fromGiven = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kTaken)
            continue;
        if (took == zelvane::VerbPassword::kUsageError)
            return false;
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--save" && hasValue && o.out.empty())
            o.out = args[++i];
        else if (a == "--as" && hasValue && o.as.empty())
        {
            o.as = args[++i];
            if (o.as != "doc" && o.as != "docx" && o.as != "txt")
                return false;
        }
        else if (a == "--find" && hasValue && !o.find)
        {
            o.find = true;
            o.findText = args[++i];
        }
        else if (a == "--from" && hasValue && !fromGiven)
        {
            const std::string& n = args[++i];
            char* end = nullptr;
            const unsigned long long v = std::strtoull(n.c_str(), &end, 10);
            if (n.empty() || n[0] == '-' || *end || v > 0xFFFFFFFFull)
                return false;
            o.from = static_cast<uint32_t>(v);
            fromGiven = true;
        }
        else if (a == "--prev" && !o.prev)
            o.prev = true;
        else if (a == "--wrap" && !o.wrap)
            o.wrap = true;
        else if (a.compare(0, 2, "--") != 0 && o.path.empty())
            o.path = a;
        else
            return false;
    }
    return !o.path.empty() && (o.as.empty() || !o.out.empty()) && (o.find || !(fromGiven || o.prev || o.wrap));
}

void runFind(ScribentDocument& document, const WpDocOptions& o, const CsString& text)
{
    ORX::SCEngine::Scribent_DOM& dom = *document.GetDom();
    ORX::SC_App::DocTextFindReplaceModel model(dom.MainTextStory().GetDocText());
    ORX::SC_App::FindPerformer performer;
    StepPrinter printer;
    ORX::SC_App::FindReplace find;
    find.SetFindReplaceModel(&model);
    find.SetFindReplaceObserver(&printer);
    find.SetFindPerformer(&performer);
    find.SetSearchDirection(o.prev ? 1 : 0);
    find.SetSearchString(text);
    find.SetStartPos(o.from);
    bool wrapped = false;
    // Every found step moves on through the text, so the steps end.
    for (;;)
    {
        find.DoFindNext();
        if (printer.last == StepPrinter::kFound)
            continue;
        if (printer.last == StepPrinter::kWrap && o.wrap && !wrapped)
        {
            wrapped = true;
            find.WrapSearch();
            continue;
        }
        break;
    }
}

int runWpDoc(const std::vector<std::string>& args)
{
    WpDocOptions o;
    zelvane::VerbPassword password;
    if (!parseOptions(args, o, password))
        return zelvane::fail(kUsage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    CsString findText;
    try
    {
        const ORX::zvstring units = ORX::FromUtf8(o.findText);
        findText.append(units.data(), static_cast<uint32_t>(units.size()));
    }
    catch (const CsException&)
    {
        return zelvane::fail("--find: the text is not UTF-8");
    }
    if (!gScribentViewerBundle)
        ZVLoadScribentViewerBundle();

    std::unique_ptr<ScribentDocument> document;
    if (const int status = zelvane::openWpDocument(o.path, password, document))
        return status;
    ORX::SCEngine::SC_Story& story = document->GetDom()->MainTextStory();
    std::printf("type %s\nfilter %s\nchars %u\nparagraphs %u\n", document->documentType().c_str(),
                filterName(document->documentType()), story.GetDocText().GetNumChars(),
                story.ParagraphList().size());

    if (!o.out.empty())
    {
        std::string type;
        if (o.as == "doc")
            type = kZVMSWordDocType;
        else if (o.as == "docx")
            type = kZVMSWord2007DocType;
        else if (o.as == "txt")
            type = kZVPlainTextType;
        zelvane::WpDocProgress progress(o.out);
        std::u16string message;
        ORX::SaveFailure failure;
        bool saved = false;
        try
        {
            saved = document->SaveFile(o.out, o.path, progress, message, type, &failure);
        }
        catch (const std::bad_alloc&)
        {
            std::fflush(stdout);
            return zelvane::fail(o.out + ": too large to save");
        }
        std::fflush(stdout);
        if (failure)
            return zelvane::failWrite(o.out, failure);
        const std::string text = ORX::ToUtf8(reinterpret_cast<const unsigned short*>(message.data()), message.size());
        if (!saved)
            return zelvane::fail(text.empty() ? o.out + ": cannot write" : text);
        progress.print();
        std::printf("saved %s%s%s\n", o.out.c_str(), text.empty() ? "" : ": ", text.c_str());
    }
    if (o.find)
        runFind(*document, o, findText);
    if (!zelvane::outputWritten())
        return zelvane::fail("cannot write the listing");
    return zelvane::endVerb(0);
}

zelvane::VerbRegistrar registerWpDoc({"wp-doc",
                                      "FILE [--password P] [--save OUT [--as doc|docx|txt]] [--find TEXT [--from POS] "
                                      "[--prev] [--wrap]]",
                                      "open a word-processing document as the word processor does; save it, search it",
                                      runWpDoc});

} // namespace wp_doc_verb
