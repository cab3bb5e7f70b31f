// The core properties part read and written: the W3C times both ways, the
// texts of the part's own elements only, a damaged part leaving what was
// held, and text that XML cannot hold written so that the part parses.
#include "foundation/package/DocumentProperties.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace document_properties_test {

using ORX::DocumentProperties;
using ORX::FromUtf8;

const uint64_t kSecond = 10000000ull;
// 2020-05-06T07:08:09Z as a file time.
const uint64_t kMay2020 = (1588748889ull + 11644473600ull) * kSecond;

void Read(const std::string& xml, DocumentProperties& props)
{
    ORX::ReadCoreProperties(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), props);
}

TEST(DocumentProperties, W3cTimes)
{
    const struct
    {
        const char* text;
        uint64_t ticks;
    } cases[] = {
        {"2020-05-06T07:08:09Z", kMay2020},
        {" 2020-05-06T07:08:09Z\n", kMay2020},
        {"2020-05-06T07:08:09.123Z", kMay2020},
        {"2020-05-06T09:08:09+02:00", kMay2020},
        {"2020-05-06T02:08:09-05:00", kMay2020},
        {"2020-05-06T07:08:09", kMay2020},
        {"2020-05-06T07:08Z", kMay2020 - 9 * kSecond},
        {"2020-05-06", kMay2020 - (7 * 3600 + 8 * 60 + 9) * kSecond},
        {"1601-01-01T00:00:01Z", kSecond},
        {"", 0},
        {"yesterday", 0},
        {"2020-13-01", 0},
        {"2020-05-06T07:08:09Q", 0},
        {"2020-05-06 07:08:09", 0},
        {"1600-12-31T23:59:59Z", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ticks, ORX::FileTimeFromW3cdtf(FromUtf8(c.text))) << c.text;
    EXPECT_EQ("2020-05-06T07:08:09Z", ORX::W3cdtfFromFileTime(kMay2020));
    EXPECT_EQ("2000-02-29T23:59:59Z", ORX::W3cdtfFromFileTime(ORX::FileTimeFromW3cdtf(FromUtf8("2000-02-29T23:59:59Z"))));
}

// A save's time comes from the installed source (an application's clock,
// which scripted runs move themselves), else from the system.
TEST(DocumentProperties, SaveTimesFollowTheInstalledClock)
{
    ORX::SetFileTimeNowSource([] { return 5.75; });
    EXPECT_EQ("1970-01-01T00:00:05Z", ORX::W3cdtfFromFileTime(ORX::FileTimeNow()));
    ORX::SetFileTimeNowSource([] { return -1.0; }); // no time a file can state: the system's
    const uint64_t system = ORX::FileTimeNow();
    ORX::SetFileTimeNowSource(nullptr);
    EXPECT_GE(ORX::FileTimeNow(), system);
    EXPECT_GT(system, ORX::FileTimeFromW3cdtf(FromUtf8("2020-01-01T00:00:00Z")));
}

TEST(DocumentProperties, CorePartReadAndWritten)
{
    // Only the direct children in their own namespaces count: a dc:title
    // inside another element, a title of another namespace and unknown
    // elements are left.
    const std::string part =
        "<?xml version=\"1.0\"?><cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:x=\"urn:x\"><x:title>not this</x:title><x:wrap><dc:title>nor this</dc:title></x:wrap>"
        "<dc:title>A &amp; B</dc:title><dc:creator>Ann</dc:creator><cp:keywords>k</cp:keywords>"
        "<dc:description>d</dc:description><cp:lastModifiedBy>Bob</cp:lastModifiedBy>"
        "<cp:category>c</cp:category><dc:subject>s</dc:subject><cp:revision>3</cp:revision>"
        "<cp:contentStatus>Draft</cp:contentStatus><dc:language>de-DE</dc:language><cp:version>1.2</cp:version>"
        "<dcterms:created>2020-05-06T07:08:09Z</dcterms:created></cp:coreProperties>";
    DocumentProperties props;
    props.company = FromUtf8("kept");
    Read(part, props);
    EXPECT_TRUE(props.read);
    EXPECT_EQ(FromUtf8("A & B"), props.title);
    EXPECT_EQ(FromUtf8("s"), props.subject);
    EXPECT_EQ(FromUtf8("Ann"), props.author);
    EXPECT_EQ(FromUtf8("k"), props.keywords);
    EXPECT_EQ(FromUtf8("d"), props.comments);
    EXPECT_EQ(FromUtf8("Bob"), props.lastAuthor);
    EXPECT_EQ(FromUtf8("c"), props.category);
    EXPECT_EQ(FromUtf8("kept"), props.company);
    EXPECT_EQ(FromUtf8("3"), props.revision);
    EXPECT_EQ(FromUtf8("Draft"), props.contentStatus);
    EXPECT_EQ(FromUtf8("de-DE"), props.language);
    EXPECT_EQ(FromUtf8("1.2"), props.version);
    EXPECT_EQ(kMay2020, props.created);
    // Written again, each comes back.
    {
        DocumentProperties again;
        Read(ORX::CorePropertiesPart(props, kMay2020), again);
        EXPECT_EQ(props.revision, again.revision);
        EXPECT_EQ(props.contentStatus, again.contentStatus);
        EXPECT_EQ(props.language, again.language);
        EXPECT_EQ(props.version, again.version);
        EXPECT_EQ(props.category, again.category);
    }

    // A part cut short throws and changes nothing.
    DocumentProperties held = props;
    EXPECT_THROW(Read(part.substr(0, part.size() / 2), held), CsException);
    EXPECT_EQ(props.title, held.title);

    // Written and read again: text XML cannot hold (a control character, an
    // unpaired surrogate) becomes U+FFFD, a character outside the BMP and
    // markup characters come back; created stays, modified is the save's.
    DocumentProperties odd;
    odd.title = FromUtf8("a\x01" "b <&> \xf0\x9f\x98\x80");
    odd.author = ORX::zvstring(1, 0xD800) + FromUtf8("z");
    odd.created = kMay2020;
    const std::string written = ORX::CorePropertiesPart(odd, kMay2020 + 60 * kSecond);
    EXPECT_NE(std::string::npos, written.find("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2020-05-06T07:09:09Z"))
        << written;
    DocumentProperties back;
    Read(written, back);
    EXPECT_EQ(FromUtf8("a\xef\xbf\xbd" "b <&> \xf0\x9f\x98\x80"), back.title);
    EXPECT_EQ(FromUtf8("\xef\xbf\xbdz"), back.author);
    EXPECT_EQ(kMay2020, back.created);
    EXPECT_TRUE(back.subject.empty());
    EXPECT_EQ(std::string::npos, written.find("<dc:subject")) << written;

    // Without a time of its own the save's time is the creation time; with
    // no time at all neither is written.
    const std::string fresh = ORX::CorePropertiesPart(DocumentProperties(), kMay2020);
    EXPECT_NE(std::string::npos, fresh.find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2020-05-06T07:08:09Z"))
        << fresh;
    EXPECT_EQ(std::string::npos, ORX::CorePropertiesPart(DocumentProperties(), 0).find("dcterms:"));
}

// A custom properties part: each property with a name and a value of a
// kind it knows, in order; a value it cannot take (no name, an unknown
// type, an integer past 32 bits, a number or yes-no that is none) leaves
// its property out. Written again it reads back the same, its name and text
// escaped.
TEST(DocumentProperties, CustomPartBothWays)
{
    const std::string xml =
        "<Properties xmlns='http://schemas.openxmlformats.org/officeDocument/2006/custom-properties' "
        "xmlns:vt='http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes'>"
        "<property pid='2' name='A &amp; \"B\"'><vt:lpwstr>x &lt; y</vt:lpwstr></property>"
        "<property pid='3' name='N'><vt:i4>-7</vt:i4></property>"
        "<property pid='4' name='R'><vt:r8>0.125</vt:r8></property>"
        "<property pid='5' name='Y'><vt:bool>1</vt:bool></property>"
        "<property pid='6' name='T'><vt:filetime>2020-05-06T07:08:09Z</vt:filetime></property>"
        "<property pid='7'><vt:lpwstr>no name</vt:lpwstr></property>"
        "<property pid='8' name='V'><vt:vector size='0' baseType='lpwstr'/></property>"
        "<property pid='9' name='Big'><vt:i4>4294967296</vt:i4></property>"
        "<property pid='10' name='NaN'><vt:r8>many</vt:r8></property>"
        "<property pid='11' name='Maybe'><vt:bool>perhaps</vt:bool></property>"
        "</Properties>";
    DocumentProperties props;
    ORX::ReadCustomProperties(new ORX::OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), props);
    const auto listing = [](const DocumentProperties& p) {
        std::string out;
        for (const ORX::CustomProperty& c : p.custom)
        {
            out += ORX::ToUtf8(c.name) + "=" + std::to_string(int(c.kind)) + ":";
            switch (c.kind)
            {
            case ORX::CustomProperty::kText: out += ORX::ToUtf8(c.text); break;
            case ORX::CustomProperty::kInteger: out += std::to_string(c.integer); break;
            case ORX::CustomProperty::kNumber: out += std::to_string(c.number); break;
            case ORX::CustomProperty::kBoolean: out += c.boolean ? "yes" : "no"; break;
            case ORX::CustomProperty::kTime: out += std::to_string(c.time); break;
            }
            out += ";";
        }
        return out;
    };
    const std::string expected = "A & \"B\"=0:x < y;N=1:-7;R=2:0.125000;Y=3:yes;T=4:" + std::to_string(kMay2020) + ";";
    EXPECT_EQ(expected, listing(props));
    const std::string written = ORX::CustomPropertiesPart(props);
    DocumentProperties again;
    ORX::ReadCustomProperties(new ORX::OfficeOpenXML::XmlMemorySource(written.data(), written.size()), again);
    EXPECT_EQ(expected, listing(again)) << written;
    EXPECT_TRUE(ORX::CustomPropertiesPart(DocumentProperties()).empty());
}

} // namespace document_properties_test
