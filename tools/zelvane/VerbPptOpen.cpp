// zelvane ppt-open FILE: a .ppt loaded into the presentation model (a .pptx
// or .ppsx through its filter, listed as pptx-open lists it). One line
// per master, slide and notes page (kind, index, slide id, persist
// reference, layout), then one indented line per object of the page (class,
// shape id, placeholder type or -, the text JSON-quoted); then the fonts,
// pictures (id, type, size), sounds and hyperlinks, and one "dropped TYPE at
// OFFSET" line per record no page or store took. Every picture and sound is
// fetched. With --shapes, below each object with a shape record its type,
// anchor, rotation, flips and adjust values, its fill and line, and the
// slot of a placeholder.
// Bad input: one line on stderr naming the code, exit 2.
#include "engines/presentation/ppt/PptOpen.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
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

const char kPptOpenUsage[] = "usage: zelvane ppt-open FILE [--shapes]";

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::string shapeLine(const ORX::PptFilter::PptOpenListing::Object& o)
{
    std::string line = std::string(o.group ? "type group" : "type " + std::to_string(o.shapeType)) + " bounds " +
                       std::to_string(o.left) + " " + std::to_string(o.top) + " " + std::to_string(o.right) + " " +
                       std::to_string(o.bottom) + " rot " + number(o.rotation) + " flip " +
                       (o.flipH && o.flipV ? "HV" : o.flipH ? "H" : o.flipV ? "V" : "-") + " adj";
    for (size_t i = 0; i < o.adjust.size(); ++i)
        line += " " + (o.adjustSet[i] ? std::to_string(o.adjust[i]) : std::string("-"));
    return line;
}

// "fill KIND COLOUR" (KIND the fill type; a picture "blip N crop L T R
// B") or "fill none", then "line W COLOUR dash D join J ends S/E" or "line
// none"; the second line indented as given.
std::string appearanceLines(const ORX::PptFilter::PptOpenListing::Object& o, const std::string& indent)
{
    std::string fill = "fill ";
    if (!o.fillOn)
        fill += "none";
    else if (o.fillType >= 1 && o.fillType <= 3)
        fill += std::to_string(o.fillType) + " blip " + std::to_string(o.fillBlip) + " crop " +
                std::to_string(o.crop[0]) + " " + std::to_string(o.crop[1]) + " " + std::to_string(o.crop[2]) + " " +
                std::to_string(o.crop[3]);
    else
        fill += std::to_string(o.fillType) + " " + o.fillColour;
    std::string line = "line ";
    if (!o.lineOn)
        line += "none";
    else
        line += std::to_string(o.lineWeight) + " " + o.lineColour + " dash " + std::to_string(o.lineDash) + " join " +
                std::to_string(o.lineJoin) + " ends " + std::to_string(o.startArrow) + "/" +
                std::to_string(o.endArrow);
    return fill + "\n" + indent + line + "\n";
}

} // namespace

namespace zelvane {

std::string pptOpenListing(const ORX::PptFilter::PptOpenListing& l, bool shapes)
{
    std::string out = "size " + std::to_string(l.slideWidth) + " " + std::to_string(l.slideHeight) + "\n";
    for (const auto& page : l.pages)
    {
        out += page.kind + " " + (page.index < 0 ? std::string("-") : std::to_string(page.index)) + " " +
               std::to_string(page.slideId) + " " + std::to_string(page.persistRef) + " " +
               (page.layout < 0 ? std::string("-") : std::to_string(page.layout)) + "\n";
        for (const auto& o : page.objects)
        {
            const std::string indent(2 * (o.depth + 1), ' ');
            out += indent + o.kind + " " + std::to_string(o.id) + " " +
                   (o.placeholder < 0 ? std::string("-") : std::to_string(o.placeholder)) + " " +
                   zelvane::jsonQuoted(o.text) + "\n";
            if (shapes && o.hasShape)
                out += indent + "  " + shapeLine(o) + "\n";
            if (shapes && o.hasShape && !o.group)
                out += indent + "  " + appearanceLines(o, indent + "  ");
            if (shapes && o.slot >= 0)
                out += indent + "  slot " + std::to_string(o.slot) + "\n";
        }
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

int runPptxOpen(const std::string& path, const VerbPassword* password, bool shapes)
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
            ORX::PptFilter::PptOpenFile(f, *filter, *scratchBitmap(), l);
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
    std::string out = pptOpenListing(l, shapes);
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
    std::vector<std::string> files;
    bool shapes = false;
    for (const std::string& a : args)
    {
        if (a == "--shapes" && !shapes)
            shapes = true;
        else if (a.empty() || a[0] == '-')
            return zelvane::fail(kPptOpenUsage);
        else
            files.push_back(a);
    }
    if (files.size() != 1)
        return zelvane::fail(kPptOpenUsage);
    const std::string& path = files[0];
    if (zelvane::isPptxInput(path))
        return zelvane::runPptxOpen(path, nullptr, shapes);
    FILE* f = zelvane::openInput(path);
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
        error = zelvane::presentationFailure(path, e.m_code);
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    for (const std::string& warning : l.warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), warning.c_str());
    const std::string out = zelvane::pptOpenListing(l, shapes);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptOpen({"ppt-open", "FILE [--shapes]", "load a .ppt into the presentation model and list its pages", runPptOpen});

} // namespace
