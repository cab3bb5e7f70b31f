#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/tests/TestTools.h"

namespace independent_checks_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

const std::string kWordData = ZV_SOURCE_DIR "/formats/word/tests/data/";

struct File
{
    FILE* f;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// The section properties of a .doc, in text order, read by the Word reader.
std::vector<Smart_ptr<SC_SectionProperties>> readSections(const std::string& path)
{
    std::vector<Smart_ptr<SC_SectionProperties>> sections;
    File file(path);
    if (!file.f)
        return sections;
    WrdBinaryReader reader;
    if (reader.start(file.f, static_cast<const unsigned short*>(nullptr)) != 0)
        return sections;
    WrdRunCallbacks callbacks;
    callbacks.section = [&](const WrdSectionTextRun& run) {
        sections.push_back(Smart_ptr<SC_SectionProperties>(
            new SC_SectionProperties(run.sectionProperties->clone(), true)));
    };
    walkWordRuns(reader, callbacks);
    return sections;
}

// A .doc read through the Word reader into the engine's style, font and list
// tables, with its main text's paragraphs and character runs.
struct StyledDocument
{
    struct Run
    {
        uint32_t cp;
        uint32_t length;
        Smart_ptr<SC_CharacterProperties> properties;
    };
    std::unique_ptr<SC_StyleTable> styles;
    std::unique_ptr<SC_FontTable> fonts;
    SC_ListData lists;
    std::vector<Run> paragraphs; // character properties unused
    std::vector<Smart_ptr<SC_ParagraphProperties>> paragraphProperties;
    std::vector<Run> runs;

    // False when the reader cannot open the file.
    bool read(const std::string& path)
    {
        File file(path);
        if (!file.f)
            return false;
        WrdBinaryReader reader;
        if (reader.start(file.f, static_cast<const unsigned short*>(nullptr)) != 0)
            return false;
        WrdObjectFactory factory;
        WrdStyleSheet* sheet = static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet));
        styles.reset(new SC_StyleTable(sheet));
        reader.read(*sheet);
        WrdFontFamilyNameTable* fontTable =
            static_cast<WrdFontFamilyNameTable*>(factory.createObject(eWrdFontFamilyNameTable));
        fonts.reset(new SC_FontTable(fontTable));
        reader.read(*fontTable);
        WrdListFormatTable* formats = static_cast<WrdListFormatTable*>(factory.createObject(eWrdListFormatTable));
        lists.FormatTable().setSchemaPointer(formats);
        reader.read(*formats);
        WrdListFormatOverrideTable* overrides =
            static_cast<WrdListFormatOverrideTable*>(factory.createObject(eWrdListFormatOverrideTable));
        lists.Overrides().setSchemaPointer(overrides);
        reader.read(*overrides);
        WrdRunCallbacks callbacks;
        callbacks.paragraph = [&](const WrdParagraphTextRun& run) {
            if (run.textType != eMainText)
                return;
            paragraphs.push_back(Run{run.cp, run.length, Smart_ptr<SC_CharacterProperties>()});
            paragraphProperties.push_back(Smart_ptr<SC_ParagraphProperties>(
                new SC_ParagraphProperties(run.paragraphProperties->clone(), true)));
        };
        callbacks.character = [&](const WrdCharacterTextRun& run) {
            if (run.textType != eMainText)
                return;
            runs.push_back(Run{run.cp, run.length, Smart_ptr<SC_CharacterProperties>(new SC_CharacterProperties(
                                                        run.characterProperties->clone(), true))});
        };
        walkWordRuns(reader, callbacks);
        return true;
    }

    // The character run holding cp, or null.
    const Run* runAt(uint32_t cp) const
    {
        for (const Run& run : runs)
            if (cp >= run.cp && cp - run.cp < run.length)
                return &run;
        return nullptr;
    }
};

// A .doc's styles, fonts, lists and main-text runs attached to a document
// (what the .doc import does, without the text: each paragraph is filled
// with placeholders and its mark). Null when the reader cannot open it.
std::unique_ptr<Scribent_DOM> loadDocument(const std::string& path)
{
    File file(path);
    if (!file.f)
        return nullptr;
    WrdBinaryReader reader;
    if (reader.start(file.f, static_cast<const unsigned short*>(nullptr)) != 0)
        return nullptr;
    std::unique_ptr<Scribent_DOM> doc(new Scribent_DOM(new SC_StyleNames(), false));
    doc->Reset();
    WrdObjectFactory factory;
    WrdStyleSheet* sheet = static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet));
    doc->SetStyleTable(Smart_ptr<SC_StyleTable>(new SC_StyleTable(sheet)));
    reader.read(*sheet);
    WrdFontFamilyNameTable* fonts = static_cast<WrdFontFamilyNameTable*>(factory.createObject(eWrdFontFamilyNameTable));
    doc->SetFontTable(Smart_ptr<SC_FontTable>(new SC_FontTable(fonts)));
    reader.read(*fonts);
    WrdListFormatTable* formats = static_cast<WrdListFormatTable*>(factory.createObject(eWrdListFormatTable));
    doc->ListData().FormatTable().setSchemaPointer(formats);
    reader.read(*formats);
    WrdListFormatOverrideTable* overrides =
        static_cast<WrdListFormatOverrideTable*>(factory.createObject(eWrdListFormatOverrideTable));
    doc->ListData().Overrides().setSchemaPointer(overrides);
    reader.read(*overrides);
    SC_Story& story = doc->MainTextStory();
    WrdRunCallbacks callbacks;
    callbacks.paragraph = [&](const WrdParagraphTextRun& run) {
        if (run.textType != eMainText || run.length == 0)
            return;
        std::vector<unsigned short> text(run.length, 'x');
        text.back() = 0x2029;
        story.GetDocText().AppendText(text.data(), run.length);
        const uint32_t index =
            story.ParagraphPropertyTable().Attach(SC_ParagraphProperties(run.paragraphProperties->clone(), true));
        story.ParagraphList().AddParagraph(
            Smart_ptr<SC_Paragraph>(new SC_Paragraph(run.cp, run.length, index, index, 0, 0, false, false)));
    };
    callbacks.character = [&](const WrdCharacterTextRun& run) {
        if (run.textType != eMainText)
            return;
        const uint32_t index =
            story.CharacterPropertiesTable().Attach(SC_CharacterProperties(run.characterProperties->clone(), true));
        story.RunList().AddAttributeRun(
            Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(run.cp, run.length, index, index, false)));
    };
    walkWordRuns(reader, callbacks);
    Smart_ptr<SC_Section> section(new SC_Section());
    section->SetTextOffsets2(0, story.GetDocText().GetNumChars());
    doc->SectionList().AddSection(section);
    doc->HeadersAndFootersStory().CreateNewStory();
    return doc;
}

std::string utf8(const CsString& s)
{
    std::u16string units(s.m_pBuffer ? reinterpret_cast<const char16_t*>(s.m_pBuffer) : u"", s.m_ulCount);
    std::string out;
    for (char16_t c : units)
        out += c < 0x80 ? static_cast<char>(c) : '?'; // font names of the fixtures are ASCII
    return out;
}

// Lines of `count` whitespace-separated integers from a file a script wrote;
// other lines are skipped.
std::vector<std::vector<int>> readNumberLines(const std::string& path, size_t count)
{
    std::vector<std::vector<int>> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::vector<int> values;
        int v = 0;
        while (fields >> v)
            values.push_back(v);
        if (values.size() == count)
            lines.push_back(values);
    }
    return lines;
}

} // namespace

// Each paragraph of styles.doc, and each stretch of text in it, resolved
// through the engine's style table (with the list levels' indents) against
// what LibreOffice shows for the same text: font, size, bold, italic, the
// indents and the spacing above and below. LibreOffice names a font with its
// alternative after a semicolon; the font table's own name comes first.
TEST(SC_StyleTableChecks, ResolvedFormattingAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    StyledDocument doc;
    ASSERT_TRUE(doc.read(kWordData + "styles.doc"));
    const std::string dir = zvtest::makeTempDir("zvwp-styles");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/lo_styles.py",
                                     kWordData + "styles.doc", dir + "/styles.txt"},
                                    dir + "/log.txt", 300));
    std::ifstream in(dir + "/styles.txt");
    std::string line;
    size_t paragraphsSeen = 0, runsSeen = 0;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string kind;
        size_t index = 0;
        fields >> kind >> index;
        ASSERT_LT(index, doc.paragraphs.size()) << line;
        const SC_ParagraphProperties& paragraph = *doc.paragraphProperties[index];
        if (kind == "P")
        {
            int left = 0, firstLine = 0, above = 0, below = 0;
            fields >> left >> firstLine >> above >> below;
            Smart_ptr<SC_ParagraphProperties> r = doc.styles->Resolve2(paragraph, doc.lists);
            EXPECT_LE(std::abs(r->GetLeadingIndent() - left), 1) << line;
            EXPECT_LE(std::abs(r->GetFirstLineLeadingIndent() - firstLine), 1) << line;
            EXPECT_LE(std::abs(static_cast<int>(r->GetSpaceBefore()) - above), 1) << line;
            EXPECT_LE(std::abs(static_cast<int>(r->GetSpaceAfter()) - below), 1) << line;
            ++paragraphsSeen;
        }
        else if (kind == "R")
        {
            uint32_t offset = 0, height = 0, bold = 0, italic = 0, underline = 0;
            std::string colour, font;
            fields >> offset >> height >> bold >> italic >> underline >> colour >> std::ws;
            std::getline(fields, font);
            font = font.substr(0, font.find(';'));
            const StyledDocument::Run* run = doc.runAt(doc.paragraphs[index].cp + offset);
            ASSERT_NE(run, nullptr) << line;
            Smart_ptr<SC_CharacterProperties> r =
                doc.styles->Resolve(*run->properties, paragraph.GetBaseStyleIndex());
            EXPECT_EQ(height, r->GetFontHeight()) << line;
            EXPECT_EQ(bold, r->GetBold()) << line;
            EXPECT_EQ(italic, r->GetItalic()) << line;
            EXPECT_EQ(font, utf8(doc.fonts->GetFontAt(r->GetFontTableIndex())->GetFontFamilyName())) << line;
            ++runsSeen;
        }
    }
    EXPECT_EQ(doc.paragraphs.size(), paragraphsSeen);
    EXPECT_GE(runsSeen, paragraphsSeen);
}

// styles.doc with its last three styles based on one another in a ring
// (Top Para on List Para, Quiet Para on Top Para, List Para on Quiet Para):
// every style resolves, each through the ring up to the repeat, nearest
// style first. Only Top Para is italic; Quiet Para is 8 points.
TEST(SC_StyleTableChecks, BasedOnCycleFromAFileEndsAtTheRepeat)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvwp-damaged-styles");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_damaged_styles.py", dir},
                                    dir + "/log.txt", 300));
    StyledDocument doc;
    ASSERT_TRUE(doc.read(dir + "/based-on-cycle.doc"));
    ASSERT_EQ(26, doc.styles->GetStyleCount());
    struct Case
    {
        uint16_t style;
        uint32_t height;
        uint32_t italic;
        uint32_t bold;
        uint16_t indentLevel; // where the chain sets the leading indent
    };
    const Case cases[] = {
        {23, 240, 1, 0, 0xFFFF}, // Top Para, then List Para, Quiet Para
        {24, 160, 1, 0, 0xFFFF}, // Quiet Para, then Top Para, List Para
        {25, 240, 1, 0, 0xFFFF}, // List Para, then Quiet Para, Top Para
        {22, 240, 0, 1, 1},      // Middle Para, outside the ring, indented 0.5 in
    };
    for (const Case& c : cases)
    {
        SC_CharacterProperties run;
        Smart_ptr<SC_CharacterProperties> r = doc.styles->Resolve(run, c.style);
        EXPECT_EQ(c.height, r->GetFontHeight()) << c.style;
        EXPECT_EQ(c.italic, r->GetItalic()) << c.style;
        EXPECT_EQ(c.bold, r->GetBold()) << c.style;
        SC_ParagraphProperties paragraph;
        paragraph.SetBaseStyleIndex(c.style);
        EXPECT_EQ(c.indentLevel, doc.styles->LeadingIndentResolutionLevel(paragraph)) << c.style;
        EXPECT_NO_THROW(doc.styles->Resolve2(paragraph, doc.lists)) << c.style;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Each stretch of text of the fixtures resolved by the run resolver against
// what LibreOffice shows for it: font, size, bold, italic, underline and
// colour (automatic as black); and each run against the host's resolved
// property listing.
TEST(SC_RunResolverChecks, ResolvedRunsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvwp-runs");
    for (const char* name : {"chars.doc", "paras.doc", "styles.doc"})
    {
        std::unique_ptr<Scribent_DOM> doc = loadDocument(kWordData + name);
        ASSERT_TRUE(doc) << name;
        EXPECT_EQ("", zvwp::CheckInvariants(*doc)) << name;
        const std::string out = dir + "/" + name + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/lo_styles.py",
                                         kWordData + name, out},
                                        dir + "/log.txt", 300))
            << name;
        std::vector<uint32_t> starts;
        for (SC_ParagraphList::iterator it = doc->MainTextStory().ParagraphList().begin();
             it != doc->MainTextStory().ParagraphList().end(); ++it)
            starts.push_back((*it)->Anchor());
        std::ifstream in(out);
        std::string line;
        size_t runs = 0;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string kind, colour, font;
            size_t index = 0;
            uint32_t offset = 0, height = 0, bold = 0, italic = 0, underline = 0;
            fields >> kind >> index;
            if (kind != "R")
                continue;
            fields >> offset >> height >> bold >> italic >> underline >> colour >> std::ws;
            std::getline(fields, font);
            font = font.substr(0, font.find(';'));
            ASSERT_LT(index, starts.size()) << name << ": " << line;
            Smart_ptr<SC_CharacterProperties> resolved;
            uint32_t length = 0;
            bool inserted = false, deleted = false;
            SC_RunResolver::ResolveChars(*doc, 0, starts[index] + offset, resolved, length, inserted, deleted);
            ASSERT_TRUE(resolved) << name << ": " << line;
            Smart_ptr<SC_CharacterProperties> p(resolved->Clone());
            SC_RunResolver::setCharDefaults(*doc, *p);
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06X", p->GetFontColor().HexValue());
            EXPECT_EQ(height, p->GetFontHeight()) << name << ": " << line;
            EXPECT_EQ(bold, p->GetBold()) << name << ": " << line;
            EXPECT_EQ(italic, p->GetItalic()) << name << ": " << line;
            EXPECT_EQ(underline != 0, p->GetUnderlined()) << name << ": " << line;
            EXPECT_EQ(colour, hex) << name << ": " << line;
            EXPECT_EQ(font, utf8(doc->GetFontTable()->GetFontAt(p->GetFontTableIndex())->GetFontFamilyName()))
                << name << ": " << line;
            ++runs;
        }
        EXPECT_GT(runs, starts.size() / 2) << name;

        // The host's resolved listing of the same runs: size, bold, italic, font.
        const std::string props = dir + "/" + name + ".props";
        ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "doc-props", kWordData + name,
                                         "--resolved"},
                                        props, 120))
            << name;
        std::ifstream listing(props);
        size_t compared = 0;
        while (std::getline(listing, line))
        {
            std::istringstream fields(line);
            std::string kind, story, field;
            uint32_t cp = 0, count = 0;
            fields >> kind >> story >> cp >> count;
            if (kind != "chp" || story != "main")
                continue;
            std::map<std::string, uint32_t> values;
            while (fields >> field)
            {
                const size_t equals = field.find('=');
                if (equals != std::string::npos)
                    values[field.substr(0, equals)] = static_cast<uint32_t>(std::atoi(field.c_str() + equals + 1));
            }
            Smart_ptr<SC_CharacterProperties> resolved;
            uint32_t length = 0;
            bool inserted = false, deleted = false;
            SC_RunResolver::ResolveChars(*doc, 0, cp, resolved, length, inserted, deleted);
            ASSERT_TRUE(resolved) << name << ": " << line;
            EXPECT_EQ(values["FontSize"], resolved->GetFontHeight() / 10) << name << ": " << line;
            EXPECT_EQ(values["Bold"], resolved->GetBold()) << name << ": " << line;
            EXPECT_EQ(values["Italic"], resolved->GetItalic()) << name << ": " << line;
            if (values.count("FontIndexForASCIIText"))
            {
                EXPECT_EQ(values["FontIndexForASCIIText"], resolved->GetFontTableIndex()) << name << ": " << line;
            }
            ++compared;
        }
        EXPECT_GT(compared, 0u) << name;
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

// Section geometry of sections.doc against the page styles LibreOffice
// makes of the same sections: sections that start a new page match the next
// page style in turn, continuous ones the page style they continue. Where a
// page style has a header (or footer), LibreOffice's margin is the header's
// distance from the edge and the header's height is the rest of the
// section's margin, never less than its smallest header (0.1 cm, 56 twips).
TEST(SC_SectionPropertiesChecks, PageGeometryAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::vector<Smart_ptr<SC_SectionProperties>> sections = readSections(kWordData + "sections.doc");
    ASSERT_GE(sections.size(), 2u);
    const std::string dir = zvtest::makeTempDir("zvwp-sections");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/lo_sections.py",
                                     kWordData + "sections.doc", dir + "/pages.txt"},
                                    dir + "/log.txt", 300));
    const std::vector<std::vector<int>> pages = readNumberLines(dir + "/pages.txt", 10);
    ASSERT_FALSE(pages.empty());
    const int kSmallestHeader = 56;
    // LibreOffice's margin and header height for a margin of ours and the
    // header's distance from the edge; height -1 without a header.
    auto split = [&](int margin, int distance, int height) {
        if (height < 0)
            return std::make_pair(margin, -1);
        return std::make_pair(distance, std::max(margin - distance, kSmallestHeader));
    };
    size_t page = 0;
    bool sawHeader = false;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const SC_SectionProperties& s = *sections[i];
        if (i > 0 && s.getBreak() != 0)
            ++page;
        ASSERT_LT(page, pages.size()) << "section " << i;
        const std::vector<int>& p = pages[page];
        const std::pair<int, int> top = split(s.getTopMargin(), s.getTopPositionOfHeader(), p[6]);
        const std::pair<int, int> bottom = split(s.getBottomMargin(), s.getBottomPositionOfFooter(), p[7]);
        sawHeader = sawHeader || p[6] >= 0;
        const int ours[] = {s.getPageWidth(), s.getPageHeight(), s.getLeftMargin(), s.getRightMargin(),
                            top.first,        bottom.first,      top.second,        bottom.second};
        for (int k = 0; k < 8; ++k)
            EXPECT_LE(std::abs(ours[k] - p[k]), 2) << "section " << i << " value " << k;
        EXPECT_EQ(p[8] ? 2 : 1, s.getPageOrientation()) << "section " << i;
        if ((i == 0 || s.getBreak() != 0) && s.getPageNumberRestart())
        {
            EXPECT_EQ(p[9], s.getPageNumberStart()) << "section " << i;
        }
    }
    EXPECT_TRUE(sawHeader); // the fixture's first section has a header
}

}  // namespace independent_checks_test
