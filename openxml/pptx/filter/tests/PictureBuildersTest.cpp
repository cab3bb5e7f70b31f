// Picture fills read from cSld snippets against a package with pictures:
// the blip's picture number through the part's relationships (once per
// picture part, first use first), pictures that cannot be found, source
// rectangle, stretch and tile; and a LibreOffice deck whose pictures reach
// the presentation's picture list with the package members' bytes.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "formats/officeart/EshBSE.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "openxml/pptx/filter/ShapeTreeBuilders.h"
#include "openxml/pptx/model/PZX_Blip.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZ_UtilsVisitorCast.h"

namespace picture_builders_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
using namespace ORX::OfficeOpenXML;

// Ends in a slash, so callers append a script or data name directly.
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

// The bottom state of the parser. It takes whatever root element arrives without checking its name
// and hands it to the slide data builder, so a cSld snippet can be read without a whole slide part
// around it.
class SlideRoot : public ParsingState
{
public:
    SlideRoot(PZX_CommonSlide& slide, const TopLevelParameter& parameter)
        : ParsingState(nullptr, nullptr), m_slide(slide), m_parameter(parameter)
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // The root's own name and attributes are passed on, so the builder starts on p:cSld itself
        // and not on its first child.
        BindingTableState::changeState(new CT_CommonSlideData_Builder(m_slide, m_parameter), *this, name, attributes,
                                       PptX::PML::CT_CommonSlideData_State::Type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    // Both members are references: the slide and the parameter must outlive the parser that holds
    // this state.
    PZX_CommonSlide& m_slide;
    const TopLevelParameter& m_parameter;
};

// The relationship type is the image one even for an external target; only the target mode tells
// the two apart.
MsoxRelationshipPtr Rel(const char* id, const char* target, bool external = false)
{
    return MsoxRelationshipPtr(new MsoxRelationship(
        new zvstring(FromUtf8(id)),
        new zvstring(FromUtf8("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image")),
        new zvstring(FromUtf8(target)), external ? MsoxRelationship::External : MsoxRelationship::Internal));
}

// A deck of make_picture_decks.py read, so its picture registry can be
// asked; the relationships a slide of it might have.
struct PictureDeck
{
    PictureDeck()
        : dir(zvtest::makeTempDir("pptxblips")),
          archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings)
    {
        // The script gets the directory and must write pictures.pptx there, which is opened next.
        // The checks in this constructor are EXPECT ones because gtest's ASSERT macros return from
        // the function and cannot be used in a constructor.
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_picture_decks.py",
                                         kTests + "data/masters-4x3.pptx", dir}));
        file = std::fopen((dir + "/pictures.pptx").c_str(), "rb");
        EXPECT_NE(nullptr, file);
        // Without a file the archive stays unread, and tests using the deck then fail on their own
        // checks instead of reading from a null handle.
        if (file)
            archive.Read(file);
        // Targets are given from the package root, not relative to the slide's folder. The four
        // cover two parts that exist, one external target and one part that the package lacks;
        // a..b.png also shows that two dots inside a name are not taken as a step up.
        rels.AddRelationship(Rel("rId1", "ppt/media/image1.JPEG"));
        rels.AddRelationship(Rel("rId2", "ppt/media/a..b.png"));
        rels.AddRelationship(Rel("rId3", "https://example.invalid/a.png", true));
        rels.AddRelationship(Rel("rId4", "ppt/media/none.png"));
    }
    ~PictureDeck()
    {
        // The file stays open until here because each Read may still make the archive look up
        // picture parts. The members, archive among them, are destroyed only after this body, so
        // they meet a file that is already closed.
        if (file)
            std::fclose(file);
    }
    // Reads <p:cSld> with the shapes into slide; the failure's code, 0
    // when it read.
    int Read(PZX_CommonSlide& slide, const std::string& shapes)
    {
        // Only the shapes vary. The group itself has id 1, so the callers number theirs from 2;
        // its property elements do not count as children, so the first shape given becomes child
        // 0.
        const std::string xml =
            "<p:cSld xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main' "
            "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
            "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'><p:spTree>"
            "<p:nvGrpSpPr><p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
            shapes + "</p:spTree></p:cSld>";
        ProgressDivisor divisor = {nullptr, 1, 0, 1};
        // Holds only pointers, to this deck's members and to the local divisor, so it must stay in
        // scope until Parse has returned. The part name is what the warnings quote.
        const TopLevelParameter parameter = {&archive, &rels, &divisor, &part};
        // The auto pointer owns the source until releaseValue hands it to the parser, so it is
        // freed if something throws before that.
        ChAutoPtr<XmlByteSource> source(new XmlMemorySource(xml.data(), xml.size()));
        XmlBaseParser parser(new SlideRoot(slide, parameter));
        parser.openSource(source.releaseValue());
        // Only a CsException becomes a return value; another kind of exception would leave this
        // method and fail the test. After a nonzero code the slide may be partly filled, so
        // callers look at the code first.
        try
        {
            parser.Parse();
        }
        catch (const CsException& e)
        {
            return e.m_code;
        }
        return 0;
    }

    std::string dir;
    const zvstring part = FromUtf8("ppt/slides/slide2.xml");
    FILE* file = nullptr;
    PZX_Presentation presentation;
    std::vector<std::string> warnings;
    // Must be declared after presentation and warnings: members are constructed in the order of
    // declaration, and the archive's constructor is given both.
    PptXArchive archive;
    MsoxRelationshipList rels;
};

// The text goes in unchanged between nvPicPr and spPr, so the caller writes the whole p:blipFill
// element, or something else to get a picture without a fill.
std::string Pic(int id, const std::string& blipFill)
{
    return "<p:pic><p:nvPicPr><p:cNvPr id='" + std::to_string(id) +
           "' name='P'/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>" + blipFill + "<p:spPr/></p:pic>";
}

// The fill sits inside p:spPr here, so it is written as a:blipFill, where a picture has
// p:blipFill.
std::string Sp(int id, const std::string& fill)
{
    return "<p:sp><p:nvSpPr><p:cNvPr id='" + std::to_string(id) + "' name='S'/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
           "<p:spPr>" + fill + "</p:spPr></p:sp>";
}

// The picture fill of child i: a picture's own, or a shape's fill.
const PZX_BlipFillProperty* FillOf(const PZX_CommonSlide& slide, unsigned int i)
{
    // The slide must have been read successfully and i must be below the child count; neither is
    // checked here.
    const PZX_ShapeBase& shape = slide.spTree->children.Get(i);
    if (const PZX_Picture* pic = dynamic_cast<const PZX_Picture*>(&shape))
        return pic->blipFill.get();
    // Gives null both for a shape without a fill and for one whose fill is of another kind, since
    // a dynamic_cast of null is null.
    if (const PZX_Shape* sp = dynamic_cast<const PZX_Shape*>(&shape))
        return dynamic_cast<const PZX_BlipFillProperty*>(sp->spPr.fill.get());
    return nullptr;
}

// The picture number of child i's blip, -1 without a picture, -2 without a
// blip.
long long PictureOf(const PZX_CommonSlide& slide, unsigned int i)
{
    const PZX_BlipFillProperty* fill = FillOf(slide, i);
    // A child without a picture fill and a picture fill without a blip both give -2, so that value
    // alone does not tell which was missing.
    if (!fill || !fill->blip)
        return -2;
    // The unsigned number is widened before it is returned, so a real picture number cannot be
    // mistaken for -1 or -2.
    return fill->blip->pictureIndex.IsSet() ? static_cast<long long>(fill->blip->pictureIndex.Get()) : -1;
}

TEST(PictureBuilders, BlipsNamePicturesOncePerPart)
{
    PictureDeck deck;
    // Opening the deck must leave no warnings, because the list compared at the end is the exact,
    // whole one.
    ASSERT_TRUE(deck.warnings.empty());
    PZX_Slide slide(nullptr);
    // Row order matters, as numbers are given at first use: rId2 is named first and gets 0, rId1
    // next and gets 1, and the third row finds rId2 again as 0.
    const struct
    {
        std::string shape;
        long long picture;
    } rows[] = {
        // Numbers in first-use order over pictures and shape fills; a part
        // named again keeps its number.
        {Pic(2, "<p:blipFill><a:blip r:embed='rId2'/></p:blipFill>"), 0},
        {Sp(3, "<a:blipFill><a:blip r:embed='rId1'/><a:tile/></a:blipFill>"), 1},
        {Sp(4, "<a:blipFill><a:blip r:embed='rId2'/></a:blipFill>"), 0},
        // No picture: an id the part does not list, an external target, a
        // link only, a part the package lacks. The load goes on, with a
        // warning for each.
        {Pic(5, "<p:blipFill><a:blip r:embed='rId9'/></p:blipFill>"), -1},
        {Pic(6, "<p:blipFill><a:blip r:embed='rId3'/></p:blipFill>"), -1},
        {Pic(7, "<p:blipFill><a:blip r:link='rId1'/></p:blipFill>"), -1},
        {Sp(8, "<a:blipFill><a:blip r:embed='rId4'/></a:blipFill>"), -1},
        // No blip at all; two blips: the later counts.
        {Pic(9, "<p:blipFill><a:stretch/></p:blipFill>"), -2},
        {Pic(10, "<p:blipFill><a:blip r:embed='rId4'/><a:blip r:embed='rId1'/></p:blipFill>"), 1},
    };
    // All rows go into one slide in one read, since the number expected of a row depends on the
    // rows before it.
    std::string shapes;
    for (const auto& r : rows)
        shapes += r.shape;
    ASSERT_EQ(0, deck.Read(slide, shapes));
    // With equal counts no shape was dropped or added, so row i and child i belong together in the
    // loop below.
    ASSERT_EQ(sizeof rows / sizeof rows[0], slide.spTree->children.GetCount());
    for (unsigned int i = 0; i < sizeof rows / sizeof rows[0]; ++i)
        EXPECT_EQ(rows[i].picture, PictureOf(slide, i)) << rows[i].shape;
    // Two picture parts read; a warning for each id naming no picture, one
    // for the missing part (asked twice).
    ASSERT_EQ(2u, deck.presentation.pictures.GetCount());
    // Picture 0 is the PNG because rId2 was used before rId1. The upper-case ending of image1.JPEG
    // does not keep picture 1 from being a JPEG.
    EXPECT_EQ(PZX_PictureData::png, deck.presentation.pictures.Get(0).type);
    EXPECT_EQ(PZX_PictureData::jpeg, deck.presentation.pictures.Get(1).type);
    // Five references fail but four warnings come. Shapes 5, 6 and 7 give one each, in slide
    // order; shape 8 and the first blip of shape 10 both ask for none.png, which is reported once.
    // That first blip is thus looked up even though the second replaces it.
    EXPECT_EQ((std::vector<std::string>{"picture rId9 of /ppt/slides/slide2.xml not found",
                                        "picture rId3 of /ppt/slides/slide2.xml not found",
                                        "picture rId1 of /ppt/slides/slide2.xml not found",
                                        "picture /ppt/media/none.png cannot be read (27649): left out"}),
              deck.warnings);
    // A blip naming no picture at all is read without one, and without a
    // warning.
    PZX_Slide bare(nullptr);
    // Read into a slide of its own but with the same deck, so the warnings of the first read are
    // still in the list and the count must stay at 4.
    EXPECT_EQ(0, deck.Read(bare, Pic(2, "<p:blipFill><a:blip/></p:blipFill>")));
    EXPECT_EQ(-1, PictureOf(bare, 0));
    EXPECT_EQ(4u, deck.warnings.size());
}

// The effects of a blip: the container's members after one blip element
// with the children given, as "N=VALUE" in member order; or the failure.
std::string EffectsOf(PictureDeck& deck, const std::string& children)
{
    PZX_Slide slide(nullptr);
    // A nonzero code takes this branch and becomes the row's result, so accepted and refused
    // markup can be compared in one table. The slide is new for each call, while the deck and its
    // pictures are shared.
    if (const int code = deck.Read(slide, Pic(2, "<p:blipFill><a:blip r:embed='rId1'>" + children +
                                                     "</a:blip></p:blipFill>")))
        return "error " + std::to_string(code);
    const PZX_BlipFillProperty* fill = FillOf(slide, 0);
    if (!fill || !fill->blip)
        return "no blip";
    // PrvGet gives a null pointer for a member that was not recorded. The output follows member
    // numbers, not the markup: a biLevel written before an alphaBiLevel still comes out second, as
    // \"0=0 6=100000\".
    const auto& e = fill->blip->effects;
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    // Prints \"-\" for an unset optional, so an amount given as 0 (\"4=0\") differs from one left
    // out (\"4=-\").
    const auto opt = [](const auto& o) { return o.IsSet() ? std::to_string(o.Get()) : std::string("-"); };
    if (const auto* v = e.PrvGet<0>())
        add("0=" + std::to_string((*v)->thresh));
    if (const bool* v = e.PrvGet<1>())
        add(std::string("1=") + (*v ? "true" : "false"));
    if (const bool* v = e.PrvGet<2>())
        add(std::string("2=") + (*v ? "true" : "false"));
    if (const auto* v = e.PrvGet<4>())
        add("4=" + opt((*v)->amt));
    if (const auto* v = e.PrvGet<5>())
        add("5=" + std::to_string((*v)->a));
    if (const auto* v = e.PrvGet<6>())
        add("6=" + std::to_string((*v)->thresh));
    if (const auto* v = e.PrvGet<7>())
        add("7=" + opt((*v)->rad) + "/" + opt((*v)->grow));
    // For the two colours only their presence is shown, not their values.
    if (const auto* v = e.PrvGet<8>())
        add("8=" + opt((*v)->useA) + "/" + ((*v)->clrFrom ? "from" : "-") + "/" + ((*v)->clrTo ? "to" : "-"));
    if (const auto* v = e.PrvGet<9>())
        add(std::string("9=") + (*v ? "colour" : "-"));
    if (const bool* v = e.PrvGet<10>())
        add(std::string("10=") + (*v ? "true" : "false"));
    if (const auto* v = e.PrvGet<11>())
    {
        // Sorts a colour by its concrete type, as duotone takes colours of any kind: a prstClr
        // comes out as \"other\", a missing one as \"-\".
        const auto kind = [](const boost::shared_ptr<PZX_ColorSpec>& c) -> std::string {
            if (!c)
                return "-";
            if (PZ_Utils::VisitorCast<PZX_RgbColorHex>(static_cast<const PZX_ColorSpec&>(*c)))
                return "rgb";
            if (PZ_Utils::VisitorCast<PZX_SchemeColor>(static_cast<const PZX_ColorSpec&>(*c)))
                return "scheme";
            return "other";
        };
        add("11=" + kind((*v)->clr1) + "/" + kind((*v)->clr2));
    }
    // \"empty\" means that a blip was read and none of the members asked above was set, which is
    // different from \"no blip\".
    return out.empty() ? "empty" : out;
}

TEST(PictureBuilders, EffectsRecordedFlaggedAndSkipped)
{
    // One deck serves all rows, so this also relies on a refused snippet leaving the deck fit for
    // the next read.
    PictureDeck deck;
    const std::string red = "<a:srgbClr val='FF0000'/>";
    // Limits are tried on both sides: thresholds of 0 and 100000 pass, -1 and 100001 give 1004,
    // while alphaModFix takes 250000. A repeated effect replaces the earlier one whole: the second
    // blur has no grow, so the first one's grow='1' is gone and the result is \"7=2147483647/-\".
    // Bad values inside skipped content, such as amt='-1' within alphaMod, are not refused.
    const struct
    {
        std::string children;
        std::string expected;
    } rows[] = {
        {"", "empty"},
        // Recorded effects with their values; absent optionals stay unset.
        {"<a:alphaModFix/>", "4=-"},
        {"<a:alphaModFix amt='0'/><a:alphaRepl a='100000'/>", "4=0 5=100000"},
        {"<a:alphaModFix amt='250000'/>", "4=250000"},
        {"<a:biLevel thresh='100000'/><a:alphaBiLevel thresh='0'/>", "0=0 6=100000"},
        {"<a:blur rad='5' grow='1'/><a:blur rad='2147483647'/>", "7=2147483647/-"},
        {"<a:blur/>", "7=-/-"},
        {"<a:clrChange useA='0'><a:clrFrom>" + red + "</a:clrFrom><a:clrTo>" + red + "</a:clrTo></a:clrChange>",
         "8=0/from/to"},
        // Flags, always true, a second one too.
        {"<a:grayscl/><a:alphaFloor/><a:alphaCeiling/><a:grayscl/>", "1=true 2=true 10=true"},
        // clrRepl's colour under member 9; alphaInv's read and not kept.
        {"<a:clrRepl><a:schemeClr val='accent1'/></a:clrRepl><a:alphaInv/><a:alphaInv>" + red + "</a:alphaInv>",
         "9=colour"},
        // Skipped with their content, a malformed colour or value included.
        // duotone: two colours of any kind, a third skipped; with fewer it
        // is not kept.
        {"<a:duotone><a:schemeClr val='phClr'><a:shade val='30000'/></a:schemeClr>" + red + "</a:duotone>",
         "11=scheme/rgb"},
        {"<a:duotone xfr1='lin'>" + red + "<a:prstClr val='black'/><a:srgbClr val='zz'/></a:duotone>",
         "11=rgb/other"},
        {"<a:duotone>" + red + "</a:duotone><a:duotone/>", "empty"},
        {"<a:alphaMod><a:cont><a:alphaModFix amt='-1'/></a:cont></a:alphaMod>"
         "<a:fillOverlay blend='mult'><a:solidFill/></a:fillOverlay><a:hsl hue='x'/><a:lum/>"
         "<a:tint amt='-5'/><a:extLst><a:ext uri='u'/></a:extLst>",
         "empty"},
        // Refusals: ranges, required attributes and children, colours.
        {"<a:biLevel thresh='100001'/>", "error 1004"},
        {"<a:alphaBiLevel thresh='-1'/>", "error 1004"},
        {"<a:alphaRepl a='100001'/>", "error 1004"},
        {"<a:biLevel/>", "error 1003"},
        {"<a:alphaRepl/>", "error 1003"},
        {"<a:alphaModFix amt='-1'/>", "error 1004"},
        {"<a:blur rad='-1'/>", "error 1004"},
        {"<a:clrChange><a:clrFrom>" + red + "</a:clrFrom></a:clrChange>", "error 1003"},
        {"<a:clrChange><a:clrFrom/><a:clrTo>" + red + "</a:clrTo></a:clrChange>", "error 23558"},
        {"<a:clrRepl/>", "error 23558"},
        {"<a:clrRepl>" + red + red + "</a:clrRepl>", "error 23559"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, EffectsOf(deck, row.children)) << row.children;
}

TEST(PictureBuilders, CopiesOfEffectsShareNothing)
{
    PictureDeck deck;
    PZX_Slide slide(nullptr);
    // Uses one effect with a plain number and one with colours held by pointer, so both the effect
    // objects and what they point to are tried.
    ASSERT_EQ(0, deck.Read(slide, Pic(2, "<p:blipFill><a:blip r:embed='rId1'><a:biLevel thresh='5'/>"
                                         "<a:clrChange><a:clrFrom><a:srgbClr val='FF0000'/></a:clrFrom><a:clrTo>"
                                         "<a:srgbClr val='00FF00'/></a:clrTo></a:clrChange></a:blip>"
                                         "</p:blipFill>")));
    const PZX_BlipFillProperty* fill = FillOf(slide, 0);
    ASSERT_TRUE(fill && fill->blip);
    // The copy constructor under test: it must duplicate the blip and its effects, not just the
    // pointers to them.
    PZX_BlipFillProperty copy(*fill);
    ASSERT_TRUE(copy.blip);
    EXPECT_EQ(0u, copy.blip->pictureIndex.Get());
    (*copy.blip->effects.PrvGet<6>())->thresh = 9;
    // The copy's threshold was just set to 9. Were the effect object shared, the original would
    // show 9 here instead of the 5 it was read with.
    EXPECT_EQ(5u, (*fill->blip->effects.PrvGet<6>())->thresh);
    // Compares addresses, not colours: the two are equal in value but must be separate objects.
    EXPECT_NE((*copy.blip->effects.PrvGet<8>())->clrFrom.get(), (*fill->blip->effects.PrvGet<8>())->clrFrom.get());
}

TEST(PictureBuilders, SourceRectangleAndFillMode)
{
    PictureDeck deck;
    PZX_Slide slide(nullptr);
    // Four pictures in one read, looked at below as children 0 to 3.
    ASSERT_EQ(0, deck.Read(slide,
                           Pic(2, "<p:blipFill dpi='96' rotWithShape='1'><a:blip r:embed='rId1'/>"
                                  "<a:srcRect l='-5000' t='100' r='120000'/>"
                                  "<a:stretch><a:fillRect b='7'/></a:stretch></p:blipFill>") +
                               Pic(3, "<p:blipFill><a:blip r:embed='rId1'/><a:stretch/>"
                                      "<a:tile tx='5' sx='-3' flip='xy' algn='ctr'/></p:blipFill>") +
                               Pic(4, "<p:blipFill><a:tile/><a:stretch><a:fillRect/></a:stretch></p:blipFill>") +
                               Pic(5, "<p:spPr/>")));
    const PZX_BlipFillProperty* a = FillOf(slide, 0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(96u, a->dpi.Get());
    EXPECT_TRUE(a->rotWithShape.Get());
    ASSERT_TRUE(a->srcRect);
    // Edges kept as given, absent ones unset.
    EXPECT_EQ(-5000, a->srcRect->l.Get());
    EXPECT_EQ(100, a->srcRect->t.Get());
    EXPECT_EQ(120000, a->srcRect->r.Get());
    EXPECT_FALSE(a->srcRect->b.IsSet());
    // The fill mode is held through its base type, so the cast both tells which kind was read and
    // gives access to its values.
    const auto* stretch = dynamic_cast<const PZX_StretchFillModeProperty*>(a->fillMode.get());
    ASSERT_NE(nullptr, stretch);
    ASSERT_TRUE(stretch->fillRect);
    EXPECT_EQ(7, stretch->fillRect->b.Get());
    // Stretch and tile share one place: the later wins.
    const PZX_BlipFillProperty* b = FillOf(slide, 1);
    ASSERT_NE(nullptr, b);
    // An absent srcRect leaves the pointer null; no rectangle with zero edges is made up for it.
    EXPECT_FALSE(b->srcRect);
    const auto* tile = dynamic_cast<const PZX_TileFillModeProperty*>(b->fillMode.get());
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ(5, static_cast<long long>(tile->tx.Get()));
    EXPECT_EQ(-3, tile->sx.Get());
    EXPECT_EQ(PZX_TileFillModeProperty::xy, tile->flip.Get());
    EXPECT_EQ(PZX_TileFillModeProperty::ctr, tile->algn.Get());
    // ty was not given, so it stays unset and can be told from an offset of 0.
    EXPECT_FALSE(tile->ty.IsSet());
    const PZX_BlipFillProperty* c = FillOf(slide, 2);
    ASSERT_NE(nullptr, c);
    // A fill without a blip is still kept, together with its fill mode.
    EXPECT_FALSE(c->blip);
    // Here the tile comes first and the stretch last, the reverse of the picture before, so it is
    // the order and not the kind that decides.
    EXPECT_NE(nullptr, dynamic_cast<const PZX_StretchFillModeProperty*>(c->fillMode.get()));
    // A picture without blipFill has none.
    EXPECT_EQ(nullptr, FillOf(slide, 3));
}

// The members under ppt/media/ of a package, by name, through python's
// zipfile: each written to dir under its index in name order.
std::map<std::string, std::string> MediaOf(const std::string& deck, const std::string& dir)
{
    const std::string list = dir + "/media.txt";
    // The bytes come from python's zipfile and not from the reader under test, so the comparison
    // is independent of it. Files and names are written from the same sorted list: line i of
    // media.txt names the member stored in i.bin.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "names = sorted(n for n in z.namelist() if n.startswith('ppt/media/'))\n"
                                     "for i, n in enumerate(names):\n"
                                     "    open('%s/%d.bin' % (sys.argv[2], i), 'wb').write(z.read(n))\n"
                                     "open(sys.argv[2] + '/media.txt', 'w').write(''.join(n + '\\n' for n in names))\n",
                                     deck, dir}));
    std::map<std::string, std::string> media;
    FILE* f = std::fopen(list.c_str(), "r");
    EXPECT_NE(nullptr, f);
    if (!f)
        return media;
    // A name may have up to 510 characters besides its newline; a longer one would arrive as two
    // lines and put i out of step with the .bin files.
    char line[512];
    for (int i = 0; std::fgets(line, sizeof line, f); ++i)
    {
        std::string name(line);
        // Cuts the newline that fgets keeps; a last line without one stays whole.
        name.erase(name.find_last_not_of('\n') + 1);
        media[name] = zvtest::readFile(dir + "/" + std::to_string(i) + ".bin");
    }
    std::fclose(f);
    return media;
}

TEST(PictureBuilders, LibreOfficeDeckPicturesReachThePictureList)
{
    // open-deck.pptx: a PNG on the first slide, a JPEG on the third.
    const std::string deck = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/convert/tests/data/open-deck.pptx";
    const std::map<std::string, std::string> media = MediaOf(deck, zvtest::makeTempDir("pptxmedia"));
    // Exactly two, so the table of expected pictures below covers all the media of the deck.
    ASSERT_EQ(2u, media.size());
    FILE* file = std::fopen(deck.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZEngine::PZ_Presentation presentation;
    std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    bool passwordNeeded = false;
    // Runs the whole way from the package to the presentation model, unlike the snippet tests
    // above, which stop at the PZX classes.
    filter->LoadFile(file, presentation, progress, passwordNeeded);
    // Closed before the pictures are looked at, so their bytes must already be in the presentation
    // by now.
    std::fclose(file);
    EXPECT_TRUE(warnings.empty());
    // Pictures from 1 in the order the slides show them, each with the
    // member's bytes and its kind.
    const struct
    {
        const char* member;
        EshBlipTypeEnums type;
    } expected[] = {{"ppt/media/image1.png", EshBlipType_png}, {"ppt/media/image2.jpeg", EshBlipType_jpeg}};
    const PZEngine::PZ_ImageList& list = presentation.GetImageList();
    ASSERT_EQ(2u, list.getImages().size());
    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(expected[i].member);
        // Checked first because at() throws for a name that is not in the map.
        ASSERT_EQ(1u, media.count(expected[i].member));
        const std::string& bytes = media.at(expected[i].member);
        // The list counts its pictures from 1, the table from 0: image1.png is entry 0 here and
        // picture 1 there.
        Smart_ptr<PZEngine::PZ_ImageBase> image = list.GetImage(i + 1);
        ASSERT_TRUE(image);
        Smart_ptr<PZEngine::PZ_Image> picture = image->getImage();
        EXPECT_EQ(expected[i].type, picture->getType());
        // The sizes must agree before the buffer is turned into a string and its contents are
        // compared.
        ASSERT_EQ(bytes.size(), picture->getSize());
        EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(picture->getBuffer()), picture->getSize()));
        // The BSE record's size is the member's plus 25, so a picture of 1000 bytes gives 1025.
        EXPECT_EQ(bytes.size() + 25, image->getBSE()->getSize());
    }
}

// Embedded objects are shown by their pictures: a legacy object's through the
// slide's VML drawing (the v:shape of its spid), a later one's own p:pic;
// each becomes a stretched picture at the frame's place (PptxLookTest
// compares the slide with LibreOffice's).
TEST(PictureBuilders, EmbeddedObjectsShowTheirPictures)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("pptxobjects");
    const std::string deck = dir + "/objects.pptx";
    // This script takes the full path of the deck to write, where make_picture_decks.py takes a
    // directory.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_object_decks.py", kTests + "data/masters-4x3.pptx",
                                     deck}));
    FILE* file = std::fopen(deck.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZX_Presentation presentation;
    std::vector<std::string> warnings;
    PptXArchive archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings);
    archive.Read(file);
    std::fclose(file);
    EXPECT_TRUE(warnings.empty());
    // At least one slide is needed, since the loop below reads slide 0 without a further check.
    ASSERT_LE(1u, presentation.slides.GetCount());
    // Keyed by name, so two pictures of the same name would fall into one entry and the count of 2
    // below would fail.
    std::map<std::string, std::pair<int64_t, uint32_t>> pictures; // name: x, picture index
    for (uint32_t i = 0; i < presentation.slides.Get(0).spTree->children.GetCount(); ++i)
        if (const PZX_Picture* picture =
                dynamic_cast<const PZX_Picture*>(&presentation.slides.Get(0).spTree->children.Get(i)))
        {
            // Every pointer followed in the rest of the body is checked here; a failure ends the
            // test at once instead of dereferencing null.
            ASSERT_TRUE(picture->blipFill && picture->blipFill->blip && picture->spPr.xfrm);
            ASSERT_TRUE(picture->blipFill->blip->pictureIndex.IsSet());
            // Only checks that there is a fill mode; its kind is not looked at.
            EXPECT_TRUE(picture->blipFill->fillMode);
            EXPECT_EQ(40, picture->blipFill->blip->pixelWidth);
            pictures[ToUtf8(picture->nvProps.cNvPr.name)] = {picture->spPr.xfrm->off.x,
                                                             picture->blipFill->blip->pictureIndex.Get()};
        }
    ASSERT_EQ(2u, pictures.size());
    // Positions are in EMU, 360000 to the centimetre: 720000 is 2 cm and 5040000 is 14 cm from the
    // left. A name missing from the map would be inserted with x 0 and fail here.
    EXPECT_EQ(720000, pictures["Legacy object"].first);
    EXPECT_EQ(5040000, pictures["Object"].first);
    // Each object must have a picture of its own; equal numbers would mean that both show the same
    // one.
    EXPECT_NE(pictures["Legacy object"].second, pictures["Object"].second);

}

} // namespace picture_builders_test
