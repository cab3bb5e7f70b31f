#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/tests/TestTools.h"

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
