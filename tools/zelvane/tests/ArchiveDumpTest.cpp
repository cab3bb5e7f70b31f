// zelvane archive-dump: a keyed archive and a property list printed value by
// value; anything else, or a damaged archive, one line and exit status 2.
#include "foundation/base/tests/TestTools.h"
#include "platform/store/PfKeyedArchiver.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace archive_dump_test {

// Inserting a std::string writes its whole size, not up to the first zero byte, and binary mode
// leaves the bytes as they are; the cut.zva case needs both. The stream closes on return, so the
// file is complete before runHost reads it.
void write(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

TEST(ArchiveDump, ArchivesAndPropertyLists)
{
    const std::string dir = zvtest::makeTempDir("archivedump");
    pf::KeyedArchiver a;
    a.encodeString("title", u"Budget \u20ac");
    a.encodeValue("sizes", pf::Value(pf::Value::Array{pf::Value(1), pf::Value(2.5)}));
    // Named once so that begin() and end() below come from the same vector.
    const std::vector<uint8_t>& bytes = a.finishEncoding();
    write(dir + "/state.zva", std::string(bytes.begin(), bytes.end()));
    const HostResult archive = runHost({"archive-dump", dir + "/state.zva"});
    EXPECT_EQ(0, archive.status) << archive.err;
    EXPECT_EQ("keyed archive, 0 objects\n"
              "root dictionary 2\n"
              "  \"title\" string \"Budget \\u20ac\"\n"
              "  \"sizes\" array 2\n"
              "    integer 1\n"
              "    real 2.5\n",
              archive.out);

    write(dir + "/list.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                               "<dict><key>on</key><true/><key>when</key><date>2001-01-01T00:00:00Z</date></dict>\n"
                               "</plist>\n");
    const HostResult plist = runHost({"archive-dump", dir + "/list.plist"});
    EXPECT_EQ(0, plist.status) << plist.err;
    // Unlike the archive's heading this one has no object count, and a boolean prints as a bare
    // word without a type in front.
    EXPECT_EQ("property list\nroot dictionary 2\n  \"on\" true\n  \"when\" date 2001-01-01T00:00:00Z\n", plist.out);
}

TEST(ArchiveDump, AnythingElseGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("archivedump");
    // The first three inputs are not recognised at all, page.xml although it is XML; the last
    // three are recognised and then found damaged. cut.zva needs the explicit length 12, since its
    // literal contains zero bytes: it ends right after the count 2 at byte 8, so no objects
    // follow.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"text.txt", "hello", "not an archive or property list"},
        {"empty.zva", "", "not an archive or property list"},
        {"page.xml", "<?xml version=\"1.0\"?><html/>", "not an archive or property list"},
        {"cut.zva", std::string("ZVKA\x01\0\0\0\x02\0\0\0", 12), "damaged archive: object count 2 past the end at byte 8"},
        {"bad.plist", "<plist><integer>x</integer></plist>", "damaged archive: bad integer \"x\""},
        {"broken.plist", "<plist>\n<array>", "damaged archive: not well-formed XML at line 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        write(path, c.bytes);
        const HostResult r = runHost({"archive-dump", path});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: " + path + ": " + c.error + "\n", r.err);
    }
    const HostResult missing = runHost({"archive-dump", dir + "/missing.zva"});
    EXPECT_EQ(2, missing.status);
    EXPECT_EQ("zelvane: " + dir + "/missing.zva: cannot open\n", missing.err);
    // Without a path the verb fails with the same status as for a bad file.
    EXPECT_EQ(2, runHost({"archive-dump"}).status);
}

} // namespace archive_dump_test
