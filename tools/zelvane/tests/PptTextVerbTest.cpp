// zelvane ppt-text: every slide shape's text against what LibreOffice reads
// from the same file (engines/presentation/ppt/tests/read_lo_texts.py), the
// masters' default text styles against LibreOffice's title and outline
// styles, and the exit status of files that cannot be read.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "foundation/base/tests/TestTools.h"

namespace ppt_text_verb_test {

namespace {

const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";
const std::string kOutline = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/outline.ppt";
const std::string kScript = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/read_lo_texts.py";

// Our listing in the script's form: "SLIDE<TAB>TEXT" for each shape with a
// text, the link ids left out and each link's end one less (the range
// LibreOffice shows ends one before the range record's end).
std::string asLibreOfficeLists(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out;
    const std::regex link("\\{link [0-9-]+ ([0-9-]+)-([0-9-]+) ");
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string slide, path, type, text;
        std::getline(fields, slide, '\t');
        std::getline(fields, path, '\t');
        std::getline(fields, type, '\t');
        std::getline(fields, text);
        if (text.empty() || line.rfind("style ", 0) == 0)
            continue;
        std::string normal;
        std::smatch m;
        std::string rest = text;
        while (std::regex_search(rest, m, link))
        {
            normal += m.prefix().str() + "{link " + m[1].str() + "-" + std::to_string(std::stoi(m[2].str()) - 1) + " ";
            rest = m.suffix().str();
        }
        out += slide + "\t" + normal + rest + "\n";
    }
    return out;
}

// "title SIZE BOLD ITALIC FONT ALIGN" and "outlineN ..." from our style
// lines of master 0: title level 0, body levels 0 to 4.
std::string asLibreOfficeStyles(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
    {
        std::istringstream w(line);
        std::string word, master, type, level, size, bold, italic, font, align, skip;
        w >> word >> master >> type >> level;
        if (word != "style" || master != "0" || (type != "0" && type != "1") || (type == "0" && level != "0"))
            continue;
        w >> skip >> size >> skip >> bold >> skip >> italic >> skip >> skip >> skip >> font;
        while (w >> word && word != "align")
        {
        }
        w >> align;
        const std::string name = type == "0" ? "title" : "outline" + std::to_string(std::stoi(level) + 1);
        out += name + " " + size + " " + bold + " " + italic + " " + font.substr(1, font.size() - 2) + " " + align +
               "\n";
    }
    return out;
}

} // namespace

TEST(PptTextVerb, ShapeTextsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const std::string& path : {kRecords + "text.ppt", kRecords + "big.ppt", kRecords + "records.ppt",
                                    kRecords + "factory.ppt", kOutline})
    {
        const HostResult ours = runHost({"ppt-text", path});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kScript, "texts", path});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(theirs.out, asLibreOfficeLists(ours.out)) << path;
    }
}

TEST(PptTextVerb, MasterStylesAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const std::string& path : {kOutline, kRecords + "text.ppt"})
    {
        const HostResult ours = runHost({"ppt-text", path, "--styles"});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kScript, "styles", path});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(theirs.out, asLibreOfficeStyles(ours.out)) << path;
    }
}

TEST(PptTextVerb, FilesThatCannotBeReadEndWithOneLine)
{
    for (const std::string& path : {kVariants + "no_fonts.ppt", kRecords + "reader/encrypted.ppt"})
    {
        const HostResult r = runHost({"ppt-text", path});
        EXPECT_EQ(2, r.status) << path;
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(2, runHost({"ppt-text"}).status);
    EXPECT_EQ(2, runHost({"ppt-text", kOutline, "--runs-of-nothing"}).status);
}

}  // namespace ppt_text_verb_test
