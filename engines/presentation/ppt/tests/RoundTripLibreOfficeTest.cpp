// Files saved through the .ppt round trip, read back by LibreOffice: the
// larger fixtures as their sources, and shape texts edited through the
// editor's rich text (new text, a bold run, the master's defaults elsewhere)
// with the new texts and the run properties over the same characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/ppt/PptText.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharRun.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace edited_text_saved_test {

using namespace ORX::PZEngine;

// The text LibreOffice lists (UTF-8, the paragraph break written as \r)
// for the units a shape gets.
std::string editedText(uint32_t slide)
{
    return "Edited \xC3\xBC \xE2\x82\xAC slide " + std::to_string(slide) + "\\rNew second line";
}

CsString editedUnits(uint32_t slide)
{
    CsString out;
    const std::string s = "Edited ";
    out.append(s.c_str());
    out.append(static_cast<unsigned short>(0xFC));
    out.append(static_cast<unsigned short>(' '));
    out.append(static_cast<unsigned short>(0x20AC));
    out.append((" slide " + std::to_string(slide) + "\rNew second line").c_str());
    return out;
}

// Our reading of a saved file's texts with their runs.
std::string runsListing(const std::string& saved)
{
    FILE* written = std::fopen(saved.c_str(), "rb");
    std::string listing;
    if (!written)
        return listing;
    ORX::PptFilter::PptTextOptions options;
    options.runs = true;
    ORX::PptFilter::PptTextFile(written, options, listing);
    std::fclose(written);
    return listing;
}

// LibreOffice finds the runs of the listing (bold, sizes, colours) over the
// same characters of the saved file.
void expectRunsAsLibreOfficeReads(const std::string& saved, const std::string& listing, const std::string& dir)
{
    const std::string runs = dir + "/runs.txt";
    {
        std::ofstream file(runs);
        file << listing;
    }
    const PythonOutput checked =
        runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "runs " + saved + " < " + runs);
    ASSERT_EQ(0, checked.status) << checked.out;
    EXPECT_EQ(std::string::npos, checked.out.find("mismatch")) << checked.out;
    EXPECT_NE(std::string::npos, checked.out.find("checked ")) << checked.out;
    EXPECT_EQ(std::string::npos, checked.out.find("checked 0\n")) << checked.out;
}

TEST(IndependentChecks, EditedTextsAndRunsSavedThroughTheFilterReadByLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zveditedtext");
    const std::string saved = dir + "/edited.ppt";
    FILE* in = std::fopen((ppttest::kRecordData + "text.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, in);
    std::string expected;
    {
        ORX::PptFilter::PptRoundTrip trip(in);
        PZ_Presentation& presentation = trip.presentation();
        ASSERT_LT(0u, presentation.SlideCount());
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            PZ_Slide& slide = *presentation.Slide(n);
            for (uint32_t c = 0; c < slide.NumChildren(); ++c)
            {
                PZ_Object& shape = *slide.GetChild(c);
                // Shapes with styled text (slide 1 also holds a comment).
                if (!StyledTextable::queryForCapability(static_cast<const PZ_Object&>(shape)))
                    continue;
                std::unique_ptr<ZV_PPT_RichText> text(ZV_PPT_RichText::GetRichText(presentation, slide, shape));
                if (text->IsRichTextEmpty())
                    continue;
                // New text over the master's default runs, "Edited" bold.
                text->ConvertFromString(editedUnits(n + 1));
                text->CreateDefaultParaAndCharRuns();
                PptCharRun bold;
                bold.m_properties.setBold(true);
                text->MergeCharProps(0, 6, bold);
                text->ApplyRichText(shape);
                expected += std::to_string(n + 1) + "\t" + editedText(n + 1) + "\n";
            }
        }
        ASSERT_FALSE(expected.empty());
        trip.saveAs(saved);
    }
    std::fclose(in);

    // Our own reading of the saved file: each edited shape's runs.
    const std::string listing = runsListing(saved);
    EXPECT_NE(std::string::npos, listing.find("\tc 6 bold=1")) << listing;

    // LibreOffice: the new texts, paragraph breaks as \r.
    const PythonOutput texts = runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "texts " + saved);
    ASSERT_EQ(0, texts.status) << texts.out;
    EXPECT_EQ(expected, texts.out.substr(texts.out.find("1\t")));

    // LibreOffice: the bold run and the defaults over the same characters.
    expectRunsAsLibreOfficeReads(saved, listing, dir);
}

// factory.ppt and the 100-slide big.ppt saved through the round trip give
// LibreOffice the same slides, texts and notes. factory.ppt's slides are
// drawn as the source's (slide 1's table keeps its row heights: its cells
// come back without the fit-to-text flag the file does not set).
// big.ppt is not drawn here: a hundred slides twice take LibreOffice many
// minutes.
// Loads source through the .ppt round trip and saves it as saved.
bool savedThroughRoundTrip(const std::string& source, const std::string& saved)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return false;
    bool written = false;
    {
        ORX::PptFilter::PptRoundTrip trip(in);
        FILE* out = std::fopen(saved.c_str(), "w+b");
        if (out)
        {
            trip.save(out);
            written = std::fclose(out) == 0;
        }
    }
    std::fclose(in);
    return written;
}

TEST(IndependentChecks, RoundTripOfFactoryAndBigReadAndDrawnByLibreOfficeAsTheSource)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvroundtriplo");
    // transcribed.ppt: its handout's text records, copied record by record,
    // leave LibreOffice's reading as it was; so do macstyles.ppt's Mac
    // character styles written back, rare.ppt's carried records, and
    // tails.ppt's drawing records with the bytes after their fields,
    // anchors.ppt's anchors kept in the forms they had, and macrest.ppt's
    // Mac styles with the bytes after them that are no style.
    for (const std::string& source : {ppttest::kRecordData + "factory.ppt", ppttest::kRecordData + "big.ppt",
                                     ppttest::kPptData + "transcribed.ppt", ppttest::kPptData + "macstyles.ppt",
                                     ppttest::kPptData + "rare.ppt", ppttest::kPptData + "tails.ppt",
                                     ppttest::kPptData + "anchors.ppt", ppttest::kPptData + "macrest.ppt"})
    {
        SCOPED_TRACE(source);
        const std::string name = std::filesystem::path(source).filename().string();
        const std::string saved = dir + "/" + name;
        ASSERT_TRUE(savedThroughRoundTrip(source, saved));
        const PythonOutput theirs = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "list " + source);
        const PythonOutput ours = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "list " + saved);
        ASSERT_EQ(0, theirs.status) << theirs.out;
        ASSERT_EQ(0, ours.status) << ours.out;
        EXPECT_EQ(theirs.out, ours.out);

        // anchors.ppt: its anchors in the forms their lengths gave place its
        // shapes as the source's.
        if (name != std::string("factory.ppt") && name != std::string("anchors.ppt"))
            continue;
        const std::string before = dir + "/before", after = dir + "/after";
        for (const std::string& d : {before, after})
        {
            std::filesystem::remove_all(d);
            std::filesystem::create_directories(d);
        }
        const PythonOutput a =
            runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + source + " " + before + " 320");
        const PythonOutput b =
            runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + saved + " " + after + " 320");
        ASSERT_EQ(0, a.status) << a.out;
        ASSERT_EQ(a.out.substr(a.out.rfind("pages ")), b.out.substr(b.out.rfind("pages ")));
        int compared = 0;
        for (const auto& entry : std::filesystem::directory_iterator(before))
        {
            const std::string png = "/" + entry.path().filename().string();
            const PythonOutput diff =
                zvtest::imageDiffOutput(before + png + " " + after + png + " --mad 2 --within 16 --share 0.99");
            EXPECT_EQ(0, diff.status) << png << ": " << diff.out;
            ++compared;
        }
        EXPECT_LT(0, compared);
    }
}

} // namespace edited_text_saved_test

namespace edited_text_saved_test {

// hyperlinks.ppt's first text has two links. Its new text keeps the second
// link (moved over the new characters) and leaves out the first, "Now"
// bold: the saved file holds one link pair, and LibreOffice reads the new
// text, the kept link over the same characters and the bold run.
TEST(IndependentChecks, NewTextKeepsOneHyperlinkAndDropsTheOther)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvlinkedtext");
    const std::string saved = dir + "/links.ppt";
    FILE* in = std::fopen((ppttest::kRecordData + "hyperlinks.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, in);
    {
        ORX::PptFilter::PptRoundTrip trip(in);
        PZ_Presentation& presentation = trip.presentation();
        PZ_Slide& slide = *presentation.Slide(0);
        int edited = 0;
        for (uint32_t c = 0; c < slide.NumChildren(); ++c)
        {
            PZ_Object& shape = *slide.GetChild(c);
            if (!StyledTextable::queryForCapability(static_cast<const PZ_Object&>(shape)))
                continue;
            std::unique_ptr<ZV_PPT_RichText> text(ZV_PPT_RichText::GetRichText(presentation, slide, shape));
            std::vector<int> numbers;
            std::vector<UrlInfoT> links;
            text->GetFields(numbers, links);
            if (links.size() != 2)
                continue;
            std::string url;
            for (uint32_t i = 0; i < links[1].m_text.m_ulCount; ++i)
                url += static_cast<char>(links[1].m_text.m_pBuffer[i]);
            ASSERT_EQ("https://example.net/second", url);
            UrlInfoT kept = links[1];
            kept.m_begin = 9; // "Now only |the second page| stays"
            kept.m_end = 24;
            CsString units;
            units.append("Now only the second page stays");
            text->ConvertFromString(units);
            text->CreateDefaultParaAndCharRuns();
            PptCharRun bold;
            bold.m_properties.setBold(true);
            text->MergeCharProps(0, 3, bold);
            text->InsertUrlFields(std::vector<UrlInfoT>{kept}, 0);
            text->ApplyRichText(shape);
            ++edited;
        }
        ASSERT_EQ(1, edited);
        trip.saveAs(saved);
    }
    std::fclose(in);

    const std::string listing = runsListing(saved);
    EXPECT_NE(std::string::npos, listing.find("Now only the second page stays {link 2 9-24 https://example.net/second}"))
        << listing;
    EXPECT_EQ(std::string::npos, listing.find("example.org")) << listing;

    const PythonOutput texts = runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "texts " + saved);
    ASSERT_EQ(0, texts.status) << texts.out;
    EXPECT_NE(std::string::npos, texts.out.find("1\tNow only the second page stays {link 9-24 https://example.net/second}\n"
                                                "1\tA box without links\n"))
        << texts.out;
    expectRunsAsLibreOfficeReads(saved, listing, dir);
}

} // namespace edited_text_saved_test

namespace edited_text_saved_test {

// What LibreOffice reads from a round trip beyond what the slides show: the
// notes master's background keeps the line properties its table holds
// (LibreOffice lists them with the line off), which a save once replaced by
// a line set off explicitly.
TEST(IndependentChecks, RoundTripKeepsWhatLibreOfficeReadsOfTheNotesMaster)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zvroundtripflat");
    const std::string source = ppttest::kRecordData + "factory.ppt";
    const std::string saved = dir + "/saved-factory.ppt";
    ASSERT_TRUE(savedThroughRoundTrip(source, saved));
    const std::string log = dir + "/flat.log";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/testsupport/flat_odf.py", dir + "/flat", source,
                                     saved, "style:graphic-properties", "draw:rect"},
                                    log, 600))
        << zvtest::readFile(log);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace edited_text_saved_test
