// zelvane cfb-props over the LibreOffice fixture (checked against
// python3-olefile and gsf), a file without property streams, and bad input.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace cfb_props_test {

namespace {

const std::string kDoc = ZV_SOURCE_DIR "/formats/storage/tests/data/props.doc";

// Only builds the name and creates nothing, which lets the bad-input test use it for a path that
// does not exist. The process id keeps parallel runs apart.
std::string tempPath(const char* tag)
{
    return std::string(::testing::TempDir()) + "zv-cfb-props-" + tag + "-" + std::to_string(getpid());
}

// A compound file with one stream of the given name and bytes.
std::string writeFile(const char* tag, const char* streamName, const std::string& bytes)
{
    const std::string path = tempPath(tag);
    FILE* f = std::fopen(path.c_str(), "w+b"); // read back while small streams move
    // Order matters from here on: the stream is written, closed and released while root is open,
    // and root is closed before f, the file it was created in.
    SsrwOORootStorage root;
    root.createInStream(f);
    std::unique_ptr<SsrwOOStgStream> s(root.createStream(streamName));
    // write takes the length by pointer, so it has to be a variable.
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->write(bytes.data(), &n);
    s->close(false);
    s.reset();
    root.close(false);
    std::fclose(f);
    return path;
}

TEST(CfbProps, LibreOfficeFileAgreesWithOlefileAndGsf)
{
    HostResult r = runHost({"cfb-props", kDoc});
    ASSERT_EQ(r.status, 0) << r.err;
    // Lines are searched for, so other properties and their order do not matter here. Summary
    // lines have a dash where user lines have a property name. The full listing goes to
    // olefile_props.py further down.
    for (const char* line : {"summary\t1\t-\t2\t-535\n", "summary\t2\t-\t30\tQuarterly Report\n",
                             "summary\t4\t-\t30\tAda Lovelace\n", "summary\t12\t-\t64\t2021-03-04T05:06:07Z\n",
                             "user\t2\tCompany\t30\tZelvane Test Works\n", "user\t4\tReviewed\t5\t42\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string listing = tempPath("listing");
    // The temporary closes at the end of the statement, so the listing is complete before Python
    // opens it.
    std::ofstream(listing) << r.out;
    HostResult check = runProgram(ZV_PYTHON, {ZV_SOURCE_DIR "/formats/storage/tests/olefile_props.py", "check", kDoc, listing});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    std::remove(listing.c_str());
}

TEST(CfbProps, NoPropertyStreamsPrintsNothing)
{
    const std::string path = writeFile("plain", "Data", "hello");
    HostResult r = runHost({"cfb-props", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::remove(path.c_str());
}

// A summary set of more properties than a caller may put (41) is read
// whole, as olefile and LibreOffice read it.
TEST(CfbProps, SetOfFortyOnePropertiesIsListedWhole)
{
    // The lengths are given because the literals hold zero bytes. 8 and 20 bytes make 28, and the
    // next 20 bring the section to byte 48, the 0x30 near the end of that block; a longer header
    // must change it too.
    std::string stream("\xFE\xFF\0\0\x05\0\x02\0", 8);
    stream += std::string(20, '\0');
    stream[24] = 1;
    stream += std::string("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9\x30\0\0\0", 20);
    // Appends the low byte first: 664, or 0x298, becomes 98 02 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            stream.push_back(static_cast<char>(v >> (8 * i)));
    };
    const uint32_t count = 41;
    // Section size: 8 bytes for size and count, then 8 for each index pair and 8 for each value,
    // so 8 + 16 * 41 = 664.
    u32(8 + 16 * count);
    u32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        u32(100 + i);
        // Offsets count from the start of the section and skip its head and the whole index: the
        // first value is at 8 + 328 = 336, the last at 656, and it ends at 664, the size given
        // above.
        u32(8 + 8 * count + 8 * i);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        u32(3); // VT_I4
        u32(i);
    }
    const std::string many = writeFile("many", "\x05SummaryInformation", stream);
    HostResult r = runHost({"cfb-props", many});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 41) << r.out;
    // The last property has id 100 + 40 and value 40, so finding it shows that reading did not
    // stop early.
    EXPECT_NE(r.out.find("summary\t140\t-\t3\t40\n"), std::string::npos) << r.out;
    std::remove(many.c_str());
}

TEST(CfbProps, BadInputIsOneLineAndStatus2)
{
    const std::string missing = tempPath("missing");
    struct Case { std::string path, message; };
    // An empty message means that only the path prefix and the single line are checked, not the
    // wording.
    const Case cases[] = {
        {ZV_SOURCE_DIR "/README.md", ""},
        {missing, missing + ": cannot open"},
    };
    for (const Case& c : cases)
    {
        HostResult r = runHost({"cfb-props", c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("zelvane: " + c.path + ": ", 0), 0u) << r.err;
        if (!c.message.empty())
        {
            EXPECT_EQ(r.err, "zelvane: " + c.message + "\n");
        }
    }
}

} // namespace

}  // namespace cfb_props_test
