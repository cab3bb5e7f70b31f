// zelvane preview-local across a crash in a child process, the crash record
// read with sqlite3 and the pictures with Python's zlib and struct
// (preview_local_check.py).
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

namespace preview_local_verb_test {

TEST(PreviewLocalVerb, CrashedFileSkippedUntilItChanges)
{
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    ZV_REQUIRE_TOOL("/usr/bin/sqlite3");
    const std::string dir = zvtest::makeTempDir("preview-local");
    const HostResult r =
        runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/tools/zelvane/tests/preview_local_check.py", hostProgram(), dir});
    EXPECT_EQ(0, r.status) << r.out << r.err;
}

} // namespace preview_local_verb_test
