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
    const char* name;
    const char* fixture;
    std::vector<std::string> elements;
    // Bytes of the fixture replaced wherever they stand (none: the fixture as it is).
    std::string from, to;
};

// A copy of the fixture at path with every from replaced by to (of its length).
bool writeVariant(const std::string& path, const Case& c, const std::string& out)
{
    std::string bytes = zvtest::readFile(path);
    size_t replaced = 0;
    for (size_t at = 0; !c.from.empty() && (at = bytes.find(c.from, at)) != std::string::npos; at += c.to.size()) {
        bytes.replace(at, c.from.size(), c.to);
        ++replaced;
    }
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written && (c.from.empty() || replaced > 0);
}

TEST(DocSaveReadBack, LibreOfficeReadsWhatTheSourceHeld)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const std::vector<Case> cases = {
        // Each level's tab stop after its number.
        {"lists", "lists.doc", {"style:list-level-label-alignment"}, "", ""},
        // The East Asian language of the default style and of runs (both
        // forms, which LibreOffice's .doc holds).
        {"stories", "stories.doc", {"style:text-properties"}, "", ""},
        // Only the earlier form, as Word's own files hold it: LibreOffice
        // reads no East Asian language from it, and none is added.
        {"stories97", "stories.doc", {"style:text-properties"}, std::string("\x6E\x48", 2), std::string("\x74\x48", 2)},
        // Rows that keep only the earlier form of "cannot split" (as Word 97
        // wrote them), which LibreOffice and later Word pass over: they may
        // still split.
        {"rows97", "tables.doc", {"style:table-row-properties", "style:table-properties"}, std::string("\x66\x34\x01", 3),
         std::string("\x03\x34\x01", 3)},
    };
    const std::string dir = zvtest::makeTempDir("zvtest-doc-readback");
    for (const Case& c : cases) {
        const std::string source = dir + "/" + c.name + ".doc";
        ASSERT_TRUE(writeVariant(data + c.fixture, c, source)) << c.name;
        const std::string saved = dir + "/saved-" + c.name + ".doc";
        {
            std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = DocLoad(source);
            ASSERT_TRUE(document) << c.name;
            FILE* f = std::fopen(saved.c_str(), "w+b");
            ASSERT_NE(f, nullptr);
            DocSave(*document, f, source, ORX::zvstring());
            std::fclose(f);
        }
        std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/tools/testsupport/flat_odf.py",
                                         dir + "/flat", source, saved};
        argv.insert(argv.end(), c.elements.begin(), c.elements.end());
        const std::string log = dir + "/" + c.name + ".log";
        EXPECT_EQ(0, zvtest::runCommand(argv, log, 600)) << c.name << "\n" << zvtest::readFile(log);
    }
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_save_read_back_test
