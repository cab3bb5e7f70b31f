// The VML shape writer with its image data and the Word borders, on
// generators that make VML from data: attributes before children, the Office
// attributes under the literal prefix o and the relationship id under r, each
// declared where the output does not know it, the borders declaring w10 on
// themselves unless an ancestor did; border values by their names.
#include "openxml/wordprocessingml/VmlGenerators.h"
#include "openxml/wordprocessingml/VmlWriters.h"
#include "openxml/wordprocessingml/W10Generators.h"
#include "openxml/wordprocessingml/W10Writers.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vml_writers_test {

using namespace ORX::OfficeOpenXML;
using wml_test::Counted;
using wml_test::Life;
using wml_test::Maybe;
namespace VML = ZavO::VML;
namespace W10 = ZavO::W10;

namespace {

typedef ORX::ObjectOrNothing<ORX::zvstring> Text;

// One border: a negative number leaves its attribute out.
struct BorderData
{
    int type, width, shadow;
};

struct Border : Counted<W10::iborderElt_Generator>
{
    Border(Life& l, const BorderData& d) : Counted(l), data(d) {}
    ORX::ObjectOrNothing<W10::borderTypeElt::Values> Get_type_Attribute() override
    {
        return Value(static_cast<W10::borderTypeElt::Values>(data.type), data.type);
    }
    ORX::ObjectOrNothing<int> Get_width_Attribute() override { return Value(data.width, data.width); }
    ORX::ObjectOrNothing<W10::borderShadowElt::Values> Get_shadow_Attribute() override
    {
        return Value(static_cast<W10::borderShadowElt::Values>(data.shadow), data.shadow);
    }
    template <class T>
    static ORX::ObjectOrNothing<T> Value(T value, int given)
    {
        return given < 0 ? ORX::ObjectOrNothing<T>() : ORX::ObjectOrNothing<T>(value);
    }
    BorderData data;
};

struct ImageData : Counted<VML::iimagedataElt_Generator>
{
    ImageData(Life& l, bool crops, const char* title, const char* id) : Counted(l), crops(crops), title(title), id(id)
    {
    }
    ORX::ObjectOrNothing<double> Get_cropleft_Attribute() override { return Crop(0.25); }
    ORX::ObjectOrNothing<double> Get_croptop_Attribute() override { return Crop(0.5); }
    ORX::ObjectOrNothing<double> Get_cropright_Attribute() override { return Crop(0.125); }
    ORX::ObjectOrNothing<double> Get_cropbottom_Attribute() override { return Crop(0); }
    Text Get_title_Attribute() override { return Maybe(title); }
    Text Get_id_Attribute() override { return Maybe(id); }
    ORX::ObjectOrNothing<double> Crop(double v) { return crops ? ORX::ObjectOrNothing<double>(v) : ORX::ObjectOrNothing<double>(); }
    bool crops;
    const char* title;
    const char* id;
};

// What a shape of a test holds; null texts and absent borders are left out.
struct Content
{
    const char* id;
    const char* type;
    const char* style;
    const char* colour;  // every o:border*color
    bool image, crops;
    const char* title;
    const char* rid;
    bool top, bottom, right, left;
    bool declareW10 = false;  // the shape declares w10 itself, as a w:document does
};

const BorderData kTop = {26, 2, 0};      // HTMLInset, shadow "t"
const BorderData kOther = {1, -1, 1};    // single, shadow "f"

struct Shape : Counted<VML::ishapeElt_Generator>
{
    Shape(Life& l, const Content& c) : Counted(l), c(c) {}
    VML::iimagedataElt_Generator* Get_imagedata_Generator() override
    {
        return c.image ? new ImageData(life, c.crops, c.title, c.rid) : nullptr;
    }
    W10::iborderElt_Generator* Get_bordertop_Generator() override { return c.top ? new Border(life, kTop) : nullptr; }
    W10::iborderElt_Generator* Get_borderbottom_Generator() override { return Other(c.bottom); }
    W10::iborderElt_Generator* Get_borderright_Generator() override { return Other(c.right); }
    W10::iborderElt_Generator* Get_borderleft_Generator() override { return Other(c.left); }
    Text Get_id_Attribute() override { return Maybe(c.id); }
    Text Get_type_Attribute() override { return Maybe(c.type); }
    Text Get_style_Attribute() override { return Maybe(c.style); }
    Text Get_bordertopcolor_Attribute() override { return Maybe(c.colour); }
    Text Get_borderleftcolor_Attribute() override { return Maybe(c.colour); }
    Text Get_borderbottomcolor_Attribute() override { return Maybe(c.colour); }
    Text Get_borderrightcolor_Attribute() override { return Maybe(c.colour); }
    ORX::ObjectOrNothing<NamespaceDecl> getNamespaceDecl() override
    {
        static const unsigned short w10[] = {'w', '1', '0', 0};
        static const unsigned short ns[] = {'u', 'r', 'n', ':', 's', 'c', 'h', 'e', 'm', 'a', 's', '-', 'm', 'i', 'c',
                                            'r', 'o', 's', 'o', 'f', 't', '-', 'c', 'o', 'm', ':', 'o', 'f', 'f', 'i',
                                            'c', 'e', ':', 'w', 'o', 'r', 'd', 0};
        if (!c.declareW10 || declared)
            return ORX::ObjectOrNothing<NamespaceDecl>();
        declared = true;
        return NamespaceDecl(w10, ns);
    }
    W10::iborderElt_Generator* Other(bool present) { return present ? new Border(life, kOther) : nullptr; }
    Content c;
    bool declared = false;
};

const std::string kV = " xmlns:v=\"urn:schemas-microsoft-com:vml\"";
const std::string kO = " xmlns:o=\"urn:schemas-microsoft-com:office:office\"";
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const std::string kW10 = " xmlns:w10=\"urn:schemas-microsoft-com:office:word\"";

std::string WriteShape(const Content& c, Life& life)
{
    VML::shapeElt_Writer writer(new Shape(life, c));
    return dmltest::Write(writer, "shape");
}

// None when the element validates against the VML schema, else xmllint's complaint.
std::string VmlComplaint(const std::string& element)
{
    const std::string dir = zvtest::makeTempDir("vmlxsd");
    std::ofstream(dir + "/shape.xml", std::ios::binary) << element;
    const std::string tests = std::string(ZV_SOURCE_DIR) + "/openxml/wordprocessingml/tests";
    const int status = zvtest::runCommand(
        {ZV_PYTHON, "-c",
         "import sys; sys.path.insert(0, sys.argv[1]); import echo_check as e\n"
         "c = e.validate(open(sys.argv[2], 'rb').read(), sys.argv[3], e.VML_XSD, e.VML)\n"
         "print(c or ''); sys.exit(1 if c else 0)",
         tests, dir + "/shape.xml", dir},
        dir + "/xmllint.log");
    return status == 0 ? std::string() : zvtest::readFile(dir + "/xmllint.log");
}

} // namespace

TEST(VmlWriters, ShapeImageDataAndBorders)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string imagedataId = "<v:imagedata" + kR + " r:id=\"rId5\"></v:imagedata>";
    const std::string top = "<w10:bordertop%W type=\"HTMLInset\" width=\"2\" shadow=\"t\"></w10:bordertop>";
    const std::string other = "type=\"single\" shadow=\"f\"";
    struct Case
    {
        const char* what;
        Content content;
        std::string expected;  // %W: where w10 is declared when no ancestor did
    } cases[] = {
        // A style and an image known by its relationship only: no w10 element.
        {"style and image relationship",
         {nullptr, nullptr, "width:20pt;height:10pt", nullptr, true, false, nullptr, "rId5", false, false, false,
          false},
         "<v:shape" + kV + " style=\"width:20pt;height:10pt\">" + imagedataId + "</v:shape>"},
        // Attributes in their order, o declared once on the shape; crops
        // (fractions in the double converter's six decimals), title and
        // relationship on the image.
        {"every attribute",
         {"_x0000_s1025", "#_x0000_t75", "width:1in", "#ff0000", true, true, "Logo", "rId5", false, false, false,
          false},
         "<v:shape" + kV + " id=\"_x0000_s1025\" type=\"#_x0000_t75\" style=\"width:1in\"" + kO +
             " o:bordertopcolor=\"#ff0000\" o:borderleftcolor=\"#ff0000\" o:borderbottomcolor=\"#ff0000\""
             " o:borderrightcolor=\"#ff0000\"><v:imagedata cropleft=\"0.250000\" croptop=\"0.500000\""
             " cropright=\"0.125000\" cropbottom=\"0.000000\" o:title=\"Logo\"" + kR + " r:id=\"rId5\"></v:imagedata></v:shape>"},
        // The borders after the image, top, bottom, right, left, each
        // declaring w10 while no ancestor has.
        {"borders, w10 unknown",
         {nullptr, nullptr, "width:1in", nullptr, true, false, nullptr, "rId5", true, true, true, true},
         "<v:shape" + kV + " style=\"width:1in\">" + imagedataId + top + "<w10:borderbottom%W " + other +
             "></w10:borderbottom><w10:borderright%W " + other + "></w10:borderright><w10:borderleft%W " + other +
             "></w10:borderleft></v:shape>"},
        {"borders, w10 declared by the shape",
         {nullptr, nullptr, nullptr, nullptr, false, false, nullptr, nullptr, true, false, false, false, true},
         "<v:shape" + kV + kW10 + ">" + top + "</v:shape>"},
        // Nothing to write: no element, not even the shape.
        {"nothing", {nullptr, nullptr, nullptr, nullptr, true, false, nullptr, nullptr, false, false, false, false},
         ""},
    };
    for (const Case& c : cases)
    {
        std::string expected = c.expected;
        for (std::size_t at; (at = expected.find("%W")) != std::string::npos;)
            expected.replace(at, 2, c.content.declareW10 ? "" : kW10);
        Life life;
        const std::string written = WriteShape(c.content, life);
        EXPECT_EQ(expected, written) << c.what;
        EXPECT_EQ(0, life.live) << c.what;
        // What is written is VML by the schemas.
        if (!written.empty())
        {
            EXPECT_EQ("", VmlComplaint(written)) << c.what;
        }
    }
}

// A border value that has no name is refused, and every generator made is
// deleted on the way out.
TEST(VmlWriters, BorderValueWithoutNameIsRefused)
{
    struct Bad : Counted<VML::ishapeElt_Generator>
    {
        explicit Bad(Life& l, BorderData d) : Counted(l), d(d) {}
        W10::iborderElt_Generator* Get_bordertop_Generator() override { return new Border(life, d); }
        BorderData d;
    };
    const BorderData values[] = {{27, -1, -1}, {-1, -1, 2}};
    for (const BorderData& d : values)
    {
        Life life;
        try
        {
            VML::shapeElt_Writer writer(new Bad(life, d));
            dmltest::Write(writer, "shape");
            ADD_FAILURE() << "no exception for type " << d.type << ", shadow " << d.shadow;
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
        }
        EXPECT_EQ(0, life.live);
    }
}

} // namespace vml_writers_test
