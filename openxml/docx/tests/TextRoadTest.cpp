// The text road of a .docx (DocxLoadText): the listing it gives is the
// whole load's (DocxLoad, then DocxTextListing) byte for byte, warnings
// too, on every package the repository holds and on a table of bodies
// around what it reads and what it leaves to the whole load.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/DocxText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace text_road_test {

// ZV_SOURCE_DIR is a string literal macro, so the compiler joins it to the path that follows, and
// the string ends in a slash so that file names can be appended directly.
const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";

// The fuzz targets' password, so that encrypted fixtures are read too.
ORX::zvstring Password()
{
    // The iterator pair takes the 12 characters of the literal and leaves out its terminating
    // zero, so the count must follow the literal if that changes.
    static const char16_t kPassword[] = u"Zelvane-DOCX";
    return ORX::zvstring(kPassword, kPassword + 12);
}

// Both roads fill the same form, so the test can compare them field by field. A load that fails is
// folded into text as its status or error number. The field listed is set by TextRoad alone;
// WholeLoad leaves it false, and it is not part of the comparison.
struct Listing
{
    bool listed = false;  // the text road: it read the package
    std::string text;     // the listing, or "status N", or "error N"
    std::vector<std::string> warnings;
};

Listing WholeLoad(const std::string& path)
{
    Listing out;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    // EXPECT_NE only records the failure and goes on, so the null file has to be turned away here
    // before the load uses it.
    if (!f)
        return out;
    int status = 0;
    ORX::ZavOFilter::DocxProtection protection;
    try
    {
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document =
            ORX::ZavOFilter::DocxLoad(f, Password(), status, nullptr, &protection, &out.warnings);
        // A null document means the load ended without an exception but gave nothing to list. The
        // status then stands in for the listing, for example "status 5" for a status of 5.
        out.text = document ? ORX::ZavOFilter::DocxTextListing(*document, protection)
                            : "status " + std::to_string(status);
    }
    catch (const CsException& e)
    {
        out.text = "error " + std::to_string(e.m_code);
    }
    // The load leaves the file open, so it is closed here, after a normal return and after a
    // CsException alike. The warnings gathered before an exception stay in the result.
    std::fclose(f);
    return out;
}

Listing TextRoad(const std::string& path)
{
    Listing out;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return out;
    int status = 0;
    ORX::ZavOFilter::DocxProtection protection;
    try
    {
        // If the call throws, the assignment to listed is not reached and it stays false.
        // SameAsWholeLoad then treats the package as one left to the whole load and compares
        // nothing.
        out.listed = ORX::ZavOFilter::DocxLoadText(f, Password(), status, out.text, &protection, &out.warnings);
        // The road can take on a package and still end with a status. Replacing the text with
        // "status N" gives it the form WholeLoad uses for a null document, so the two compare
        // equal when the numbers agree.
        if (out.listed && status != 0)
            out.text = "status " + std::to_string(status);
    }
    catch (const CsException& e)
    {
        out.text = "error " + std::to_string(e.m_code);
    }
    std::fclose(f);
    return out;
}

// True when the text road listed the package; then its listing and
// warnings are the whole load's.
bool SameAsWholeLoad(const std::string& path)
{
    // The road runs first because the whole load is needed only when there is a listing to
    // compare. The return value tells only whether the road listed the package: a difference in
    // text or warnings is recorded by the EXPECT lines and still returns true.
    const Listing road = TextRoad(path);
    if (!road.listed)
        return false;
    const Listing whole = WholeLoad(path);
    EXPECT_EQ(whole.text, road.text) << path;
    EXPECT_EQ(whole.warnings, road.warnings) << path;
    return true;
}

bool IsPackageName(const std::filesystem::path& p)
{
    // The extension includes its dot and is compared by exact case, so "a.DOCX" is not taken.
    const std::string e = p.extension().string();
    return e == ".docx" || e == ".dotx" || e == ".docm" || e == ".dotm";
}

TEST(DocxTextRoad, EveryPackageOfTheRepositoryListsAsTheWholeLoad)
{
    namespace fs = std::filesystem;
    const fs::path root(ZV_SOURCE_DIR);
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string name = it->path().filename().string();
        // Only the top level's build and .git are pruned; a directory named build further down is
        // still walked. Calling disable_recursion_pending keeps the next increment from entering
        // the directory, which a plain continue would not do.
        if (it->is_directory() && it.depth() == 0 && (name == "build" || name == ".git"))
        {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file())
            continue;
        // The .docx fuzz seeds and regressions carry no extension of
        // their own.
        const std::string parent = it->path().parent_path().filename().string();
        // A seed needs both a /fuzz/ directory somewhere in its path and one of three names on the
        // directory that holds it. So fuzz/docx_load/x is taken and fuzz/other/x is not.
        const bool seed = it->path().string().find("/fuzz/") != std::string::npos &&
                          (parent == "docx_load" || parent == "docx_resave" || parent == "decrypt");
        if (IsPackageName(it->path()) || seed)
            paths.push_back(it->path().string());
    }
    // This guards against a wrong source root: with few or no paths found, the loop below would
    // compare next to nothing and still pass.
    ASSERT_GT(paths.size(), 100u);
    size_t listed = 0;
    for (const std::string& p : paths)
        listed += SameAsWholeLoad(p) ? 1 : 0;
    // Packages of plain paragraphs (python3-docx's, LibreOffice's) go by
    // the text road.
    EXPECT_GT(listed, 10u);
    // The count above says nothing about which packages were listed, so these two are named: each
    // must go by the text road, not merely agree when it does.
    EXPECT_TRUE(SameAsWholeLoad(ZV_SOURCE_DIR "/formats/word/tests/data/paras.docx"));
    EXPECT_TRUE(SameAsWholeLoad(ZV_SOURCE_DIR "/openxml/wordprocessingml/tests/data/strict.docx"));
}

// pd.docx with the body given, the main part's root element opened with
// the attributes given.
std::string PackageWithBody(const std::string& dir, const std::string& name, const std::string& body,
                            const std::string& rootAttributes = std::string())
{
    // The name must be unique within the directory, since it makes both the package's path and
    // that of the loose XML part beside it.
    const std::string out = dir + "/" + name + ".docx";
    const std::string part = out + ".xml";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the part before Python opens it. The text of rootAttributes follows the last namespace
    // declaration directly, so it must begin with a space.
    std::ofstream(part, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
        << rootAttributes << ">" << body << "</w:document>";
    // Each entry of pd.docx is copied in its order under its own ZipInfo, and only the data of
    // word/document.xml is exchanged. With -c the script's own arguments start at sys.argv[1]: the
    // source package, the output and the new part. A failed run is recorded, but the path is
    // returned all the same.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, part}));
    return out;
}

TEST(DocxTextRoad, BodiesListAsTheWholeLoad)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtextroad");
    struct Case
    {
        const char* name;
        const char* body;  // inside w:document
        bool road;         // read by the text road
    };
    // Rows with true must be listed by the road and equal the whole load; rows with false must be
    // declined, and their listings are not compared. Neighbouring rows mark the border: a
    // well-formed w:rsidR is read but "zz" is not, and a w:sectPr between paragraphs is read but
    // one inside w:pPr is not.
    const Case cases[] = {
        {"plain", "<w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p><w:sectPr/></w:body>", true},
        {"properties",
         "<w:body><w:p w:rsidR=\"00A1B2C3\" w14:paraId=\"1A2B3C4D\"><w:pPr><w:jc w:val=\"center\"/><w:rPr><w:b/>"
         "</w:rPr></w:pPr><w:r w:rsidRPr=\"00ABCDEF\"><w:rPr><w:i/><w:sz w:val=\"30\"/></w:rPr>"
         "<w:t xml:space=\"preserve\"> two  spaces </w:t><w:lastRenderedPageBreak/><w:t>more</w:t></w:r></w:p>"
         "<w:p/><w:p><w:pPr/></w:p></w:body>",
         true},
        {"tabs-breaks",
         "<w:body><w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:br w:type=\"page\"/>"
         "<w:br w:type=\"column\"/><w:br w:type=\"textWrapping\" w:clear=\"all\"/></w:r></w:p></w:body>",
         true},
        {"control-characters",
         "<w:body><w:p><w:r><w:t>a&#9;b&#10;c&#13;d&#x2028;e&#x2029;f\xF0\x9F\x98\x80g\xE8\x9C\x89</w:t></w:r>"
         "</w:p></w:body>",
         true},
        {"sections-between", "<w:body><w:p/><w:sectPr/><w:p><w:r><w:t>x</w:t></w:r></w:p><w:sectPr/></w:body>", true},
        {"bad-revision-id", "<w:body><w:p w:rsidR=\"zz\"><w:r><w:t>x</w:t></w:r></w:p></w:body>", false},
        {"bad-break", "<w:body><w:p><w:r><w:br w:type=\"sideways\"/></w:r></w:p></w:body>", false},
        {"bad-clear", "<w:body><w:p><w:r><w:br w:clear=\"up\"/></w:r></w:p></w:body>", false},
        {"section-in-paragraph",
         "<w:body><w:p><w:pPr><w:sectPr><w:type w:val=\"nextPage\"/></w:sectPr></w:pPr></w:p><w:p/></w:body>",
         false},
        {"bookmark", "<w:body><w:p><w:bookmarkStart w:id=\"0\" w:name=\"a\"/><w:r><w:t>x</w:t></w:r></w:p></w:body>",
         false},
        {"table",
         "<w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:body>",
         false},
        {"alternate",
         "<w:body><w:p><mc:AlternateContent><mc:Fallback><w:r><w:t>x</w:t></w:r></mc:Fallback>"
         "</mc:AlternateContent></w:p></w:body>",
         false},
        {"symbol", "<w:body><w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F020\"/></w:r></w:p></w:body>", false},
        {"carriage-return", "<w:body><w:p><w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r></w:p></w:body>", false},
        {"element-in-text", "<w:body><w:p><w:r><w:t>a<w:b/>b</w:t></w:r></w:p></w:body>", false},
        {"extension", "<w:body><w:p><w14:x/><w:r><w:t>x</w:t></w:r></w:p></w:body>", false},
        {"no-paragraph", "<w:body><w:sectPr/></w:body>", false},
        {"two-bodies", "<w:body><w:p/></w:body><w:body><w:p/></w:body>", false},
        {"malformed", "<w:body><w:p><w:r><w:t>x</w:r></w:p></w:body>", false},
    };
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, c.name, c.body);
        // The equality checks both directions, so a road that begins to accept a body marked false
        // fails here even if its listing is right.
        EXPECT_EQ(c.road, SameAsWholeLoad(path)) << c.name;
    }
}

// A w:t without xml:space "preserve" drops its leading and trailing XML
// white space (as Word and LibreOffice read it: LibreOffice's text export
// of these bodies shows the same), wherever the parser's pieces of the
// text begin and end; between the other characters it stays. Both roads
// read it alike, and the saved package reads back the same.
TEST(DocxTextRoad, OuterWhiteSpaceOfATextKeptOnlyWhenPreserved)
{
    const std::string dir = zvtest::makeTempDir("zv-docxtextspace");
    struct Case
    {
        const char* text;      // the element between w:t "[" and "]"
        const char* expected;  // the line listed
    };
    // The brackets come from w:t elements of their own, so they show where the middle text begins
    // and ends. White space written as character references is trimmed like literal white space,
    // while the no-break space (bytes C2 A0) is not XML white space and stays. A text of blanks
    // alone leaves "[]".
    const Case cases[] = {
        {"<w:t> a </w:t>", "[a]"},
        {"<w:t xml:space=\"preserve\"> b </w:t>", "[ b ]"},
        {"<w:t xml:space=\"default\"> c\t</w:t>", "[c]"},
        {"<w:t>&#9;d&#10;&#13;&#32;</w:t>", "[d]"},
        {"<w:t>  e  f  </w:t>", "[e  f]"},
        {"<w:t> g &amp; h </w:t>", "[g & h]"},
        {"<w:t>\n   i\n   </w:t>", "[i]"},
        {"<w:t>\xC2\xA0j\xC2\xA0</w:t>", "[\xC2\xA0j\xC2\xA0]"},
        {"<w:t>   </w:t>", "[]"},
        {"<w:t xml:space=\"preserve\">\tk</w:t>", "[\tk]"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "space" + std::to_string(++n);
        const std::string path = PackageWithBody(
            dir, name, std::string("<w:body><w:p><w:r><w:t>[</w:t>") + c.text + "<w:t>]</w:t></w:r></w:p></w:body>");
        const Listing whole = WholeLoad(path);
        // The line breaks on both sides make the whole line match: an untrimmed "[ a ]" does not
        // contain "[a]", and extra text before or after the brackets fails too.
        EXPECT_NE(std::string::npos, whole.text.find(std::string("\n") + c.expected + "\n")) << c.text << "\n"
                                                                                            << whole.text;
        EXPECT_TRUE(SameAsWholeLoad(path)) << c.text;

        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        int status = 0;
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document =
            ORX::ZavOFilter::DocxLoad(f, Password(), status, nullptr, nullptr, nullptr);
        // The document is used after its file is closed; the save below is given the package's
        // path instead.
        std::fclose(f);
        ASSERT_TRUE(document) << c.text;
        const std::string saved = dir + "/" + name + "-saved.docx";
        FILE* out = std::fopen(saved.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        ORX::ZavOFilter::DocxSave(*document, out, path, ORX::zvstring(), ORX::OfficeOpenXML::DocxKind::Document);
        // Closing flushes what is still buffered, so a write that fails only at this point is
        // caught before the package is read again.
        ASSERT_EQ(0, std::fclose(out));
        // The story (the save counts the statistics anew).
        const std::string again = WholeLoad(saved).text;
        // Both listings are compared from the "== main" heading to their end. If the heading is
        // absent, find gives npos and substr throws, so a lost heading cannot pass as equal.
        EXPECT_EQ(whole.text.substr(whole.text.find("== main")), again.substr(again.find("== main"))) << c.text;
    }
}

} // namespace text_road_test
