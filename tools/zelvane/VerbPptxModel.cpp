// zelvane pptx-model FILE [--password P] [--view]: reads a .pptx package
// (an encrypted one decrypted with the password, or the format's fixed one)
// into the open-XML presentation model and prints the line "restrictions
// write-reserved=0|1 read-only-recommended=0|1", then the presentation: its
// part and attributes,
// the slide and notes sizes, the show settings, and the parts of the slide
// masters, notes masters and slides in the order of its id lists. With
// --view it prints the view settings instead: a line "view" with the active
// view (the model's number), whether comments show and the grid spacing,
// then one line per view with every field, defaults included. Then one
// "warning" line per warning of the read. Bad input: one error line, exit
// status 2.
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <memory>
#include <new>

namespace pptx_model_verb {

using namespace ORX::PZX_Engine;

std::string Num(long long v) { return std::to_string(v); }
std::string Num(unsigned long long v) { return std::to_string(v); }
std::string Flag(bool v) { return v ? "1" : "0"; }

std::string Common(const PZX_CommonViewProps& v)
{
    return " varScale=" + Flag(v.varScale) + " origin=" + Num((long long)v.origin.x) + "," +
           Num((long long)v.origin.y) + " scale=" + Num((long long)v.scale.sx.n) + "/" + Num((long long)v.scale.sx.d) +
           "," + Num((long long)v.scale.sy.n) + "/" + Num((long long)v.scale.sy.d);
}

std::string CommonSlide(const PZX_CommonSlideViewProps& v)
{
    return Common(v) + " snapToGrid=" + Flag(v.snapToGrid) + " snapToObjects=" + Flag(v.snapToObjects) +
           " showGuides=" + Flag(v.showGuides);
}

std::string Portion(const PZX_NormalViewPortion& p) { return Num((long long)p.sz) + "," + Flag(p.autoAdjust); }

std::string ViewListing(const PZX_PresentationViewProps& v)
{
    const PZX_NormalViewProps& n = v.normalViewPr;
    return "view lastView=" + Num((long long)v.lastView) + " showComments=" + Flag(v.showComments) +
           " gridSpacing=" + Num((unsigned long long)v.gridSpacing.cx) + "," +
           Num((unsigned long long)v.gridSpacing.cy) + "\n" + "normal snapVertSplitter=" + Flag(n.snapVertSplitter) +
           " horzBarState=" + Num((long long)n.horzBarState) + " vertBarState=" + Num((long long)n.vertBarState) +
           " preferSingleView=" + Flag(n.preferSingleView) + " showOutlineIcons=" + Flag(n.showOutlineIcons) +
           " restoredLeft=" + Portion(n.restoredLeft) + " restoredTop=" + Portion(n.restoredTop) + "\n" + "slide" +
           CommonSlide(v.slideViewPr) + "\n" + "notes" + CommonSlide(v.notesViewPr) + "\n" + "notesText" +
           Common(v.notesTextViewPr) + "\n" + "outline" + Common(v.outlineViewPr) + "\n" + "sorter" +
           Common(v.sorterViewPr) + " showFormatting=" + Flag(v.sorterViewPr.showFormatting) + "\n";
}

// A colour map as the scheme slots of bg1, tx1, bg2, tx2, accent1..6,
// hlink and folHlink; "none" for none (a slide following its master).
std::string MapText(const boost::shared_ptr<PZX_ColorMap>& map)
{
    if (!map)
        return "none";
    static const char* const kSlots[] = {"lt1",     "lt2",     "dk1",     "dk2",     "accent1", "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    static const PZX_ColorMap::ColorMapIndex kOrder[] = {
        PZX_ColorMap::bg1,     PZX_ColorMap::tx1,     PZX_ColorMap::bg2,     PZX_ColorMap::tx2,
        PZX_ColorMap::accent1, PZX_ColorMap::accent2, PZX_ColorMap::accent3, PZX_ColorMap::accent4,
        PZX_ColorMap::accent5, PZX_ColorMap::accent6, PZX_ColorMap::hlink,   PZX_ColorMap::folHlink};
    std::string out;
    for (PZX_ColorMap::ColorMapIndex slot : kOrder)
        out += (out.empty() ? "" : ",") + std::string(kSlots[map->Get(slot)]);
    return out;
}

// The four flags of a header/footer (0 not given, 1 false, 2 true) in the
// order sldNum, hdr, ftr, dt; "none" without one.
std::string HeaderFooterText(const boost::shared_ptr<PZX_HeaderFooter>& hf)
{
    if (!hf)
        return "none";
    return Num((long long)hf->sldNum) + Num((long long)hf->hdr) + Num((long long)hf->ftr) + Num((long long)hf->dt);
}

std::string PresentationListing(const PZX_Presentation& p, const ORX::PZX_Filter::PptxPackageParts& parts)
{
    std::string out = "presentation /" + ORX::ToUtf8(parts.presentation) + " serverZoom=" + Num((long long)p.serverZoom) +
                      " firstSlideNum=" + Num((long long)p.firstSlideNum) +
                      " showSpecialPlsOnTitleSld=" + Flag(p.showSpecialPlsOnTitleSld) + " rtl=" + Flag(p.rtl) +
                      " removePersonalInfoOnSave=" + Flag(p.removePersonalInfoOnSave) +
                      " compatMode=" + Flag(p.compatMode) + " strictFirstAndLastChars=" +
                      Flag(p.strictFirstAndLastChars) + " embedTrueTypeFonts=" + Flag(p.embedTrueTypeFonts) +
                      " saveSubsetFonts=" + Flag(p.saveSubsetFonts) +
                      " autoCompressPictures=" + Flag(p.autoCompressPictures) +
                      " bookmarkIdSeed=" + Num((unsigned long long)p.bookmarkIdSeed) + "\n";
    out += "sldSz " + Num((unsigned long long)p.sldSz.cx.Get()) + "," + Num((unsigned long long)p.sldSz.cy.Get()) +
           " type=" + Num((long long)p.sldSz.type) + "\n";
    out += "notesSz " + Num((unsigned long long)p.notesSz.cx) + "," + Num((unsigned long long)p.notesSz.cy) + "\n";
    if (const PZX_PresentationShowProps* show = p.props.showPr.get())
        out += "showPr loop=" + Flag(show->loop) + " showAnimation=" + Flag(show->showAnimation) +
               " useTimings=" + Flag(show->useTimings) + " showNarration=" + Flag(show->showNarration) + "\n";
    else
        out += "showPr none\n";
    const auto name = [&](const PZX_CommonSlide* slide) {
        const auto found = parts.names.find(slide);
        return found == parts.names.end() ? std::string("?") : "/" + ORX::ToUtf8(found->second);
    };
    for (unsigned m = 0; m < p.slideMasters.GetCount(); ++m)
    {
        const PZX_SlideMaster& master = p.slideMasters.Get(m);
        out += "master " + name(&master) + " preserve=" + Flag(master.preserve) + " clrMap=" + MapText(master.colorMap) +
               " hf=" + HeaderFooterText(master.headerFooter) + " txStyles=" + (master.textStyles ? "1" : "0") + "\n";
        for (const auto& layout : master.layouts)
            out += "layout " + name(layout.get()) + " preserve=" + Flag(layout->preserve) +
                   " showMasterSp=" + Flag(layout->showMasterSp) + " userDrawn=" + Flag(layout->userDrawn) +
                   " matchingName=\"" + ORX::ToUtf8(layout->matchingName) + "\" clrMap=" + MapText(layout->colorMap) +
                   " hf=" + HeaderFooterText(layout->headerFooter) + "\n";
    }
    for (unsigned n = 0; n < p.notesMasters.GetCount(); ++n)
    {
        const PZX_NotesMaster& master = p.notesMasters.Get(n);
        out += "notesMaster " + name(&master) + " clrMap=" + MapText(master.colorMap) +
               " hf=" + HeaderFooterText(master.headerFooter) + " notesStyle=" + (master.notesStyle ? "1" : "0") + "\n";
    }
    for (unsigned n = 0; n < p.slides.GetCount(); ++n)
    {
        const PZX_Slide& slide = p.slides.Get(n);
        out += "slide " + name(&slide) + " layout=" + name(slide.GetLayout()) + " show=" + Flag(slide.show) +
               " showMasterSp=" + Flag(slide.showMasterSp) + " showMasterPhAnim=" + Flag(slide.showMasterPhAnim) +
               " clrMap=" + MapText(slide.colorMap) + "\n";
        if (const PZX_SlideNotes* notes = slide.notes.get())
            out += "notes " + name(notes) + " notesMaster=" + name(notes->GetNotesMaster()) +
                   " showMasterSp=" + Flag(notes->showMasterSp) + " showMasterPhAnim=" + Flag(notes->showMasterPhAnim) +
                   " clrMap=" + MapText(notes->colorMap) + "\n";
    }
    return out;
}

int runPptxModel(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane pptx-model FILE [--password P] [--view]";
    std::string path;
    bool view = false;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const zelvane::VerbPassword::Take taken = password.take(args, i);
        if (taken == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (taken == zelvane::VerbPassword::kTaken)
            continue;
        if (a == "--view")
            view = true;
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail(usage);
    }
    if (path.empty())
        return zelvane::fail(usage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);

    FILE* source = zelvane::openInput(path);
    if (!source)
        return zelvane::kExitFailure;
    std::string out;
    try
    {
        // The filter decrypts an encrypted package into a file that
        // replaces source.
        std::unique_ptr<ORX::PZX_Filter::PzmXFilter> filter(ORX::PZX_Filter::PzmXFilter::NewPptxL());
        filter->SetOpenPassword(password.units());
        bool writeReserved = false, readOnlyRecommended = false;
        int status = 0;
        try
        {
            status = filter->CheckRestrictions(&source, writeReserved, readOnlyRecommended);
        }
        catch (...)
        {
            std::fclose(source);
            throw;
        }
        std::unique_ptr<FILE, int (*)(FILE*)> sourceHolder(source, std::fclose);
        if (status < 0)
        {
            const std::string refusal = zelvane::passwordRefusal(path, status);
            return zelvane::fail("pptx-model: " + (refusal.empty() ? path + ": unsupported encryption" : refusal));
        }
        std::unique_ptr<PZX_Presentation> presentation(new PZX_Presentation);
        std::vector<std::string> warnings;
        ORX::PZX_Filter::PptxPackageParts parts;
        ORX::PZX_Filter::ReadPptxPackage(source, *presentation, warnings, &parts);
        out = view ? ViewListing(presentation->GetViewProps())
                   : "restrictions write-reserved=" + Flag(writeReserved) +
                         " read-only-recommended=" + Flag(readOnlyRecommended) + "\n" +
                         PresentationListing(*presentation, parts);
        for (const std::string& w : warnings)
            out += "warning " + w + "\n";
    }
    catch (const CsException& e)
    {
        return zelvane::fail("pptx-model: " + path + ": " + zelvane::pptxFailure(e.m_code));
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail("pptx-model: " + path + ": out of memory");
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!zelvane::outputWritten())
        return zelvane::fail("pptx-model: " + path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPptxModel({"pptx-model", "FILE [--password P] [--view]",
                                          "read a .pptx into the presentation model and print the presentation "
                                          "(or its view settings)",
                                          runPptxModel});

} // namespace pptx_model_verb
