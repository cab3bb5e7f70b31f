// The extended document properties (docProps/app.xml) read and written back:
// the part's element with its namespace as the default one, every element,
// attribute and text as read, each element's text before its children; the
// element is written even when the generators give nothing.
#include "openxml/wordprocessingml/DpeGenerators.h"
#include "openxml/wordprocessingml/DpeWriters.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace dpe_properties_test {

using namespace ORX::OfficeOpenXML;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
const std::string kApp = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const std::string kVt = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

// The part written back, or "throws N", or "not the part".
std::string Echo(const std::string& xml)
{
    std::string written;
    try
    {
        if (!ZavO::WML::EchoWordprocessingMLPart(new XmlMemorySource(xml.data(), xml.size()),
                                                 ZavO::WML::WmlPartKind::Properties, written))
            return "not the part";
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
    return written;
}

} // namespace

TEST(DpeProperties, PartWrittenBackAsRead)
{
    struct Case
    {
        const char* what;
        std::string in, out;
    } cases[] = {
        // LibreOffice's part: an empty element, texts, another prefix.
        {"LibreOffice's",
         "<Properties xmlns=\"" + kApp + "\" xmlns:vt=\"" + kVt + "\"><Template></Template><TotalTime>0</TotalTime>"
         "<Application>LibreOffice/7.4</Application></Properties>",
         kDecl + "<Properties xmlns=\"" + kApp + "\">\n<Template></Template>\n<TotalTime>0</TotalTime>\n"
         "<Application>LibreOffice/7.4</Application></Properties>"},
        // A vector of the variant types under their prefix, declared where
        // used; text before the children of an element that has both.
        {"heading pairs",
         "<Properties xmlns=\"" + kApp + "\"><HeadingPairs><vt:vector xmlns:vt=\"" + kVt +
         "\" size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Title</vt:lpstr></vt:variant>"
         "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
         "<Company>A &amp; B<x:note xmlns:x=\"urn:x\">n</x:note></Company></Properties>",
         kDecl + "<Properties xmlns=\"" + kApp + "\">\n<HeadingPairs>\n<vt:vector xmlns:vt=\"" + kVt +
         "\" size=\"2\" baseType=\"variant\">\n<vt:variant>\n<vt:lpstr>Title</vt:lpstr></vt:variant>\n"
         "<vt:variant>\n<vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>\n"
         "<Company>A &amp; B\n<x:note xmlns:x=\"urn:x\">n</x:note></Company></Properties>"},
        // An empty part element is written all the same.
        {"empty", "<Properties xmlns=\"" + kApp + "\"/>", kDecl + "<Properties xmlns=\"" + kApp + "\"></Properties>"},
        {"another document element", "<Other xmlns=\"" + kApp + "\"/>", "not the part"},
        {"malformed", "<Properties xmlns=\"" + kApp + "\"><Pages>", "throws 1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.out, Echo(c.in)) << c.what;
        // What was written is read back to the same text.
        if (c.out.compare(0, kDecl.size(), kDecl) == 0)
        {
            EXPECT_EQ(c.out, Echo(c.out)) << c.what;
        }
    }
}

// A root generator that gives no element: the part still gets its element,
// empty, so that it can be read again.
TEST(DpeProperties, RootGeneratorWithoutElement)
{
    struct Nothing : OOXml::DocPropsEx::iProperties_Generator
    {
        OOXml::DocPropsEx::iCT_Properties_Generator* Get_Properties_Generator() override { return nullptr; }
    };
    OOXml::DocPropsEx::Properties_Writer writer(new Nothing);
    EXPECT_EQ(kDecl + "<Properties xmlns=\"" + kApp + "\"></Properties>", WriteEchoDocument(writer));
}

} // namespace dpe_properties_test
