// What LibreOffice reads back from a .doc saved by the engine without an edit,
// beyond what its pages show: for each fixture (LibreOffice's own .doc of a
// document a script wrote), the elements of its flat ODF named by the case
// must come out of the saved file as they come out of the source.
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/tests/TestTools.h"

namespace doc_save_read_back_test {

using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::DocSave;

struct Case
{
    const char* fixture;
    std::vector<std::string> elements;
};

TEST(DocSaveReadBack, LibreOfficeReadsWhatTheSourceHeld)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const std::vector<Case> cases = {
        // Each level's tab stop after its number.
        {"lists.doc", {"style:list-level-label-alignment"}},
    };
    const std::string dir = zvtest::makeTempDir("zvtest-doc-readback");
    for (const Case& c : cases) {
        const std::string source = data + c.fixture;
        const std::string saved = dir + "/saved-" + c.fixture;
        {
            std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = DocLoad(source);
            ASSERT_TRUE(document) << c.fixture;
            FILE* f = std::fopen(saved.c_str(), "w+b");
            ASSERT_NE(f, nullptr);
            DocSave(*document, f, source, ORX::zvstring());
            std::fclose(f);
        }
        std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/tools/testsupport/flat_odf.py",
                                         dir + "/flat", source, saved};
        argv.insert(argv.end(), c.elements.begin(), c.elements.end());
        const std::string log = dir + "/" + c.fixture + ".log";
        EXPECT_EQ(0, zvtest::runCommand(argv, log, 600)) << c.fixture << "\n" << zvtest::readFile(log);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_save_read_back_test
