// The file manager's small utilities: the size text and Base64 against
// Python, ISO 8601 dates against Python's datetime, the name rule, XML and
// percent escaping, the colours and the row flash on the virtual clock.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/screens/ObviousActivityPanel.h"
#include "apps/shell/utils/Base64Encoder.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "apps/shell/utils/Pocketry_Extensions.h"
#include "apps/shell/utils/ZVFileNameValidation.h"
#include "apps/shell/utils/ZVTableViewAdditions.h"
#include "apps/shell/utils/encodingHelpers.h"
#include "platform/foundation/PlatformString.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <cstdio>
#include <random>
#include <sstream>

namespace formatting_utils_test {

namespace {

std::string python(const std::string& script, const std::string& folder)
{
    const std::string path = folder + "/check.py";
    ShellHome::write(path, script);
    std::string out;
    FILE* p = popen((std::string(ZV_PYTHON) + " " + path + " 2>&1").c_str(), "r");
    if (!p)
        return "popen failed";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

std::string u8(const std::u16string& s) { return zvplatform::PlatformString(s).STLString(); }

} // namespace

TEST(FileSizeFormatters, TableOfSizesMatchesPython)
{
    EXPECT_EQ(u"0 KB", FileSizeFormatters::stringWithFileSize(0));
    EXPECT_EQ(u"1023 bytes", FileSizeFormatters::stringWithFileSize(1023));
    EXPECT_EQ(u"1.0 KB", FileSizeFormatters::stringWithFileSize(1024));
    EXPECT_EQ(u"1024.0 KB", FileSizeFormatters::stringWithFileSize(1048575));
    EXPECT_EQ(u"1.0 MB", FileSizeFormatters::stringWithFileSize(1048576));
    EXPECT_EQ(u"5120.0 MB", FileSizeFormatters::stringWithFileSize(5ull << 30));

    // The rule computed by Python for sizes around every threshold and a
    // spread of others; C's "%.1f" and Python's format round alike.
    ShellHome home;
    std::vector<uint64_t> sizes = {1, 2, 999, 1000, 1023, 1024, 1025, 1535, 1536, 10239, 10240, 1048575,
                                   1048576, 1048577, 1572864, 1153433, 99999999, 1ull << 40, ~0ull};
    std::mt19937_64 random(7);
    for (int i = 0; i < 40; ++i)
        sizes.push_back(random() >> (i % 60));
    std::ostringstream script;
    script << "def text(n):\n"
              "    if n == 0: return '0 KB'\n"
              "    if n < 1024: return '%d bytes' % n\n"
              "    if n < 1048576: return '%.1f KB' % (n / 1024)\n"
              "    return '%.1f MB' % (n / 1048576)\n"
              "for n in [";
    for (uint64_t s : sizes)
        script << s << ",";
    script << "]:\n    print(text(n))\n";
    std::istringstream expected(python(script.str(), home.root));
    for (uint64_t s : sizes)
    {
        std::string line;
        std::getline(expected, line);
        EXPECT_EQ(line, u8(FileSizeFormatters::stringWithFileSize(s))) << s;
    }
}

TEST(ZVFileNameValidation, TheRuleWithNulAndLengths)
{
    using Problem = ZVFileNameValidation::NameProblem;
    struct Case
    {
        std::u16string name;
        Problem problem;
    };
    // 85 three-byte characters are 255 bytes; one more is too long for the
    // file system although far below 255 characters.
    const std::u16string cjk(85, u'\u65e5');
    const Case cases[] = {
        {u"", Problem::Blank},
        {u".hidden", Problem::Forbidden},
        {u"a/b", Problem::Forbidden},
        {u"a:b", Problem::Forbidden},
        {u"   ", Problem::Blank},
        {u" \t ", Problem::Blank},
        {std::u16string(256, u'x'), Problem::TooLong},
        {std::u16string(255, u'x'), Problem::None},
        {cjk, Problem::None},
        {cjk + u"x", Problem::TooLong},
        {std::u16string(63, u'x') + u"\U0001F600" + std::u16string(188, u'x'), Problem::None},
        {u" a", Problem::None},
        {u"Report.doc", Problem::None},
        {u"a.", Problem::None},
        {u"\n", Problem::None}, // a line break is not blank here
        {std::u16string(u"a\0b", 3), Problem::Forbidden},
        {u"\u00e9t\u00e9", Problem::None},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.problem, ZVFileNameValidation::problemWithNameForFileSystemItem(c.name)) << u8(c.name);
        EXPECT_EQ(c.problem == Problem::None, ZVFileNameValidation::isValidNameForFileSystemItem(c.name)) << u8(c.name);
        EXPECT_EQ(c.problem == Problem::None, ZVFileNameValidation::nameProblemKey(c.problem).empty()) << u8(c.name);
    }
    EXPECT_EQ(256u, ZVFileNameValidation::nameBytes(cjk + u"x"));
}

TEST(EncodingHelpers, XmlEntitiesOnceAndPercentEscapes)
{
    EXPECT_EQ(u"&amp;lt;", encodingHelpers::stringByEncodingXmlEntityCharacters(u"&lt;"));
    EXPECT_EQ(u"a&amp;b&lt;c&gt;d&quot;e&apos;f",
              encodingHelpers::stringByEncodingXmlEntityCharacters(u"a&b<c>d\"e'f"));
    EXPECT_EQ(u"plain", encodingHelpers::stringByEncodingXmlEntityCharacters(u"plain"));

    // The platform's escaping serves the file manager: a space, "=", "&",
    // "?", "+" and ";" escaped, the reverse refusing broken UTF-8.
    using zvplatform::PlatformString;
    EXPECT_EQ(u"a%20b%3Dc%26d%3Fe%2Bf%3Bg",
              PlatformString(u"a b=c&d?e+f;g").stringByAddingAllPercentEscapesUsingUTF8Encoding().units());
    EXPECT_EQ(u"%C3%A9", PlatformString(u"\u00e9").stringByAddingAllPercentEscapesUsingUTF8Encoding().units());
    EXPECT_EQ(u"a b\u00e9", PlatformString(u"a%20b%C3%A9").stringByReplacingPercentEscapesUsingUTF8Encoding().units());
    EXPECT_TRUE(PlatformString(u"%C3").stringByReplacingPercentEscapesUsingUTF8Encoding().isNone());
    EXPECT_TRUE(PlatformString(u"%FF%FE").stringByReplacingPercentEscapesUsingUTF8Encoding().isNone());
}

TEST(Base64Encoder, AgainstPythonAndTheStopRule)
{
    ShellHome home;
    Base64Encoder coder;
    std::mt19937 random(11);
    std::ostringstream script;
    script << "import base64\n";
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t n : {0, 1, 2, 3, 4, 5, 57, 58, 59, 1000})
    {
        std::vector<uint8_t> bytes(n);
        for (auto& b : bytes)
            b = uint8_t(random());
        inputs.push_back(bytes);
        script << "print(base64.b64encode(bytes([";
        for (uint8_t b : bytes)
            script << int(b) << ",";
        script << "])).decode())\n";
    }
    std::istringstream expected(python(script.str(), home.root));
    for (const auto& bytes : inputs)
    {
        std::string line;
        std::getline(expected, line);
        EXPECT_EQ(line, coder.encodeBase64(bytes));
        EXPECT_EQ(bytes, coder.decodeBase64(line));
    }

    auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
    // Stops at the first "=" or foreign character, a line break included.
    EXPECT_EQ("abc", text(coder.decodeBase64("YWJj\nZGVm")));
    EXPECT_EQ("abc", text(coder.decodeBase64("YWJj=ZGVm")));
    EXPECT_EQ("abc", text(coder.decodeBase64("YWJj*ZGVm")));
    // Last groups of 2 and 3 characters give 1 and 2 bytes; a single one nothing.
    EXPECT_EQ("a", text(coder.decodeBase64("YQ")));
    EXPECT_EQ("ab", text(coder.decodeBase64("YWI")));
    EXPECT_EQ("abc", text(coder.decodeBase64("YWJjZ")));
    EXPECT_EQ("", text(coder.decodeBase64("")));
}

TEST(ISO8601DateFormatter, TheFiveFormsAgainstPython)
{
    using ISO8601DateFormatter::dateFromISO8601DateString;
    struct Case
    {
        std::u16string text;
        const char* python; // the same instant in a form fromisoformat reads; null: no date
    };
    const Case cases[] = {
        {u"2024-03-05T10:20:30+01:00", "2024-03-05T10:20:30+01:00"},
        {u"2024-03-05T10:20:30-0730", "2024-03-05T10:20:30-07:30"},
        {u"2024-03-05T10:20:30.250+01:00", "2024-03-05T10:20:30.250+01:00"},
        {u"2024-03-05T10-20-30+01:00", "2024-03-05T10:20:30+01:00"},
        {u"2024-03-05 10:20:30 +02:00", "2024-03-05 10:20:30+02:00"},
        {u"1999-12-31T23:59:59Z", "1999-12-31T23:59:59+00:00"},
        {u"2024-03-05", nullptr},
        {u"2024-03-05T10:20", nullptr},
        {u"2024-03-05T10:20:30", nullptr},
        {u"not a date", nullptr},
        {u"", nullptr},
    };
    ShellHome home;
    std::ostringstream script;
    script << "from datetime import datetime\n";
    for (const Case& c : cases)
        if (c.python)
            script << "print('%.3f' % datetime.fromisoformat('" << c.python << "').timestamp())\n";
    std::istringstream expected(python(script.str(), home.root));
    for (const Case& c : cases)
    {
        const std::optional<double> date = dateFromISO8601DateString(c.text);
        if (!c.python)
        {
            EXPECT_FALSE(date) << u8(c.text);
            continue;
        }
        std::string line;
        std::getline(expected, line);
        ASSERT_TRUE(date) << u8(c.text);
        char ours[64];
        std::snprintf(ours, sizeof ours, "%.3f", *date);
        EXPECT_EQ(line, ours) << u8(c.text);
    }
    EXPECT_EQ(u"", ISO8601DateFormatter::stringFromISO8601DateString(u"2024-03-05", ISO8601DateFormatter::Style::Short,
                                                                   ISO8601DateFormatter::Style::Short));
    EXPECT_FALSE(ISO8601DateFormatter::stringFromISO8601DateString(
                     u"2024-03-05T10:20:30Z", ISO8601DateFormatter::Style::Medium, ISO8601DateFormatter::Style::None)
                     .empty());
}

TEST(Pocketry_Extensions, ColoursAndTheActivityPanelShareTheCharcoal)
{
    EXPECT_EQ((pf::Color{0.2, 0.2, 0.2, 1.0}), Pocketry_Extensions::charcoalAlertColor());
    EXPECT_EQ((pf::Color{0.0, 0.1, 0.35, 1.0}), Pocketry_Extensions::systemBlueAlertColor());
    EXPECT_EQ((pf::Color{50.0 / 255, 79.0 / 255, 133.0 / 255, 1.0}), Pocketry_Extensions::tableControlColor());
    EXPECT_EQ(Pocketry_Extensions::charcoalAlertColor(), ObviousActivityPanel::charcoalAlertColor());
}

namespace {

class Rows : public pf::TableViewDataSource, public pf::Object
{
public:
    int tableViewNumberOfRowsInSection(pf::TableView&, int) override { return rows; }
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) override
    {
        return pf::TableViewCell::create(pf::TableViewCell::Style::Default, "row");
    }
    int rows = 30;
};

} // namespace

TEST(ZVTableViewAdditions, FlashIsNSelectionsAndDeselectionsOnTheClock)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::VirtualClock clock;
    clock.install();
    pf::Screen::main().configure(pf::Size{320, 480}, 1);
    pf::Application::shared().reset();
    auto window = pf::Window::create(pg::Rect{0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto table = pf::make<pf::TableView>();
    table->setFrame(pg::Rect{0, 0, 320, 440});
    auto rows = pf::make<Rows>();
    table->setDataSource(rows);
    window->addSubview(table);
    pf::RunLoop::main().runUntilIdle();

    // A visible row: first step after 0.1 s, then every 0.07 s, 2n steps.
    const pf::IndexPath row = pf::IndexPath::indexPathForRowInSection(2, 0);
    ZVTableViewAdditions::flashRowAtIndexPath(*table, row, 2, pf::TableViewScrollPosition::None);
    std::vector<int> selected;
    auto sample = [&] { selected.push_back(table->indexPathForSelectedRow() == row ? 1 : 0); };
    clock.advance(0.099);
    sample();
    clock.advance(0.002); // 0.101: selected
    sample();
    for (int i = 0; i < 4; ++i)
    {
        clock.advance(0.07);
        sample();
    }
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 0, 0}), selected);

    // A row deleted before the delay ends: the flash stops silently.
    ZVTableViewAdditions::flashRowAtIndexPath(*table, pf::IndexPath::indexPathForRowInSection(29, 0), 3,
                                              pf::TableViewScrollPosition::Top);
    rows->rows = 10;
    table->reloadData();
    clock.advance(1);
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // A table taken out of its window stops too.
    ZVTableViewAdditions::flashRowAtIndexPath(*table, row, 1, pf::TableViewScrollPosition::None);
    table->removeFromSuperview();
    clock.advance(1);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    table.reset();
    window.reset();
    pf::Application::shared().reset();
    pf::RunLoop::main().runUntilIdle();
    pf::Clock::install(nullptr);
}

} // namespace formatting_utils_test
