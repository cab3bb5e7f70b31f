// Shapes of masters, layouts, slides and notes pages through the whole
// conversion: where each placeholder goes, how layouts merge into their
// masters and slides into their layouts, master links, hidden master
// shapes, ids depth first, group coordinates and the shape-type rules of
// postprocessing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptOpen.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshTextBox.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/engine/Utf8.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PatternPicture.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_ColorTransform.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Geometry.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace shape_conversion_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using ORX::PZEngine::PZ_Presentation;

const uint32_t kRect = 88;

std::unique_ptr<PZ_Presentation> Blank()
{
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation);
    const std::string path = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt";
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, file);
    if (!file)
        return presentation;
    std::unique_ptr<PptFilter::PptFilter> filter(PptFilter::PptFilter::NewPptL());
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    bool password = false;
    filter->LoadFile(file, *presentation, progress, password);
    std::fclose(file);
    return presentation;
}

struct Look
{
    int ph = -1; // model type, -1 none
    uint32_t idx = 0;
    bool xfrm = true;
    int64_t x = 0, y = 0, cx = 0, cy = 0;
    bool fill = false, line = false, noFill = false;
    bool geometry = true;
    const char* field = nullptr; // a field type in the text
};

boost::shared_ptr<PZX_Shape> Sp(const Look& look)
{
    boost::shared_ptr<PZX_Shape> shape(new PZX_Shape);
    if (look.ph >= 0)
    {
        shape->nvProps.nvPr.ph.reset(new PZX_Placeholder);
        shape->nvProps.nvPr.ph->type = static_cast<PZX_Placeholder::Type>(look.ph);
        shape->nvProps.nvPr.ph->idx = look.idx;
    }
    if (look.xfrm)
    {
        shape->spPr.xfrm.reset(new PZX_Transform2D);
        shape->spPr.xfrm->off.x = look.x;
        shape->spPr.xfrm->off.y = look.y;
        shape->spPr.xfrm->ext.cx = look.cx;
        shape->spPr.xfrm->ext.cy = look.cy;
    }
    if (look.geometry)
    {
        boost::shared_ptr<PZX_PresetGeometry> preset(new PZX_PresetGeometry);
        preset->prst = kRect;
        shape->spPr.geometry = preset;
    }
    if (look.fill)
        shape->spPr.fill.reset(new PZX_SolidFillProperty);
    if (look.noFill)
        shape->spPr.fill.reset(new PZX_NoFillProperty);
    if (look.line)
    {
        shape->spPr.ln.reset(new PZX_LineProps);
        shape->spPr.ln->members.Put<0>(boost::shared_ptr<PZX_LineFillProperty>(new PZX_SolidFillProperty));
    }
    if (look.field)
    {
        shape->txBody.reset(new PZX_TextBody);
        boost::shared_ptr<PZX_TextPara> para(new PZX_TextPara);
        boost::shared_ptr<PZX_TextField> field(new PZX_TextField);
        zvstring type;
        for (const char* c = look.field; *c; ++c)
            type.push_back(static_cast<unsigned char>(*c));
        field->SetType(type);
        para->elements.Append(field);
        shape->txBody->paragraphs.Append(para);
    }
    return shape;
}

boost::shared_ptr<PZX_GroupShape> Group(int64_t x, int64_t y, int64_t cx, int64_t cy,
                                        const std::vector<boost::shared_ptr<PZX_ShapeBase>>& children,
                                        bool fill = false)
{
    boost::shared_ptr<PZX_GroupShape> group(new PZX_GroupShape);
    group->grpSpPr.xfrm.reset(new PZX_GroupTransform2D);
    group->grpSpPr.xfrm->off.x = x;
    group->grpSpPr.xfrm->off.y = y;
    group->grpSpPr.xfrm->ext.cx = cx;
    group->grpSpPr.xfrm->ext.cy = cy;
    group->grpSpPr.xfrm->chOff.x = 0;
    group->grpSpPr.xfrm->chOff.y = 0;
    group->grpSpPr.xfrm->chExt.cx = 1000;
    group->grpSpPr.xfrm->chExt.cy = 1000;
    if (fill)
        group->grpSpPr.fill.reset(new PZX_SolidFillProperty);
    for (const auto& child : children)
        group->children.Append(child);
    return group;
}

void Add(PZX_CommonSlide& page, const boost::shared_ptr<PZX_ShapeBase>& shape)
{
    if (!page.spTree)
        page.spTree.reset(new PZX_ShapeTree);
    page.spTree->children.Append(shape);
}

// A page as lines "CLASS ID PH SLOT type T bounds L T R B [master M]": the
// master id relative to the page's patriarch ("m+N": the N-th id of the
// page's master's drawing).
std::string Page(const PZEngine::PZ_SlideBase& page, const PptFilter::PptOpenListing::Page& listed, uint32_t masterBase)
{
    std::ostringstream out;
    uint32_t i = 0;
    for (const auto& o : listed.objects)
    {
        out << std::string(o.depth * 2, ' ') << o.kind << " " << o.placeholder << "/" << o.slot << " type "
            << (o.group ? std::string("group") : std::to_string(o.shapeType)) << " " << o.left << " " << o.top
            << " " << o.right << " " << o.bottom;
        if (o.depth == 0 && i < page.NumChildren())
        {
            const auto* shape = dynamic_cast<const PZEngine::AutoShape*>(page.GetChild(i));
            if (shape && shape->getShape()->getShapeProperties().isMasterIdSet())
                out << " master m+" << shape->getShape()->getShapeProperties().getMasterId() - masterBase;
        }
        if (o.depth == 0)
            ++i;
        out << "\n";
    }
    return out.str();
}

std::vector<uint32_t> Ids(const PptFilter::PptOpenListing::Page& listed)
{
    std::vector<uint32_t> ids;
    for (const auto& o : listed.objects)
        ids.push_back(o.id);
    return ids;
}

struct Converted
{
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    PptFilter::PptOpenListing listing;

    explicit Converted(const PZX_Presentation& model, std::vector<std::string>* warnings = nullptr)
    {
        ProgressDivisor divisor = {nullptr, 1, 0, 1};
        PZX_Engine_Conv::PZX_EngineConverter::Create(model, *presentation, divisor, warnings)->Convert();
        PptFilter::PptListPresentation(*presentation, listing);
    }
    // Master i of the conversion (the blank's own master comes first).
    std::string Master(uint32_t i) const
    {
        const auto& page = *presentation->MasterSlide(i + 1);
        return Page(page, listing.pages[i + 1], page.GetPersistRef() * 1024 + 1);
    }
    std::string Slide(uint32_t i, uint32_t master) const
    {
        const auto& m = *presentation->MasterSlide(master + 1);
        return Page(*presentation->Slide(i), listing.pages[presentation->MasterSlideCount() + i],
                    m.GetPersistRef() * 1024 + 1);
    }
};

// One master with a title, body, date, an ordinary shape and a group; two
// layouts, the second hiding the master's own shapes.
struct Deck
{
    PZX_Presentation model;
    PZX_SlideMaster* master;
    PZX_SlideLayout* shown;
    PZX_SlideLayout* hidden;

    Deck()
    {
        boost::shared_ptr<PZX_SlideMaster> m(new PZX_SlideMaster);
        master = m.get();
        Add(*m, Sp({5, 0, true, 914400, 914400, 914400, 457200, false, true}));
        Add(*m, Sp({0, 1, true, 0, 1828800, 914400, 914400}));
        Add(*m, Sp({14, 10, true, 0, 4572000, 457200, 228600}));
        Add(*m, Sp({-1, 0, true, 100, 100, 1000, 1000, true}));
        Add(*m, Group(0, 0, 914400, 914400, {Sp({-1, 0, true, 0, 0, 500, 500, true}),
                                             Group(500, 500, 500, 500, {Sp({-1, 0, true, 0, 0, 100, 100})})}));
        // A subtitle has no row on a master: dropped.
        Add(*m, Sp({2, 2, true, 0, 0, 914400, 914400}));
        boost::shared_ptr<PZX_SlideLayout> a(new PZX_SlideLayout(m.get()));
        shown = a.get();
        Add(*a, Sp({5, 0, true, 0, 0, 1828800, 914400}));          // merges into the title
        Add(*a, Sp({3, 0, true, 0, 0, 914400, 914400}));           // the same title, merged already
        Add(*a, Sp({1, 11, true, 0, 5486400, 914400, 228600}));    // no footer on the master: appended
        Add(*a, Sp({0, 1, true, 914400, 1828800, 914400, 914400})); // set aside for the slides
        Add(*a, Sp({10, 5, true, 0, 0, 914400, 914400}));          // a diagram: dropped
        Add(*a, Sp({14, 10, true, 0, 4114800, 457200, 228600}));   // merges into the date
        m->layouts.push_back(a);
        boost::shared_ptr<PZX_SlideLayout> b(new PZX_SlideLayout(m.get()));
        hidden = b.get();
        b->showMasterSp = false;
        m->layouts.push_back(b);
        model.slideMasters.Append(m);
        model.notesMasters.Append(boost::shared_ptr<PZX_NotesMaster>(new PZX_NotesMaster));
    }
};

TEST(ShapeConversion, LayoutsMergeIntoCopiesOfTheirMaster)
{
    Deck deck;
    Converted converted(deck.model);
    ASSERT_EQ(3u, converted.presentation->MasterSlideCount());
    // The layout's title overrides the master's bounds; the centred title
    // finds the title merged already; the footer is appended; the body
    // waits for the slides; the diagram is dropped.
    EXPECT_EQ("ClosedAutoShape 1/0 type 1 0 0 1152 576\n"
              "ClosedAutoShape 2/1 type 0 0 1152 576 1728\n"
              "ClosedAutoShape 7/2 type 0 0 2592 288 2736\n"
              "ClosedAutoShape -1/-1 type 1 0 0 0 0\n"
              "Group -1/-1 type group 0 0 576 576\n"
              "  ClosedAutoShape -1/-1 type 1 0 0 500 500\n"
              "  Group -1/-1 type group 500 500 1000 1000\n"
              "    ClosedAutoShape -1/-1 type 0 0 0 100 100\n"
              "ClosedAutoShape 9/3 type 0 0 3456 576 3600\n",
              converted.Master(0));
    // A layout that hides its master's shapes keeps the typed placeholders
    // only (the group hides with the ordinary shape).
    EXPECT_EQ("ClosedAutoShape 1/0 type 1 576 576 1152 864\n"
              "ClosedAutoShape 2/1 type 0 0 1152 576 1728\n"
              "ClosedAutoShape 7/2 type 0 0 2880 288 3024\n",
              converted.Master(1));
    // Each master numbers its drawing from its patriarch, a group before
    // its children, depth first; hidden shapes keep their ids (unused).
    const auto& page = *converted.presentation->MasterSlide(1);
    const uint32_t first = page.GetPersistRef() * 1024 + 2;
    EXPECT_EQ(std::vector<uint32_t>({first, first + 1, first + 2, first + 3, 0, first + 5, 0, first + 7, first + 8}),
              Ids(converted.listing.pages[1]));
    // The background shape takes the id after them.
    EXPECT_EQ(first + 9, page.GetEshDg()->getLastShapeId());
    EXPECT_EQ(6u, page.GetEshDg()->getShapeCount());
    EXPECT_EQ(3u, converted.presentation->MasterSlide(2)->GetEshDg()->getShapeCount());
}

TEST(ShapeConversion, SlidePlaceholdersTakeTheirLayoutAndMaster)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    // Typed, without a transform: placed by the layout, linked to the
    // master's title.
    Add(*slide, Sp({5, 0, false}));
    // idx 1: a body by the layout's template, which gives its bounds.
    Add(*slide, Sp({13, 1, false}));
    // Two footers: the second is an ordinary shape.
    Add(*slide, Sp({1, 11, true, 0, 0, 914400, 914400}));
    Add(*slide, Sp({1, 11, true, 0, 0, 914400, 914400}));
    // A title holding a date field is an ordinary shape; a date keeps its
    // type with one.
    Add(*slide, Sp({5, 0, true, 0, 0, 914400, 914400, false, false, false, true, "datetime1"}));
    Add(*slide, Sp({14, 10, true, 0, 0, 914400, 914400, false, false, false, true, "datetime"}));
    // No layout placeholder of idx 9: the master's body serves it, and it
    // is linked to that.
    Add(*slide, Sp({0, 9, true, 0, 0, 914400, 914400}));
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    // (A demoted placeholder is filled from the master's: the title's line
    // shows, so it keeps its rectangle. The date shows nothing but its
    // text: a text box.)
    EXPECT_EQ("ClosedAutoShape 13/0 type 1 0 0 1152 576 master m+1\n"
              "ClosedAutoShape 14/1 type 0 576 1152 1152 1728 master m+2\n"
              "ClosedAutoShape 9/2 type 0 0 0 576 576 master m+9\n"
              "ClosedAutoShape -1/-1 type 0 0 0 576 576\n"
              "ClosedAutoShape -1/-1 type 1 0 0 576 576\n"
              "Textbox 7/3 type 202 0 0 576 576 master m+3\n"
              "ClosedAutoShape 14/4 type 0 0 0 576 576 master m+2\n",
              converted.Slide(0, 0));
    const PptSlideAtom& atom = *converted.presentation->Slide(0)->GetPptSlideAtom();
    EXPECT_EQ(13, atom.m_placeholders[0]);
    EXPECT_EQ(14, atom.m_placeholders[1]);
    EXPECT_EQ(9, atom.m_placeholders[2]);
    EXPECT_EQ(7, atom.m_placeholders[3]);
    EXPECT_EQ(14, atom.m_placeholders[4]);
}

TEST(ShapeConversion, ShapeTypesFollowWhatShows)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    // Without geometry: the master's title draws a line and has a type.
    Add(*slide, Sp({5, 0, true, 0, 0, 10, 10, false, false, false, false}));
    // Without geometry, fill or line: nothing shows, no type.
    Add(*slide, Sp({-1, 0, true, 0, 0, 10, 10, false, false, false, false}));
    // A line alone makes a rectangle; "no fill" shows nothing.
    Add(*slide, Sp({-1, 0, true, 0, 0, 10, 10, false, true, false, false}));
    Add(*slide, Sp({-1, 0, true, 0, 0, 10, 10, false, false, true, true}));
    // A member whose fill is its group's shows the group's.
    boost::shared_ptr<PZX_Shape> member = Sp({-1, 0, true, 0, 0, 100, 100, false, false, false, false});
    member->spPr.fill.reset(new PZX_GroupFillProperty);
    Add(*slide, Group(0, 0, 914400, 914400, {member}, true));
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    EXPECT_EQ("ClosedAutoShape 13/0 type 1 0 0 0 0 master m+1\n"
              "ClosedAutoShape -1/-1 type 0 0 0 0 0\n"
              "ClosedAutoShape -1/-1 type 1 0 0 0 0\n"
              "ClosedAutoShape -1/-1 type 0 0 0 0 0\n"
              "Group -1/-1 type group 0 0 576 576\n"
              "  ClosedAutoShape -1/-1 type 1 0 0 100 100\n",
              converted.Slide(0, 0));
}

TEST(ShapeConversion, AMasterWithoutShapesTakesItsLayoutsPlaceholders)
{
    // Nothing to match on the master: the layout's title and footer are
    // appended as unmatched placeholders are, not lost.
    PZX_Presentation model;
    boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
    boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
    Add(*layout, Sp({5, 0, true, 0, 0, 914400, 914400}));
    Add(*layout, Sp({1, 11, true, 0, 914400, 914400, 914400}));
    master->layouts.push_back(layout);
    model.slideMasters.Append(master);
    model.notesMasters.Append(boost::shared_ptr<PZX_NotesMaster>(new PZX_NotesMaster));
    Converted converted(model);
    EXPECT_EQ("ClosedAutoShape 1/0 type 0 0 0 576 576\n"
              "ClosedAutoShape 9/1 type 0 0 576 576 1152\n",
              converted.Master(0));
}

TEST(ShapeConversion, AdjustValuesAreNeverMerged)
{
    // The layout's body template is a rounded rectangle with a moved
    // handle; the slide's body has no geometry of its own: it takes the
    // template's type by merging, not its adjust values.
    Deck deck;
    boost::shared_ptr<PZX_Shape> roundBody = Sp({0, 31, true, 0, 0, 914400, 914400, true});
    boost::shared_ptr<PZX_PresetGeometry> round(new PZX_PresetGeometry);
    round->prst = 166;
    round->avLst.reset(new PZX_GeometryGuideList);
    boost::shared_ptr<PZX_GeometryGuide> guide(new PZX_GeometryGuide);
    guide->fmla.args[0].value = 25000;
    round->avLst->guides.Append(guide);
    roundBody->spPr.geometry = round;
    Add(*deck.shown, roundBody);
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    Add(*slide, Sp({0, 31, false, 0, 0, 0, 0, false, false, false, false}));
    Add(*slide, roundBody);
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    const auto& objects = converted.listing.pages[converted.presentation->MasterSlideCount()].objects;
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ(2, objects[0].shapeType);
    EXPECT_TRUE(objects[0].adjust.empty());
    // The same shape with its own geometry keeps its own adjust value.
    EXPECT_EQ(2, objects[1].shapeType);
    EXPECT_EQ(std::vector<int32_t>({5400}), objects[1].adjust);
}

// The shapes under a page or group in order: "h" for one marked hidden,
// "." for one shown, a group's members in brackets.
std::string HiddenMarks(const PZEngine::PZ_ObjectContainer& parent)
{
    std::string out;
    for (uint32_t i = 0; i < parent.NumChildren(); ++i)
    {
        const PZEngine::PZ_Object* child = parent.GetChild(i);
        if (!child)
            continue;
        if (const EshShape* shape = dynamic_cast<const EshShape*>(child->getEshObject()))
            out += shape->getShapeProperties().isHiddenSet() && shape->getShapeProperties().getHidden() ? "h" : ".";
        else if (dynamic_cast<const PZEngine::Group*>(child))
            out += "(" + HiddenMarks(*child) + ")";
    }
    return out;
}

// A shape the file marks hidden (its cNvPr's hidden) is kept, marked
// hidden, whatever its kind, so that nobody draws it and a .ppt save keeps
// it: a hidden group's members all, a group's hidden member alone, the
// master's own hidden shape on the master. It was drawn.
TEST(ShapeConversion, ShapesHiddenInTheFileAreKeptHidden)
{
    Deck deck;
    boost::shared_ptr<PZX_Shape> onMaster = Sp({-1, 0, true, 0, 0, 400, 400, true});
    onMaster->nvProps.cNvPr.hidden = true;
    Add(*deck.master, onMaster);
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.hidden));
    Add(*slide, Sp({-1, 0, true, 0, 0, 1000, 1000, true}));
    boost::shared_ptr<PZX_Shape> hidden = Sp({-1, 0, true, 0, 0, 2000, 2000, true});
    hidden->nvProps.cNvPr.hidden = true;
    Add(*slide, hidden);
    boost::shared_ptr<PZX_GroupShape> hiddenGroup =
        Group(0, 0, 914400, 914400, {Sp({-1, 0, true, 0, 0, 500, 500}), Sp({-1, 0, true, 0, 0, 600, 600})});
    hiddenGroup->nvGrpSpPr.cNvPr.hidden = true;
    Add(*slide, hiddenGroup);
    boost::shared_ptr<PZX_Shape> member = Sp({-1, 0, true, 0, 0, 300, 300, true});
    member->nvProps.cNvPr.hidden = true;
    Add(*slide, Group(0, 0, 914400, 914400, {Sp({-1, 0, true, 0, 0, 500, 500}), member}));
    boost::shared_ptr<PZX_Connector> line(new PZX_Connector);
    line->nvProps.cNvPr.hidden = true;
    Add(*slide, line);
    deck.model.slides.Append(slide);

    Converted converted(deck.model);
    EXPECT_EQ(".h(hh)(.h)h", HiddenMarks(*converted.presentation->Slide(0)));
    const std::string master = HiddenMarks(*converted.presentation->MasterSlide(1));
    EXPECT_EQ(1, std::count(master.begin(), master.end(), 'h')) << master;
}

// A shape's name and alternative text (its cNvPr's name and descr) go into
// its record as LibreOffice and PowerPoint read them, whatever its kind; a
// shape without them gets none. The .ppt save dropped both.
TEST(ShapeConversion, ShapeNamesAndAlternativeTextsAreKept)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    boost::shared_ptr<PZX_Shape> named = Sp({-1, 0, true, 0, 0, 1000, 1000, true});
    named->nvProps.cNvPr.name = zvstring(L"Logo box");
    named->nvProps.cNvPr.descr = zvstring(L"The maker\u2019s logo");
    Add(*slide, named);
    Add(*slide, Sp({-1, 0, true, 0, 0, 2000, 2000, true}));
    boost::shared_ptr<PZX_Connector> line(new PZX_Connector);
    line->nvProps.cNvPr.name = zvstring(L"Arrow");
    Add(*slide, line);
    deck.model.slides.Append(slide);

    Converted converted(deck.model);
    std::vector<std::pair<std::u16string, std::u16string>> texts;
    const PZEngine::PZ_Slide& page = *converted.presentation->Slide(0);
    for (uint32_t i = 0; i < page.NumChildren(); ++i)
        if (const EshShape* shape = dynamic_cast<const EshShape*>(page.GetChild(i)->getEshObject()))
        {
            auto text = [&](uint32_t id) {
                const CsString* t = shape->getShapeProperties().getText(id);
                return t ? std::u16string(reinterpret_cast<const char16_t*>(t->m_pBuffer), t->m_ulCount)
                         : std::u16string(u"-");
            };
            texts.emplace_back(text(EshShapeProperties::NameId), text(EshShapeProperties::DescriptionId));
        }
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Logo box", u"The maker\u2019s logo"}, {u"-", u"-"}, {u"Arrow", u"-"}};
    EXPECT_EQ(expected, texts);
}

// A notes page's shapes, the notes text and any other (a text box, a slide
// number), go into its drawing; the slide image is left out. Other shapes
// were kept as records beside the drawing, where no reader finds them
// (LibreOffice's notes text, a plain text box, was lost in the .ppt).
TEST(ShapeConversion, NotesShapesGoIntoThePagesDrawing)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    slide->notes.reset(new PZX_SlideNotes(&deck.model.notesMasters.Get(0), slide.get()));
    Add(*slide->notes, Sp({9, 2, true, 0, 0, 914400, 914400}));  // slide image: dropped
    Add(*slide->notes, Sp({0, 3, true, 0, 914400, 914400, 914400}));
    Add(*slide->notes, Sp({11, 5, true, 0, 0, 914400, 914400}));
    Add(*slide->notes, Sp({-1, 0, true, 0, 0, 914400, 914400}));  // a text box
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    const PZEngine::PZ_Notes& notes = *converted.presentation->Slide(0)->GetNoteSlide();
    EXPECT_EQ(3u, notes.NumChildren());
    EXPECT_EQ(0u, notes.NumSlideObjects());
    EXPECT_EQ(3u, notes.GetEshDg()->getShapeCount());
}

// A slide the .pptx hides (show="0") carries the hidden flag in its slide
// show record; a shown one gets none. It was saved into .ppt shown.
TEST(ShapeConversion, HiddenSlidesSayItInTheirShowRecord)
{
    Deck deck;
    for (bool shown : {true, false})
    {
        boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
        slide->show = shown;
        deck.model.slides.Append(slide);
    }
    Converted converted(deck.model);
    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const PZEngine::PZ_Slide& slide = *converted.presentation->Slide(i);
        int hidden = 0, records = 0;
        for (uint32_t o = 0; o < slide.NumSlideObjects(); ++o)
        {
            const PZEngine::GenericObject* object = dynamic_cast<const PZEngine::GenericObject*>(slide.GetSlideObject(o));
            const PptSSSlideInfoAtom* atom =
                object ? dynamic_cast<const PptSSSlideInfoAtom*>(object->getEshObject()) : nullptr;
            if (atom)
            {
                ++records;
                hidden += (atom->m_flags & 0x0004) != 0;
            }
        }
        EXPECT_EQ(i == 1 ? 1 : 0, records);
        EXPECT_EQ(i == 1 ? 1 : 0, hidden);
    }
}

// The slide show record of a page; null without one.
const PptSSSlideInfoAtom* ShowRecord(const PZEngine::PZ_Slide& slide)
{
    for (uint32_t o = 0; o < slide.NumSlideObjects(); ++o)
    {
        const PZEngine::GenericObject* object = dynamic_cast<const PZEngine::GenericObject*>(slide.GetSlideObject(o));
        if (const PptSSSlideInfoAtom* atom =
                object ? dynamic_cast<const PptSSSlideInfoAtom*>(object->getEshObject()) : nullptr)
            return atom;
    }
    return nullptr;
}

// A slide's transition becomes its slide show record: the .ppt's effect and
// direction for the kind, the speed, advance on a click or after the
// slide's time; the record is saved and read back by our .ppt filter.
TEST(ShapeConversion, TransitionsInTheSlideShowRecord)
{
    typedef PZX_Transition T;
    struct Row
    {
        bool transition, shown;
        T::Kind kind;
        uint8_t dir;
        bool vertical, thruBlk;
        uint32_t spokes;
        T::Speed speed;
        bool advClick;
        int64_t advTm;
        // The record, or type -1 for none.
        int type, direction, recordSpeed, flags, time;
    } rows[] = {
        {false, true, T::None, 0, false, false, 4, T::Fast, true, -1, -1, 0, 0, 0, 0},
        {false, false, T::None, 0, false, false, 4, T::Fast, true, -1, 0, 0, 0, 0x4, 0},
        {true, true, T::Fade, 0, false, false, 4, T::Medium, true, -1, 23, 0, 1, 0x1, 0},
        {true, true, T::Fade, 0, false, true, 4, T::Slow, true, -1, 6, 0, 0, 0x1, 0},
        {true, true, T::Cut, 0, false, true, 4, T::Fast, true, -1, 0, 1, 2, 0x1, 0},
        {true, true, T::Blinds, 0, false, false, 4, T::Fast, true, -1, 2, 1, 2, 0x1, 0},
        {true, true, T::Blinds, 1, false, false, 4, T::Fast, true, -1, 2, 0, 2, 0x1, 0},
        {true, true, T::Checker, 1, false, false, 4, T::Fast, true, -1, 3, 1, 2, 0x1, 0},
        {true, true, T::Split, 1, true, false, 4, T::Fast, true, -1, 13, 3, 2, 0x1, 0},
        {true, true, T::Strips, 7, false, false, 4, T::Fast, true, -1, 9, 7, 2, 0x1, 0},
        {true, true, T::Wheel, 0, false, false, 3, T::Fast, true, -1, 26, 3, 2, 0x1, 0},
        {true, true, T::Push, 2, false, false, 4, T::Fast, true, -1, 20, 2, 2, 0x1, 0},
        {true, true, T::Cover, 5, false, false, 4, T::Fast, true, -1, 4, 5, 2, 0x1, 0},
        {true, true, T::Zoom, 1, false, false, 4, T::Fast, true, -1, 11, 1, 2, 0x1, 0},
        {true, true, T::Circle, 0, false, false, 4, T::Fast, true, -1, 27, 0, 2, 0x1, 0},
        {true, true, T::None, 0, false, false, 4, T::Fast, false, 1500, 0, 0, 2, 0x400, 1500},
        {true, false, T::Push, 3, false, false, 4, T::Medium, true, 3000, 20, 3, 1, 0x405, 3000},
    };
    Deck deck;
    for (const Row& row : rows)
    {
        boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
        slide->show = row.shown;
        if (row.transition)
        {
            slide->transition.reset(new PZX_Transition);
            PZX_Transition& t = *slide->transition;
            t.kind = row.kind;
            t.dir = row.dir;
            t.vertical = row.vertical;
            t.thruBlk = row.thruBlk;
            t.spokes = row.spokes;
            t.speed = row.speed;
            t.advClick = row.advClick;
            t.advTm = row.advTm;
        }
        deck.model.slides.Append(slide);
    }
    Converted converted(deck.model);
    // Saved over the blank it started from and read back.
    const std::string blank = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt";
    FILE* source = std::fopen(blank.c_str(), "rb");
    ASSERT_NE(nullptr, source);
    FILE* target = std::tmpfile();
    ASSERT_NE(nullptr, target);
    std::unique_ptr<PptFilter::PptFilter> filter(PptFilter::PptFilter::NewPptL());
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    filter->SaveFile(target, source, *converted.presentation, progress);
    std::fclose(source);
    std::rewind(target);
    PZ_Presentation read;
    bool password = false;
    std::unique_ptr<PptFilter::PptFilter> reader(PptFilter::PptFilter::NewPptL());
    reader->LoadFile(target, read, progress, password);
    std::fclose(target);
    const size_t count = sizeof rows / sizeof rows[0];
    ASSERT_EQ(count, converted.presentation->SlideCount());
    ASSERT_EQ(count, read.SlideCount());
    for (size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        for (const PZ_Presentation* p : {converted.presentation.get(), &read})
        {
            const PptSSSlideInfoAtom* atom = ShowRecord(*p->Slide(static_cast<uint32_t>(i)));
            if (row.type < 0)
            {
                EXPECT_EQ(nullptr, atom);
                continue;
            }
            ASSERT_NE(nullptr, atom);
            EXPECT_EQ(row.type, atom->m_effectType);
            EXPECT_EQ(row.direction, atom->m_direction);
            EXPECT_EQ(row.recordSpeed, atom->getSpeed());
            EXPECT_EQ(row.flags, atom->m_flags);
            EXPECT_EQ(row.time, atom->m_slideTime);
            EXPECT_EQ(!row.shown, p->Slide(static_cast<uint32_t>(i))->IsHidden());
        }
    }
}

// A slide's comments follow its shapes as comment objects: author, text
// and initials strings (instances 0, 1, 2) and the comment atom with the
// number, the date (month from 0, years from 1900, the day of the week, the
// milliseconds) and the marker's corner.
TEST(ShapeConversion, CommentsFollowTheShapesAsCommentRecords)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.shown));
    slide->comments.resize(2);
    slide->comments[0].author = FromUtf8("Ann Example");
    slide->comments[0].initials = FromUtf8("AE");
    slide->comments[0].index = 3;
    slide->comments[0].date = FromUtf8("2026-05-04T13:14:15.250000000");
    slide->comments[0].x = 1134;
    slide->comments[0].y = -680;
    slide->comments[0].text = FromUtf8("First\nsecond");
    slide->comments[1].text = FromUtf8("undated");
    slide->comments[1].date = FromUtf8("yesterday");
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    const PZEngine::PZ_Slide& page = *converted.presentation->Slide(0);
    std::vector<const PZEngine::Comment*> comments;
    for (uint32_t i = 0; i < page.NumChildren(); ++i)
        if (const PZEngine::Comment* c = dynamic_cast<const PZEngine::Comment*>(page.GetChild(i)))
        {
            EXPECT_EQ(page.NumChildren() - 2 + comments.size(), i); // the last objects
            comments.push_back(c);
        }
    ASSERT_EQ(2u, comments.size());
    const PptCommentAtom& atom = *comments[0]->getCommentAtom();
    EXPECT_EQ(3u, atom.m_index);
    EXPECT_EQ(126, atom.m_time.tm_year);
    EXPECT_EQ(4, atom.m_time.tm_mon);
    EXPECT_EQ(4, atom.m_time.tm_mday);
    EXPECT_EQ(1, atom.m_time.tm_wday); // a Monday
    EXPECT_EQ(13, atom.m_time.tm_hour);
    EXPECT_EQ(14, atom.m_time.tm_min);
    EXPECT_EQ(15, atom.m_time.tm_sec);
    EXPECT_EQ(250, atom.m_milliseconds[0] | atom.m_milliseconds[1] << 8);
    EXPECT_EQ(1134, atom.m_anchor[0]);
    EXPECT_EQ(-680, atom.m_anchor[1]);
    const char* const strings[] = {"Ann Example", "First\nsecond", "AE"};
    for (uint32_t instance = 0; instance < 3; ++instance)
    {
        ASSERT_NE(nullptr, comments[0]->getTextAtom(instance));
        EXPECT_EQ(strings[instance], ToUtf8(zvstring(comments[0]->getTextAtom(instance)->m_text.m_pBuffer,
                                                     comments[0]->getTextAtom(instance)->m_text.m_ulCount)));
    }
    // A date that is none leaves the time cleared.
    EXPECT_EQ(0, comments[1]->getCommentAtom()->m_time.tm_year);
    EXPECT_EQ(0, comments[1]->getCommentAtom()->m_time.tm_mday);
}

// Dates as the comments parts write them; anything else is no date.
TEST(ShapeConversion, CommentDates)
{
    const struct
    {
        const char* text;
        bool ok;
        int year, month, day, weekday, hour, minute, second;
        uint32_t ms;
    } cases[] = {
        {"2026-05-04T13:14:15", true, 126, 4, 4, 1, 13, 14, 15, 0},
        {"2000-02-29T00:00:00.5Z", true, 100, 1, 29, 2, 0, 0, 0, 500},
        {"1969-12-31T23:59:59.1234+02:00", true, 69, 11, 31, 3, 23, 59, 59, 123},
        {"1900-02-29T00:00:00", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"2026-13-01T00:00:00", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"2026-05-04 13:14:15", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"2026-05-04T13:14", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"2026-05-04T13:14:15.", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        struct tm time;
        uint32_t ms = 7;
        EXPECT_EQ(c.ok, PZX_Engine_Conv::Utils::ParseDateTime(FromUtf8(c.text), time, ms));
        EXPECT_EQ(c.year, time.tm_year);
        EXPECT_EQ(c.month, time.tm_mon);
        EXPECT_EQ(c.day, time.tm_mday);
        EXPECT_EQ(c.weekday, time.tm_wday);
        EXPECT_EQ(c.hour, time.tm_hour);
        EXPECT_EQ(c.minute, time.tm_min);
        EXPECT_EQ(c.second, time.tm_sec);
        EXPECT_EQ(c.ms, ms);
    }
}

// A pattern fill is kept as a .ppt pattern: fill type 1, its fore and back
// colours and the preset's 8 x 8 picture entered in the deck's pictures,
// one picture per preset (masters, layouts, slides, groups' members and
// notes pages alike); the load warns of none of them. They were drawn and
// saved without fill.
TEST(ShapeConversion, PatternFillsKeepTheirPatternPicture)
{
    const auto patterned = [](uint32_t id, PZX_PatternFillProperty::Type preset) {
        boost::shared_ptr<PZX_Shape> shape = Sp({-1, 0, true, 0, 0, 1000, 1000});
        shape->nvProps.cNvPr.id = id;
        boost::shared_ptr<PZX_RgbColorHex> fg(new PZX_RgbColorHex), bg(new PZX_RgbColorHex);
        fg->val = 0xC00000;
        bg->val = 0xFFFFCC;
        shape->spPr.fill.reset(new PZX_PatternFillProperty(preset, fg, bg));
        return shape;
    };
    Deck deck;
    Add(*deck.master, patterned(7, PZX_PatternFillProperty::pct50));
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.hidden));
    Add(*slide, patterned(20, PZX_PatternFillProperty::dkDnDiag));
    Add(*slide, Group(0, 0, 914400, 914400, {patterned(21, PZX_PatternFillProperty::dkDnDiag)}));
    slide->notes.reset(new PZX_SlideNotes(&deck.model.notesMasters.Get(0), slide.get()));
    Add(*slide->notes, patterned(30, PZX_PatternFillProperty::pct50));
    deck.model.slides.Append(slide);

    std::vector<std::string> warnings;
    const size_t before = Blank()->GetImageList().getImages().size();
    Converted converted(deck.model, &warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // Two presets, two pictures.
    EXPECT_EQ(before + 2, converted.presentation->GetImageList().getImages().size());

    const auto* shape = dynamic_cast<const PZEngine::AutoShape*>(converted.presentation->Slide(0)->GetChild(0));
    ASSERT_NE(nullptr, shape);
    const EshFill& fill = shape->getShape()->getFill();
    EXPECT_TRUE(fill.getOn());
    EXPECT_EQ(1, fill.getFillType());
    EshColor fore, back;
    EshColor::rgb(0xC0, 0, 0, fore);
    EshColor::rgb(0xFF, 0xFF, 0xCC, back);
    EXPECT_TRUE(fore == fill.getColor());
    EXPECT_TRUE(back == fill.getColor2());
    ASSERT_TRUE(fill.isBlipSet());
    // The picture is the fill's, not the shape's own.
    EXPECT_FALSE(shape->getShape()->getImageData().isBlipSet());
    const Smart_ptr<PZEngine::PZ_ImageBase> picture = converted.presentation->GetImageList().GetImage(fill.getBlip());
    ASSERT_TRUE(picture);
    const Smart_ptr<PZEngine::PZ_Image> bytes = picture->getImage();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(EshBlipType_dib, bytes->getType());
    uint8_t rows[8];
    ASSERT_TRUE(PZX_Engine_Conv::PatternRows(PZX_PatternFillProperty::dkDnDiag, rows));
    const std::vector<uint8_t> dib = PZX_Engine_Conv::PatternBitmap(rows);
    ASSERT_EQ(dib.size(), bytes->getSize());
    EXPECT_EQ(0, std::memcmp(dib.data(), bytes->getBuffer(), dib.size()));
}

// Outer shadows become offset shadows: a shape's own effect list first (an
// empty one is no shadow even where its style names one), else the theme's
// effect style its style names, the reference's colour in place of the
// style's placeholder colour; a style the theme lacks, or one without a
// shadow, turns the shadow off; a shape without either leaves it unset.
TEST(ShapeConversion, OuterShadowsOfTheirOwnOrOfTheirStyle)
{
    const auto rgb = [](uint32_t val, int alpha = -1) {
        boost::shared_ptr<PZX_RgbColorHex> colour(new PZX_RgbColorHex);
        colour->val = val;
        if (alpha >= 0)
            colour->GetTransforms().GetList().Append(
                boost::shared_ptr<PZX_ColorTransformBase>(new PZX_ColorTransformAlpha(alpha)));
        return colour;
    };
    const auto shadow = [](uint32_t dist, uint32_t dir, const boost::shared_ptr<PZX_ColorSpec>& colour) {
        boost::shared_ptr<PZX_EffectProps> effects(new PZX_EffectProps);
        effects->outerShdw.reset(new PZX_OuterShadowEffect);
        effects->outerShdw->dist = dist;
        effects->outerShdw->dir = dir;
        effects->outerShdw->blurRad = 50800;
        effects->outerShdw->color = colour;
        return effects;
    };
    const auto styled = [](unsigned idx, const boost::shared_ptr<PZX_ColorSpec>& colour) {
        boost::shared_ptr<PZX_ShapeStyle> style(new PZX_ShapeStyle);
        style->effectRef.reset(new PZX_EffectPropsStyleRef);
        style->effectRef->idx = idx;
        style->effectRef->color = colour;
        return style;
    };
    Deck deck;
    deck.master->theme->fmtScheme.reset(new PZX_FormatScheme);
    boost::shared_ptr<PZX_SchemeColor> placeholder(new PZX_SchemeColor);
    placeholder->val = PZX_SchemeColor::phClr;
    deck.master->theme->fmtScheme->effectStyleLst = {boost::shared_ptr<PZX_EffectProps>(new PZX_EffectProps),
                                                     shadow(141421, 2700000, placeholder)};
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.hidden));
    std::vector<boost::shared_ptr<PZX_Shape>> shapes(7);
    for (auto& shape : shapes)
        shape = Sp({-1, 0, true, 0, 0, 1000, 1000, true});
    shapes[0]->spPr.effectLst = shadow(100000, 5400000, rgb(0x102030, 50000));
    shapes[1]->spPr.effectLst.reset(new PZX_EffectProps);
    shapes[1]->style = styled(2, rgb(0xFF0000));
    shapes[2]->style = styled(2, rgb(0xFF0000));
    shapes[3]->style = styled(1, rgb(0xFF0000));
    shapes[4]->style = styled(9, rgb(0xFF0000));
    shapes[5]->spPr.effectLst = shadow(200000, 10800000, nullptr);
    for (const auto& shape : shapes)
        Add(*slide, shape);
    deck.model.slides.Append(slide);
    Converted converted(deck.model);

    const struct
    {
        bool set, on;
        int32_t dx, dy;
        uint8_t r, g, b;
        int32_t opacity;
    } expected[] = {
        {true, true, 0, 100000, 0x10, 0x20, 0x30, 128 * 65536 / 255},
        {true, false, 0, 0, 0, 0, 0, 0},
        {true, true, 100000, 100000, 0xFF, 0, 0, 65536},
        {true, false, 0, 0, 0, 0, 0, 0},
        {true, false, 0, 0, 0, 0, 0, 0},
        {true, true, -200000, 0, 0, 0, 0, 65536},
        {false, false, 0, 0, 0, 0, 0, 0},
    };
    for (uint32_t i = 0; i < 7; ++i)
    {
        SCOPED_TRACE(i);
        const auto* shape = dynamic_cast<const PZEngine::AutoShape*>(converted.presentation->Slide(0)->GetChild(i));
        ASSERT_NE(nullptr, shape);
        const EshShadow& got = shape->getShape()->getShadow();
        EXPECT_EQ(expected[i].set, got.isOnSet());
        if (!expected[i].set)
            continue;
        EXPECT_EQ(expected[i].on, got.getOn());
        if (!expected[i].on)
            continue;
        EXPECT_EQ(0, got.getShadowType());
        EXPECT_EQ(expected[i].dx, got.getOffsetX());
        EXPECT_EQ(expected[i].dy, got.getOffsetY());
        EXPECT_EQ(expected[i].opacity, got.getOpacity());
        EshColor colour;
        EshColor::rgb(expected[i].r, expected[i].g, expected[i].b, colour);
        EXPECT_TRUE(colour == got.getColor());
    }
}

// A text body of one run per paragraph, each paragraph at its level.
boost::shared_ptr<PZX_TextBody> Body(std::initializer_list<std::pair<unsigned, const char*>> paragraphs)
{
    boost::shared_ptr<PZX_TextBody> body(new PZX_TextBody);
    for (const auto& p : paragraphs)
    {
        boost::shared_ptr<PZX_TextPara> para(new PZX_TextPara);
        para->pPr.reset(new PZX_TextParaProps);
        para->pPr->members.Put<6>(PZ_Utils::TextIndentLevel(p.first));
        boost::shared_ptr<PZX_TextRun> run(new PZX_TextRun);
        for (const char* c = p.second; *c; ++c)
            run->text.push_back(static_cast<unsigned char>(*c));
        para->elements.Append(run);
        body->paragraphs.Append(para);
    }
    return body;
}

// A list style giving each listed level (1 to 9) a size in points and
// bold or not.
boost::shared_ptr<PZX_TextListStyle> Sizes(std::initializer_list<std::pair<int, unsigned>> levels, bool bold = false)
{
    boost::shared_ptr<PZX_TextListStyle> style(new PZX_TextListStyle);
    for (const auto& l : levels)
    {
        style->levels[l.first].reset(new PZX_TextParaProps);
        boost::shared_ptr<PZX_TextCharProps> chars(new PZX_TextCharProps);
        chars->members.Put<9>(l.second * 100);
        if (bold)
            chars->members.Put<0>(true);
        style->levels[l.first]->members.Put<15>(chars);
    }
    return style;
}

template <class T>
const T* RecordOf(const PZEngine::PZ_Object* object)
{
    return object ? dynamic_cast<const T*>(const_cast<PZEngine::PZ_Object*>(object)->getEshObject()) : nullptr;
}

// The client text box of a shape object (its last child holding one).
const PZEngine::PZ_Object* TextBoxOf(const PZEngine::PZ_Object& shape)
{
    for (uint32_t i = shape.NumChildren(); i-- > 0;)
        if (RecordOf<PptEshClientTextBox>(shape.GetChild(i)))
            return shape.GetChild(i);
    return nullptr;
}

// The character sizes of a style record's runs, "size/bold" each.
std::string Runs(const PptStyleTextPropertyAtom& style)
{
    std::string out;
    for (uint32_t i = 0; i < style.getCharRunCount(); ++i)
    {
        const PptCharProperty& p = style.getCharRun(i).m_properties;
        out += (i ? " " : "") + std::to_string(p.m_size) + "/" + std::to_string(p.m_style & 1);
    }
    return out;
}

TEST(ShapeConversion, TextsInheritTheirStylesAndTitlesAndBodiesGoToTheOutline)
{
    PZX_Presentation model;
    model.defaultTextStyle = Sizes({{1, 20}});
    boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
    master->textStyles.reset(new PZX_TextStyles);
    master->textStyles->titleStyle = Sizes({{1, 44}}, true);
    master->textStyles->bodyStyle = Sizes({{1, 32}, {2, 28}});
    Add(*master, Sp({5, 0, true, 0, 0, 914400, 457200}));
    Add(*master, Sp({0, 1, true, 0, 914400, 914400, 914400}));
    boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
    // The layout's title brings its prompt and a list style of 36 points to
    // the master made of it; the slide's title takes the list style, not
    // the prompt.
    boost::shared_ptr<PZX_Shape> prompt = Sp({5, 0, true, 0, 0, 914400, 457200});
    prompt->txBody = Body({{0, "Prompt"}});
    prompt->txBody->lstStyle = Sizes({{1, 36}});
    Add(*layout, prompt);
    Add(*layout, Sp({0, 1, true, 0, 914400, 914400, 914400}));
    master->layouts.push_back(layout);
    model.slideMasters.Append(master);
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layout.get()));
    boost::shared_ptr<PZX_Shape> title = Sp({5, 0, false});
    title->txBody = Body({{0, "Hello"}});
    boost::shared_ptr<PZX_Shape> body = Sp({0, 1, false});
    // Level 7 is read as the last .ppt level.
    body->txBody = Body({{0, "One"}, {1, "Two"}, {7, "Deep"}});
    boost::shared_ptr<PZX_Shape> box = Sp({-1, 0, true, 0, 0, 914400, 914400});
    box->txBody = Body({{0, "Box"}});
    box->txBody->lstStyle = Sizes({{1, 10}});
    Add(*slide, title);
    Add(*slide, body);
    Add(*slide, box);
    model.slides.Append(slide);
    Converted converted(model);

    // The title and the body keep their text in the slide's outline, in
    // shape order after the persist atom; their text boxes name it.
    const PZEngine::PZ_Slide& page = *converted.presentation->Slide(0);
    const PptTextOnSlide& outline = *page.GetOutlineText();
    ASSERT_EQ(7u, outline.m_count);
    EXPECT_EQ(page.GetPersistAtom(), outline.m_vector[0]);
    EXPECT_EQ(2, page.GetPersistAtom()->m_textCount);
    EXPECT_EQ(2u, page.GetOutlineTextCount());
    const auto* titleHeader = dynamic_cast<const PptTextHeaderAtom*>(outline.m_vector[1]);
    const auto* bodyHeader = dynamic_cast<const PptTextHeaderAtom*>(outline.m_vector[4]);
    ASSERT_TRUE(titleHeader && bodyHeader);
    EXPECT_EQ(0, titleHeader->m_textType);
    EXPECT_EQ(0, titleHeader->getInstance());
    EXPECT_EQ(1, bodyHeader->m_textType);
    EXPECT_EQ(1, bodyHeader->getInstance());
    EXPECT_TRUE(dynamic_cast<const PptTextCharsAtom&>(*outline.m_vector[2]).m_text == "Hello");
    EXPECT_TRUE(dynamic_cast<const PptTextCharsAtom&>(*outline.m_vector[5]).m_text == "One\rTwo\rDeep");
    // Title: the master's title style (bold) under the list style of the
    // placeholder it is linked to (36 points); body: the master's body
    // levels (the paragraph mark in the last run of each paragraph).
    EXPECT_EQ("36/1", Runs(dynamic_cast<const PptStyleTextPropertyAtom&>(*outline.m_vector[3])));
    EXPECT_EQ("32/0 28/0 18/0", Runs(dynamic_cast<const PptStyleTextPropertyAtom&>(*outline.m_vector[6])));
    for (uint32_t i = 0; i < 2; ++i)
    {
        const PZEngine::PZ_Object* textBox = TextBoxOf(*page.GetChild(i));
        ASSERT_NE(nullptr, textBox) << i;
        ASSERT_EQ(1u, textBox->NumChildren()) << i;
        const auto* reference = RecordOf<PptOutlineTextRefAtom>(textBox->GetChild(0));
        ASSERT_NE(nullptr, reference) << i;
        EXPECT_EQ(int32_t(i), reference->m_index);
    }
    EXPECT_EQ("Textbox 13/0 type 202 0 0 576 288 master m+1\n"
              "Textbox 14/1 type 202 0 576 576 1152 master m+2\n"
              "Textbox -1/-1 type 202 0 0 576 576\n",
              converted.Slide(0, 0));

    // An ordinary shape keeps its text in its own box, as other text (4),
    // from the presentation defaults under its own list style.
    const PZEngine::PZ_Object* own = TextBoxOf(*page.GetChild(2));
    ASSERT_NE(nullptr, own);
    ASSERT_EQ(3u, own->NumChildren());
    EXPECT_EQ(4, RecordOf<PptTextHeaderAtom>(own->GetChild(0))->m_textType);
    EXPECT_TRUE(RecordOf<PptTextCharsAtom>(own->GetChild(1))->m_text == "Box");
    EXPECT_EQ("10/0", Runs(*RecordOf<PptStyleTextPropertyAtom>(own->GetChild(2))));

    // The master made of the layout carries the title, body and other
    // styles, completed from the defaults.
    const PZEngine::PZ_MasterSlide& made = *converted.presentation->MasterSlide(1);
    ASSERT_EQ(3u, made.GetTxStyleCount());
    const int16_t instances[] = {0, 1, 4};
    const uint16_t sizes[] = {44, 32, 20};
    for (uint32_t i = 0; i < 3; ++i)
    {
        PptTxMasterStyleAtom& style = *made.GetTxStyle(i);
        EXPECT_EQ(instances[i], style.getInstance());
        EXPECT_EQ(5, style.m_levelCount);
        EXPECT_EQ(sizes[i], style.getCharPropertyReference(0).m_size) << i;
    }
    EXPECT_EQ(28, made.GetTxStyle(1)->getCharPropertyReference(1).m_size);
    EXPECT_EQ(18, made.GetTxStyle(1)->getCharPropertyReference(2).m_size);
    // Its title placeholder holds the layout's prompt in its own box.
    const PZEngine::PZ_Object* promptBox = TextBoxOf(*made.GetChild(0));
    ASSERT_NE(nullptr, promptBox);
    ASSERT_EQ(3u, promptBox->NumChildren());
    EXPECT_EQ(0, RecordOf<PptTextHeaderAtom>(promptBox->GetChild(0))->m_textType);
    EXPECT_TRUE(RecordOf<PptTextCharsAtom>(promptBox->GetChild(1))->m_text == "Prompt");
    EXPECT_EQ("36/1", Runs(*RecordOf<PptStyleTextPropertyAtom>(promptBox->GetChild(2))));

    // The document's defaults: level 0 of the presentation's default text
    // style, spelling and language fixed, the style as other text.
    PZEngine::PZ_Object& environment = *PZX_Engine_Conv::Utils::GetChild(
        *converted.presentation->GetDocument(), 0x03F2, 0);
    EXPECT_EQ(20, RecordOf<PptTxCFStyleAtom>(PZX_Engine_Conv::Utils::GetChild(environment, 0x0FA4, 0))
                      ->m_properties.m_size);
    ASSERT_NE(nullptr, RecordOf<PptTxPFStyleAtom>(PZX_Engine_Conv::Utils::GetChild(environment, 0x0FA5, 0)));
    const PptSpecialInfo& info =
        RecordOf<PptTxSIStyleAtom>(PZX_Engine_Conv::Utils::GetChild(environment, 0x0FA9, 0))->m_info;
    EXPECT_EQ(2u, info.m_spelling);
    EXPECT_EQ(0x0419u, info.m_language);
    EXPECT_EQ(0u, info.m_altLanguage);
    const PptTxMasterStyleAtom* other =
        RecordOf<PptTxMasterStyleAtom>(PZX_Engine_Conv::Utils::GetChild(environment, 0x0FA3, 0));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(4, other->getInstance());
    EXPECT_EQ(5, other->m_levelCount);
}

// How each shape's text meets its box: normAutofit shrinks it (from the
// sizes before the file's font scale, which the stored sizes carry), any
// other choice or none lets it overflow; a shape without text says nothing.
// spAutoFit alone makes the shape grow to fit its text.
TEST(ShapeConversion, TextFitOfAutofitChoices)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.hidden));
    std::vector<boost::shared_ptr<PZX_Shape>> shapes(6);
    for (auto& shape : shapes)
    {
        shape = Sp({-1, 0, true, 0, 0, 1000, 1000, true});
        shape->txBody = Body({{0, "Text"}});
    }
    boost::shared_ptr<PZX_NormAutofit> scaled(new PZX_NormAutofit);
    scaled->fontScale.Set(PZ_Utils::TextFontScalePercent(62500));
    shapes[0]->txBody->bodyPr.autofit = scaled;
    shapes[1]->txBody->bodyPr.autofit.reset(new PZX_NormAutofit);
    shapes[2]->txBody->bodyPr.autofit.reset(new PZX_NoAutofit);
    shapes[3]->txBody->bodyPr.autofit.reset(new PZX_SpAutofit);
    shapes[5]->txBody.reset();
    for (const auto& shape : shapes)
        Add(*slide, shape);
    deck.model.slides.Append(slide);
    Converted converted(deck.model);

    const struct
    {
        EshShape::TextFit fit;
        uint32_t scale;
        bool grows;
    } expected[] = {
        {EshShape::TextFit::Shrinks, 62500, false},    {EshShape::TextFit::Shrinks, 100000, false},
        {EshShape::TextFit::Overflows, 100000, false}, {EshShape::TextFit::Overflows, 100000, true},
        {EshShape::TextFit::Overflows, 100000, false}, {EshShape::TextFit::Unset, 100000, false},
    };
    for (uint32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const auto* shape = dynamic_cast<const PZEngine::AutoShape*>(converted.presentation->Slide(0)->GetChild(i));
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(expected[i].fit, shape->getShape()->getTextFit());
        EXPECT_EQ(expected[i].scale, shape->getShape()->getTextFitScale());
        EXPECT_EQ(expected[i].grows, shape->getShape()->getTextBox().getFitShapeToText());
    }
}

// bodyPr wrap="none" lets the lines run past the box (wrap style 2),
// "square" wraps them (0); a shape that says nothing leaves it unset.
TEST(ShapeConversion, TextWrapping)
{
    Deck deck;
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(deck.hidden));
    std::vector<boost::shared_ptr<PZX_Shape>> shapes(3);
    for (auto& shape : shapes)
    {
        shape = Sp({-1, 0, true, 0, 0, 1000, 1000, true});
        shape->txBody = Body({{0, "Text"}});
        Add(*slide, shape);
    }
    shapes[0]->txBody->bodyPr.wrap = PZX_TextBodyProps::WrapNone;
    shapes[1]->txBody->bodyPr.wrap = PZX_TextBodyProps::WrapSquare;
    deck.model.slides.Append(slide);
    Converted converted(deck.model);
    const int32_t expected[] = {2, 0, -1};
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const auto* shape = dynamic_cast<const PZEngine::AutoShape*>(converted.presentation->Slide(0)->GetChild(i));
        ASSERT_NE(nullptr, shape);
        const EshTextBox& box = shape->getShape()->getTextBox();
        EXPECT_EQ(expected[i], box.isWrapStyleSet() ? box.getWrapStyle() : -1);
    }
}

} // namespace shape_conversion_test
