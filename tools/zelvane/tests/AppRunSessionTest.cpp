// zelvane app-run over a long session: documents of every kind opened from
// the file list and closed again, round after round, in one process. What a
// closed document held goes back to the system: the heap in use comes back
// after each round, and, where the heap is the C library's (the address
// checker's keeps what is freed in its quarantine), the resident set after
// the last round stays within a few megabytes of the second round's.
#include "platform/graphics/tests/PgTestSupport.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace app_run_session_test {

namespace fs = std::filesystem;

struct Resident
{
    double resident = 0, heap = 0;
    bool addressChecker = false;
};

std::vector<Resident> residentLines(const std::string& out)
{
    static const std::regex line("^resident: ([0-9.]+) MB, heap in use ([0-9.]+) MB( \\(address checker\\))?$");
    std::vector<Resident> found;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);)
    {
        std::smatch m;
        if (std::regex_match(l, m, line))
            found.push_back(Resident{std::stod(m[1]), std::stod(m[2]), m[3].matched});
    }
    return found;
}

TEST(AppRunSession, ClosedDocumentsGiveBackWhatTheyHeld)
{
    pgtest::TempDir dir;
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string home = dir.path + "/home", out = dir.path + "/out", documents = home + "/Documents";
    fs::create_directories(documents);
    fs::create_directories(out);
    for (const char* fixture :
         {"formats/word/tests/data/text.doc", "openxml/docx/tests/data/pictures-pd.docx",
          "formats/excel/tests/data/book97.xls", "openxml/spreadsheetml/tests/data/worksheet-lo.xlsx",
          "formats/powerpoint/tests/data/big.ppt", "openxml/pptx/filter/tests/data/tables-predefined.pptx",
          "tools/zelvane/tests/data/web/hello.pdf"})
        fs::copy_file(std::string(ZV_SOURCE_DIR) + "/" + fixture, documents + "/" + fs::path(fixture).filename().string());
    // A camera's picture.
    const HostResult photo = runProgram(
        ZV_PYTHON, {"-c",
                    "import sys\nfrom PIL import Image, ImageDraw\nim = Image.new('RGB', (1600, 1200), (40, 90, 200))\n"
                    "ImageDraw.Draw(im).ellipse((300, 200, 1300, 1000), fill=(240, 200, 40))\n"
                    "im.save(sys.argv[1], quality=90)\n",
                    documents + "/photo.jpg"});
    ASSERT_EQ(0, photo.status) << photo.err;

    // The heap the address checker counts is exact, and the test build is
    // slow: three rounds show the heap given back; the program of the C
    // library's heap runs ten, and its resident set is looked at too.
    const std::string probe = dir.path + "/probe.txt";
    std::ofstream(probe) << "resident\n";
    const HostResult first = runHostProgram({"app-run", probe, "--home", dir.path + "/probe-home"});
    const std::vector<Resident> kind = residentLines(first.out);
    ASSERT_EQ(1u, kind.size()) << first.out << first.err;
    const bool checker = kind[0].addressChecker;
    const int rounds = checker ? 3 : 10;
    // The first launch adds Budget.xls and Welcome.txt: ten documents.
    std::string script = "launch\nlist local /\n";
    for (int r = 0; r < rounds; ++r)
    {
        for (int i = 0; i < 10; ++i)
            script += "open " + std::to_string(i) + "\ntick 2\nclose\ntick 2\n";
        script += "tick 2\nresident\n";
    }
    const std::string path = dir.path + "/s.txt";
    std::ofstream(path) << script;
    const HostResult r = runHostProgram({"app-run", path, "--home", home, "--out", out});
    ASSERT_EQ(0, r.status) << r.err;
    // Every document was shown.
    for (const char* viewer : {"viewer: rOza_ScribentViewController loaded", "viewer: rOza_TabulorViewController loaded",
                               "viewer: rOza_PrezmoViewController loaded", "viewer: photo.jpg ", "web: loaded"})
        EXPECT_NE(std::string::npos, r.out.find(viewer)) << viewer;
    const std::vector<Resident> after = residentLines(r.out);
    ASSERT_EQ(size_t(rounds), after.size()) << r.out;
    std::string figures;
    for (const Resident& a : after)
        figures += " " + std::to_string(a.resident) + "/" + std::to_string(a.heap);
    EXPECT_LE(after.back().heap, after[1].heap + 1) << "resident/heap in use after each round:" << figures;
    if (!checker)
        EXPECT_LE(after.back().resident, after[1].resident + 8) << "resident/heap in use after each round:" << figures;
}

} // namespace app_run_session_test
