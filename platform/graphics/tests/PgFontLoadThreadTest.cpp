// The font configuration loaded on a thread of its own while fonts are asked
// for on another, as doc-edit loads it while the document is read: both
// meet in the first load, which must happen once and be seen whole by both.
// Under ThreadSanitizer (tools/test --threads) this is where they meet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/graphics/PgFont.h"
#include "platform/graphics/tests/PgTestSupport.h"

namespace pg_font_load_thread_test {

// Set in the child the test starts: the load only meets the font requests
// when it is the process's first, which another test of this program may
// already have done.
const char kChild[] = "ZV_FONT_LOAD_THREAD_CHILD";

TEST(PgFontLoadThread, LoadOnAThreadWhileFontsAreAsked)
{
    if (!std::getenv(kChild))
    {
        const std::string self = "/proc/self/exe";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            setenv(kChild, "1", 1);
            const char* filter = "--gtest_filter=PgFontLoadThread.LoadOnAThreadWhileFontsAreAsked";
            execl(self.c_str(), self.c_str(), filter, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
        return;
    }
    pgtest::useTestFonts();
    bool loaded = false;
    std::thread loading([&] { loaded = pg::loadFontConfiguration(); });
    const uint16_t text[] = {'Z', 'e', 'l', 'v', 'a', 'n', 'e'};
    std::vector<std::string> faces;
    std::vector<double> widths;
    for (const char* name : {"DejaVuSans", "Liberation Serif", "DejaVuSans"})
    {
        pg::FontRef font = pg::Font::byName(name, 12);
        ASSERT_TRUE(font);
        faces.push_back(font->faceName());
        widths.push_back(font->measure(text, 7));
    }
    loading.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(faces[0], faces[2]);
    EXPECT_EQ(widths[0], widths[2]);
    EXPECT_GT(widths[1], 0);
}

} // namespace pg_font_load_thread_test
