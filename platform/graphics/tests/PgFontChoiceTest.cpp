// The face chosen for a family against the face LibreOffice embeds for it
// in a PDF, both under the tests' fontconfig configuration.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgFont.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pg_font_choice_test {

using namespace pg;

static const bool g_fontsPinned = (pgtest::useTestFonts(), true);

// The families Windows documents name most often, and the ones whose
// substitutes have other widths (Arial Narrow, Arial Black). LibreOffice
// answers from fontconfig as the program does; the names of the symbol
// fonts are asked for as any family here (their texts are drawn through the
// symbol fonts' own tables elsewhere).
const char* const kFamilies[] = {
    "Arial",          "Arial Narrow",  "Arial Black", "Tahoma",  "Verdana",          "Georgia",
    "Garamond",       "Book Antiqua",  "Century Gothic", "Trebuchet MS", "Comic Sans MS", "Calibri",
    "Cambria",        "Lucida Sans Unicode", "Palatino", "Times New Roman", "Courier New", "Symbol",
    "Wingdings",
};

TEST(PgFontChoice, FacesAreLibreOfficesFaces)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdffonts");
    pgtest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    {
        std::ofstream list(dir.path + "/families.txt");
        for (const char* family : kFamilies)
            list << family << "\n";
    }
    const PythonOutput r =
        runPythonScript("platform/graphics/tests/lo_faces.py", dir.path + "/work " + dir.path + "/families.txt");
    ASSERT_EQ(0, r.status) << r.out;
    std::map<std::string, std::string> theirs;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            theirs[line.substr(0, tab)] = line.substr(tab + 1);
    }
    for (const char* family : kFamilies)
    {
        const FontRef f = Font::byFamily(family, false, false, 12);
        ASSERT_TRUE(f) << family;
        ASSERT_TRUE(theirs.count(family)) << family << "\n" << r.out;
        EXPECT_EQ(theirs[family], f->faceName()) << family;
    }
}

} // namespace pg_font_choice_test
