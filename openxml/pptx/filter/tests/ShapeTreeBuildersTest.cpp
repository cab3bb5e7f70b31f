// Shape trees read from cSld snippets through the generated states: order of
// groups and shapes, required children, progress, non-visual blocks and
// placeholders, transforms, shape properties and styles, run hyperlinks.
#include <string>

#include <gtest/gtest.h>

#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/presentationml/PmlStates.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/ShapeTreeBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "foundation/package/MsoxRelationship.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TableStyle.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace shape_tree_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;
using namespace ORX::OfficeOpenXML;

// Counts the reports and drops the fraction, because the tests ask how many elements report and
// not how far the read has come.
struct Counter : ProgressUpdater
{
    int reports = 0;
    void updateProgress(double) override { ++reports; }
};

// Hands the document element (cSld) to a slide-data builder.
class Root : public ParsingState
{
public:
    // Keeps references to both arguments, so they must outlive the parse. In Read the parameter is
    // a local declared before the parser, and the slide belongs to the caller.
    Root(PZX_CommonSlide& slide, const TopLevelParameter& parameter)
        : ParsingState(nullptr, nullptr), m_slide(slide), m_parameter(parameter)
    {
    }
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Control passes from this state to the new builder together with the element's name and
        // attributes, so the builder sees cSld as if it had been started directly. The last
        // argument picks the generated state that says which children are recognised.
        BindingTableState::changeState(new CT_CommonSlideData_Builder(m_slide, m_parameter), *this, name, attributes,
                                       PptX::PML::CT_CommonSlideData_State::Type);
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const zvstring&) override {}

private:
    PZX_CommonSlide& m_slide;
    const TopLevelParameter& m_parameter;
};

// The r prefix is needed for the relationship ids on links, besides p for the page's elements and
// a for the drawing elements.
const char* const kNs = "xmlns:p='http://schemas.openxmlformats.org/presentationml/2006/main' "
                        "xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' "
                        "xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";
// The head a shape tree must have: a tree without grpSpPr fails with 1003. It takes id 1 for the
// tree itself, so the shapes in the cases count from 2.
const std::string kTreeHead = "<p:nvGrpSpPr><p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                              "<p:grpSpPr/>";

// Reads <p:cSld> holding the content into the slide; the failure's code, 0
// when it read; *reports the progress reports.
// The part's relationships are none unless given.
int Read(PZX_CommonSlide& slide, const std::string& content, int* reports = nullptr,
         const MsoxRelationshipList* relationships = nullptr)
{
    const std::string xml = std::string("<p:cSld ") + kNs + ">" + content + "</p:cSld>";
    Counter counter;
    // The divisor passes its reports on to the counter.
    ProgressDivisor divisor = {&counter, 1, 0, 100};
    // The parameter holds the addresses of this list and of the divisor, so both are declared
    // before it and live until the parse is over. An empty list means that no relationship id can
    // be resolved.
    const MsoxRelationshipList none;
    const TopLevelParameter parameter = {nullptr, relationships ? relationships : &none, &divisor};
    // Held by an owner until the parser takes it over, so the source is freed if making the parser
    // throws. It reads the bytes of xml, which stays alive for the whole function.
    ChAutoPtr<XmlByteSource> source(new XmlMemorySource(xml.data(), xml.size()));
    XmlBaseParser parser(new Root(slide, parameter));
    parser.openSource(source.releaseValue());
    int code = 0;
    // Just the parse is guarded: a failure while the source is opened goes on to the test and is
    // not returned as a code.
    try
    {
        parser.Parse();
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    // Written after a failed parse as well, so the reports made before the failure can be counted
    // too.
    if (reports)
        *reports = counter.reports;
    return code;
}

// Wraps the shapes in a complete tree. An empty string gives a valid tree without shapes, which is
// what the background cases need.
std::string Tree(const std::string& shapes)
{
    return "<p:spTree>" + kTreeHead + shapes + "</p:spTree>";
}

// Builds a shape whose name follows from its id, "S2" for 2. nvPr and spPr are whole elements, so
// a case can pass its own or leave one out with an empty string. What is given as rest follows
// spPr, the place of the style and the text body.
std::string Sp(int id, const std::string& nvPr = "<p:nvPr/>", const std::string& spPr = "<p:spPr/>",
               const std::string& rest = "")
{
    return "<p:sp><p:nvSpPr><p:cNvPr id='" + std::to_string(id) + "' name='S" + std::to_string(id) +
           "'/><p:cNvSpPr/>" + nvPr + "</p:nvSpPr>" + spPr + rest + "</p:sp>";
}

// Wraps finished shapes in a group; as the result is a shape string itself, calls can be nested to
// any depth.
std::string Grp(int id, const std::string& shapes)
{
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id='" + std::to_string(id) +
           "' name='G'/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" + shapes + "</p:grpSp>";
}

// The kinds and ids of a group's children, nested groups in brackets.
std::string Outline(const PZX_GroupShape& group)
{
    // The visitor finds each child's kind without casts. For a group it calls Outline again, which
    // makes a new visitor, so the text of an inner group is complete before its bracket closes.
    // Shape 2 followed by group 3 holding shape 4 gives "s2 g3[s4]".
    struct V : PZX_ShapeConstVisitor
    {
        std::string out;
        void visit(const PZX_GroupShape& g) override
        {
            out += "g" + std::to_string(g.nvGrpSpPr.cNvPr.id) + "[" + Outline(g) + "]";
        }
        void visit(const PZX_Shape& s) override { out += "s" + std::to_string(s.nvProps.cNvPr.id); }
        void visit(const PZX_GraphicalObjectFrame&) override { out += "f"; }
        void visit(const PZX_Connector& c) override { out += "c" + std::to_string(c.nvProps.cNvPr.id); }
        void visit(const PZX_Picture& p) override { out += "p" + std::to_string(p.nvProps.cNvPr.id); }
    } v;
    for (unsigned i = 0; i < group.children.GetCount(); ++i)
    {
        // The space goes before each child but the first, so an empty group gives empty brackets.
        if (i)
            v.out += " ";
        group.children.Get(i).accept(v);
    }
    return v.out;
}

// The tree must have a first child, and it must be a plain shape: the cast is to a reference and
// throws std::bad_cast for another kind.
const PZX_Shape& FirstShape(const PZX_CommonSlide& slide)
{
    return dynamic_cast<const PZX_Shape&>(slide.spTree->children.Get(0));
}

TEST(ShapeTreeBuilders, TreeOrderAndProgress)
{
    PZX_SlideMaster slide;
    // A connector joined at both ends which also carries a placeholder in its nvPr; both are
    // looked at below.
    const std::string cxn = "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id='7' name='C'/><p:cNvCxnSpPr><a:stCxn id='2' idx='3'/>"
                            "<a:endCxn id='5' idx='1'/></p:cNvCxnSpPr><p:nvPr><p:ph type='body'/></p:nvPr>"
                            "</p:nvCxnSpPr><p:spPr/></p:cxnSp>";
    // The picture has no blipFill and is read all the same.
    const std::string pic = "<p:pic><p:nvPicPr><p:cNvPr id='8' name='P'/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
                            "<p:spPr/></p:pic>";
    // The count expected below is 8: one each for the tree, groups 3 and 5, shapes 2, 4 and 6, the
    // connector and the picture. The contentPart and the extLst elements add nothing to it.
    int reports = 0;
    ASSERT_EQ(0, Read(slide, "<p:bg/>" + Tree(Sp(2) + Grp(3, Sp(4) + Grp(5, Sp(6))) + cxn + pic +
                                              "<p:contentPart/><p:extLst/>") + "<p:extLst/>",
                      &reports));
    // The children keep the order of the document, inside groups too. The contentPart and the
    // extLst in the tree leave no child behind.
    EXPECT_EQ("s2 g3[s4 g5[s6]] c7 p8", Outline(*slide.spTree));
    // The tree, two groups, four shapes, the connector, the picture.
    EXPECT_EQ(8, reports);
    // The root is a group shape as well, and IsShapeTree tells it from the groups nested in it.
    EXPECT_TRUE(slide.spTree->IsShapeTree());
    EXPECT_FALSE(dynamic_cast<const PZX_GroupShape&>(slide.spTree->children.Get(1)).IsShapeTree());
    const auto& connector = dynamic_cast<const PZX_Connector&>(slide.spTree->children.Get(2));
    // The placeholder is read into the connector's non-visual properties, but GetPh does not offer
    // it.
    EXPECT_FALSE(connector.GetPh());
    ASSERT_TRUE(connector.nvProps.nvPr.ph);
    ASSERT_TRUE(connector.nvProps.cNvCxnSpPr.stCxn && connector.nvProps.cNvCxnSpPr.endCxn);
    // The shape's id and the index of the connection point are separate values: 2 and 3 at the
    // start, 5 and 1 at the end.
    EXPECT_EQ(2u, connector.nvProps.cNvCxnSpPr.stCxn->id);
    EXPECT_EQ(3u, connector.nvProps.cNvCxnSpPr.stCxn->idx);
    EXPECT_EQ(5u, connector.nvProps.cNvCxnSpPr.endCxn->id);
    // bg without children: a background with neither alternative.
    ASSERT_TRUE(slide.bg);
    EXPECT_FALSE(slide.bg->bgPr || slide.bg->bgRef);

    // Two spTree fill the same tree.
    PZX_SlideMaster twice;
    ASSERT_EQ(0, Read(twice, Tree(Sp(2)) + Tree(Sp(3))));
    EXPECT_EQ("s2 s3", Outline(*twice.spTree));
}

TEST(ShapeTreeBuilders, Failures)
{
    // Built from the inside out: shape 99 is wrapped by group 100, that by 101, and so on, until
    // group 139 is the outermost.
    const std::string deep = [] {
        std::string shapes = Sp(99);
        for (int i = 0; i < 40; ++i)
            shapes = Grp(100 + i, shapes);
        return shapes;
    }();
    // The same with 32 groups. This depth is read and 40 is refused with 1004, so the two rows
    // enclose the limit on nesting.
    const std::string at32 = [] {
        std::string shapes = Sp(99);
        for (int i = 0; i < 32; ++i)
            shapes = Grp(100 + i, shapes);
        return shapes;
    }();
    // Each row gives the whole content of a cSld. Code 1003 stands for a missing child or
    // attribute, 1004 for a value out of range or nesting that is too deep, and 23559 for a second
    // colour where one is allowed. Directions are in 60000ths of a degree, so 21600000 is a full
    // turn and already out of range, while 21599999 is read in a later test.
    const struct
    {
        const char* what;
        std::string content;
        int code;
    } cases[] = {
        {"no spTree", "<p:bg/>", 1003},
        {"tree without grpSpPr", "<p:spTree><p:nvGrpSpPr><p:cNvPr id='1' name=''/><p:cNvGrpSpPr/><p:nvPr/>"
                                 "</p:nvGrpSpPr></p:spTree>", 1003},
        {"sp without spPr", Tree(Sp(2, "<p:nvPr/>", "")), 1003},
        {"cNvPr without id", Tree("<p:sp><p:nvSpPr><p:cNvPr name='x' descr='d' hidden='1'/><p:cNvSpPr/><p:nvPr/>"
                                  "</p:nvSpPr><p:spPr/></p:sp>"), 1003},
        {"nvSpPr without cNvSpPr", Tree("<p:sp><p:nvSpPr><p:cNvPr id='2' name='x'/><p:nvPr/></p:nvSpPr>"
                                        "<p:spPr/></p:sp>"), 1003},
        {"endCxn without idx", Tree("<p:cxnSp><p:nvCxnSpPr><p:cNvPr id='7' name='C'/><p:cNvCxnSpPr>"
                                    "<a:endCxn id='5'/></p:cNvCxnSpPr><p:nvPr/></p:nvCxnSpPr><p:spPr/></p:cxnSp>"),
         1003},
        {"pic without nvPicPr", Tree("<p:pic><p:spPr/></p:pic>"), 1003},
        {"ext cx -1", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:xfrm><a:ext cx='-1' cy='0'/></a:xfrm></p:spPr>")), 1004},
        {"off without y", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:xfrm><a:off x='1'/></a:xfrm></p:spPr>")), 1003},
        {"style without fontRef", Tree(Sp(2, "<p:nvPr/>", "<p:spPr/>", "<p:style><a:lnRef idx='1'/>"
                                                                      "<a:fillRef idx='1'/><a:effectRef idx='0'/>"
                                                                      "</p:style>")),
         1003},
        {"lnRef without idx", Tree(Sp(2, "<p:nvPr/>", "<p:spPr/>", "<p:style><a:lnRef><a:srgbClr val='000000'/>"
                                                                  "</a:lnRef><a:fillRef idx='1'/>"
                                                                  "<a:fontRef idx='minor'/></p:style>")),
         1003},
        {"fontRef without idx", Tree(Sp(2, "<p:nvPr/>", "<p:spPr/>", "<p:style><a:lnRef idx='1'/><a:fillRef idx='1'/>"
                                                                  "<a:effectRef idx='0'/><a:fontRef><a:schemeClr "
                                                                  "val='lt1'/></a:fontRef></p:style>")),
         1003},
        {"fontRef with two colours", Tree(Sp(2, "<p:nvPr/>", "<p:spPr/>", "<p:style><a:lnRef idx='1'/>"
                                                                        "<a:fillRef idx='1'/><a:effectRef idx='0'/>"
                                                                        "<a:fontRef idx='major'><a:srgbClr val='000000'/>"
                                                                        "<a:schemeClr val='lt1'/></a:fontRef></p:style>")),
         23559},
        {"shadow dir 21600000", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:effectLst><a:outerShdw dir='21600000'/>"
                                                        "</a:effectLst></p:spPr>")), 1004},
        {"shadow dir -1", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:effectLst><a:outerShdw dir='-1'/>"
                                                  "</a:effectLst></p:spPr>")), 1004},
        {"shadow dist -1", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:effectLst><a:outerShdw dist='-1'/>"
                                                   "</a:effectLst></p:spPr>")), 1004},
        {"shadow blurRad -1", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:effectLst><a:outerShdw blurRad='-1'/>"
                                                      "</a:effectLst></p:spPr>")), 1004},
        {"shadow with two colours", Tree(Sp(2, "<p:nvPr/>", "<p:spPr><a:effectLst><a:outerShdw><a:srgbClr "
                                                            "val='000000'/><a:prstClr val='red'/></a:outerShdw>"
                                                            "</a:effectLst></p:spPr>")), 23559},
        {"40 nested groups", Tree(deep), 1004},
        {"32 nested groups", Tree(at32), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PZX_SlideMaster slide;
        // Holds on to the tree the page starts with. As it stays alive, a new tree cannot have the
        // same address, and comparing the pointers shows whether the page was given another one.
        const boost::shared_ptr<PZX_ShapeTree> before = slide.spTree;
        EXPECT_EQ(c.code, Read(slide, c.content));
        // A failed cSld leaves the page its previous tree.
        if (c.code)
        {
            // The pointers are compared and not the contents: the page keeps the very same tree
            // object.
            EXPECT_EQ(before, slide.spTree);
        }
    }
    // A shape that fails is never appended; the groups before it are.
    PZX_SlideMaster partial;
    const boost::shared_ptr<PZX_ShapeTree> kept = partial.spTree;
    // Group 3 holds the valid shape 4 and then shape 5 without spPr. The failure inside the group
    // ends the whole read, and the page keeps its earlier tree here too.
    EXPECT_EQ(1003, Read(partial, Tree(Grp(3, Sp(4) + Sp(5, "<p:nvPr/>", "")))));
    EXPECT_EQ(kept, partial.spTree);
}

TEST(ShapeTreeBuilders, PlaceholdersAndNonVisualProperties)
{
    // The first row shows the values used when nothing is given: obj, horz, full and 0. The index
    // 4294967295 is the highest unsigned 32-bit value and would be lost in a signed one. In the
    // last row the second ph replaces the first as a whole, so nothing of the dt type is left.
    const struct
    {
        const char* ph;
        PZX_Placeholder::Type type;
        PZX_Placeholder::Direction orient;
        PZX_Placeholder::Size sz;
        uint32_t idx;
    } cases[] = {
        {"<p:ph/>", PZX_Placeholder::obj, PZX_Placeholder::horz, PZX_Placeholder::full, 0},
        {"<p:ph type='title'/>", PZX_Placeholder::title, PZX_Placeholder::horz, PZX_Placeholder::full, 0},
        {"<p:ph type='body' idx='1'/>", PZX_Placeholder::body, PZX_Placeholder::horz, PZX_Placeholder::full, 1},
        {"<p:ph type='pic'/>", PZX_Placeholder::pic, PZX_Placeholder::horz, PZX_Placeholder::full, 0},
        {"<p:ph type='hdr' orient='vert' sz='quarter' idx='4294967295'/>", PZX_Placeholder::hdr,
         PZX_Placeholder::vert, PZX_Placeholder::quarter, 4294967295u},
        {"<p:ph type='dt'/><p:ph type='sldNum' sz='half'/>", PZX_Placeholder::sldNum, PZX_Placeholder::horz,
         PZX_Placeholder::half, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ph);
        PZX_SlideMaster slide;
        // The audioFile after the placeholder is passed over. Its link names no relationship,
        // since the list is empty, and the read still succeeds.
        ASSERT_EQ(0, Read(slide, Tree(Sp(2, std::string("<p:nvPr>") + c.ph + "<p:audioFile r:link='x'/></p:nvPr>"))));
        const PZ_Utils::OptionalConst<PZX_Placeholder> ph = FirstShape(slide).GetPh();
        ASSERT_TRUE(ph);
        EXPECT_EQ(c.type, ph->type);
        EXPECT_EQ(c.orient, ph->orient);
        EXPECT_EQ(c.sz, ph->sz);
        EXPECT_EQ(c.idx, ph->idx);
    }
    // The numbers are fixed here because the table compares by name and would still pass if the
    // enum were reordered.
    EXPECT_EQ(5, int(PZX_Placeholder::title));
    EXPECT_EQ(15, int(PZX_Placeholder::hdr));

    PZX_SlideMaster slide;
    // Three children, looked up by position below: a hidden text box, a picture with locks, and a
    // picture with an empty cNvPicPr.
    ASSERT_EQ(0, Read(slide, Tree("<p:sp><p:nvSpPr><p:cNvPr id='2' name='' hidden='1'><a:hlinkClick r:id='x'/>"
                                  "</p:cNvPr><p:cNvSpPr txBox='1'><a:spLocks noGrp='1'/></p:cNvSpPr><p:nvPr/>"
                                  "</p:nvSpPr><p:spPr/></p:sp>"
                                  "<p:pic><p:nvPicPr><p:cNvPr id='8' name='P'/><p:cNvPicPr preferRelativeResize='0'>"
                                  "<a:picLocks noChangeAspect='1' noCrop='0'/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                                  "<p:spPr/></p:pic>"
                                  "<p:pic><p:nvPicPr><p:cNvPr id='9' name='Q'/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
                                  "<p:blipFill/><p:spPr/></p:pic>")));
    const PZX_Shape& shape = FirstShape(slide);
    // An nvPr without a ph gives no placeholder, whereas an empty ph gives one of type obj.
    EXPECT_FALSE(shape.GetPh());
    EXPECT_TRUE(shape.nvProps.cNvPr.hidden);
    EXPECT_TRUE(shape.nvProps.cNvSpPr.txBox);
    EXPECT_EQ("", ToUtf8(shape.nvProps.cNvPr.name));
    const auto& locked = dynamic_cast<const PZX_Picture&>(slide.spTree->children.Get(1));
    // The field is 1 where the attribute was written as '0', and 0 in the last picture, which has
    // no such attribute. It must not be taken for the attribute's value.
    EXPECT_EQ(1, locked.nvProps.cNvPicPr.preferRelativeResize);
    ASSERT_TRUE(locked.nvProps.cNvPicPr.picLocks);
    const PZX_PictureLocking& locks = *locked.nvProps.cNvPicPr.picLocks;
    // Slot 2 is set and true from noChangeAspect. Slot 5 belongs to a lock that was not written,
    // so it is null and not false.
    ASSERT_NE(nullptr, locks.members.PrvGet<2>());
    EXPECT_TRUE(*locks.members.PrvGet<2>());
    EXPECT_EQ(nullptr, locks.members.PrvGet<5>());
    EXPECT_EQ(1, locks.noCrop);
    const auto& plain = dynamic_cast<const PZX_Picture&>(slide.spTree->children.Get(2));
    // Without a picLocks element there is no locking object at all, so code that uses it has to
    // check first.
    EXPECT_FALSE(plain.nvProps.cNvPicPr.picLocks);
    EXPECT_EQ(0, plain.nvProps.cNvPicPr.preferRelativeResize);
}

TEST(ShapeTreeBuilders, TransformsPropertiesAndStyles)
{
    // The text given is placed straight after "<p:spPr", so it must start with the closing ">" or
    // with attributes that lead up to it; ">" alone gives an empty spPr. The slide comes back in a
    // shared pointer that the caller keeps, because FirstShape returns a reference into it.
    const auto props = [](const std::string& spPr, const std::string& rest = "") {
        auto slide = std::make_shared<PZX_SlideMaster>();
        EXPECT_EQ(0, Read(*slide, Tree(Sp(2, "<p:nvPr/>", "<p:spPr" + spPr + "</p:spPr>", rest))));
        return slide;
    };
    // Rotation and flips at once; off and ext at the end, (0, 0) when absent.
    auto s = props("><a:xfrm rot='-5400000' flipH='1' flipV='0'><a:ext cx='0' cy='0'/>"
                   "<a:off x='-2147483648' y='7'/><a:off x='1' y='2'/></a:xfrm>");
    const PZX_Transform2D* x = FirstShape(*s).spPr.xfrm.get();
    ASSERT_NE(nullptr, x);
    // -5400000 is a quarter turn backwards in 60000ths of a degree. It stays negative and is not
    // turned into 270 degrees.
    EXPECT_EQ(-5400000, x->rot);
    EXPECT_TRUE(x->flipH);
    EXPECT_FALSE(x->flipV);
    // Of the two off elements the last one counts, for both coordinates.
    EXPECT_EQ(1, (long long)x->off.x);
    EXPECT_EQ(2, (long long)x->off.y);
    // A shape's transform is not a group transform, so the conversion gives null; the group at the
    // end of this test gets one.
    EXPECT_FALSE(x->ToGroupXfrm());
    s = props("><a:xfrm rot='60000'/>");
    // Fetched again because the assignment to s released the slide the old pointer pointed into.
    x = FirstShape(*s).spPr.xfrm.get();
    EXPECT_EQ(60000, x->rot);
    EXPECT_EQ(0, (long long)x->off.x);
    EXPECT_EQ(0u, (unsigned long long)x->ext.cx);
    s = props("><a:xfrm><a:off x='-2147483648' y='0'/></a:xfrm>");
    // The lowest 32-bit value keeps its sign in the wider coordinate.
    EXPECT_EQ(-2147483648LL, (long long)FirstShape(*s).spPr.xfrm->off.x);

    // An empty spPr: mode 10, nothing else; the black-and-white modes.
    s = props(">");
    const PZX_ShapeProps& empty = FirstShape(*s).spPr;
    // An absent mode gives 10, the same number as 'clr', so the two cannot be told apart in the
    // model. A page background starts from 8 instead.
    EXPECT_EQ(10, empty.bwMode);
    EXPECT_FALSE(empty.fill || empty.xfrm || empty.geometry || empty.ln || empty.effectLst);
    // Fixes the number behind each name. The clr pair equals the default and shows just that the
    // name is accepted.
    for (const auto& mode : {std::make_pair("gray", 7), std::make_pair("auto", 2), std::make_pair("clr", 10),
                             std::make_pair("hidden", 9), std::make_pair("invGray", 1), std::make_pair("white", 8)})
        EXPECT_EQ(mode.second, FirstShape(*props(std::string(" bwMode='") + mode.first + "'>")).spPr.bwMode)
            << mode.first;

    // Geometry kinds: custom only without a preset; fills the first; an
    // empty ln still a line; an effect list without an outer shadow still a
    // list.
    struct Kind : PZX_GeometryConstVisitor
    {
        std::string text;
        void visit(const PZX_CustomGeometry&) override { text = "cust"; }
        void visit(const PZX_PresetGeometry&) override { text = "prst"; }
    };
    // Gives the kind of the shape's geometry, or an empty string when it has none. The local slide
    // keeps the geometry alive while the visitor runs.
    const auto geometry = [&](const std::string& spPr) {
        Kind kind;
        auto slide = props(">" + spPr);
        if (const PZX_GeometryBase* g = FirstShape(*slide).spPr.geometry.get())
            g->accept(kind);
        return kind.text;
    };
    EXPECT_EQ("cust", geometry("<a:custGeom><a:pathLst/></a:custGeom>"));
    // The preset wins although it stands second, so the position of the two elements does not
    // decide.
    EXPECT_EQ("prst", geometry("<a:custGeom/><a:prstGeom prst='ellipse'/>"));
    EXPECT_EQ("prst", geometry("<a:prstGeom prst='rect'/>"));
    s = props("><a:noFill/><a:solidFill><a:srgbClr val='FF0000'/></a:solidFill><a:ln/><a:effectLst><a:glow/>"
              "</a:effectLst><a:scene3d/><a:sp3d/>");
    const PZX_ShapeProps& filled = FirstShape(*s).spPr;
    // The noFill came first and stays; the solidFill after it does not replace it. This is the
    // opposite of the references in a style, where the last one counts.
    EXPECT_NE(nullptr, dynamic_cast<const PZX_NoFillProperty*>(filled.fill.get()));
    ASSERT_TRUE(filled.ln);
    // The line exists, but an empty ln sets nothing in this slot.
    EXPECT_EQ(nullptr, filled.ln->members.PrvGet<5>());
    ASSERT_TRUE(filled.effectLst);
    EXPECT_FALSE(filled.effectLst->outerShdw);

    // The outer shadow of an effect list: a later one replaces the earlier;
    // distance, direction, blur and colour kept; the others read and dropped.
    s = props("><a:effectLst><a:outerShdw dist='5'/><a:blur rad='3'/><a:outerShdw blurRad='40000' dist='23000' "
              "dir='21599999' sx='90000' sy='-90000' kx='60000' algn='tl' rotWithShape='0'><a:srgbClr "
              "val='102030'><a:alpha val='35000'/></a:srgbClr></a:outerShdw><a:softEdge rad='1'/></a:effectLst>");
    const PZX_OuterShadowEffect* shadow = FirstShape(*s).spPr.effectLst->outerShdw.get();
    ASSERT_NE(nullptr, shadow);
    // All values come from the second shadow; the distance of 5 in the first is gone.
    EXPECT_EQ(40000u, shadow->blurRad);
    EXPECT_EQ(23000u, shadow->dist);
    // The highest direction accepted, one below a full turn.
    EXPECT_EQ(21599999u, shadow->dir);
    const auto* rgb = dynamic_cast<const PZX_RgbColorHex*>(shadow->color.get());
    ASSERT_NE(nullptr, rgb);
    // The alpha inside the colour is kept as the colour's one transform.
    EXPECT_EQ(1u, rgb->GetTransforms().GetList().GetCount());
    s = props("><a:effectLst><a:outerShdw/></a:effectLst>");
    shadow = FirstShape(*s).spPr.effectLst->outerShdw.get();
    ASSERT_NE(nullptr, shadow);
    // A shadow without attributes still exists, with zeros. Adding the three lets a single
    // non-zero value show in one check.
    EXPECT_EQ(0u, shadow->dist + shadow->dir + shadow->blurRad);
    EXPECT_FALSE(shadow->color);

    // Style: references at their start (the last wins).
    s = props(">", "<p:style><a:lnRef idx='1'/><a:lnRef idx='2'><a:schemeClr val='accent1'/></a:lnRef>"
                    "<a:fillRef idx='1001'/><a:effectRef idx='3'><a:srgbClr val='000000'/></a:effectRef>"
                    "<a:fontRef idx='minor'/></p:style>");
    const PZX_ShapeStyle* style = FirstShape(*s).style.get();
    // All four references are checked before they are used below. A style without its fontRef
    // would have failed the read.
    ASSERT_TRUE(style && style->lnRef && style->fillRef && style->fontRef && style->effectRef);
    EXPECT_EQ(3u, style->effectRef->idx);
    EXPECT_TRUE(style->effectRef->color);
    // The second lnRef replaced the first, index and colour together.
    EXPECT_EQ(2u, style->lnRef->idx);
    EXPECT_TRUE(style->lnRef->color);
    EXPECT_EQ(1001u, style->fillRef->idx);
    // A reference without a colour element has a null colour, which differs from one that holds
    // black, as in the effectRef.
    EXPECT_FALSE(style->fillRef->color);
    // The font reference's index is one of a few names, not a number as in the other three.
    EXPECT_EQ(ST_FontCollectionIndexVal::minor, style->fontRef->idx);

    // Groups: child offset and extent, (0, 0) when absent.
    PZX_SlideMaster slide;
    ASSERT_EQ(0, Read(slide, Tree("<p:grpSp><p:nvGrpSpPr><p:cNvPr id='3' name='G'/><p:cNvGrpSpPr/><p:nvPr/>"
                                  "</p:nvGrpSpPr><p:grpSpPr bwMode='black'><a:xfrm><a:off x='1' y='2'/>"
                                  "<a:ext cx='3' cy='4'/><a:chExt cx='5' cy='6'/></a:xfrm><a:solidFill>"
                                  "<a:srgbClr val='00FF00'/></a:solidFill></p:grpSpPr></p:grpSp>")));
    const auto& group = dynamic_cast<const PZX_GroupShape&>(slide.spTree->children.Get(0));
    ASSERT_TRUE(group.grpSpPr.xfrm);
    // The mode name 'black' maps to 5.
    EXPECT_EQ(5, group.grpSpPr.bwMode);
    // The child extent was given and the child offset was not, so the extent is read and the
    // offset stays at 0.
    EXPECT_EQ(5u, (unsigned long long)group.grpSpPr.xfrm->chExt.cx);
    EXPECT_EQ(0, (long long)group.grpSpPr.xfrm->chOff.x);
    EXPECT_TRUE(group.grpSpPr.xfrm->ToGroupXfrm());
    EXPECT_NE(nullptr, dynamic_cast<const PZX_SolidFillProperty*>(group.grpSpPr.fill.get()));
}

// A run's click hyperlink keeps the target its r:id names in the part's
// relationships, external or internal; an id the part does not have, an
// empty id (an action such as the next slide) and a mouse-over link give
// none.
TEST(ShapeTreeBuilders, RunHyperlinksResolvedThroughRelationships)
{
    // Takes the last word of the relationship type and puts the common namespace before it, so
    // "hyperlink" becomes the full type.
    auto rel = [](const char* id, const char* type, const char* target, bool external) {
        return MsoxRelationshipPtr(new MsoxRelationship(
            new zvstring(FromUtf8(id)),
            new zvstring(FromUtf8(std::string("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") +
                                  type)),
            new zvstring(FromUtf8(target)), external ? MsoxRelationship::External : MsoxRelationship::Internal));
    };
    // rId1 is a relationship no run names, rId7 an external target and rId8 an internal one. rId9,
    // used by a run below, is left out of the list.
    MsoxRelationshipList rels;
    rels.AddRelationship(rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml", false));
    rels.AddRelationship(rel("rId7", "hyperlink", "https://example.org/a?b=1", true));
    rels.AddRelationship(rel("rId8", "slide", "slide3.xml", false));
    // Builds a run with the link inside its properties, where hlinkClick belongs. An empty link
    // gives a run with just a language.
    auto linked = [](const std::string& text, const std::string& link) {
        return "<a:r><a:rPr lang='en-US'>" + link + "</a:rPr><a:t>" + text + "</a:t></a:r>";
    };
    const std::string body =
        "<p:txBody><a:bodyPr/><a:p>" + linked("web", "<a:hlinkClick r:id='rId7' tooltip='t'/>") +
        linked("slide", "<a:hlinkClick r:id='rId8' action='ppaction://hlinksldjump'/>") +
        linked("missing", "<a:hlinkClick r:id='rId9'/>") +
        linked("next", "<a:hlinkClick r:id='' action='ppaction://hlinkshowjump?jump=nextslide'/>") +
        linked("hover", "<a:hlinkMouseOver r:id='rId7'/>") + linked("plain", "") + "</a:p></p:txBody>";
    PZX_SlideMaster slide;
    ASSERT_EQ(0, Read(slide, Tree(Sp(2, "<p:nvPr/>", "<p:spPr/>", body)), nullptr, &rels));
    const PZX_Shape& shape = FirstShape(slide);
    ASSERT_TRUE(shape.txBody);
    const PZX_TextPara& para = shape.txBody->paragraphs.Get(0);
    // In the order of the six runs above. The slide link keeps "slide3.xml" as the relationship
    // states it, without resolving it to a part name.
    const char* const expected[] = {"https://example.org/a?b=1", "slide3.xml", "", "", "", ""};
    // Stops the test here if a run is missing, since the loop fetches the elements 0 to 5 without
    // a check of its own.
    ASSERT_EQ(6u, para.elements.GetCount());
    for (unsigned i = 0; i < 6; ++i)
    {
        const auto& run = dynamic_cast<const PZX_TextRun&>(para.elements.Get(i));
        EXPECT_EQ(FromUtf8(expected[i]), run.rPr.hyperlink) << i;
    }
}

} // namespace shape_tree_test

namespace shape_tree_test {

// A page's background as text: "none" without one, else the alternative
// ("props KIND [COLOUR] [shade]", "ref IDX COLOUR|-", "-") and the mode.
std::string Background(const PZX_CommonSlide& slide)
{
    const PZX_SlideBackground* bg = slide.bg.get();
    if (!bg)
        return "none";
    std::string out;
    // bgPr is asked first, so if both alternatives were set the text would show the properties.
    // The expected "ref 1" for a bgRef that follows a bgPr therefore also proves that the earlier
    // bgPr was removed.
    if (const PZX_BackgroundProps* props = bg->bgPr.get())
    {
        // Names the kind of fill; the solid fill adds its colour, so that the colour's value and
        // transforms can be compared as text.
        struct Kind : PZX_FillPropertyConstVisitor
        {
            std::string text;
            void visit(const PZX_NoFillProperty&) override { text = "noFill"; }
            void visit(const PZX_SolidFillProperty& f) override
            {
                // The colour is dereferenced, so a solid fill in these cases has to hold one.
                text = "solid " + DescribePptxColor(*f.GetColorSpec());
            }
            void visit(const PZX_GradientFillProperty&) override { text = "grad"; }
            void visit(const PZX_PatternFillProperty&) override { text = "pattern"; }
            void visit(const PZX_BlipFillProperty&) override { text = "blip"; }
            void visit(const PZX_GroupFillProperty&) override { text = "group"; }
        } kind;
        // The fill is optional: without one the visitor is not called and the word "empty" takes
        // its place.
        if (props->fill)
            props->fill->accept(kind);
        out = "props " + (props->fill ? kind.text : std::string("empty")) + (props->shadeToTitle ? " shade" : "");
    }
    else if (const PZX_FillPropsStyleRef* ref = bg->bgRef.get())
        out = "ref " + std::to_string(ref->idx) + " " +
              (ref->color ? DescribePptxColor(*ref->color) : std::string("-"));
    else
        out = "-";
    // The mode is added for each existing background, even one with neither alternative, which
    // gives "- bw=8".
    return out + " bw=" + std::to_string(bg->bwMode);
}

// bg: the mode, the last of bgPr and bgRef, bgPr's first fill (effects
// skipped), bgRef's index and optional colour; a failure keeps the page's
// earlier background.
TEST(ShapeTreeBuilders, Backgrounds)
{
    const std::string solid = "<a:solidFill><a:srgbClr val='FF0000'><a:alpha val='50000'/></a:srgbClr></a:solidFill>";
    // The solid row with mode 'clr' becomes "props solid srgbClr FF0000 alpha 50000 bw=10", where
    // 10 is the number of clr. Rows without a mode end in 8, the number that white has. In the row
    // with noFill before the solid fill, the first fill is kept.
    const struct
    {
        std::string bg;
        std::string expected;
    } cases[] = {
        {"", "none"},
        {"<p:bg/>", "- bw=8"},
        {"<p:bg bwMode='clr'><p:bgPr>" + solid + "<a:effectLst/></p:bgPr></p:bg>",
         "props solid srgbClr FF0000 alpha 50000 bw=10"},
        {"<p:bg bwMode='gray'><p:bgPr shadeToTitle='1'><a:effectLst/></p:bgPr></p:bg>", "props empty shade bw=7"},
        {"<p:bg><p:bgPr><a:noFill/>" + solid + "<a:effectLst/></p:bgPr></p:bg>", "props noFill bw=8"},
        {"<p:bg><p:bgPr><a:gradFill><a:gsLst><a:gs pos='0'><a:srgbClr val='000000'/></a:gs><a:gs pos='1'>"
         "<a:srgbClr val='FFFFFF'/></a:gs></a:gsLst></a:gradFill>"
         "<a:effectLst/></p:bgPr></p:bg>",
         "props grad bw=8"},
        {"<p:bg><p:bgPr><a:blipFill/><a:effectLst/></p:bgPr></p:bg>", "props blip bw=8"},
        {"<p:bg><p:bgPr><a:pattFill prst='pct5'><a:fgClr><a:srgbClr val='00FF00'/></a:fgClr></a:pattFill>"
         "<a:effectLst/></p:bgPr></p:bg>",
         "props pattern bw=8"},
        {"<p:bg><p:bgRef idx='1001'><a:schemeClr val='bg2'><a:lumMod val='75000'/></a:schemeClr></p:bgRef></p:bg>",
         "ref 1001 schemeClr bg2 lumMod 75000 bw=8"},
        {"<p:bg><p:bgRef idx='1002'/></p:bg>", "ref 1002 - bw=8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bg);
        PZX_SlideMaster slide;
        // The empty tree is needed because a cSld without spTree fails with 1003, whatever its
        // background.
        ASSERT_EQ(0, Read(slide, c.bg + Tree("")));
        EXPECT_EQ(c.expected, Background(slide));
    }

    // A bg element that does not follow the schema's choice: the last
    // alternative read wins either way.
    for (const auto& c : {std::make_pair(std::string("<p:bgPr>" + solid + "<a:effectLst/></p:bgPr><p:bgRef idx='1'/>"),
                                         std::string("ref 1 - bw=8")),
                          std::make_pair(std::string("<p:bgRef idx='1'/><p:bgPr><a:noFill/><a:effectLst/></p:bgPr>"),
                                         std::string("props noFill bw=8"))})
    {
        // Each order starts from a new page, so the result of the first cannot stand in for the
        // second.
        PZX_SlideMaster slide;
        Read(slide, "<p:bg>" + c.first + "</p:bg>" + Tree(""));
        EXPECT_EQ(c.second, Background(slide)) << c.first;
    }

    // The codes are those of the shape cases: 1003 for a missing idx or val, 23559 for a second
    // colour, 1004 for a value out of range. The RGB value 1000000 is hexadecimal and one above
    // FFFFFF.
    const struct
    {
        std::string bg;
        int code;
    } failures[] = {
        {"<p:bg><p:bgRef><a:srgbClr val='000000'/></p:bgRef></p:bg>", 1003},
        {"<p:bg><p:bgPr><a:solidFill><a:srgbClr val='000000'/><a:prstClr val='red'/></a:solidFill><a:effectLst/>"
         "</p:bgPr></p:bg>",
         23559},
        {"<p:bg><p:bgPr><a:solidFill><a:srgbClr val='1000000'/></a:solidFill><a:effectLst/></p:bgPr></p:bg>", 1004},
        {"<p:bg><p:bgRef idx='3'><a:hslClr hue='-1' sat='0' lum='0'/></p:bgRef></p:bg>", 1004},
        {"<p:bg><p:bgRef idx='3'><a:schemeClr/></p:bgRef></p:bg>", 1003},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.bg);
        PZX_SlideMaster slide;
        // Gives the page a known background first, so that the comparison at the end can tell a
        // kept background from a missing or a half-read one.
        ASSERT_EQ(0, Read(slide, "<p:bg><p:bgRef idx='7'/></p:bg>" + Tree("")));
        // The same page is read again with a valid tree after the faulty bg, so the failure can
        // come from the background alone.
        EXPECT_EQ(f.code, Read(slide, f.bg + Tree("")));
        EXPECT_EQ("ref 7 - bw=8", Background(slide));
    }
}

} // namespace shape_tree_test
