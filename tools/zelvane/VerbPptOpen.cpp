// zelvane ppt-open FILE: a .ppt loaded into the presentation model (a .pptx
// or .ppsx through its filter, listed as pptx-open lists it). One line
// per master, slide and notes page (kind, index, slide id, persist
// reference, layout), then one indented line per object of the page (class,
// shape id, placeholder type or -, the text JSON-quoted); then the fonts,
// pictures (id, type, size), sounds and hyperlinks, and one "dropped TYPE at
// OFFSET" line per record no page or store took. Every picture and sound is
// fetched. Bad input: one line on stderr naming the code, exit 2.
#include "engines/presentation/ppt/PptOpen.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/PresentationInput.h"
#include "tools/zelvane/JsonText.h"
#include "tools/zelvane/PresentationFailure.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kPptOpenUsage[] = "usage: zelvane ppt-open FILE";

} // namespace

namespace zelvane {

std::string pptOpenListing(const ORX::PptFilter::PptOpenListing& l)
{
    std::string out = "size " + std::to_string(l.slideWidth) + " " + std::to_string(l.slideHeight) + "\n";
    for (const auto& page : l.pages)
    {
        out += page.kind + " " + (page.index < 0 ? std::string("-") : std::to_string(page.index)) + " " +
               std::to_string(page.slideId) + " " + std::to_string(page.persistRef) + " " +
               (page.layout < 0 ? std::string("-") : std::to_string(page.layout)) + "\n";
        for (const auto& o : page.objects)
            out += std::string(2 * (o.depth + 1), ' ') + o.kind + " " + std::to_string(o.id) + " " +
                   (o.placeholder < 0 ? std::string("-") : std::to_string(o.placeholder)) + " " +
                   zelvane::jsonQuoted(o.text) + "\n";
    }
    for (const auto& font : l.fonts)
        out += "font " + zelvane::jsonQuoted(font) + "\n";
    for (const auto& p : l.pictures)
        out += "picture " + std::to_string(p.id) + " " + std::to_string(p.type) + " " + std::to_string(p.size) + "\n";
    for (const auto& s : l.sounds)
        out += "sound " + std::to_string(s.id) + " " + zelvane::jsonQuoted(s.name) + " " + std::to_string(s.size) +
               "\n";
    for (const auto& h : l.links)
        out += "hyperlink " + std::to_string(h.id) + " " + zelvane::jsonQuoted(h.first) + " " +
               zelvane::jsonQuoted(h.second) + "\n";
    for (const auto& d : l.dropped)
        out += "dropped " + std::to_string(d.type) + " at " + std::to_string(d.offset) + "\n";
    return out;
}

int runPptxOpen(const std::string& path, const VerbPassword* password)
{
    FILE* f = openInput(path);
    if (!f)
        return kExitFailure;
    ORX::PptFilter::PptOpenListing l;
    std::string error;
    try
    {
        std::unique_ptr<ORX::PZEngine::iPZMFilter> filter(ORX::PZX_Filter::CreatePresentationFilter(path.c_str()));
        if (password && password->given())
            filter->SetOpenPassword(password->units());
        error = openPresentationInput(*filter, f, path);
        if (error.empty())
            ORX::PptFilter::PptOpenFile(f, *filter, l);
    }
    catch (const CsException& e)
    {
        error = path + ": " + pptxFailure(e.m_code);
    }
    catch (const std::bad_alloc&)
    {
        error = path + ": out of memory";
    }
    std::fclose(f);
    if (!error.empty())
        return fail(error);
    std::string out = pptOpenListing(l);
    for (const std::string& warning : l.warnings)
        out += "warning " + warning + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return fail("cannot write the listing");
    return 0;
}

} // namespace zelvane

namespace {

int runPptOpen(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-')
        return zelvane::fail(kPptOpenUsage);
    if (zelvane::isPptxInput(args[0]))
        return zelvane::runPptxOpen(args[0]);
    FILE* f = zelvane::openInput(args[0]);
    if (!f)
        return zelvane::kExitFailure;
    ORX::PptFilter::PptOpenListing l;
    std::string error;
    try
    {
        ORX::PptFilter::PptOpenFile(f, l);
    }
    catch (const CsException& e)
    {
        error = zelvane::presentationFailure(args[0], e.m_code);
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    for (const std::string& warning : l.warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", args[0].c_str(), warning.c_str());
    const std::string out = zelvane::pptOpenListing(l);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptOpen({"ppt-open", "FILE", "load a .ppt into the presentation model and list its pages", runPptOpen});

} // namespace
