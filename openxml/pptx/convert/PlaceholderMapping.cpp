/*
 * Decides, for one shape of a page, which .ppt placeholder it becomes, which text style its text
 * takes and where the shape goes. A visitor picks the mapping table by the page's class; Map then
 * settles the placeholder's effective type, on a slide from the matching layout or master
 * placeholder, and looks for that type's row. A type without a row leaves the default Result,
 * which drops the shape. The tables are constant and each call builds its own chooser, so calls
 * share no state.
 */
#include "openxml/pptx/convert/PlaceholderMapping.h"

#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZX_Engine;

namespace {

typedef PlaceholderConverterUtils PhUtils;

// modelType is compared with the number of the placeholder's enumerated type, so the rows depend
// on the order of that enumeration. The search takes the first row that fits: a second row for the
// same type would have no effect.
struct PhMappingRow
{
    int modelType;
    int32_t pptType;
    PhUtils::Handling handling;
};

// Model types: 0 body, 1 ftr, 2 subTitle, 3 ctrTitle, 4 clipArt, 5 title,
// 6 media, 7 pic, 8 chart, 9 sldImg, 10 dgm, 11 sldNum, 12 tbl, 13 obj,
// 14 dt, 15 hdr, 16 none. .ppt types: 1 master title, 2 master body,
// 7 date, 8 slide number, 9 footer, 10 header, 13 title, 14 body,
// 15 centred title, 16 subtitle, 19 object, 20 graph, 21 table, 22 clip
// art, 23 organisation chart, 24 media.
const PhMappingRow kPhMappingSlide[] = {
    {16, 0, PhUtils::keep},  {0, 14, PhUtils::keep}, {8, 23, PhUtils::keep},  {4, 22, PhUtils::keep},
    {3, 15, PhUtils::keep},  {10, 0, PhUtils::drop}, {14, 7, PhUtils::keep},  {1, 9, PhUtils::keep},
    {6, 24, PhUtils::keep},  {13, 19, PhUtils::keep}, {7, 20, PhUtils::keep}, {11, 8, PhUtils::keep},
    {2, 16, PhUtils::keep},  {12, 21, PhUtils::keep}, {5, 13, PhUtils::keep},
};
// Both title kinds become the master title (1) here, where the slide table keeps them apart as 15
// and 13.
const PhMappingRow kPhMappingSlideLayout[] = {
    {16, 0, PhUtils::toMaster},        {0, 14, PhUtils::layoutTemplate}, {8, 23, PhUtils::layoutTemplate},
    {4, 22, PhUtils::layoutTemplate},  {3, 1, PhUtils::toMaster},        {10, 0, PhUtils::drop},
    {14, 7, PhUtils::toMaster},        {1, 9, PhUtils::toMaster},        {6, 24, PhUtils::layoutTemplate},
    {13, 19, PhUtils::layoutTemplate}, {7, 20, PhUtils::layoutTemplate}, {11, 8, PhUtils::toMaster},
    {2, 16, PhUtils::layoutTemplate},  {12, 21, PhUtils::layoutTemplate}, {5, 1, PhUtils::toMaster},
};
// Types without a row here, such as 2 or 7, are dropped from a master.
const PhMappingRow kPhMappingSlideMaster[] = {
    {16, 0, PhUtils::keep}, {0, 2, PhUtils::keep}, {14, 7, PhUtils::keep},
    {1, 9, PhUtils::keep},  {11, 8, PhUtils::keep}, {5, 1, PhUtils::keep},
};
const PhMappingRow kPhMappingNotes[] = {
    {16, 0, PhUtils::keep}, {0, 14, PhUtils::keep}, {14, 7, PhUtils::keep}, {1, 9, PhUtils::keep},
    {15, 10, PhUtils::keep}, {9, 0, PhUtils::drop}, {11, 8, PhUtils::keep},
};

// The table of the page's kind, and whether placeholder types come from
// the layout.
struct PhTableChooser : PZX_SlideConstVisitor
{
    const PhMappingRow* rows = nullptr;
    unsigned count = 0;
    bool fromLayout = false;

    // The array's length is deduced from the table, so rows can be added without a count to keep
    // in step.
    template <unsigned N>
    void Use(const PhMappingRow (&table)[N])
    {
        rows = table;
        count = N;
    }
    void visit(const PZX_Slide&) override
    {
        Use(kPhMappingSlide);
        fromLayout = true;
    }
    void visit(const PZX_SlideLayout&) override { Use(kPhMappingSlideLayout); }
    void visit(const PZX_SlideNotes&) override { Use(kPhMappingNotes); }
    void visit(const PZX_SlideMaster&) override { Use(kPhMappingSlideMaster); }
    // Leaves rows null and count 0, so the search in Map runs no step and returns the default
    // Result.
    void visit(const PZX_NotesMaster&) override {}
};

// Footer, date and slide number fall to the default and take the presentation defaults, while a
// header counts as body text.
TextTypeIndex TextTypeOf(int type)
{
    switch (type)
    {
    case PZX_Placeholder::ctrTitle:
    case PZX_Placeholder::title:
        return TextTypeIndex_title;
    case PZX_Placeholder::body:
    case PZX_Placeholder::subTitle:
    case PZX_Placeholder::clipArt:
    case PZX_Placeholder::media:
    case PZX_Placeholder::pic:
    case PZX_Placeholder::chart:
    case PZX_Placeholder::sldImg:
    case PZX_Placeholder::dgm:
    case PZX_Placeholder::tbl:
    case PZX_Placeholder::obj:
    case PZX_Placeholder::hdr:
        return TextTypeIndex_body;
    default:
        return TextTypeIndex_presentationDefaults;
    }
}

} // namespace

PlaceholderConverterUtils::Result PlaceholderConverterUtils::Map(const PZX_CommonSlide& page,
                                                                 PZ_Utils::OptionalConst<const PZX_Placeholder> ph)
{
    PhTableChooser chooser;
    page.accept(chooser);

    // Stays empty for a shape without a placeholder and for a slide's placeholder that nothing
    // matches; both are then looked up as type 16.
    boost::shared_ptr<PZX_Placeholder> effective;
    if (ph)
    {
        if (!chooser.fromLayout)
            effective.reset(new PZX_Placeholder(*ph));
        else if (PZ_Utils::OptionalConst<const PZX_ParentSlide> layout = page.GetParent())
        {
            // A layout without a shape tree has no placeholder to match. A
            // placeholder its layout lacks takes the kind of its master's
            // that serves it (a title the master's title), as LibreOffice
            // and the presentation program inherit it, and is linked to it.
            PZ_Utils::OptionalConst<const PZX_ShapeBase> match;
            if (layout->spTree)
                match = layout->SearchShape(*ph, 0);
            // The master is searched with the slide's own placeholder, since the layout gave
            // nothing to go by.
            if (!match)
                if (PZ_Utils::OptionalConst<const PZX_ParentSlide> master = layout->GetParent())
                    if (master->spTree)
                        match = master->SearchShape(*ph, 0);
            if (match)
                if (PZ_Utils::OptionalConst<PZX_Placeholder> own = match->GetPh())
                {
                    // A copy, so the type can be replaced without changing the model. The rest,
                    // orientation included, stays the slide's own: a body placeholder that matches
                    // a layout's title gets type 5 and ends as .ppt type 13.
                    effective.reset(new PZX_Placeholder(*ph));
                    effective->type = own->type;
                }
        }
    }

    Result result;
    const int type = effective ? static_cast<int>(effective->type) : kNoPlaceholder;
    const PhMappingRow* row = nullptr;
    for (unsigned i = 0; i < chooser.count && !row; ++i)
        if (chooser.rows[i].modelType == type)
            row = &chooser.rows[i];
    if (!row)
        return result;

    int32_t pptType = row->pptType;
    // Just 13 and 14 have a vertical kind. On a layout a vertical body turns from 14 into 18, but
    // a vertical title stays 1; on a master the body stays 2.
    if (effective && effective->orient == PZX_Placeholder::vert)
    {
        if (pptType == 13)
            pptType = 17;
        else if (pptType == 14)
            pptType = 18;
    }
    result.info.type = static_cast<PptPlaceholder>(pptType);
    result.info.placeholder = effective;
    // A slide's placeholder that matched nothing is an ordinary shape, yet its own type still
    // chooses the text style: an unmatched title gives .ppt type 0 with the title's text type.
    // Type 16 keeps the default set by PptPhInfo.
    if (effective)
        result.info.textType = TextTypeOf(effective->type);
    else if (ph && static_cast<int>(ph->type) < kNoPlaceholder)
        result.info.textType = TextTypeOf(ph->type);
    result.handling = row->handling;
    return result;
}

PptTextType PlaceholderConverterUtils::GetTextType(int32_t index)
{
    switch (index)
    {
    case TextTypeIndex_title:
        return PptTextType_title;
    case TextTypeIndex_body:
        return PptTextType_body;
    case TextTypeIndex_other:
    case TextTypeIndex_presentationDefaults:
        return PptTextType_other;
    default:
        return static_cast<PptTextType>(3);
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX
