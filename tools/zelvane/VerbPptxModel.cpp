// zelvane pptx-model FILE [--password P] [--view]: reads a .pptx package
// (an encrypted one decrypted with the password, or the format's fixed one)
// into the open-XML presentation model and prints the line "restrictions
// write-reserved=0|1 read-only-recommended=0|1", then the presentation: its
// part and attributes,
// the slide and notes sizes, the show settings, and the parts of the slide
// masters, notes masters and slides in the order of its id lists. With
// --view it prints the view settings instead: a line "view" with the active
// view (the model's number), whether comments show and the grid spacing,
// then one line per view with every field, defaults included. With --themes
// it prints each theme part read (in part-name order): "theme /PART" with its
// name and owners (presentation, masters, notes masters), "colors" with the
// scheme's name and its twelve colours as #AARRGGBB after their transforms,
// "fonts" with the font scheme's name, "major" and "minor" with the latin,
// ea and cs typefaces (charset in the model's numbering, pitch family,
// panose or -) and one "supplemental" line per supplemental font,
// "fmtScheme" with its name, one "fill", "line" and "bgFill" line per style
// (as PptxFillModelText and PptxLineModelText write them), "objectDefaults" with the definitions
// present followed by a line per definition ("spDef", "lnDef", "txDef": its
// shape properties, style, fill and line, as --shapes writes a shape's), and
// one "extraClrScheme" line per extra scheme. With
// --table-styles it prints the presentation's table-style list (its default
// and each style with its parts, and whether the registry took it; with
// --predefined the list of the 74 built-in styles instead). With --shapes
// each page line is followed by its background line ("background none",
// "background props FILL [shadeToTitle] bw=N", "background ref IDX COLOUR
// bw=N") and one line per shape of its tree, indented by group depth
// (kind, id, name, placeholder, transform, mode, geometry with its adjust
// guides, connections, locks, a picture's own picture fill, style, fill,
// line), a shape's text below it (PptxTextBodyModelLines, indented once
// more), a graphic frame's uri and below it each table it holds
// (PptxTableModelLines, indented once more); a master's text styles and a
// notes master's notes style come before the shapes ("titleStyle",
// "bodyStyle", "otherStyle", "notesStyle", each followed by its levels as
// PptxListStyleModelLines writes them), and the presentation's default text
// style (the file's or the built-in one) follows its showPr line
// ("defaultTextStyle" and its levels); --part KIND N keeps the Nth page
// of the kind (layouts counted across masters) alone. Then one
// "warning" line per warning of the read. Bad input: one error line, exit
// status 2 (naming the master, layout, slide or notes part that failed).
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/PptxPropertyText.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleText.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_ColorConverter.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZ_ColorConverter.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "tools/zelvane/PptxFailure.h"
#include "tools/zelvane/VerbPassword.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <map>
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

std::string FillDescription(const ORX::PZX_Engine::PZX_FillProperty* fill);
std::string LineText(const PZX_LineProps& line);

// One line per shape of the tree, indented by group depth.
class ShapeLines : public PZX_ShapeConstVisitor
{
public:
    explicit ShapeLines(std::string& out) : m_out(out) {}
    void Tree(const PZX_CommonSlide& page)
    {
        if (!page.spTree)
            return;
        m_depth = 1;
        Children(*page.spTree);
    }
    void visit(const PZX_GroupShape& g) override
    {
        std::string line = Head("grpSp", g.nvGrpSpPr, g.GetPh());
        const PZX_GroupTransform2D* x = g.grpSpPr.xfrm.get();
        line += Xfrm(x);
        if (x)
            line += " ch " + Num((long long)x->chOff.x) + " " + Num((long long)x->chOff.y) + " " +
                    Num((unsigned long long)x->chExt.cx) + " " + Num((unsigned long long)x->chExt.cy);
        line += " bw=" + Num((long long)g.grpSpPr.bwMode) + " fill " + FillDescription(g.grpSpPr.fill.get());
        m_out += line + "\n";
        ++m_depth;
        Children(g);
        --m_depth;
    }
    void visit(const PZX_Shape& s) override
    {
        m_out += Head("sp", s.nvProps, s.GetPh()) + Props(s.spPr) + " txBox=" + Flag(s.nvProps.cNvSpPr.txBox) +
                 " useBgFill=" + Flag(s.useBgFill) + Style(s.style.get()) + Lines(s.spPr) + "\n";
        if (s.txBody)
            m_out += ORX::PZX_Filter::PptxTextBodyModelLines(*s.txBody, std::string(2 * m_depth + 2, ' '));
    }
    void visit(const PZX_GraphicalObjectFrame& f) override
    {
        m_out += Head("graphicFrame", f.nvProps, f.GetPh()) + Xfrm(f.xfrm.get()) + " uri=" +
                 ORX::ToUtf8(f.graphicData.uri) + "\n";
        for (unsigned i = 0; i < f.graphicData.objects.GetCount(); ++i)
        {
            struct Table : PZX_GraphicObjectConstVisitor
            {
                const PZX_Table* table = nullptr;
                void visit(const PZX_Table& t) override { table = &t; }
            } found;
            f.graphicData.objects.Get(i).accept(found);
            if (found.table)
                m_out += ORX::PZX_Filter::PptxTableModelLines(*found.table, std::string(2 * m_depth + 2, ' '));
        }
    }
    void visit(const PZX_Connector& c) override
    {
        const auto cxn = [](const boost::shared_ptr<PZX_Connection>& x) {
            return x ? Num((unsigned long long)x->id) + "/" + Num((unsigned long long)x->idx) : std::string("-");
        };
        m_out += Head("cxnSp", c.nvProps, c.GetPh()) + Props(c.spPr) + " st=" + cxn(c.nvProps.cNvCxnSpPr.stCxn) +
                 " end=" + cxn(c.nvProps.cNvCxnSpPr.endCxn) + Style(c.style.get()) + Lines(c.spPr) + "\n";
    }
    void visit(const PZX_Picture& pic) override
    {
        std::string locks = "-";
        if (const PZX_PictureLocking* l = pic.nvProps.cNvPicPr.picLocks.get())
        {
            static const char* const kNames[] = {"noAdjustHandles", "noChangeArrowheads", "noChangeAspect",
                                                 "noChangeShapeType", "noEditPoints", "noGrp", "noMove",
                                                 "noResize", "noRot", "noSelect"};
            const bool* values[] = {l->members.PrvGet<0>(), l->members.PrvGet<1>(), l->members.PrvGet<2>(),
                                    l->members.PrvGet<3>(), l->members.PrvGet<4>(), l->members.PrvGet<5>(),
                                    l->members.PrvGet<6>(), l->members.PrvGet<7>(), l->members.PrvGet<8>(),
                                    l->members.PrvGet<9>()};
            locks.clear();
            for (int i = 0; i < 10; ++i)
                if (values[i])
                    locks += std::string(locks.empty() ? "" : ",") + kNames[i] + "=" + Flag(*values[i]);
            if (l->noCrop)
                locks += std::string(locks.empty() ? "" : ",") + "noCrop=" + Flag(l->noCrop == 2);
            if (locks.empty())
                locks = "none";
        }
        m_out += Head("pic", pic.nvProps, pic.GetPh()) + Props(pic.spPr) + " locks=" + locks + " blipFill " +
                 (pic.blipFill ? FillDescription(pic.blipFill.get()) : std::string("-")) + Style(pic.style.get()) +
                 Lines(pic.spPr) + "\n";
    }

private:
    void Children(const PZX_GroupShape& g)
    {
        for (unsigned i = 0; i < g.children.GetCount(); ++i)
            g.children.Get(i).accept(*this);
    }
    std::string Head(const char* kind, const PZX_CommonShapeNvProps& nv, ORX::PZ_Utils::OptionalConst<PZX_Placeholder> ph)
    {
        static const char* const kTypes[] = {"body", "ftr",   "subTitle", "ctrTitle", "clipArt", "title",
                                             "media", "pic",  "chart",    "sldImg",   "dgm",     "sldNum",
                                             "tbl",  "obj",   "dt",       "hdr"};
        std::string out = std::string(2 * m_depth, ' ') + kind + " " + Num((unsigned long long)nv.cNvPr.id) + " " +
                          JsonQuoted(ORX::ToUtf8(nv.cNvPr.name)) + " hidden=" + Flag(nv.cNvPr.hidden);
        if (ph)
        {
            out += std::string(" ph=") + (unsigned(ph->type) < 16 ? kTypes[ph->type] : "?") + "/" +
                   Num((unsigned long long)ph->idx);
            if (ph->orient == PZX_Placeholder::vert)
                out += "/vert";
            if (ph->sz != PZX_Placeholder::full)
                out += ph->sz == PZX_Placeholder::half ? "/half" : "/quarter";
        }
        return out;
    }
    static std::string Xfrm(const PZX_Transform2D* x)
    {
        if (!x)
            return " xfrm -";
        const char* flip = x->flipH && x->flipV ? "HV" : x->flipH ? "H" : x->flipV ? "V" : "-";
        return " xfrm " + Num((long long)x->off.x) + " " + Num((long long)x->off.y) + " " +
               Num((unsigned long long)x->ext.cx) + " " + Num((unsigned long long)x->ext.cy) + " rot " +
               Num((long long)x->rot) + " flip " + flip;
    }
public:
    // A shape's properties, style and fill and line, as its line gives them
    // (the themes' object defaults are listed so too).
    static std::string Props(const PZX_ShapeProps& sp)
    {
        return Xfrm(sp.xfrm.get()) + " bw=" + Num((long long)sp.bwMode) + " geom " +
               ORX::PZX_Filter::PptxGeometryModelText(sp.geometry.get());
    }
    static std::string Style(const PZX_ShapeStyle* style)
    {
        if (!style)
            return " style -";
        static const char* const kFonts[] = {"major", "minor", "none"};
        return " style ln=" + (style->lnRef ? Num((unsigned long long)style->lnRef->idx) : std::string("-")) +
               " fill=" + (style->fillRef ? Num((unsigned long long)style->fillRef->idx) : std::string("-")) +
               " font=" + (style->fontRef && unsigned(style->fontRef->idx) < 3 ? kFonts[style->fontRef->idx] : "-");
    }
    static std::string Lines(const PZX_ShapeProps& sp)
    {
        return " fill " + FillDescription(sp.fill.get()) + " line " + (sp.ln ? LineText(*sp.ln) : std::string("-"));
    }
private:
    static std::string JsonQuoted(const std::string& text)
    {
        std::string out = "\"";
        for (unsigned char c : text)
        {
            if (c == '"' || c == '\\')
                out += std::string("\\") + char(c);
            else if (c < 0x20)
            {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", c);
                out += hex;
            }
            else
                out += char(c);
        }
        return out + "\"";
    }

    std::string& m_out;
    unsigned m_depth = 1;
};

// A page's bg: "none" without one; "props FILL [shadeToTitle]", "ref IDX
// COLOUR|-" or "-" for a bg without either child, then its mode.
std::string BackgroundText(const PZX_SlideBackground* bg)
{
    if (!bg)
        return "background none";
    std::string out = "background ";
    if (const PZX_BackgroundProps* props = bg->bgPr.get())
        out += "props " + FillDescription(props->fill.get()) + (props->shadeToTitle ? " shadeToTitle" : "");
    else if (const PZX_FillPropsStyleRef* ref = bg->bgRef.get())
        out += "ref " + Num((unsigned long long)ref->idx) + " " +
               (ref->color ? ORX::PZX_Filter::PptxColorModelText(*ref->color) : std::string("-"));
    else
        out += "-";
    return out + " bw=" + Num((long long)bg->bwMode);
}

std::string PresentationListing(const PZX_Presentation& p, const ORX::PZX_Filter::PptxPackageParts& parts,
                                bool shapes = false)
{
    // A list style given by a page: its name, then its levels indented.
    const auto style = [](const char* what, const boost::shared_ptr<ORX::PZX_Engine::PZX_TextListStyle>& s) {
        return s ? std::string("  ") + what + "\n" + ORX::PZX_Filter::PptxListStyleModelLines(*s, "    ")
                 : std::string();
    };
    const auto tree = [&](const PZX_CommonSlide& page, const std::string& styles = std::string()) {
        std::string lines;
        if (shapes)
        {
            lines = BackgroundText(page.bg.get()) + "\n" + styles;
            ShapeLines(lines).Tree(page);
        }
        return lines;
    };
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
    if (shapes && p.defaultTextStyle)
        out += "defaultTextStyle\n" + ORX::PZX_Filter::PptxListStyleModelLines(*p.defaultTextStyle, "  ");
    const auto name = [&](const PZX_CommonSlide* slide) {
        const auto found = parts.names.find(slide);
        return found == parts.names.end() ? std::string("?") : "/" + ORX::ToUtf8(found->second);
    };
    for (unsigned m = 0; m < p.slideMasters.GetCount(); ++m)
    {
        const PZX_SlideMaster& master = p.slideMasters.Get(m);
        out += "master " + name(&master) + " preserve=" + Flag(master.preserve) + " clrMap=" + MapText(master.colorMap) +
               " hf=" + HeaderFooterText(master.headerFooter) + " txStyles=" + (master.textStyles ? "1" : "0") + "\n" +
               tree(master, master.textStyles ? style("titleStyle", master.textStyles->titleStyle) +
                                                    style("bodyStyle", master.textStyles->bodyStyle) +
                                                    style("otherStyle", master.textStyles->otherStyle)
                                              : std::string());
        for (const auto& layout : master.layouts)
            out += "layout " + name(layout.get()) + " preserve=" + Flag(layout->preserve) +
                   " showMasterSp=" + Flag(layout->showMasterSp) + " userDrawn=" + Flag(layout->userDrawn) +
                   " matchingName=\"" + ORX::ToUtf8(layout->matchingName) + "\" clrMap=" + MapText(layout->colorMap) +
                   " hf=" + HeaderFooterText(layout->headerFooter) + "\n" + tree(*layout);
    }
    for (unsigned n = 0; n < p.notesMasters.GetCount(); ++n)
    {
        const PZX_NotesMaster& master = p.notesMasters.Get(n);
        out += "notesMaster " + name(&master) + " clrMap=" + MapText(master.colorMap) +
               " hf=" + HeaderFooterText(master.headerFooter) + " notesStyle=" + (master.notesStyle ? "1" : "0") + "\n" +
               tree(master, style("notesStyle", master.notesStyle));
    }
    for (unsigned n = 0; n < p.slides.GetCount(); ++n)
    {
        const PZX_Slide& slide = p.slides.Get(n);
        out += "slide " + name(&slide) + " layout=" + name(slide.GetLayout()) + " show=" + Flag(slide.show) +
               " showMasterSp=" + Flag(slide.showMasterSp) + " showMasterPhAnim=" + Flag(slide.showMasterPhAnim) +
               " clrMap=" + MapText(slide.colorMap) + "\n" + tree(slide);
        if (const PZX_SlideNotes* notes = slide.notes.get())
            out += "notes " + name(notes) + " notesMaster=" + name(notes->GetNotesMaster()) +
                   " showMasterSp=" + Flag(notes->showMasterSp) + " showMasterPhAnim=" + Flag(notes->showMasterPhAnim) +
                   " clrMap=" + MapText(notes->colorMap) + "\n" + tree(*notes);
    }
    return out;
}

// A colour as #AARRGGBB after its transforms; a scheme colour by its slot.
std::string Argb(const boost::shared_ptr<PZX_ColorSpec>& color)
{
    if (!color)
        return "none";
    const ORX::PZ_Utils::PZ_ColorSchemable engine = ORX::PZX_Engine::PZX_ColorConverter::Convert(*color);
    if (engine.GetKind() == ORX::PZ_Utils::PZ_ColorSchemable::SchemeColor)
        return "scheme";
    try
    {
        const ORX::ZV_Color c = ORX::PZ_Utils::PZ_ColorConverter::Transform(engine.GetColor(), engine.GetTransforms());
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
        return hex;
    }
    catch (const CsException& e)
    {
        return "bad(" + std::to_string(e.m_code) + ")";
    }
}

std::string Quoted(const ORX::zvstring& text)
{
    return "\"" + ORX::ToUtf8(text) + "\"";
}

// The twelve colours of a scheme in the schema's order.
std::string SchemeColors(const PZX_ColorScheme& scheme)
{
    static const char* const kNames[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                         "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
    static const PZX_ColorScheme::ColorSchemeIndex kSlots[] = {
        PZX_ColorScheme::dk1,     PZX_ColorScheme::lt1,     PZX_ColorScheme::dk2,     PZX_ColorScheme::lt2,
        PZX_ColorScheme::accent1, PZX_ColorScheme::accent2, PZX_ColorScheme::accent3, PZX_ColorScheme::accent4,
        PZX_ColorScheme::accent5, PZX_ColorScheme::accent6, PZX_ColorScheme::hlink,   PZX_ColorScheme::folHlink};
    std::string out = "name=" + Quoted(scheme.name);
    for (int i = 0; i < PZX_ColorScheme::Count; ++i)
        out += std::string(" ") + kNames[i] + "=" + Argb(scheme.colors[kSlots[i]]);
    return out;
}

std::string FontText(const char* role, const ORX::PZX_Engine::PZX_TextFont& f)
{
    char panose[16] = "-";
    if (f.panose.IsSet())
        std::snprintf(panose, sizeof panose, "%08X", f.panose.Get());
    return std::string(" ") + role + "=" + Quoted(f.typeface) + " charset=" + Num((long long)f.charset) +
           " pitchFamily=" + Num((long long)f.pitchFamily) + " panose=" + panose;
}

std::string Fill(const ORX::PZX_Engine::PZX_FillProperty* fill) { return ORX::PZX_Filter::PptxFillModelText(fill); }
std::string FillDescription(const ORX::PZX_Engine::PZX_FillProperty* fill) { return Fill(fill); }
std::string LineText(const PZX_LineProps& line) { return ORX::PZX_Filter::PptxLineModelText(line); }

std::string ThemeListing(const PZX_Presentation& p, const ORX::PZX_Filter::PptxPackageParts& parts)
{
    const auto name = [&](const PZX_CommonSlide* slide) {
        const auto found = parts.names.find(slide);
        return found == parts.names.end() ? std::string("?") : "/" + ORX::ToUtf8(found->second);
    };
    std::map<ORX::zvstring, const PZX_Theme*> byPart;
    for (const auto& theme : parts.themes)
        byPart[theme.second] = theme.first;
    std::string out;
    for (const auto& entry : byPart)
    {
        const PZX_Theme& theme = *entry.second;
        std::string owners;
        const auto own = [&](const std::string& owner) { owners += (owners.empty() ? "" : ",") + owner; };
        if (p.theme.get() == &theme)
            own("presentation");
        for (unsigned m = 0; m < p.slideMasters.GetCount(); ++m)
            if (p.slideMasters.Get(m).theme.get() == &theme)
                own(name(&p.slideMasters.Get(m)));
        for (unsigned m = 0; m < p.notesMasters.GetCount(); ++m)
            if (p.notesMasters.Get(m).theme.get() == &theme)
                own(name(&p.notesMasters.Get(m)));
        out += "theme /" + ORX::ToUtf8(entry.first) + " name=" + Quoted(theme.name) + " owners=" + owners + "\n";
        out += "colors " + SchemeColors(*theme.clrScheme) + "\n";
        const PZX_FontScheme& fonts = *theme.fontScheme;
        out += "fonts name=" + Quoted(fonts.name) + "\n";
        for (const auto& collection : {std::make_pair("major", &fonts.majorFont), std::make_pair("minor", &fonts.minorFont)})
        {
            out += std::string(collection.first) + FontText("latin", collection.second->latin) +
                   FontText("ea", collection.second->ea) + FontText("cs", collection.second->cs) + "\n";
            for (unsigned i = 0; i < collection.second->fonts.GetCount(); ++i)
                out += std::string("supplemental ") + collection.first + " " +
                       ORX::ToUtf8(collection.second->fonts.Get(i).script) + " " +
                       Quoted(collection.second->fonts.Get(i).typeface) + "\n";
        }
        if (const PZX_FormatScheme* format = theme.fmtScheme.get())
        {
            out += "fmtScheme name=" + Quoted(format->name) + "\n";
            for (unsigned i = 0; i < format->fillStyleLst.GetCount(); ++i)
                out += "fill " + Num((unsigned long long)i + 1) + " " + Fill(&format->fillStyleLst.Get(i)) + "\n";
            for (unsigned i = 0; i < format->lnStyleLst.GetCount(); ++i)
                out += "line " + Num((unsigned long long)i + 1) + " " + LineText(format->lnStyleLst.Get(i)) + "\n";
            for (unsigned i = 0; i < format->bgFillStyleLst.GetCount(); ++i)
                out += "bgFill " + Num((unsigned long long)i + 1) + " " + Fill(&format->bgFillStyleLst.Get(i)) + "\n";
        }
        else
            out += "fmtScheme none\n";
        if (const PZX_ObjectStyleDefaults* defaults = theme.objectDefaults.get())
        {
            out += "objectDefaults spDef=" + Flag(defaults->spDef != nullptr) + " lnDef=" +
                   Flag(defaults->lnDef != nullptr) + " txDef=" + Flag(defaults->txDef != nullptr) + "\n";
            // Each definition's shape properties and style, as a shape's.
            for (const auto& def : {std::make_pair("spDef", defaults->spDef.get()),
                                    std::make_pair("lnDef", defaults->lnDef.get()),
                                    std::make_pair("txDef", defaults->txDef.get())})
                if (def.second)
                    out += std::string(def.first) + ShapeLines::Props(def.second->spPr) +
                           ShapeLines::Style(def.second->style.get()) + ShapeLines::Lines(def.second->spPr) + "\n";
        }
        else
            out += "objectDefaults none\n";
        for (const auto& extra : theme.extraClrSchemeLst)
            out += "extraClrScheme clrMap=" + MapText(extra->clrMap) + " " + SchemeColors(extra->clrScheme) + "\n";
    }
    return out;
}

// The Nth page line of the kind (counted from 1 in listing order, layouts
// across all masters) with its shape lines; empty when there is none.
std::string OnePage(const std::string& listing, const std::string& kind, unsigned long number)
{
    std::string out;
    unsigned long seen = 0;
    bool inside = false;
    for (std::size_t at = 0; at < listing.size();)
    {
        std::size_t end = listing.find('\n', at);
        end = end == std::string::npos ? listing.size() : end + 1;
        const std::string line = listing.substr(at, end - at);
        at = end;
        // A page's background line and its shape lines belong to it.
        if (line.compare(0, 2, "  ") == 0 || line.compare(0, 11, "background ") == 0)
        {
            if (inside)
                out += line;
            continue;
        }
        inside = line.compare(0, kind.size() + 1, kind + " ") == 0 && ++seen == number;
        if (inside)
            out += line;
    }
    return out;
}

int runPptxModel(const std::vector<std::string>& args)
{
    const char* usage =
        "usage: zelvane pptx-model FILE [--password P] [--view | --themes | --table-styles [--predefined] | --shapes "
        "[--part master|layout|slide|notes N]]";
    std::string path;
    bool view = false;
    bool themes = false;
    bool tableStyles = false;
    bool predefined = false;
    bool shapes = false;
    std::string partKind;
    unsigned long partNumber = 0;
    zelvane::VerbPassword password;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const zelvane::VerbPassword::Take taken = password.take(args, i);
        if (taken == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        if (taken == zelvane::VerbPassword::kTaken)
            continue;
        if (a == "--view" && !themes && !tableStyles && !shapes)
            view = true;
        else if (a == "--themes" && !view && !tableStyles && !shapes)
            themes = true;
        else if (a == "--table-styles" && !view && !themes && !shapes)
            tableStyles = true;
        else if (a == "--predefined")
            predefined = true;
        else if (a == "--shapes" && !view && !themes && !tableStyles)
            shapes = true;
        else if (a == "--part" && i + 2 < args.size() && partKind.empty())
        {
            partKind = args[++i];
            const std::string& n = args[++i];
            if ((partKind != "master" && partKind != "layout" && partKind != "slide" && partKind != "notes") ||
                n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos)
                return zelvane::fail(usage);
            partNumber = std::stoul(n);
            if (partNumber == 0)
                return zelvane::fail(usage);
        }
        else if (path.empty() && !a.empty() && a[0] != '-')
            path = a;
        else
            return zelvane::fail(usage);
    }
    if (path.empty() || (predefined && !tableStyles) || (!partKind.empty() && !shapes))
        return zelvane::fail(usage);
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);

    FILE* source = zelvane::openInput(path);
    if (!source)
        return zelvane::kExitFailure;
    std::string out;
    ORX::PZX_Filter::PptxPackageParts parts;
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
        ORX::PZX_Filter::ReadPptxPackage(source, *presentation, warnings, &parts);
        out = view          ? ViewListing(presentation->GetViewProps())
              : themes      ? ThemeListing(*presentation, parts)
              : tableStyles ? ORX::PZX_Filter::PptxTableStyleListing(
                                  predefined ? parts.predefinedTableStyles.get() : presentation->tableStyles.get(),
                                  *parts.tableStyleRegistry)
                       : "restrictions write-reserved=" + Flag(writeReserved) +
                         " read-only-recommended=" + Flag(readOnlyRecommended) + "\n" +
                         PresentationListing(*presentation, parts, shapes);
        if (!partKind.empty())
        {
            out = OnePage(out, partKind, partNumber);
            if (out.empty())
                return zelvane::fail("pptx-model: " + path + ": no " + partKind + " " + std::to_string(partNumber));
        }
        for (const std::string& w : warnings)
            out += "warning " + w + "\n";
    }
    catch (const CsException& e)
    {
        // A page part that failed is named after the reason.
        return zelvane::fail("pptx-model: " + path + ": " + zelvane::pptxFailure(e.m_code) +
                             (parts.failedPart.empty() ? std::string() : " in /" + ORX::ToUtf8(parts.failedPart)));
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

zelvane::VerbRegistrar registerPptxModel({"pptx-model",
                                          "FILE [--password P] [--view | --themes | --table-styles [--predefined] | --shapes "
                                          "[--part master|layout|slide|notes N]]",
                                          "read a .pptx into the presentation model and print the presentation "
                                          "(or its view settings, its themes or its table styles)",
                                          runPptxModel});

} // namespace pptx_model_verb
