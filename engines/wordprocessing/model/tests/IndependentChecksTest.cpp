#include <gtest/gtest.h>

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

} // namespace

// Section geometry of sections.doc against the page styles LibreOffice
// makes of the same sections: sections that start a new page match the next
// page style in turn, continuous ones the page style they continue.
// Disabled until the comparison reads LibreOffice's header and footer areas
// right: its page styles fold the header's height (set by the header's own
// content) into the top margin, so the first section still differs by the
// header's spacing.
TEST(SC_SectionPropertiesChecks, DISABLED_PageGeometryAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::vector<Smart_ptr<SC_SectionProperties>> sections = readSections(kWordData + "sections.doc");
    ASSERT_GE(sections.size(), 2u);
    const std::string dir = zvtest::makeTempDir("zvwp-sections");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/lo_sections.py",
                                     kWordData + "sections.doc", dir + "/pages.txt"},
                                    dir + "/log.txt", 300));
    std::ifstream in(dir + "/pages.txt");
    std::vector<std::vector<int>> pages;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::vector<int> values;
        int v = 0;
        while (fields >> v)
            values.push_back(v);
        if (values.size() == 8)
            pages.push_back(values);
    }
    ASSERT_FALSE(pages.empty());
    size_t page = 0;
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const SC_SectionProperties& s = *sections[i];
        if (i > 0 && s.getBreak() != 0)
            ++page;
        ASSERT_LT(page, pages.size()) << "section " << i;
        const std::vector<int>& p = pages[page];
        const int ours[] = {s.getPageWidth(), s.getPageHeight(), s.getLeftMargin(), s.getRightMargin(),
                            s.getTopMargin(), s.getBottomMargin()};
        for (int k = 0; k < 6; ++k)
            EXPECT_LE(std::abs(ours[k] - p[k]), 2) << "section " << i << " value " << k;
        EXPECT_EQ(p[6] ? 2 : 1, s.getPageOrientation()) << "section " << i;
        if ((i == 0 || s.getBreak() != 0) && s.getPageNumberRestart())
        {
            EXPECT_EQ(p[7], s.getPageNumberStart()) << "section " << i;
        }
    }
}
