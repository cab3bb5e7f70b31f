// Verbs that read whole streams, over files whose stream declares more than
// it holds (made by make_cfb.py --lying): each is refused with the
// compound-file layer's corrupt-FAT error, never sized by the declaration.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

namespace declared_size_test {

namespace {

const std::string kMakeCfb = ZV_SOURCE_DIR "/formats/storage/tests/make_cfb.py";

TEST(DeclaredSize, WholeStreamReadersEndQuicklyAndSmall)
{
    struct Case
    {
        const char* verb;
        const char* stream; // the stream the verb reads whole
        const char* error;  // how the verb reports the corrupt FAT
    };
    const Case cases[] = {
        {"decrypt", "Workbook", "(error 8)"},
        {"decrypt", "WordDocument", "(error 8)"},
        {"officeart", "PowerPoint Document", "(error 8)"},
        {"officeart", "Workbook", "(error 8)"},
        {"summary", "\x05SummaryInformation", "(error 8)"},
    };
    const std::string work = zvtest::makeTempDir("zv-declared-size");
    ASSERT_FALSE(work.empty());
    // The host's own footprint (code, sanitizer shadow) grows with the program;
    // what matters is what a verb adds on top of it, measured against a run
    // that fails at once on a missing file.
    const long baseKb = runHostProgram({"identify", work + "/missing"}).peakKb;
    ASSERT_GT(baseKb, 0);
    for (const Case& c : cases)
    {
        const std::string dir = work + "/" + std::to_string(&c - cases);
        runProgram("/bin/mkdir", {"-p", dir});
        HostResult made = runProgram(ZV_PYTHON, {kMakeCfb, "--lying", dir, c.stream});
        ASSERT_EQ(made.status, 0) << made.err;
        for (const char* kind : {"regular", "mini", "past-end"})
        {
            SCOPED_TRACE(std::string(c.verb) + " " + c.stream + " " + kind);
            const std::string in = dir + "/lying-" + kind + ".cfb";
            std::vector<std::string> args{c.verb, in};
            if (std::string(c.verb) == "decrypt")
                args.push_back(dir + "/out");
            HostResult r = runHostProgram(args);
            EXPECT_EQ(r.status, 2) << r.out << r.err;
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
            EXPECT_LT(r.peakKb - baseKb, 32 * 1024) << "host alone: " << baseKb << " KB";
        }
    }
    runProgram("/bin/rm", {"-rf", work});
}

} // namespace

}  // namespace declared_size_test
