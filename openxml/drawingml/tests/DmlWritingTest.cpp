// Writing colours, points, sizes, transforms and preset geometry: what was
// read written back by the tree generators, hand-made generators for the
// order and lifetime of the calls, and the output against the schema.
#include "openxml/drawingml/DmlChoice.h"
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace dml_writing_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

namespace {

// Drives the DrawingML writers in two ways and compares the text they produce. Echo parses a
// fragment into an EchoTree, lets a tree generator feed a writer from it and returns what was
// written, so one string in and one string out cover reading and writing together. Hand-made
// generators replace the tree where the number, order or lifetime of the calls matters; those
// derived from Counted must bring g_live back to 0 once their writer is gone. Other tests save
// echoed fragments to a temporary directory and run Python scripts over them.
ORX::zvstring Z(const char* ascii)
{
    return ORX::zvstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// Begins with a space so that it can be appended directly to an element name. The expected texts
// carry it on the outermost element only, since the children rely on that declaration.
std::string Ns()
{
    return std::string(" xmlns:a=\"") + dmltest::MainNs() + "\"";
}

// The fragment read as the type of the writer and written back by that
// writer over the tree generator of what was read.
template <class Writer, class Generator>
std::string Echo(const char* xml, const BindingType& type, Generator* (*generator)(const EchoTree&), const char* name)
{
    std::string text = xml;
    // The default namespace goes in right after the root's name, at the first space, slash or
    // closing bracket: a root dk1 without attributes gets it as its first attribute. The fragment
    // must therefore begin with its root element, with no XML declaration or comment before it.
    text.insert(text.find_first_of(" />"), std::string(" xmlns='") + dmltest::MainNs() + "'");
    EchoContext context;
    EchoTree tree;
    dmltest::Read(text, type, context, tree);
    // The root of the fragment is the first child of the tree; at throws if nothing was read. The
    // tree is declared before the writer and so outlives it, which keeps the nodes valid while the
    // generator is in use.
    Writer writer(generator(tree.Children().at(0).Node()));
    return dmltest::Write(writer, name);
}

// Fixes the template arguments of Echo for one type. The result is a plain function taking the xml
// alone, so the case tables can hold it as a pointer beside functions for other types.
std::string EchoTransform(const char* xml)
{
    return Echo<CT_Transform2D_Writer>(xml, CT_Transform2D_State::Type, EchoGeneratorCT_Transform2D, "xfrm");
}
std::string EchoGeometry(const char* xml)
{
    return Echo<CT_PresetGeometry2D_Writer>(xml, CT_PresetGeometry2D_State::Type, EchoGeneratorCT_PresetGeometry2D,
                                            "prstGeom");
}
std::string EchoColor(const char* xml)
{
    // The element name is an argument because the writer is told under which name to write; a
    // colour type can stand under several names, and dk1 is the one used here.
    return Echo<CT_Color_Writer>(xml, CT_Color_State::Type, EchoGeneratorCT_Color, "dk1");
}

int g_live = 0;  // hand-made generators and items alive

// A base that ties g_live to construction and destruction. Objects derived from it should be made
// with new and not copied: the implicit copy constructor would not count, while the destructor of
// the copy would still subtract.
struct Counted
{
    Counted() { ++g_live; }
    ~Counted() { --g_live; }
};

class Guide : public iCT_GeomGuide_Generator, Counted
{
public:
    Guide(const char* name, const char* fmla) : m_name(name), m_fmla(fmla) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_name_Attribute() override
    {
        // A null name gives an empty ObjectOrNothing, so the attribute is left out altogether,
        // which differs from an attribute with an empty text. The formula has no such check and
        // must not be null, since Z measures its length.
        return m_name ? ORX::ObjectOrNothing<ORX::zvstring>(Z(m_name)) : ORX::ObjectOrNothing<ORX::zvstring>();
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_fmla_Attribute() override { return Z(m_fmla); }

private:
    const char* m_name;
    const char* m_fmla;
};

// Two guides, then null; records how many guides were alive at each request.
struct GuideCalls
{
    // Includes the last request, the one answered with null, so two guides lead to a count of 3.
    // The struct lives outside the generator because the test reads it after the writer has
    // destroyed the generator.
    int calls = 0;
    std::string aliveAtRequest;
};

class Guides : public iCT_GeomGuideList_Generator, Counted
{
public:
    explicit Guides(GuideCalls& seen) : m_seen(seen) {}
    iCT_GeomGuide_Generator* Get_gd_Generator() override
    {
        // Recorded before the next guide is created, so the number covers what is alive at the
        // moment of the request and leaves out the guide about to be returned.
        m_seen.aliveAtRequest += std::to_string(g_live) + " ";
        switch (m_seen.calls++)
        {
        case 0: return new Guide("adj", "val 25000");
        case 1: return new Guide(nullptr, "*/ w 1 2");
        default: return nullptr;
        }
    }

private:
    GuideCalls& m_seen;
};

class Geometry : public iCT_PresetGeometry2D_Generator, Counted
{
public:
    // The shape type comes in as an int so that a test can pass a number beyond the enumeration;
    // Get_prst_Attribute casts it without a check. The guide list is taken over and belongs to
    // this object until it is asked for.
    Geometry(int prst, iCT_GeomGuideList_Generator* guides) : m_prst(prst), m_guides(guides) {}
    // Deletes the list if nobody asked for it, for example when writing stops before the children.
    // After a request m_guides is null and the delete does nothing.
    ~Geometry() override { delete m_guides; }
    iCT_GeomGuideList_Generator* Get_avLst_Generator() override
    {
        iCT_GeomGuideList_Generator* given = m_guides;
        // Ownership passes to the caller here. Without the reset the list would be deleted twice,
        // once by the receiver and once by the destructor above; a second request now gets null.
        m_guides = nullptr;
        return given;
    }
    ORX::ObjectOrNothing<ST_ShapeType::Values> Get_prst_Attribute() override
    {
        return static_cast<ST_ShapeType::Values>(m_prst);
    }

private:
    int m_prst;
    iCT_GeomGuideList_Generator* m_guides;
};

// A choice item that writes nothing when visited. It lets the test count how many items are
// requested and destroyed without changing the text, which is why the scheme colour in the
// expected output has no children.
class Transform : public EG_ColorTransform_Choice, Counted
{
public:
    void accept(EG_ColorTransform_Visitor&) override {}
};

// A scheme colour that gives two transform items, then null.
class Scheme : public iCT_SchemeColor_Generator, Counted
{
public:
    explicit Scheme(int* calls) : m_calls(calls) {}
    EG_ColorTransform_Choice* Get_EG_ColorTransform_Choice_Generator() override
    {
        // The counter rises on each request, also on the one that returns null: requests 0 and 1
        // give an item, request 2 ends the list, and the counter is left at 3. It is held by
        // pointer so that it survives this generator.
        return (*m_calls)++ < 2 ? new Transform : nullptr;
    }
    ORX::ObjectOrNothing<ST_SchemeColorVal::Values> Get_val_Attribute() override { return ST_SchemeColorVal::accent1; }

private:
    int* m_calls;
};

// Gives y with the value 0 and leaves x to the base class, which has nothing. The output must show
// y=0 and no x, so a present zero is kept apart from an absent attribute.
class OnlyY : public iCT_Point2D_Generator
{
public:
    ORX::ObjectOrNothing<int> Get_y_Attribute() override { return 0; }
};

// Both children exist as generators but neither has an attribute to give. Nothing is then written
// for them, and the parent, whose start tag waits for content, is not written either: the result
// is an empty string.
class EmptyParts : public iCT_Transform2D_Generator
{
public:
    iCT_Point2D_Generator* Get_off_Generator() override { return new iCT_Point2D_Generator; }
    iCT_PositiveSize2D_Generator* Get_ext_Generator() override { return new iCT_PositiveSize2D_Generator; }
};

} // namespace

TEST(DmlWriting, WhatWasReadIsWrittenBack)
{
    struct Case
    {
        const char* what;
        const char* xml;
        // A plain function pointer, so that one loop can run cases of different binding types;
        // each entry names the echo function that fits its fragment.
        std::string (*echo)(const char* xml);
        std::string expected;
    } cases[] = {
        {"transform: attributes first, then off and ext; measures written in EMU",
         "<xfrm flipH='1' rot='600'><ext cx='3' cy='-4'/><off x='1in' y='2'/></xfrm>", EchoTransform,
         "<a:xfrm" + Ns() + " rot=\"600\" flipH=\"1\"><a:off x=\"914400\" y=\"2\"></a:off>"
         "<a:ext cx=\"3\" cy=\"-4\"></a:ext></a:xfrm>"},
        {"a point that gives y only; an empty size read is written back empty", "<xfrm><off y='0'/><ext/></xfrm>",
         EchoTransform,
         "<a:xfrm" + Ns() + "><a:off y=\"0\"></a:off><a:ext></a:ext></a:xfrm>"},
        {"preset geometry: prst, then the guides in order, each with what it has",
         "<prstGeom prst='roundRect'><avLst><gd name='adj' fmla='val 25000'/><gd fmla='val 1'/></avLst></prstGeom>",
         EchoGeometry,
         "<a:prstGeom" + Ns() + " prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 25000\"></a:gd>"
         "<a:gd fmla=\"val 1\"></a:gd></a:avLst></a:prstGeom>"},
        {"an empty guide list stays", "<prstGeom prst='rect'><avLst/></prstGeom>",
         EchoGeometry,
         "<a:prstGeom" + Ns() + " prst=\"rect\"><a:avLst></a:avLst></a:prstGeom>"},
        {"a colour element around its scheme colour; transforms have no item to write",
         "<dk1><schemeClr val='accent1'><lumMod val='75000'/></schemeClr></dk1>", EchoColor, "<a:dk1" + Ns() + "><a:schemeClr val=\"accent1\"></a:schemeClr></a:dk1>"},
        {"an sRGB colour has no item: only its parent is written", "<dk1><srgbClr val='000000'/></dk1>",
         EchoColor, "<a:dk1" + Ns() + "></a:dk1>"},
        {"an empty scheme colour is written back empty", "<dk1><schemeClr/></dk1>",
         EchoColor, "<a:dk1" + Ns() + "><a:schemeClr></a:schemeClr></a:dk1>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.echo(c.xml)) << c.what;
}

TEST(DmlWriting, GeneratorCallsAndLifetimes)
{
    GuideCalls seen;
    {
        // The writer takes over the geometry, and with it the list. The inner block ends the
        // writer's life before g_live is compared with 0.
        CT_PresetGeometry2D_Writer writer(new Geometry(ST_ShapeType::roundRect, new Guides(seen)));
        EXPECT_EQ("<a:prstGeom" + Ns() + " prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 25000\"></a:gd>"
                  "<a:gd fmla=\"*/ w 1 2\"></a:gd></a:avLst></a:prstGeom>",
                  dmltest::Write(writer, "prstGeom"));
    }
    // Geometry and list alive at each request, and the previous guide.
    EXPECT_EQ(3, seen.calls);
    // The first request sees geometry and list, 2 objects. The second also sees the first guide,
    // 3. The third sees 3 again because the first guide is gone by then; a writer that kept all
    // guides to the end would give 4.
    EXPECT_EQ("2 3 3 ", seen.aliveAtRequest);
    EXPECT_EQ(0, g_live);

    int calls = 0;
    {
        CT_SchemeColor_Writer writer(new Scheme(&calls));
        EXPECT_EQ("<a:schemeClr" + Ns() + " val=\"accent1\"></a:schemeClr>", dmltest::Write(writer, "schemeClr"));
    }
    // Two items and the closing null. Fewer would mean that the writer stopped after the first
    // item of a group that may repeat.
    EXPECT_EQ(3, calls);
    EXPECT_EQ(0, g_live);

    CT_Point2D_Writer point(new OnlyY);
    EXPECT_EQ("<a:off" + Ns() + " y=\"0\"></a:off>", dmltest::Write(point, "off"));
    CT_Transform2D_Writer empty(new EmptyParts);
    EXPECT_EQ("", dmltest::Write(empty, "xfrm"));
    // A writer may be made without a generator; it then writes nothing and does not fail.
    CT_Color_Writer none(nullptr);
    EXPECT_EQ("", dmltest::Write(none, "dk1"));

    // A shape type with no text: CsException 1, and nothing is left alive.
    try
    {
        // The last shape type is 186, so 187 is the first number without a text. The writer is
        // declared inside the try block, so unwinding has destroyed it and its generators before
        // the handler runs and before g_live is checked below.
        CT_PresetGeometry2D_Writer bad(new Geometry(187, new Guides(seen)));
        dmltest::Write(bad, "prstGeom");
        ADD_FAILURE() << "no exception";
    }
    catch (CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
    }
    EXPECT_EQ(0, g_live);
}

TEST(DmlWriting, OutputValidatesAgainstTheSchema)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmlxsd");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/data/shapes.pptx";
    const std::string script = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/xsd_check.py";
    // The stream is a temporary that is destroyed at the end of its statement. The file is thus
    // flushed and closed before its path is returned and handed to a script.
    auto save = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    };
    // The offset is given in centimetres on purpose: the file to be validated must hold it as a
    // plain number of EMU. As one inch is 914400, one centimetre is 914400 / 2.54 = 360000.
    const std::string xfrm = save("xfrm.xml", EchoTransform("<xfrm rot='5400000' flipV='1'><off x='1cm' y='-2'/><ext cx='3' cy='4'/></xfrm>"));
    const std::string geometry = save(
        "prstGeom.xml", EchoGeometry("<prstGeom prst='wedgeRectCallout'><avLst><gd name='adj1' fmla='val -20833'/>"
                             "<gd name='adj2' fmla='val 62500'/></avLst></prstGeom>"));
    const std::string colour =
        save("dk1.xml", EchoColor("<dk1><schemeClr val='tx2'/></dk1>"));
    // The counterpart to the good files: it is written by hand, since the writer itself refuses a
    // shape type it has no text for. The script must answer 1 for it, which shows that the zeros
    // above are a real result of checking.
    const std::string unknown = save("bad.xml", "<a:prstGeom" + Ns() + " prst=\"noSuchShape\"></a:prstGeom>");

    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, script, data, "spPr", xfrm, geometry}, dir + "/spPr.log"));
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, script, data, "dk1", colour}, dir + "/dk1.log"));
    EXPECT_EQ(1, zvtest::runCommand({ZV_PYTHON, script, data, "spPr", unknown}, dir + "/bad.log"));
}

namespace {

std::string EchoLine(const char* xml)
{
    return Echo<CT_LineProperties_Writer>(xml, CT_LineProperties_State::Type, EchoGeneratorCT_LineProperties, "ln");
}
std::string EchoBlipFill(const char* xml)
{
    return Echo<CT_BlipFillProperties_Writer>(xml, CT_BlipFillProperties_State::Type,
                                              EchoGeneratorCT_BlipFillProperties, "blipFill");
}
// The type CT_RelativeRect stands under more than one name in these tests, srcRect and fillRect
// among them; this function writes it as srcRect.
std::string EchoRect(const char* xml)
{
    return Echo<CT_RelativeRect_Writer>(xml, CT_RelativeRect_State::Type, EchoGeneratorCT_RelativeRect, "srcRect");
}
std::string EchoSolid(const char* xml)
{
    return Echo<CT_SolidColorFillProperties_Writer>(xml, CT_SolidColorFillProperties_State::Type,
                                                    EchoGeneratorCT_SolidColorFillProperties, "solidFill");
}
std::string EchoStretch(const char* xml)
{
    return Echo<CT_StretchInfoProperties_Writer>(xml, CT_StretchInfoProperties_State::Type,
                                                 EchoGeneratorCT_StretchInfoProperties, "stretch");
}

// The URI the writer declares for the prefix r. It is independent of the URI the input bound to
// that prefix, as the picture fill case below shows by reading r under another one.
const char* const kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Gives the left edge and leaves the other three sides to the base class, so exactly one attribute
// is written, also when its value is 0.
class Rect : public iCT_RelativeRect_Generator, Counted
{
public:
    explicit Rect(int l) : m_l(l) {}
    ORX::ObjectOrNothing<int> Get_l_Attribute() override { return m_l; }

private:
    int m_l;
};

// A picture effect written through the blip's visitor as a relative
// rectangle under the effect's name.
class Effect : public CT_Blip_Choice, Counted
{
public:
    Effect(const char* name, int l) : m_name(Z(name)), m_l(l) {}
    void accept(CT_Blip_Visitor& v) override
    {
        // The rectangle writer is local to the visit, so the Rect it owns is destroyed before
        // accept returns. The visitor serves here to reach the output handler, and the item itself
        // decides what is written.
        CT_RelativeRect_Writer writer(new Rect(m_l));
        // The item supplies the element name, lum or grayscl. The last argument is false because
        // the blip around it has already declared the prefix a; the expected text shows no second
        // declaration.
        WriteChild(v.Handler(), writer, m_name, false);
    }

private:
    ORX::zvstring m_name;
    int m_l;
};

class Blip : public iCT_Blip_Generator, Counted
{
public:
    explicit Blip(int* calls) : m_calls(calls) {}
    CT_Blip_Choice* Get_CT_Blip_Choice_Generator() override
    {
        // The order of the cases is the order of the effects in the output. The third request
        // returns null and ends the group, which leaves the counter at 3.
        switch ((*m_calls)++)
        {
        case 0: return new Effect("lum", 1);
        case 1: return new Effect("grayscl", 2);
        default: return nullptr;
        }
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_r_embed_Attribute() override { return Z("rId3"); }

private:
    int* m_calls;
};

class Stretch : public iCT_StretchInfoProperties_Generator, Counted
{
public:
    iCT_RelativeRect_Generator* Get_fillRect_Generator() override { return new Rect(0); }
};

// A picture fill whose fill-mode getter would give an item at every call.
class BlipFill : public iCT_BlipFillProperties_Generator, Counted
{
public:
    explicit BlipFill(int* calls) : m_calls(calls) {}
    EG_FillModeProperties_Choice* Get_EG_FillModeProperties_Choice_Generator() override
    {
        // This getter does not return null at any time, so a writer that asked until null would
        // not come to an end. The schema allows one fill mode, and the test expects exactly one
        // request.
        ++*m_calls;
        return new EG_FillModeProperties_Choice_stretch(new Stretch);
    }
    // A present false, which has to appear as rotWithShape=0 and must not be dropped like a
    // missing attribute.
    ORX::ObjectOrNothing<bool> Get_rotWithShape_Attribute() override { return false; }

private:
    int* m_calls;
};

} // namespace

TEST(DmlWriting, FillsAndLinesWrittenBack)
{
    // The declaration of r stands on the blip, the element that uses it, also when the blip is a
    // child of blipFill. It follows the declaration of a when the blip is the outermost element.
    const std::string r = std::string(" xmlns:r=\"") + kR + "\"";
    struct Case
    {
        const char* what;
        const char* xml;
        std::string (*echo)(const char* xml);
        std::string expected;
    } cases[] = {
        {"line: attributes, solid fill, ends; no item for dash, join or colour transforms",
         "<ln algn='ctr' cmpd='sng' cap='rnd' w='635'><solidFill><schemeClr val='accent1'><shade val='1'/>"
         "</schemeClr></solidFill><prstDash val='dash'/><round/><headEnd type='triangle'/><tailEnd len='sm'/></ln>",
         EchoLine,
         "<a:ln" + Ns() + " w=\"635\" cap=\"rnd\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"accent1\">"
         "</a:schemeClr></a:solidFill><a:headEnd type=\"triangle\"></a:headEnd><a:tailEnd len=\"sm\"></a:tailEnd>"
         "</a:ln>"},
        {"a line with its width only", "<ln w='635'/>", EchoLine, "<a:ln" + Ns() + " w=\"635\"></a:ln>"},
        {"empty line ends are written back; noFill has no item", "<ln><headEnd/><tailEnd/><noFill/></ln>", EchoLine,
         "<a:ln" + Ns() + "><a:headEnd></a:headEnd><a:tailEnd></a:tailEnd></a:ln>"},
        {"picture fill: attributes, picture, source rectangle, one stretch; no tile item",
         "<blipFill rotWithShape='0'><blip xmlns:r='urn:r' r:embed='rId7'><grayscl/></blip><srcRect t='0' b='25%'/>"
         "<tile/><stretch><fillRect r='0'/></stretch></blipFill>",
         EchoBlipFill,
         "<a:blipFill" + Ns() + " rotWithShape=\"0\"><a:blip" + r + " r:embed=\"rId7\"></a:blip>"
         "<a:srcRect t=\"0\" b=\"25000\"></a:srcRect><a:stretch><a:fillRect r=\"0\"></a:fillRect></a:stretch>"
         "</a:blipFill>"},
        {"a picture fill of empty elements", "<blipFill><blip/><stretch/></blipFill>", EchoBlipFill,
         "<a:blipFill" + Ns() + "><a:blip></a:blip><a:stretch></a:stretch></a:blipFill>"},
        {"a relative rectangle writes a present 0", "<srcRect b='0'/>", EchoRect,
         "<a:srcRect" + Ns() + " b=\"0\"></a:srcRect>"},
        {"a solid fill of a colour without item is written empty", "<solidFill><srgbClr val='0'/></solidFill>",
         EchoSolid, "<a:solidFill" + Ns() + "></a:solidFill>"},
        {"a stretch without rectangle", "<stretch/>", EchoStretch, "<a:stretch" + Ns() + "></a:stretch>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.echo(c.xml)) << c.what;
}

TEST(DmlWriting, PictureEffectItemsAndFillModeAskedOnce)
{
    const std::string r = std::string(" xmlns:r=\"") + kR + "\"";
    int calls = 0;
    {
        CT_Blip_Writer writer(new Blip(&calls));
        EXPECT_EQ("<a:blip" + Ns() + r + " r:embed=\"rId3\"><a:lum l=\"1\"></a:lum><a:grayscl l=\"2\"></a:grayscl>"
                  "</a:blip>",
                  dmltest::Write(writer, "blip"));
    }
    EXPECT_EQ(3, calls);
    EXPECT_EQ(0, g_live);

    // The counter is reused, so it has to go back to 0; otherwise the check below would see 4
    // after a single request.
    calls = 0;
    {
        CT_BlipFillProperties_Writer writer(new BlipFill(&calls));
        EXPECT_EQ("<a:blipFill" + Ns() + " rotWithShape=\"0\"><a:stretch><a:fillRect l=\"0\"></a:fillRect></a:stretch>"
                  "</a:blipFill>",
                  dmltest::Write(writer, "blipFill"));
    }
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0, g_live);
}

TEST(DmlWriting, LinesAndPictureFillsValidateAndKeepWhatTheyCan)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dmlfill");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/data/shapes.pptx";
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/";
    // Here both prefixes are declared by the fragment itself, because the original is also saved
    // as a file of its own and has to be well-formed XML without the help of Echo.
    const std::string ns = std::string(" xmlns:a='") + dmltest::MainNs() + "' xmlns:r='" + kR + "'";
    struct Case
    {
        // Used three times: as trace text, as the stem of the file names and as an argument of
        // fill_check.py. It has to be a name that the script accepts and be unique among the
        // cases, or files would overwrite each other.
        const char* type;
        const char* place;
        std::string xml;
        std::string (*echo)(const char* xml);
    } cases[] = {
        {"CT_LineProperties", "lnStyleLst",
         "<a:ln" + ns + " w='9525' cap='flat' cmpd='sng' algn='ctr'><a:solidFill><a:schemeClr val='phClr'>"
         "<a:shade val='95000'/><a:satMod val='105000'/></a:schemeClr></a:solidFill><a:prstDash val='solid'/>"
         "<a:miter lim='800000'/><a:headEnd type='oval' w='sm' len='med'/><a:tailEnd type='triangle'/></a:ln>",
         EchoLine},
        {"CT_BlipFillProperties", "fillStyleLst",
         "<a:blipFill" + ns + " dpi='96' rotWithShape='1'><a:blip r:embed='rId2' cstate='print'><a:grayscl/>"
         "<a:extLst><a:ext uri='u'/></a:extLst></a:blip><a:srcRect l='10000' t='0' r='0' b='5000'/>"
         "<a:stretch><a:fillRect l='1' t='2' r='3' b='4'/></a:stretch></a:blipFill>",
         EchoBlipFill},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string original = dir + "/" + c.type + ".xml";
        const std::string written = dir + "/" + c.type + ".written.xml";
        std::ofstream(original) << c.xml;
        // Echo adds a default namespace to the fragment as well. That does no harm, since the
        // elements here are all prefixed and their prefix is bound by the fragment.
        std::ofstream(written) << c.echo(c.xml.c_str());
        const std::string xsdLog = dir + "/" + c.type + ".xsd.log";
        // The log is read only when the check fails, as the right side of the stream is evaluated
        // for a failed expectation alone. Without it the failure would show nothing but an exit
        // code.
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "xsd_check.py", data, c.place, written}, xsdLog))
            << zvtest::readFile(xsdLog);
        const std::string checkLog = dir + "/" + c.type + ".check.log";
        // Schema validity does not show that an optional attribute or child got lost, so this
        // script receives the original and the written file together.
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "fill_check.py", "written", c.type, original, written},
                                        checkLog))
            << zvtest::readFile(checkLog);
    }
}

namespace {

template <class Writer, class Generator>
std::string EchoAs(const char* xml, const BindingType& type, Generator* (*generator)(const EchoTree&),
                   const char* name)
{
    // The writer type must be named by the caller, while the generator type is deduced from the
    // function pointer. That lets the macro below pass a type name and an element name and nothing
    // else.
    return Echo<Writer>(xml, type, generator, name);
}

// Builds the three names belonging to a type by pasting: CT_Camera gives CT_Camera_Writer,
// CT_Camera_State and EchoGeneratorCT_Camera. The lambda captures nothing, which is what allows it
// to convert to the function pointer in the case tables.
#define ZV_ECHO(T, name) \
    [](const char* xml) { return EchoAs<T##_Writer>(xml, T##_State::Type, EchoGenerator##T, name); }

// A list style that gives no level.
struct NoLevels : iCT_TextListStyle_Generator
{
    // The getters all return null, so whether the element appears depends on ForceStart alone. The
    // forced and the quiet list style below share this base and differ in that one answer.
    iCT_TextParagraphProperties_Generator* Get_defPPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl1pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl2pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl3pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl4pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl5pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl6pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl7pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl8pPr_Generator() override { return nullptr; }
    iCT_TextParagraphProperties_Generator* Get_lvl9pPr_Generator() override { return nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
};

// A list style that has nothing to write but is forced.
class ForcedListStyle : public NoLevels, Counted
{
public:
    // Asks for the element although it has neither attributes nor children; the output then holds
    // an empty lstStyle. The same override on a paragraph gives an empty p.
    bool ForceStart() override { return true; }
};

// A paragraph that gives no run and no end-of-paragraph properties.
struct NoRuns : iCT_TextParagraph_Generator
{
    iCT_TextParagraphProperties_Generator* Get_pPr_Generator() override { return nullptr; }
    EG_TextRun_Choice* Get_EG_TextRun_Choice_Generator() override { return nullptr; }
    iCT_TextCharacterProperties_Generator* Get_endParaRPr_Generator() override { return nullptr; }
};

class ForcedParagraph : public NoRuns, Counted
{
public:
    bool ForceStart() override { return true; }
};

// Forced paragraphs, then null; records how many generators were alive at
// each paragraph request.
class Body : public iCT_TextBody_Generator, Counted
{
public:
    Body(int paragraphs, bool listStyle, std::string& alive) : m_left(paragraphs), m_list(listStyle), m_alive(alive) {}
    iCT_TextBodyProperties_Generator* Get_bodyPr_Generator() override { return nullptr; }
    iCT_TextListStyle_Generator* Get_lstStyle_Generator() override
    {
        return m_list ? new ForcedListStyle : nullptr;
    }
    iCT_TextParagraph_Generator* Get_p_Generator() override
    {
        // Taken before the next paragraph is created. The first entry is 1 and not 2, which shows
        // that the list style, written earlier, has already been destroyed when the paragraphs
        // begin.
        m_alive += std::to_string(g_live) + " ";
        // With 2 paragraphs the counter goes 2, 1, 0, and the third request returns null. A body
        // of n paragraphs is thus asked n + 1 times, and with 0 it returns null at once.
        return m_left-- > 0 ? new ForcedParagraph : nullptr;
    }

private:
    int m_left;
    bool m_list;
    // Refers to a string of the test, since the body is destroyed by its writer before the record
    // is compared in full.
    std::string& m_alive;
};

// A paragraph that is not forced: it has nothing it could write.
class QuietParagraph : public NoRuns, Counted
{
};

// The counterpart to Body: it does hand out a list style and a paragraph, but neither is forced
// nor has content. Nothing may be written, not even the txBody element around them.
class QuietBody : public iCT_TextBody_Generator, Counted
{
public:
    iCT_TextBodyProperties_Generator* Get_bodyPr_Generator() override { return nullptr; }
    // The nested type may be used before its declaration further down because member function
    // bodies are compiled as if they stood after the whole class. It is not Counted, so g_live
    // covers the body and the paragraph.
    iCT_TextListStyle_Generator* Get_lstStyle_Generator() override { return new iCT_TextListStyle_Generator_Quiet; }
    // The first request gives the paragraph, later ones null. Without the flag a writer that asks
    // until null would not stop.
    iCT_TextParagraph_Generator* Get_p_Generator() override { return m_given++ ? nullptr : new QuietParagraph; }

private:
    struct iCT_TextListStyle_Generator_Quiet : NoLevels
    {
    };
    int m_given = 0;
};

class Camera : public iCT_Camera_Generator, Counted
{
public:
    iCT_SphereCoords_Generator* Get_rot_Generator() override { return nullptr; }
    ORX::ObjectOrNothing<ST_PresetCameraType::Values> Get_prst_Attribute() override
    {
        return ST_PresetCameraType::perspectiveFront;
    }
    // Zero is a value and gets written, while zoom below returns an empty ObjectOrNothing and is
    // left out. The expected element has prst and fov and no third attribute.
    ORX::ObjectOrNothing<int> Get_fov_Attribute() override { return 0; }
    ORX::ObjectOrNothing<int> Get_zoom_Attribute() override { return ORX::ObjectOrNothing<int>(); }
};

// All children are null, so the material is the one thing this cell has to write, and the
// exception can come from nowhere but the text lookup for it.
class BadMaterial : public iCT_Cell3D_Generator, Counted
{
public:
    iCT_Bevel_Generator* Get_bevel_Generator() override { return nullptr; }
    iCT_LightRig_Generator* Get_lightRig_Generator() override { return nullptr; }
    iCT_OfficeArtExtensionList_Generator* Get_extLst_Generator() override { return nullptr; }
    ORX::ObjectOrNothing<ST_PresetMaterialType::Values> Get_prstMaterial_Attribute() override
    {
        return static_cast<ST_PresetMaterialType::Values>(15);  // one past the last
    }
};

} // namespace

TEST(DmlWriting, ThreeDAndTextWrittenBack)
{
    struct Case
    {
        const char* what;
        const char* xml;
        std::string (*echo)(const char* xml);
        std::string expected;
    } cases[] = {
        {"camera: prst, fov, zoom, then rot", "<camera zoom='1' fov='2' prst='orthographicFront'><rot lon='5'/></camera>",
         ZV_ECHO(CT_Camera, "camera"),
         "<a:camera" + Ns() + " prst=\"orthographicFront\" fov=\"2\" zoom=\"1\"><a:rot lon=\"5\"></a:rot></a:camera>"},
        {"a light rig around its rotation only, without attributes", "<lightRig><rot lat='1' rev='0'/></lightRig>",
         ZV_ECHO(CT_LightRig, "lightRig"),
         "<a:lightRig" + Ns() + "><a:rot lat=\"1\" rev=\"0\"></a:rot></a:lightRig>"},
        {"a light rig around an empty rotation", "<lightRig><rot/></lightRig>",
         ZV_ECHO(CT_LightRig, "lightRig"), "<a:lightRig" + Ns() + "><a:rot></a:rot></a:lightRig>"},
        {"backdrop around its one normal", "<backdrop><norm dx='1' dy='2' dz='3'/></backdrop>",
         ZV_ECHO(CT_Backdrop, "backdrop"),
         "<a:backdrop" + Ns() + "><a:norm dx=\"1\" dy=\"2\" dz=\"3\"></a:norm></a:backdrop>"},
        {"backdrop: anchor, norm, up in schema order", "<backdrop><up dy='1'/><anchor z='0'/><norm dx='2'/></backdrop>",
         ZV_ECHO(CT_Backdrop, "backdrop"),
         "<a:backdrop" + Ns() + "><a:anchor z=\"0\"></a:anchor><a:norm dx=\"2\"></a:norm><a:up dy=\"1\"></a:up>"
         "</a:backdrop>"},
        {"cell 3-D with an empty bevel (a bevel of the defaults) keeps it",
         "<cell3D prstMaterial='matte'><bevel/></cell3D>", ZV_ECHO(CT_Cell3D, "cell3D"),
         "<a:cell3D" + Ns() + " prstMaterial=\"matte\"><a:bevel></a:bevel></a:cell3D>"},
        {"cell 3-D: material, then bevel, then light rig",
         "<cell3D prstMaterial='clear'><lightRig rig='flat' dir='b'/><bevel h='2' w='1' prst='divot'/></cell3D>",
         ZV_ECHO(CT_Cell3D, "cell3D"),
         "<a:cell3D" + Ns() + " prstMaterial=\"clear\"><a:bevel w=\"1\" h=\"2\" prst=\"divot\"></a:bevel>"
         "<a:lightRig rig=\"flat\" dir=\"b\"></a:lightRig></a:cell3D>"},
        {"3-D shape: attributes, then bevelT, bevelB, extrusion and contour colours",
         "<sp3d prstMaterial='metal' z='1'><contourClr><schemeClr val='tx1'/></contourClr><bevelB w='2'/>"
         "<extrusionClr><schemeClr val='bg2'/></extrusionClr><bevelT w='1'/></sp3d>",
         ZV_ECHO(CT_Shape3D, "sp3d"),
         "<a:sp3d" + Ns() + " z=\"1\" prstMaterial=\"metal\"><a:bevelT w=\"1\"></a:bevelT><a:bevelB w=\"2\"></a:bevelB>"
         "<a:extrusionClr><a:schemeClr val=\"bg2\"></a:schemeClr></a:extrusionClr><a:contourClr>"
         "<a:schemeClr val=\"tx1\"></a:schemeClr></a:contourClr></a:sp3d>"},
        {"a scene of empty elements", "<scene3d><camera/><backdrop><anchor/></backdrop></scene3d>",
         ZV_ECHO(CT_Scene3D, "scene3d"),
         "<a:scene3d" + Ns() + "><a:camera></a:camera><a:backdrop><a:anchor></a:anchor></a:backdrop></a:scene3d>"},
        {"text warp: prst before its guides",
         "<prstTxWarp prst='textArchUp'><avLst><gd name='adj' fmla='val 1'/></avLst></prstTxWarp>",
         ZV_ECHO(CT_PresetTextShape, "prstTxWarp"),
         "<a:prstTxWarp" + Ns() + " prst=\"textArchUp\"><a:avLst><a:gd name=\"adj\" fmla=\"val 1\"></a:gd></a:avLst>"
         "</a:prstTxWarp>"},
        {"body properties: the warp and the scene; the 3-D text choice has no item",
         "<bodyPr><sp3d z='1'/><scene3d><camera prst='perspectiveLeft'/></scene3d><prstTxWarp prst='textNoShape'/>"
         "</bodyPr>",
         ZV_ECHO(CT_TextBodyProperties, "bodyPr"),
         "<a:bodyPr" + Ns() + "><a:prstTxWarp prst=\"textNoShape\"></a:prstTxWarp><a:scene3d>"
         "<a:camera prst=\"perspectiveLeft\"></a:camera></a:scene3d></a:bodyPr>"},
        {"a text body whose paragraphs have nothing the binding writes: their elements only",
         "<txBody><bodyPr/><lstStyle/><p><r><t>x</t></r></p></txBody>", ZV_ECHO(CT_TextBody, "txBody"),
         "<a:txBody" + Ns() + "><a:bodyPr></a:bodyPr><a:lstStyle></a:lstStyle><a:p></a:p></a:txBody>"},
        // The bullet groups, the underline line and the spacing choice have no
        // item: their alternatives are read, not written.
        {"paragraph properties: the bullet groups have no item", "<pPr lvl='1'><buSzPts val='1200'/><buClr>"
         "<schemeClr val='tx2'/></buClr><buAutoNum type='arabicPlain'/></pPr>",
         ZV_ECHO(CT_TextParagraphProperties, "pPr"), "<a:pPr" + Ns() + " lvl=\"1\"></a:pPr>"},
        {"character properties: line and highlight; the underline line has no item",
         "<rPr><uLn w='2'/><highlight><schemeClr val='accent2'/></highlight><ln w='1'/></rPr>",
         ZV_ECHO(CT_TextCharacterProperties, "rPr"),
         "<a:rPr" + Ns() + "><a:ln w=\"1\"></a:ln><a:highlight><a:schemeClr val=\"accent2\"></a:schemeClr>"
         "</a:highlight></a:rPr>"},
        {"spacing: its leaves have no item", "<spcBef><spcPts val='600'/></spcBef>", ZV_ECHO(CT_TextSpacing, "spcBef"),
         "<a:spcBef" + Ns() + "></a:spcBef>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.echo(c.xml)) << c.what;
}

TEST(DmlWriting, TextBodyAndCameraGenerators)
{
    std::string alive;
    {
        CT_TextBody_Writer writer(new Body(2, true, alive));
        // The body has no properties and is not forced itself; its start tag is caused by the
        // forced list style inside it.
        EXPECT_EQ("<a:txBody" + Ns() + "><a:lstStyle></a:lstStyle><a:p></a:p><a:p></a:p></a:txBody>",
                  dmltest::Write(writer, "txBody"));
    }
    // The body alone, then the previous paragraph alive at each next request.
    EXPECT_EQ("1 2 2 ", alive);
    EXPECT_EQ(0, g_live);

    // The record is shared by the bodies in this test, so entries of the first one are dropped
    // before it is used again.
    alive.clear();
    {
        // No paragraphs and no list style: the body is asked for its children, gets null for each
        // and stays unwritten. The three writers of this block live until its end, which is why
        // g_live is checked after the brace.
        CT_TextBody_Writer writer(new Body(0, false, alive));
        EXPECT_EQ("", dmltest::Write(writer, "txBody"));
        CT_TextBody_Writer quiet(new QuietBody);
        EXPECT_EQ("", dmltest::Write(quiet, "txBody"));
        CT_Camera_Writer camera(new Camera);
        EXPECT_EQ("<a:camera" + Ns() + " prst=\"perspectiveFront\" fov=\"0\"></a:camera>",
                  dmltest::Write(camera, "camera"));
    }
    EXPECT_EQ(0, g_live);

    try
    {
        // Like the bad geometry earlier, the writer stands inside the try block, so that the
        // exception destroys it together with its generator before g_live is read.
        CT_Cell3D_Writer bad(new BadMaterial);
        dmltest::Write(bad, "cell3D");
        ADD_FAILURE() << "no exception";
    }
    catch (CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
    }
    EXPECT_EQ(0, g_live);
}

TEST(DmlWriting, ThreeDValidatesAndReadsBack)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("dml3d");
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/data/shapes.pptx";
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/drawingml/tests/";
    const std::string ns = std::string(" xmlns:a='") + dmltest::MainNs() + "'";
    struct Case
    {
        const char* type;
        std::string xml;
        std::string (*echo)(const char* xml);
    } cases[] = {
        {"CT_Scene3D",
         "<a:scene3d" + ns + "><a:camera prst='perspectiveRelaxed' fov='5400000' zoom='100000'>"
         "<a:rot lat='300000' lon='0' rev='21000000'/></a:camera><a:lightRig rig='threePt' dir='t'>"
         "<a:rot lat='0' lon='0' rev='1200000'/></a:lightRig><a:backdrop><a:anchor x='1' y='2' z='3'/>"
         "<a:norm dx='0' dy='0' dz='-1'/><a:up dx='0' dy='1' dz='0'/></a:backdrop></a:scene3d>",
         ZV_ECHO(CT_Scene3D, "scene3d")},
        {"CT_Shape3D",
         "<a:sp3d" + ns + " z='-12700' extrusionH='76200' contourW='12700' prstMaterial='warmMatte'>"
         "<a:bevelT w='63500' h='25400' prst='circle'/><a:bevelB w='1' h='2' prst='hardEdge'/>"
         "<a:extrusionClr><a:schemeClr val='accent1'/></a:extrusionClr><a:contourClr><a:schemeClr val='bg1'/>"
         "</a:contourClr></a:sp3d>",
         ZV_ECHO(CT_Shape3D, "sp3d")},
    };
    // Keeps the paths beyond the loop because the schema check takes both files in one run. They
    // are in the order of the cases: index 0 is the scene and index 1 the shape, so reordering the
    // cases changes the arguments below.
    std::vector<std::string> written;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string original = dir + "/" + c.type + ".xml";
        // Must come before the lines that use written.back(), which would otherwise name the file
        // of the previous case, or an element of an empty vector in the first round.
        written.push_back(dir + "/" + c.type + ".written.xml");
        std::ofstream(original) << c.xml;
        std::ofstream(written.back()) << c.echo(c.xml.c_str());
        const std::string log = dir + "/" + c.type + ".check.log";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "fill_check.py", "written", c.type, original,
                                         written.back()}, log))
            << zvtest::readFile(log);
    }
    const std::string log = dir + "/xsd.log";
    // Runs after the loop, when both files exist. The element name tells the script which place of
    // the schema the two are checked for, here one that takes a scene as well as a 3-D shape.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, tests + "xsd_check.py", data, "effectStyle", written[0], written[1]},
                                    log))
        << zvtest::readFile(log);
}

namespace {

// Shape properties from parts given to the constructor; the rest default.
class ShapeProps : public iCT_ShapeProperties_Generator, Counted
{
public:
    // Four flags of the same type in a row: the compiler will not notice a swap. The order is
    // gray, line, transform, geometry, which is not the order in which the parts are written.
    ShapeProps(bool gray, bool line, bool transform, bool geometry)
        : m_gray(gray), m_line(line), m_transform(transform), m_geometry(geometry) {}
    iCT_Transform2D_Generator* Get_xfrm_Generator() override
    {
        return m_transform ? new iCT_Transform2D_Generator_Rot : nullptr;
    }
    EG_Geometry_Choice* Get_EG_Geometry_Choice_Generator() override
    {
        // Counts the request before deciding on the answer, so a request that gets null counts
        // too. The test relies on that for the cases without a geometry.
        ++geometryCalls;
        return m_geometry ? new EG_Geometry_Choice_prstGeom(new RectGeometry) : nullptr;
    }
    iCT_LineProperties_Generator* Get_ln_Generator() override { return m_line ? new Width : nullptr; }
    ORX::ObjectOrNothing<ST_BlackWhiteMode::Values> Get_bwMode_Attribute() override
    {
        return m_gray ? ORX::ObjectOrNothing<ST_BlackWhiteMode::Values>(ST_BlackWhiteMode::gray)
                      : ORX::ObjectOrNothing<ST_BlackWhiteMode::Values>();
    }
    // Public, because the test reads it through the raw pointer it keeps to this generator.
    int geometryCalls = 0;

private:
    // The small part generators hold one attribute each and are not Counted; g_live reaches 0 when
    // the shape properties object itself is destroyed.
    struct iCT_Transform2D_Generator_Rot : iCT_Transform2D_Generator
    {
        ORX::ObjectOrNothing<int> Get_rot_Attribute() override { return 60000; }
    };
    struct RectGeometry : iCT_PresetGeometry2D_Generator
    {
        ORX::ObjectOrNothing<ST_ShapeType::Values> Get_prst_Attribute() override { return ST_ShapeType::rect; }
    };
    struct Width : iCT_LineProperties_Generator
    {
        ORX::ObjectOrNothing<int> Get_w_Attribute() override { return 12700; }
    };
    bool m_gray, m_line, m_transform, m_geometry;
};

} // namespace

TEST(DmlWriting, ShapeProperties)
{
    struct Case
    {
        const char* what;
        // The same order as the constructor of ShapeProps. The third case reads false, true, true,
        // false, that is a line and a transform without mode or geometry, and the transform must
        // still be written first.
        bool gray, line, transform, geometry;
        std::string expected;
    } cases[] = {
        {"nothing: no element", false, false, false, false, ""},
        {"black-and-white mode only", true, false, false, false, "<a:spPr" + Ns() + " bwMode=\"gray\"></a:spPr>"},
        {"line and transform: the transform first", false, true, true, false,
         "<a:spPr" + Ns() + "><a:xfrm rot=\"60000\"></a:xfrm><a:ln w=\"12700\"></a:ln></a:spPr>"},
        {"a geometry item alone starts the element through its parent", false, false, false, true,
         "<a:spPr" + Ns() + "><a:prstGeom prst=\"rect\"></a:prstGeom></a:spPr>"},
        {"a geometry item after the mode has no parent", true, false, false, true,
         "<a:spPr" + Ns() + " bwMode=\"gray\"><a:prstGeom prst=\"rect\"></a:prstGeom></a:spPr>"},
    };
    for (const Case& c : cases)
    {
        // The pointer is kept only to read geometryCalls. The writer owns the object from the next
        // statement on, so the test must not delete it.
        ShapeProps* generator = new ShapeProps(c.gray, c.line, c.transform, c.geometry);
        {
            CT_ShapeProperties_Writer writer(generator);
            EXPECT_EQ(c.expected, dmltest::Write(writer, "spPr")) << c.what;
            // Has to stay inside the block, as the generator is destroyed with the writer. The
            // value is 1 in all cases, with or without a geometry: this choice is asked once,
            // unlike the colour transforms, which are requested until null.
            EXPECT_EQ(1, generator->geometryCalls) << c.what;
        }
        EXPECT_EQ(0, g_live) << c.what;
    }
}

}  // namespace dml_writing_test
