// The rich-text layout's view of .doc files, loaded through the .doc
// filter, against LibreOffice's reading of the same files (uno_stories.py):
// the main-text provider's runs give LibreOffice's main text, the header and
// footer providers chosen per section and kind of page give the texts of the
// page style LibreOffice puts the section on, and the runs' fonts and sizes
// are those of LibreOffice's text portions.
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_Formats.h"
#include "engines/richtext/ZV_iRichTextProviderSelector.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace doc_providers_test {

using namespace ORX::RTEngine;

namespace {

const std::string kProviderData = ZV_SOURCE_DIR "/formats/word/tests/data/";

std::string squeezed(const std::string& text)
{
    std::istringstream words(text);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The shown text of a provider: its runs concatenated, hidden runs left
// out, paragraph, line, cell, tab and section marks as spaces and the other
// marks (notes, objects, comments) dropped.
std::string shownText(const ZV_iRichTextProvider& provider)
{
    std::vector<unsigned short> shown;
    const int length = provider.GetDocumentLength();
    for (int pos = 0; pos < length;)
    {
        ZV_CharFormat format;
        const int n = provider.GetCharRun(pos, format);
        if (n <= 0)
            break;
        if (!format.hidden)
        {
            std::vector<unsigned short> run(static_cast<size_t>(n) + 1);
            const int got = provider.CopyText(pos, run.data(), n);
            for (int i = 0; i < got; ++i)
            {
                const unsigned short c = run[static_cast<size_t>(i)];
                if (c == 0x2029 || c == 0x2028 || c == 0x07 || c == 0x09 || c == 0x0B || c == 0x0C || c == 0x0D)
                    shown.push_back(' ');
                else if (c >= 0x20)
                    shown.push_back(c);
            }
        }
        pos += n;
    }
    return squeezed(ORX::ToUtf8(shown.data(), shown.size()));
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

} // namespace

TEST(DocProviders, StoriesAndFontsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    // stories.doc is left out: LibreOffice 7.4 fails to open it headless
    // (its comment pane cannot be built), so it has nothing to compare.
    const std::vector<std::string> names = {"sections.doc", "styles.doc", "tables.doc", "heads.doc"};
    std::vector<std::string> args = {ZV_SOURCE_DIR "/tools/zelvane/tests/uno_stories.py"};
    for (const std::string& name : names)
        args.push_back(kProviderData + name);
    const HostResult lo = runProgram(ZV_PYTHON, args);
    ASSERT_EQ(0, lo.status) << lo.err;

    // LibreOffice's reading, per document.
    struct Reading
    {
        std::string text;
        std::map<int, std::string> styleOfParagraph;
        std::map<std::string, std::string> partText; // "H|STYLE|odd" -> text
        std::vector<std::vector<std::string>> portions;
    };
    std::map<std::string, Reading> readings;
    std::istringstream in(lo.out);
    std::string line, current;
    while (std::getline(in, line))
    {
        if (line.compare(0, 3, "== ") == 0)
        {
            current = line.substr(3);
            continue;
        }
        const std::vector<std::string> f = fields(line);
        ASSERT_FALSE(f.empty()) << line;
        Reading& r = readings[current];
        if (f[0] == "T")
            r.text = f.size() > 1 ? f[1] : "";
        else if (f[0] == "S" && f.size() == 3)
            r.styleOfParagraph[std::stoi(f[1])] = f[2];
        else if ((f[0] == "H" || f[0] == "F") && f.size() >= 3)
            r.partText[f[0] + "|" + f[1] + "|" + f[2]] = f.size() > 3 ? f[3] : "";
        else if (f[0] == "R" && f.size() == 5)
            r.portions.push_back(f);
        else
            ADD_FAILURE() << line;
    }

    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(1u, readings.count(name));
        const Reading& r = readings[name];
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = ORX::WrdFilter::DocLoad(kProviderData + name);
        SC_DomAdapter adapter(*doc);
        EXPECT_EQ(r.text, shownText(adapter));

        // The top-level paragraphs (outside tables) and their sections.
        std::vector<int> starts;
        std::map<int, int> firstParagraphOfSection;
        for (int pos = 0; pos < adapter.GetDocumentLength();)
        {
            const int start = adapter.GetParagraphStartPos(pos);
            const int length = adapter.GetParagraphLength(pos);
            if (length <= 0)
                break;
            // A paragraph of nothing but a section break (what Word puts
            // after a table that ends a section) is no paragraph of its own
            // to LibreOffice: it is left out here too.
            const bool breakOnly = length == 1 && adapter.GetCharAtPos(start) == 0x0C;
            if (!adapter.IsParaInTable(pos) && !breakOnly)
            {
                firstParagraphOfSection.emplace(adapter.GetSectionNumber(pos), static_cast<int>(starts.size()));
                starts.push_back(start);
            }
            pos = start + length;
        }
        EXPECT_EQ(r.styleOfParagraph.size(), starts.size());

        // Each section shows the header and footer texts of the page style
        // LibreOffice puts its first paragraph on.
        ZV_iRichTextProviderSelector& selector = adapter.RichTextProviderSelector();
        for (const auto& section : firstParagraphOfSection)
        {
            const auto style = r.styleOfParagraph.find(section.second);
            ASSERT_NE(r.styleOfParagraph.end(), style);
            const struct
            {
                ZV_iRichTextHeadersFootersProviderSelector::PageType type;
                const char* name;
            } pages[] = {{ZV_iRichTextHeadersFootersProviderSelector::kOddPage, "odd"},
                         {ZV_iRichTextHeadersFootersProviderSelector::kEvenPage, "even"},
                         {ZV_iRichTextHeadersFootersProviderSelector::kFirstPage, "first"}};
            for (const auto& page : pages)
                for (const char* kind : {"H", "F"})
                {
                    ZV_iRichTextHeadersFootersProviderSelector::PageType usedType;
                    unsigned usedSection = 0;
                    const unsigned number = static_cast<unsigned>(section.first);
                    ZV_iRichTextProvider* part =
                        std::string(kind) == "H"
                            ? selector.GetHeaderProvider(page.type, number, usedType, usedSection)
                            : selector.GetFooterProvider(page.type, number, usedType, usedSection);
                    const std::string key = std::string(kind) + "|" + style->second + "|" + page.name;
                    ASSERT_EQ(1u, r.partText.count(key)) << key;
                    EXPECT_EQ(r.partText.at(key), part ? shownText(*part) : std::string())
                        << key << " section " << section.first;
                }
        }

        // Fonts and sizes of LibreOffice's text portions.
        size_t compared = 0;
        for (const std::vector<std::string>& p : r.portions)
        {
            const size_t index = static_cast<size_t>(std::stoi(p[1]));
            ASSERT_LT(index, starts.size());
            const int pos = starts[index] + std::stoi(p[2]);
            ZV_CharFormat format;
            ASSERT_GT(adapter.GetCharRun(pos, format), 0) << pos;
            const CsString& family = format.fontSpec.typeface.Name();
            EXPECT_EQ(p[4], ORX::ToUtf8(family.m_pBuffer, family.m_ulCount)) << "portion at " << pos;
            EXPECT_EQ(std::stoul(p[3]), format.fontSpec.size) << "portion at " << pos;
            ++compared;
        }
        EXPECT_GE(compared, starts.size() / 2);
    }
}

} // namespace doc_providers_test
