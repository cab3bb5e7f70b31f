// zelvane ppt-text: every slide shape's text against what LibreOffice reads
// from the same file (engines/presentation/ppt/tests/read_lo_texts.py), the
// masters' default text styles against LibreOffice's title and outline
// styles, the formatting controls' values against LibreOffice's portions,
// and the exit status of files that cannot be read.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "apps/presentation/core/ProgressObject.h"
#include "apps/presentation/core/tests/ControllerFixture.h"
#include "apps/presentation/core/tests/FieldRecords.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptRecordRewrite.h"
#include "foundation/base/tests/TestTools.h"

namespace ppt_text_verb_test {

namespace {

const std::string kRecords = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";
const std::string kVariants = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/";
const std::string kOutline = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/outline.ppt";
const std::string kRender = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/render.ppt";
const std::string kScript = ZV_SOURCE_DIR "/engines/presentation/ppt/tests/read_lo_texts.py";
const std::string kDecoder = ZV_SOURCE_DIR "/engines/presentation/text/tests/decode_style_runs.py";
const std::string kRuns = ZV_SOURCE_DIR "/engines/presentation/text/tests/data/runs.ppt";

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

// Our --runs listing in the decoder's form: "shape SLIDE" before the runs
// of each shape that has any, each run line without its tab and with the
// property names only.
std::string asDecodedRuns(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out, slide;
    bool opened = false;
    const std::regex value("=(scheme [0-9]+|[^ ]+)");
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line[0] != '\t')
        {
            slide = line.substr(0, line.find('\t'));
            opened = false;
            continue;
        }
        if (!opened)
            out += "shape " + slide + "\n";
        opened = true;
        out += std::regex_replace(line.substr(1), value, "") + "\n";
    }
    return out;
}

} // namespace

TEST(PptTextVerb, RunsAgreeWithTheStyleRecordsOfTheFile)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {kRecords + "text.ppt", kRecords + "records.ppt", kRecords + "factory.ppt",
                                    kRecords + "media.ppt", kRecords + "big.ppt", kOutline, kRuns})
    {
        const HostResult ours = runHost({"ppt-text", path, "--runs"});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const HostResult theirs = runProgram(ZV_PYTHON, {kDecoder, "runs", path});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(theirs.out, asDecodedRuns(ours.out)) << path;
    }
}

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

TEST(PptTextVerb, RunPropertiesAgreeWithLibreOfficesPortions)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    // runs.ppt marks bold, italic, a size and colours on its runs; the
    // others mostly colours and fonts.
    for (const std::string& path : {kRuns, kRecords + "records.ppt", kOutline})
    {
        const HostResult ours = runHost({"ppt-text", path, "--runs"});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const std::string listing = zvtest::makeTempDir("zvruns") + "/runs.txt";
        {
            std::ofstream out(listing);
            out << ours.out;
        }
        const HostResult theirs = runProgram("/bin/sh", {"-c", std::string(ZV_PYTHON) + " '" + kScript +
                                                                   "' runs '" + path + "' < '" + listing + "'"});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(std::string::npos, theirs.out.find("mismatch")) << path << ":\n" << theirs.out;
        EXPECT_EQ(0u, theirs.out.find("checked ")) << theirs.out;
        EXPECT_EQ(std::string::npos, theirs.out.find("checked 0\n")) << path;
    }
}

// What formatting controls show at the start of each of LibreOffice's text
// portions, the master's level-0 style filling what the runs leave unset:
// size, bold, italic, underline and colour as LibreOffice resolves them.
TEST(PptTextVerb, FlattenedFormatAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvformat");
    for (const std::string& path : {kRecords + "text.ppt", kRender, kOutline, kRuns})
    {
        const HostResult ours = runHost({"ppt-text", path, "--format"});
        ASSERT_EQ(0, ours.status) << path << ": " << ours.err;
        const std::string listing = dir + "/format.txt";
        {
            std::ofstream out(listing);
            out << ours.out;
        }
        const HostResult theirs = runProgram("/bin/sh", {"-c", std::string(ZV_PYTHON) + " '" + kScript +
                                                                   "' format '" + path + "' < '" + listing + "'"});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(std::string::npos, theirs.out.find("mismatch")) << path << ":\n" << theirs.out;
        EXPECT_EQ(0u, theirs.out.find("checked ")) << theirs.out;
        EXPECT_EQ(std::string::npos, theirs.out.find("checked 0\n")) << path;
    }
}

namespace {

// The style record of the first shape's text box on runs.ppt's first slide.
PptStyleTextPropertyAtom& firstStyle(prezmo_controller_fixture::Loaded& loaded)
{
    ORX::PZEngine::PZ_Object& box = field_records::clientTextBox(*loaded.slide(0).GetChild(0));
    for (uint32_t i = 0; i < box.NumChildren(); ++i)
        if (PptStyleTextPropertyAtom* style = dynamic_cast<PptStyleTextPropertyAtom*>(box.GetChild(i)->getEshObject()))
            return *style;
    throw std::runtime_error("no style record");
}

} // namespace

// Style runs that add up to more than their text ("Plain bold and italic
// text\rBig and red words", 45 with its mark, in runs.ppt) keep every run
// that fits and the last one cut to the text's end, and the file saved
// without an edit keeps the runs as they were stored. With the last
// character run too long, the formatting controls show at each of
// LibreOffice's portions what LibreOffice shows there; with the last
// paragraph run too long, LibreOffice shows none of the text's character
// formatting, which is kept here. So with a further run stored wholly past
// the text after the one too long, in either list (a second paragraph run
// was read as the first character runs: the text came in white at size 0).
TEST(PptTextVerb, StyleRunsPastTheirTextKeepTheirFormatting)
{
    const std::string dir = zvtest::makeTempDir("zvpastruns");
    const struct
    {
        const char* name;
        uint32_t paraExtra, charExtra; // added to the last paragraph and character run
        bool asLibreOffice;
        uint32_t paraPast, charPast; // a further paragraph or character run of that count, when not 0
    } cases[] = {
        {"the last character run past the text", 0, 9, true, 0, 0},
        {"the last paragraph run past the text", 14, 0, false, 0, 0},
        {"both", 3, 40, false, 0, 0},
        {"two character runs past the text", 0, 9, true, 0, 20},
        {"two paragraph runs past the text", 14, 0, false, 20, 0},
        {"two of each", 3, 40, false, 30, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string damaged = dir + "/damaged.ppt", saved = dir + "/saved.ppt";
        std::vector<unsigned char> stored;
        {
            prezmo_controller_fixture::Loaded loaded(kRuns);
            PptStyleTextPropertyAtom& style = firstStyle(loaded);
            style.getParaRun(style.getParaRunCount() - 1).m_length += c.paraExtra;
            style.getCharRun(style.getCharRunCount() - 1).m_length += c.charExtra;
            if (c.paraPast)
            {
                PptParaRun past;
                past = style.getParaRun(style.getParaRunCount() - 1);
                past.m_length = c.paraPast;
                style.addParaRun(past);
            }
            if (c.charPast)
            {
                PptCharRun past;
                past = style.getCharRun(style.getCharRunCount() - 1);
                past.m_length = c.charPast;
                style.addCharRun(past);
            }
            stored = PptRecordRewrite::writeBody(style);
            ORX::PZ_App::ProgressObject progress(nullptr);
            std::u16string message;
            ASSERT_TRUE(loaded.document->SaveFile(damaged, kRuns, progress, &message));
        }
        const HostResult runs = runHost({"ppt-text", damaged, "--runs"});
        ASSERT_EQ(0, runs.status) << runs.err;
        EXPECT_NE(std::string::npos, runs.out.find("\tPlain bold and italic text\\rBig and red words\n"
                                                   "\tp 27 0 bullet=0 spacing=93 before=-1 after=-1 wrap=5\n"
                                                   "\tp 17 0 bullet=0 spacing=93 before=-1 after=-1 wrap=5\n"
                                                   "\tc 6 colour=#000000\n\tc 4 bold=1 colour=#000000\n"))
            << runs.out;
        EXPECT_NE(std::string::npos, runs.out.find("\tc 3 colour=#FF0000\n\tc 6 colour=#000000\n1\t1")) << runs.out;

        const HostResult roundtrip = runHost({"ppt-roundtrip", damaged, saved});
        ASSERT_EQ(0, roundtrip.status) << roundtrip.err;
        {
            prezmo_controller_fixture::Loaded loaded(saved);
            EXPECT_EQ(stored, PptRecordRewrite::writeBody(firstStyle(loaded)));
        }

        if (!c.asLibreOffice)
            continue;
        ZV_REQUIRE_TOOL("soffice");
        ZV_REQUIRE_TOOL("python3-uno");
        const HostResult ours = runHost({"ppt-text", damaged, "--format"});
        ASSERT_EQ(0, ours.status) << ours.err;
        const std::string listing = dir + "/format.txt";
        {
            std::ofstream out(listing);
            out << ours.out;
        }
        const HostResult theirs = runProgram("/bin/sh", {"-c", std::string(ZV_PYTHON) + " '" + kScript +
                                                                   "' format '" + damaged + "' < '" + listing + "'"});
        ASSERT_EQ(0, theirs.status) << theirs.err;
        EXPECT_EQ(std::string::npos, theirs.out.find("mismatch")) << theirs.out;
        EXPECT_EQ(0u, theirs.out.find("checked ")) << theirs.out;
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
