/*
 * Checks the log's time stamp, its entry format, the filter by area and level, and the length
 * limit of formatted text. The LogFile fixture points the global g_pFile at a temporary file, the
 * tests log through it, and text() reads the result back by a second handle. Tests skip the stamp
 * by its fixed length, as its content changes with the clock.
 */
#include "foundation/base/ChLog.h"
#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace ch_log_test {


// Points g_pFile at a fresh file in a private temporary folder for one test
// and reads back what was written.
class LogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        m_dir = std::string(base && *base ? base : "/tmp") + "/zvlogXXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and m_path can be built only afterwards.
        ASSERT_NE(mkdtemp(&m_dir[0]), nullptr);
        m_path = m_dir + "/log.txt";
        g_pFile = std::fopen(m_path.c_str(), "w+");
        ASSERT_NE(g_pFile, nullptr);
    }

    void TearDown() override
    {
        if (g_pFile)
            std::fclose(g_pFile);
        // The global must be null again, because a closed handle left there would be used by later
        // logging and ChLogClosed requires that no file is set.
        g_pFile = nullptr;
        // The file goes first, since rmdir removes only an empty folder.
        unlink(m_path.c_str());
        rmdir(m_dir.c_str());
    }

    // What the file holds; the log must have flushed it already.
    std::string text()
    {
        std::string s;
        FILE* f = std::fopen(m_path.c_str(), "r");
        if (!f)
            return s;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
        return s;
    }

    std::string m_dir;
    std::string m_path;
};

// Length of a stamp such as "31/12/2011-23:59:58; ": 10 for the date, 1 for the dash, 8 for the
// time and 2 for the semicolon and blank.
const size_t kStamp = 21;


TEST(ChLogStamp, FormatAndCutting)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_mday = 31;
    // Months count from 0 and years from 1900, so 11 and 111 must print as 12 and 2011.
    t.tm_mon = 11;
    t.tm_year = 111;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    char buf[32];
    ChLogFormatTimeStamp(&t, buf, sizeof buf);
    EXPECT_STREQ(buf, "31/12/2011-23:59:58; ");
    // The size includes the terminator: 5 leaves room for the four characters "31/1". Size 0 must
    // not even write the terminator, which the 'x' below proves.
    ChLogFormatTimeStamp(&t, buf, 5);
    EXPECT_STREQ(buf, "31/1");
    buf[0] = 'x';
    ChLogFormatTimeStamp(&t, buf, 0);
    ChLogGetTimeStamp(buf, 0);
    EXPECT_EQ(buf[0], 'x');
    ChLogGetTimeStamp(buf, 1);
    EXPECT_STREQ(buf, "");
    ChLogGetTimeStamp(buf, sizeof buf);
    EXPECT_EQ(std::strlen(buf), kStamp);
}

TEST(ChLogClosed, NothingHappensWithoutFile)
{
    ASSERT_EQ(g_pFile, nullptr);
    ChLogFunction("m", 2, 4, "f", 1);
    ChLogF("%s", "text");
}

// The entry is checked by Python against its own regular expression and its
// own local time of the seconds around the entry's making.
TEST_F(LogFile, EntryFormatMatchesPythonCheck)
{
    // The clock may tick while the entry is made, so the script gets the seconds before and after
    // it.
    const long before = static_cast<long>(std::time(nullptr));
    ChLogFunction("M", ChLogAreaExcel, ChLogLevelWarning, "F", 35);
    const long after = static_cast<long>(std::time(nullptr));
    PythonOutput py = runPythonScript("foundation/base/tests/check_log_entry.py",
                                      m_path + " " + std::to_string(before) + " " + std::to_string(after));
    EXPECT_EQ(py.status, 0) << py.out;
}

TEST_F(LogFile, LevelsAreasAndLabels)
{
    struct Case
    {
        uint16_t area, level;
        const char* tail; // the entry after stamp and source line, or null for none
    };
    // Level 0 writes nothing, and area 0 lets only level 1 through. Levels 1, 2 and 4 have labels
    // of their own; 3 and 16 are written as MESSAGE.
    const Case cases[] = {
        {0, 2, nullptr},
        {0, 0, nullptr},
        {3, 0, nullptr},
        {0, 1, "ASSERT:  m\n"},
        {1, 3, "MESSAGE: m\n"},
        {1, 2, "ERROR:   m\n"},
        {8, 4, "WARNING: m\n"},
        {8, 16, "MESSAGE: m\n"},
    };
    size_t used = 0;
    for (const Case& c : cases)
    {
        ChLogFunction("m", c.area, c.level, "src.cpp", 7);
        std::string all = text();
        // The file grows from case to case, so only the part beyond the length seen last time
        // belongs to this one.
        std::string entry = all.substr(used);
        used = all.size();
        if (!c.tail)
            EXPECT_EQ(entry, "") << c.area << "/" << c.level;
        else
            EXPECT_EQ(entry.substr(kStamp), std::string("src.cpp(7):\n") + c.tail) << c.area << "/" << c.level;
    }
}

TEST_F(LogFile, MissingSourceAndMessage)
{
    // A null source drops the whole source line, line number included, and a null message counts
    // as empty text; the label and line feed remain.
    ChLogFunction(nullptr, 1, 1, nullptr, -5);
    EXPECT_EQ(text().substr(kStamp), "ASSERT:  \n");
}

TEST_F(LogFile, FormattedTextIsCutTo1023Characters)
{
    ChLogF("n=%d", 42);
    std::string first = text();
    EXPECT_EQ(first.substr(kStamp), "n=42"); // no line feed of its own
    std::string longText(2000, 'a');
    ChLogF("%s", longText.c_str());
    std::string second = text().substr(first.size());
    // The limit applies to the formatted text alone, the stamp comes on top: 21 + 1023 = 1044
    // characters for an argument of 2000.
    EXPECT_EQ(second.size(), kStamp + 1023);
    EXPECT_EQ(second.substr(kStamp), std::string(1023, 'a'));
}

}  // namespace ch_log_test
