#include "openxml/pptx/filter/PptxTableStyleText.h"

#include <cstdio>

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/ZV_Color.h"

namespace ORX {
namespace PZX_Filter {

using namespace PZX_Engine;

namespace {

const char* const kOnOff[] = {"on", "off", "def"};
const char* const kCompounds[] = {"tri", "sng", "thinThick", "dbl", "thickThin"};
const char* const kDashes[] = {"dashDot", "solid", "sysDashDotDot", "lgDash", "sysDashDot", "lgDashDotDot",
                               "dash",    "sysDot", "sysDash",      "lgDashDot", "dot"};

std::string Quoted(const zvstring& text)
{
    return "\"" + ToUtf8(text) + "\"";
}

std::string Colour(const PZX_ColorSpec* color)
{
    return color ? DescribePptxColor(*color) : std::string("-");
}

std::string OnOff(const PZ_Utils::OptionalImpl<PZX_TableStyleTextStyle::OnOffStyleTypeVal>& v)
{
    return v.IsSet() && unsigned(v.Get()) < 3 ? kOnOff[v.Get()] : "-";
}

// A fill's kind and, for a solid fill, the colour as written.
struct FillKind : PZX_FillPropertyConstVisitor
{
    std::string text;
    const PZX_SolidFillProperty* solid = nullptr;
    void visit(const PZX_NoFillProperty&) override { text = "noFill"; }
    void visit(const PZX_SolidFillProperty& f) override
    {
        solid = &f;
        text = "solidFill " + Colour(f.GetColorSpec().get());
    }
    void visit(const PZX_GradientFillProperty&) override { text = "gradFill"; }
    void visit(const PZX_PatternFillProperty&) override { text = "pattFill"; }
    void visit(const PZX_BlipFillProperty&) override { text = "blipFill"; }
    void visit(const PZX_GroupFillProperty&) override { text = "grpFill"; }
};

std::string FillText(const PZX_FillProperty* fill)
{
    if (!fill)
        return "-";
    FillKind kind;
    fill->accept(kind);
    return kind.text;
}

struct ThemeableFillText : PZX_ThemeableFillConstVisitor
{
    std::string text;
    void visit(const PZX_ThemeableFillProperty& f) override { text = "fill " + FillText(f.fill.get()); }
    void visit(const PZX_ThemeableFillPropsStyleRef& f) override
    {
        text = "fillRef " + std::to_string(f.ref->idx) + " " + Colour(f.ref->color.get());
    }
};

std::string LineText(const PZX_LineProps& line)
{
    const auto* w = line.members.PrvGet<5>();
    const auto* cmpd = line.members.PrvGet<7>();
    const auto* fill = line.members.PrvGet<0>();
    return "ln w=" + (w ? std::to_string(w->Get()) : std::string("-")) +
           " cmpd=" + (cmpd && unsigned(*cmpd) < 5 ? kCompounds[*cmpd] : "-") +
           " fill=" + FillText(fill ? fill->get() : nullptr);
}

struct ThemeableLineText : PZX_ThemeableLineConstVisitor
{
    std::string text;
    void visit(const PZX_ThemeableLineProperty& l) override { text = l.line ? LineText(*l.line) : "ln"; }
    void visit(const PZX_ThemeableLinePropsStyleRef& l) override
    {
        text = "lnRef " + std::to_string(l.ref->idx) + " " + Colour(l.ref->color.get());
    }
};

struct FontText : PZX_ThemeableFontStyleConstVisitor
{
    std::string text;
    void visit(const PZX_ThemeableFontCollection& f) override
    {
        text = "font latin=" + Quoted(f.font->latin.typeface) + " ea=" + Quoted(f.font->ea.typeface) +
               " cs=" + Quoted(f.font->cs.typeface);
    }
    void visit(const PZX_ThemeableFontRef& f) override
    {
        static const char* const kIndex[] = {"major", "minor", "none"};
        text = std::string("fontRef ") + (unsigned(f.ref->idx) < 3 ? kIndex[f.ref->idx] : "?") + " " +
               Colour(f.ref->color.get());
    }
};

void PartLines(const char* name, const PZX_TablePartStyle& part, std::string& out)
{
    const std::string head = std::string(" ") + name + " ";
    if (part.text)
    {
        const PZX_TableStyleTextStyle& t = *part.text;
        FontText font;
        if (t.font)
            t.font->accept(font);
        out += head + "text b=" + OnOff(t.b) + " i=" + OnOff(t.i) + " color=" + Colour(t.color.get()) +
               " font=" + (t.font ? font.text : "-") + "\n";
    }
    if (!part.cell)
        return;
    if (part.cell->fill)
    {
        ThemeableFillText fill;
        part.cell->fill->accept(fill);
        out += head + fill.text + "\n";
    }
    if (const PZX_TableCellBorderStyle* border = part.cell->border.get())
    {
        static const char* const kSides[] = {"left", "right", "top", "bottom", "insideH", "insideV", "tl2br", "tr2bl"};
        const PZX_TableCellBorderStyle::Side* sides[] = {
            border->members.PrvGet<3>(), border->members.PrvGet<4>(), border->members.PrvGet<6>(),
            border->members.PrvGet<0>(), border->members.PrvGet<1>(), border->members.PrvGet<2>(),
            border->members.PrvGet<5>(), border->members.PrvGet<7>()};
        bool any = false;
        for (int i = 0; i < 8; ++i)
            if (sides[i] && *sides[i])
            {
                ThemeableLineText line;
                (*sides[i])->accept(line);
                out += head + kSides[i] + " " + line.text + "\n";
                any = true;
            }
        if (!any)
            out += head + "border empty\n";
    }
}

std::string tableStyleHex(const ZV_Color& c)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
    return hex;
}

// A colour as the master shows it; "?(CODE)" when it cannot be resolved.
std::string Shown(const PZX_ColorSpec& color, const PZX_CommonSlide& page)
{
    try
    {
        return tableStyleHex(PptxColorOnPage(color, page));
    }
    catch (const CsException& e)
    {
        return "?(" + std::to_string(e.m_code) + ")";
    }
}

std::string ShownFill(const PZX_FillProperty* fill, const PZX_CommonSlide& page)
{
    if (!fill)
        return "-";
    FillKind kind;
    fill->accept(kind);
    if (kind.solid)
        return Shown(*kind.solid->GetColorSpec(), page);
    return kind.text == "noFill" ? "none" : kind.text;
}

std::string EdgeText(const PZX_LineProps& line, const PZX_CommonSlide& page)
{
    const auto* w = line.members.PrvGet<5>();
    const auto* cmpd = line.members.PrvGet<7>();
    const auto* fill = line.members.PrvGet<0>();
    const auto* dash = line.members.PrvGet<1>();
    std::string dashText = "-";
    if (dash && *dash)
        if (const auto* preset = dynamic_cast<const PZX_PresetLineDashProperties*>(dash->get()))
            if (preset->val.IsSet() && unsigned(preset->val.Get()) < 11)
                dashText = kDashes[preset->val.Get()];
    return "w=" + (w ? std::to_string(w->Get()) : std::string("-")) +
           " cmpd=" + (cmpd && unsigned(*cmpd) < 5 ? kCompounds[*cmpd] : "-") +
           " color=" + ShownFill(fill ? fill->get() : nullptr, page) + " dash=" + dashText;
}

} // namespace

std::string PptxTableStyleListing(const PZX_TableStyleList* list, const PptXTableStyleHelper& registry)
{
    std::string out = "default ";
    const PZX_TableStyle* def = nullptr;
    if (list && list->def)
        if (const PZX_TableStyleId* id = dynamic_cast<const PZX_TableStyleId*>(list->def.get()))
            def = id->style.get();
    out += def ? ToUtf8(def->id) + " " + Quoted(def->name) + "\n" : std::string("none\n");
    if (!list)
        return out;
    typedef PZX_TableStyle::OptionalMembers M;
    static const std::pair<const char*, M> kParts[] = {
        {"wholeTbl", M::wholeTbl}, {"band1H", M::band1H},   {"band2H", M::band2H},   {"band1V", M::band1V},
        {"band2V", M::band2V},     {"lastCol", M::lastCol}, {"firstCol", M::firstCol}, {"lastRow", M::lastRow},
        {"seCell", M::seCell},     {"swCell", M::swCell},   {"firstRow", M::firstRow}, {"neCell", M::neCell},
        {"nwCell", M::nwCell}};
    for (unsigned i = 0; i < list->styles.GetCount(); ++i)
    {
        const PZX_TableStyle& style = list->styles.Get(i);
        const bool registered = registry.GetTableStyleByGuid(style.id).get() == &style;
        out += "style " + ToUtf8(style.id) + " " + Quoted(style.name) + " registered=" + (registered ? "1" : "0") +
               "\n";
        if (const PZX_TableBackgroundStyle* background = style.GetBackground())
        {
            ThemeableFillText fill;
            if (background->fill)
                background->fill->accept(fill);
            out += " tblBg " + (background->fill ? fill.text : std::string("fill -")) + "\n";
        }
        for (const auto& part : kParts)
            if (const PZX_TablePartStyle* p = style.GetPart(part.second))
                PartLines(part.first, *p, out);
    }
    return out;
}

std::string PptxTableStyleResolution(const PZX_Presentation& presentation, const PptXTableStyleHelper& registry,
                                     const zvstring& guid, unsigned int rows, unsigned int columns,
                                     const PptxTableFlags& flags, unsigned int master)
{
    if (master >= presentation.slideMasters.GetCount())
        throw CsException(1003);
    const PZX_SlideMaster& page = presentation.slideMasters.Get(master);
    static const PZX_FormatScheme kNoFormats;
    static const PZX_FontScheme kNoFonts;
    const PZX_Theme* theme = page.theme.get();
    const PZX_FormatScheme& formats = theme && theme->fmtScheme ? *theme->fmtScheme : kNoFormats;
    const PZX_FontScheme& fonts = theme && theme->fontScheme ? *theme->fontScheme : kNoFonts;

    PZX_Table table;
    table.tblPr.reset(new PZX_TableProps);
    PZX_TableProps& props = *table.tblPr;
    props.firstRow = flags.firstRow;
    props.lastRow = flags.lastRow;
    props.firstCol = flags.firstCol;
    props.lastCol = flags.lastCol;
    props.bandRow = flags.bandRow;
    props.bandCol = flags.bandCol;
    boost::shared_ptr<PZX_TableStyleId> id(new PZX_TableStyleId);
    id->style = registry.GetTableStyleByGuid(guid);
    props.tableStyle = id;
    for (unsigned r = 0; r < rows; ++r)
        table.tr.Append(boost::shared_ptr<PZX_TableRow>(new PZX_TableRow));
    for (unsigned c = 0; c < columns; ++c)
        table.gridCol.Append(boost::shared_ptr<PZX_TableCol>(new PZX_TableCol));

    const PZX_TableCellPropsRetriever retriever(formats, fonts, table);
    std::string out;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
        {
            PZX_TableCellPropsRetriever::CellProp cell;
            retriever.GetCellProps(r, c, cell);
            const PZX_TableCellPropsRetriever::TextProp& t = cell.text;
            out += std::to_string(r) + "," + std::to_string(c) + " fill=" + ShownFill(cell.fill.fill.get(), page) +
                   " b=" + OnOff(t.b) + " i=" + OnOff(t.i) +
                   " color=" + (t.color ? Shown(*t.color, page) : std::string("-")) +
                   " font=" + (t.font ? Quoted(t.font->latin.typeface) : std::string("-")) + "\n";
        }
    const auto mask = [&](unsigned r, unsigned c) {
        return retriever.GetCellMask(uint16_t(r), uint16_t(c), uint16_t(rows), uint16_t(columns));
    };
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c <= columns; ++c)
        {
            const uint16_t a = c > 0 ? mask(r, c - 1) : 0, b = c < columns ? mask(r, c) : 0;
            out += "v " + std::to_string(r) + "," + std::to_string(c) + " " +
                   EdgeText(*retriever.GetVBorder(a, b), page) + "\n";
        }
    for (unsigned r = 0; r <= rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
        {
            const uint16_t a = r > 0 ? mask(r - 1, c) : 0, b = r < rows ? mask(r, c) : 0;
            out += "h " + std::to_string(r) + "," + std::to_string(c) + " " +
                   EdgeText(*retriever.GetHBorder(a, b), page) + "\n";
        }
    return out;
}

} // namespace PZX_Filter
} // namespace ORX
