// Extension lists and the empty element: reading with the recording
// builders, and writing back what was read.
#include "openxml/drawingml/DmlGenerators.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/DmlWriters.h"
#include "openxml/drawingml/echo/DmlEcho.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace dml_extension_test {

using namespace ORX::OfficeOpenXML;
using namespace DML::DrawMain;

using dmltest::Read;
using dmltest::Write;

namespace {

// Used both in the markup that is read and in the expected output, so a writer that declared
// another namespace would fail the comparison.
const char* const kMain = "http://schemas.openxmlformats.org/drawingml/2006/main";

} // namespace

// Without a capture request the ext builders report only their uri: the x:f inside the first ext
// leaves no trace between FinishAttributes and FinishChildren. The empty element goes further and
// drops bg1 as well, but its own text "t" still arrives through Contents.
TEST(DmlExtensions, ReadingSkipsContentAndCapturesWhenAsked)
{
    const std::string ns = std::string(" xmlns:a='") + kMain + "'";
    struct Case { const char* what; std::string xml; const BindingType& type; const char* journal; } cases[] = {
        {"three ext builders in document order, none sees the content",
         "<a:extLst" + ns + "><a:ext uri='u1'><x:f xmlns:x='urn:x' k='v'/></a:ext><a:ext uri='u2'/><a:ext uri='u3'/>"
         "</a:extLst>",
         CT_OfficeArtExtensionList_State::Type,
         "InitializeElement\nFinishAttributes\n"
         "GetextBuilder\nInitializeElement\nset_uri_Attribute \"u1\"\nFinishAttributes\nFinishChildren\n"
         "GetextBuilder\nInitializeElement\nset_uri_Attribute \"u2\"\nFinishAttributes\nFinishChildren\n"
         "GetextBuilder\nInitializeElement\nset_uri_Attribute \"u3\"\nFinishAttributes\nFinishChildren\n"
         "FinishChildren\n"},
        {"the empty element: attributes ignored, children skipped, text to Contents",
         "<a:masterClrMapping" + ns + " bg1='lt1'>t<a:x><a:y/></a:x></a:masterClrMapping>",
         CT_EmptyElement_State::Type, "InitializeElement\nFinishAttributes\nContents \"t\"\nFinishChildren\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EchoContext context;
        EchoTree tree;
        Read(c.xml, c.type, context, tree);
        EXPECT_EQ(c.journal, context.journal);
        EXPECT_EQ(0, context.liveBuilders);
    }
}

TEST(DmlExtensions, ListWithoutExtensionsWritesNothing)
{
    // Gives no extension at the first request, which makes the list empty from the writer's point
    // of view.
    struct NoExtensions : iCT_OfficeArtExtensionList_Generator
    {
        iCT_OfficeArtExtension_Generator* Get_ext_Generator() override { return nullptr; }
    };
    CT_OfficeArtExtensionList_Writer writer(new NoExtensions);
    // With no extension to write, even the extLst tags are left out, hence the empty string and
    // not an empty element.
    EXPECT_EQ("", Write(writer, "extLst"));
    // An empty list that was read is written back as it was.
    EchoContext context;
    EchoTree tree;
    Read(std::string("<a:extLst xmlns:a='") + kMain + "'/>", CT_OfficeArtExtensionList_State::Type, context, tree);
    // The tree object is only the holder; its first child is the extLst element that was read, and
    // the generator starts from that node.
    CT_OfficeArtExtensionList_Writer echo(EchoGeneratorCT_OfficeArtExtensionList(tree.Children().at(0).Node()));
    // The result differs from the input in form only: double quotes, and a separate end tag in
    // place of the self-closed element.
    EXPECT_EQ(std::string("<a:extLst xmlns:a=\"") + kMain + "\"></a:extLst>", Write(echo, "extLst"));
}

// The content covers what a capture could lose: a namespace declared inside the extension, an
// escaped ampersand, text before a child, a nested declaration and an ext without content.
TEST(DmlExtensions, CapturedExtensionsRoundTrip)
{
    const std::string xml =
        std::string("<a:extLst xmlns:a='") + kMain + "'>"
        "<a:ext uri='{28A0092B-C50C-407E-A947-70E740481C1C}'>"
        "<a14:useLocalDpi xmlns:a14='http://schemas.microsoft.com/office/drawing/2010/main' val='0'/></a:ext>"
        "<a:ext uri='urn:two'><p:x xmlns:p='urn:p' p:k='v &amp; w'>text<p:y p:n='1'><q:z xmlns:q='urn:q'/></p:y>"
        "</p:x></a:ext>"
        "<a:ext uri='urn:three'/></a:extLst>";
    EchoContext context;
    // Has to be set before the read. The key is the bare type name, and it makes the recording
    // keep the content of each ext, which is otherwise skipped.
    context.captureTypes.insert("CT_OfficeArtExtension");
    EchoTree tree;
    Read(xml, CT_OfficeArtExtensionList_State::Type, context, tree);
    CT_OfficeArtExtensionList_Writer writer(EchoGeneratorCT_OfficeArtExtensionList(tree.Children().at(0).Node()));
    const std::string written = Write(writer, "extLst");

    const std::string dir = zvtest::makeTempDir("dmlext");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the script opens it.
    std::ofstream(dir + "/in.xml") << xml;
    std::ofstream(dir + "/out.xml") << written;
    // Canonical form removes differences of quoting and self-closing, and strip_text removes
    // blanks around text, so only differences in content count. The script exits with 0 when both
    // are equal and with 1 when not.
    const std::string check =
        "import sys, xml.etree.ElementTree as E\n"
        "a, b = [E.canonicalize(from_file=f, strip_text=True) for f in sys.argv[1:]]\n"
        "sys.exit(0 if a == b else 1)\n";
    std::ofstream(dir + "/check.py") << check;
    // A malformed out.xml makes the parser raise an error, which also gives a status other than 0;
    // the written text is printed on failure.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, dir + "/check.py", dir + "/in.xml", dir + "/out.xml"})) << written;
}

}  // namespace dml_extension_test
