// WebDAV items over a small tree made by the test: confined paths, the
// property tables, listings by depth with "._" companions and locks, and
// the multistatus text read back by Python's ElementTree.
#include "apps/wifi-server/dav/HTTPWebDavItem.h"
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/tests/WifiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture for every test below. GoogleTest builds a new object for each test, so a lock added in
// one test is not held in the next. The tree is read through items and, in places, checked against
// the file system directly.
class DavTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Parents are made before children, since mkdir creates one level at a time. Every entry
        // made here matters to the exact sets in the listing tests: adding one means updating
        // those sets.
        const std::string r = folder.root;
        mkdir((r + "/Docs").c_str(), 0700);
        mkdir((r + "/Docs/Sub").c_str(), 0700);
        mkdir((r + "/Zelvane").c_str(), 0700);
        mkdir((r + "/Zelvane/Private").c_str(), 0700);
        WifiFolder::write(r + "/Zelvane/Private/ServerSettings.txt", "secret");
        WifiFolder::write(r + "/Zelvane/Other.txt", "o");
        WifiFolder::write(r + "/a.txt", "hello");
        WifiFolder::write(r + "/._a.txt", "fork");
        WifiFolder::write(r + "/Plan?2.doc", "p");
        // This file is on disk, yet the tests expect it to be reported as absent and left out of
        // listings.
        WifiFolder::write(r + "/.zv-upload-1", "partial");
        // Two documents with companions, so that one pair can be locked through the document and
        // the other through its "._" file.
        WifiFolder::write(r + "/Docs/Sub/Report.doc", "rrr");
        WifiFolder::write(r + "/Docs/Sub/._Report.doc", "f");
        WifiFolder::write(r + "/Docs/Sub/Other.doc", "o");
        WifiFolder::write(r + "/Docs/Sub/._Other.doc", "f");
        // Both links lead to places that really exist, so a lookup that followed them would
        // succeed: "/escape/etc/passwd" would reach /etc/passwd. Neither link may show up in a
        // listing.
        symlink("/", (r + "/escape").c_str());
        symlink("/etc", (r + "/Docs/etc").c_str());
    }
    // Items get the address of the fixture's lock manager, so they must not outlive the fixture. A
    // null table leaves only percent-escaping of names.
    std::unique_ptr<HTTPWebDavItem> item(const std::string& target, const DavNameTable* table = nullptr)
    {
        return std::make_unique<HTTPWebDavItem>(target, folder.root, &locks, table);
    }
    // The hrefs a PROPFIND answers.
    std::set<std::string> hrefs(const std::string& target, const char* depth)
    {
        std::set<std::string> out;
        std::vector<std::unique_ptr<HTTPWebDavItem>> list;
        auto i = item(target);
        EXPECT_TRUE(i->generateHttpWebDavItemsList(list, HTTPWebDavItem::depthOfHeader(std::string(depth))));
        for (auto& e : list)
            out.insert(e->urlString());
        // The set silently merges equal hrefs, so its size is compared with the list's to catch an
        // item that was listed twice.
        EXPECT_EQ(out.size(), list.size()) << "an item listed twice";
        return out;
    }
    // Builds the answer as a string. An empty body passes a null request, which selects the
    // default properties, and a null depth stands for a request without a Depth header.
    std::string multistatus(const std::string& target, const std::string& body, const char* depth)
    {
        auto ms = XMLNode::make("multistatus", "DAV:", "D");
        ms->addVisibleNamespace("DAV:", "D");
        // Kept in a local because the call below receives only the raw pointer.
        std::shared_ptr<XMLNode> request = body.empty() ? nullptr : parseDavXml(body);
        EXPECT_TRUE(item(target)->generatePropfindResponseXmlNode(*ms, request.get(),
                                                                  depth ? std::optional<std::string>(depth)
                                                                        : std::nullopt));
        return XMLSerializer::serializeXMlNode(*ms);
    }
    WifiFolder folder;
    ResourcesLockManager locks;
};

TEST_F(DavTree, RefusesAndHidesPathsOutsideTheFolder)
{
    // Two outcomes are told apart. Refused targets are malformed: a ".." or "." segment, an empty
    // segment, a missing leading slash, an encoded slash, a backslash, a NUL, or a byte such as
    // 0xFF that UTF-8 never contains. The others are well formed but hidden, so they look like
    // missing files.
    const struct
    {
        const char* target;
        bool refused;
    } cases[] = {
        {"/../x", true},          {"/a/../../x", true},      {"/a%2Fb", true},   {"/%00", true},
        {"/a\\b", true},          {"/a%5Cb", true},          {"//a.txt", true},  {"/./a.txt", true},
        {"/%2E%2E/x", true},      {"relative", true},        {"/%FF", true},     {"/escape", false},
        {"/escape/etc/passwd", false}, {"/Docs/etc/passwd", false}, {"/zelvane/PRIVATE/x", false},
        {"/Zelvane/Private", false}, {"/.zv-upload-1", false},
    };
    for (const auto& c : cases) {
        auto i = item(c.target);
        EXPECT_EQ(i->isRefused(), c.refused) << c.target;
        EXPECT_FALSE(i->isExists()) << c.target;
        EXPECT_FALSE(i->attributes()) << c.target;
    }
    // The private check ignores case and also covers a name that does not exist below the folder.
    // Its sibling Other.txt stays visible.
    EXPECT_TRUE(item("/zelvane/PRIVATE/x")->isPrivate());
    EXPECT_TRUE(item("/Zelvane/Private/ServerSettings.txt")->isPrivate());
    EXPECT_FALSE(item("/Zelvane/Other.txt")->isPrivate());
    EXPECT_TRUE(item("/Zelvane/Other.txt")->isExists());
    // Good paths keep their folder open for the handler.
    auto good = item("/Docs/Sub/Report.doc");
    EXPECT_TRUE(good->isExists());
    EXPECT_GE(good->parentFd(), 0);
    EXPECT_EQ(good->absolutePath(), folder.root + "/Docs/Sub/Report.doc");
    // The file is not there yet, but its folder is, so the parent descriptor is open and the new
    // name is already decoded, with %20 turned into a space.
    auto fresh = item("/Docs/New%20File.doc");
    EXPECT_FALSE(fresh->isExists());
    EXPECT_GE(fresh->parentFd(), 0);
    EXPECT_EQ(fresh->fileName(), "New File.doc");
}

TEST_F(DavTree, NamesThroughTheClientTable)
{
    const DavNameTable* mini = HTTPWebDavItem::itemNameEncodingDictionaryForUserAgent("Microsoft-WebDAV-MiniRedir/10.0");
    // Fatal on failure, because with a null table the checks below would test plain
    // percent-decoding instead.
    ASSERT_TRUE(mini);
    // Percent-decoding comes first, then the table: "Plan%23!2.doc" becomes "Plan#!2.doc", and
    // "#!" then gives "?". The url string runs the same steps backwards, so the client gets its
    // own spelling back.
    auto plan = item("/Plan%23!2.doc", mini);
    EXPECT_TRUE(plan->isExists());
    EXPECT_EQ(plan->fileName(), "Plan?2.doc");
    EXPECT_EQ(plan->urlString(), "/Plan%23!2.doc");
    // "##" stands for one "#", while a lone "#" at the end and an unknown pair such as "#z" are
    // kept as they are.
    EXPECT_EQ(DavPath::decodeName("a##b#", mini), "a#b#");
    EXPECT_EQ(DavPath::decodeName("#zq", mini), "#zq");
    // A table escape that yields a backslash is refused like one.
    EXPECT_TRUE(item("/a%23-b", mini)->isRefused());
    EXPECT_FALSE(HTTPWebDavItem::itemNameEncodingDictionaryForUserAgent("curl/8"));
    // Without a table the name is percent-escaped only.
    EXPECT_EQ(item("/Plan%3F2.doc")->urlString(), "/Plan%3F2.doc");
}

TEST_F(DavTree, PropertyTables)
{
    auto file = item("/a.txt");
    struct stat st;
    ASSERT_EQ(stat((folder.root + "/a.txt").c_str(), &st), 0);
    // The "-" fallback makes a missing property differ from one that is present but empty, as
    // resourcetype is for a file.
    EXPECT_EQ(file->propertyValue("getcontentlength").value_or("-"), "5");
    EXPECT_EQ(file->propertyValue("getcontenttype").value_or("-"), "text/plain");
    // The tag: inode, size and modification time in nanoseconds, in hexadecimal.
    char tag[64];
    // The size 5 reads the same in hexadecimal. The time is one number, seconds times 10^9 plus
    // nanoseconds: 1 s and 5 ns give 1000000005, or 3b9aca05. Two 16-digit numbers with the
    // punctuation and the NUL need 38 bytes, so 64 are enough.
    std::snprintf(tag, sizeof tag, "\"%llx-5-%llx\"", static_cast<unsigned long long>(st.st_ino),
                  static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull + st.st_mtim.tv_nsec);
    EXPECT_EQ(file->propertyValue("getetag").value_or("-"), tag);
    EXPECT_EQ(file->propertyValue("resourcetype").value_or("-"), "");
    // An HTTP date has a fixed width of 29 characters, as in "Sun, 06 Nov 1994 08:49:37 GMT".
    EXPECT_EQ(file->propertyValue("getlastmodified").value_or("-").size(), 29u);
    EXPECT_FALSE(file->propertyValue("displayname"));
    auto dir = item("/Docs");
    EXPECT_FALSE(dir->propertyValue("getcontentlength"));
    EXPECT_EQ(dir->propertyValue("getcontenttype").value_or("-"), "httpd/unix-directory");
    EXPECT_EQ(dir->propertyValue("resourcetype").value_or("-"), "collection");
    // A folder's url ends in a slash even when the target came without one.
    EXPECT_EQ(dir->urlString(), "/Docs/");
}

TEST_F(DavTree, ListingsByDepth)
{
    EXPECT_EQ(hrefs("/", "0"), (std::set<std::string>{"/"}));
    // A depth other than "0", "1" or "infinity" falls back to the item alone. The match is exact,
    // so "Infinity" below does too.
    EXPECT_EQ(hrefs("/", "2"), (std::set<std::string>{"/"}));
    // At depth 1 the "._" file is listed without any lock.
    EXPECT_EQ(hrefs("/", "1"), (std::set<std::string>{"/", "/Docs/", "/Zelvane/", "/a.txt", "/._a.txt",
                                                      "/Plan%3F2.doc"}));
    EXPECT_EQ(hrefs("/a.txt", "1"), (std::set<std::string>{"/a.txt"}));
    // Deeper levels list "._" files only while they or their document are locked.
    const std::set<std::string> all = {"/", "/Docs/", "/Docs/Sub/", "/Docs/Sub/Report.doc", "/Docs/Sub/Other.doc",
                                       "/Zelvane/", "/Zelvane/Other.txt", "/a.txt", "/._a.txt", "/Plan%3F2.doc"};
    EXPECT_EQ(hrefs("/", "infinity"), all);
    EXPECT_EQ(hrefs("/", "Infinity"), (std::set<std::string>{"/"}));
    // One lock is on the document and the other on the companion itself; either is enough to bring
    // the "._" file into the listing.
    locks.addResourceLockItemForAbsolutePath(folder.root + "/Docs/Sub/Report.doc", "DeviceReceptionist", true);
    locks.addResourceLockItemForAbsolutePath(folder.root + "/Docs/Sub/._Other.doc", "DeviceReceptionist", true);
    std::set<std::string> locked = all;
    locked.insert("/Docs/Sub/._Report.doc");
    locked.insert("/Docs/Sub/._Other.doc");
    EXPECT_EQ(hrefs("/", "infinity"), locked);
}

TEST_F(DavTree, TooManyItemsForDepthInfinity)
{
    const std::string many = folder.root + "/Docs/Many";
    mkdir(many.c_str(), 0700);
    // These files alone reach the limit, so the rest of the tree pushes a full walk from the root
    // over it.
    for (size_t i = 0; i < HTTPWebDavItem::kMaxListedItems; ++i)
        WifiFolder::write(many + "/f" + std::to_string(i), "");
    std::vector<std::unique_ptr<HTTPWebDavItem>> list;
    EXPECT_FALSE(item("/")->generateHttpWebDavItemsList(list, -1));
    auto ms = XMLNode::make("multistatus", "DAV:", "D");
    EXPECT_FALSE(item("/")->generatePropfindResponseXmlNode(*ms, nullptr, std::string("infinity")));
    // A failed answer leaves the node empty, with no partial list of responses.
    EXPECT_FALSE(ms->hasChildren());
    // Depth 1 of the big folder itself is still answered.
    list.clear();
    EXPECT_TRUE(item("/Docs/Many")->generateHttpWebDavItemsList(list, 1));
    // The extra one is the folder itself.
    EXPECT_EQ(list.size(), HTTPWebDavItem::kMaxListedItems + 1);
}

TEST_F(DavTree, MultistatusText)
{
    const std::string text = multistatus("/Docs", "", nullptr);
    const std::string prefix = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<D:multistatus xmlns:D=\"DAV:\"><D:response>"
                               "<D:href>/Docs/</D:href><D:propstat><D:prop><D:getcontenttype>httpd/unix-directory"
                               "</D:getcontenttype><D:getlastmodified>";
    // The modification date varies from run to run, so only the text before and after it is
    // compared.
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    const std::string suffix = "</D:getlastmodified><D:resourcetype><D:collection /></D:resourcetype></D:prop>"
                               "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>";
    // Without this the unsigned subtraction below could wrap and make substr throw.
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;

    const std::string asked = "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getcontentlength/><D:displayname/>"
                              "</D:prop></D:propfind>";
    const std::string dir = multistatus("/Docs", asked, "0");
    // A folder has neither property, so both share one 404 block and no 200 block is written. For
    // the file below they split, the length under 200 and the name under 404.
    EXPECT_NE(dir.find("<D:propstat><D:prop><D:getcontentlength /><D:displayname /></D:prop><D:status>"
                       "HTTP/1.1 404 NOT FOUND</D:status></D:propstat>"),
              std::string::npos)
        << dir;
    EXPECT_EQ(dir.find("200 OK"), std::string::npos);
    const std::string file = multistatus("/a.txt", asked, "0");
    EXPECT_NE(file.find("<D:prop><D:getcontentlength>5</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("<D:prop><D:displayname /></D:prop><D:status>HTTP/1.1 404 NOT FOUND"), std::string::npos);
    // A text "prop" before the list (some other element's value) asks for
    // nothing: the list is still the element's.
    const std::string decoy = multistatus("/a.txt",
                                          "<D:propfind xmlns:D=\"DAV:\"><D:x>prop</D:x><D:prop><D:getcontentlength/>"
                                          "</D:prop></D:propfind>",
                                          "0");
    EXPECT_NE(decoy.find("<D:prop><D:getcontentlength>5</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK"),
              std::string::npos)
        << decoy;
    // getlastmodified belongs to the defaults, so its absence shows that the named list was used.
    EXPECT_EQ(decoy.find("getlastmodified"), std::string::npos) << decoy;
    // A file's defaults carry its entity tag, a folder's none.
    const std::string tag = "<D:getetag>" + HTTPWebDavItem("/a.txt", folder.root, nullptr, nullptr)
                                                .propertyValue("getetag").value_or("-") + "</D:getetag>";
    EXPECT_NE(multistatus("/a.txt", "", "0").find("</D:getlastmodified>" + tag + "<D:resourcetype />"),
              std::string::npos)
        << multistatus("/a.txt", "", "0");
    EXPECT_EQ(multistatus("/Docs", "", "0").find("getetag"), std::string::npos);
}

TEST_F(DavTree, ElementTreeReadsTheAnswer)
{
    const std::string body = "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/><D:resourcetype/></D:prop></D:propfind>";
    const std::string text = multistatus("/", body, "1");
    // Written beside the served folder, not in it: a new file inside would change the root's
    // modification time, and the tag already in the answer for "/" would no longer match.
    const std::string path = folder.root + "/../" + std::string("zv-dav-answer-") + std::to_string(getpid()) + ".xml";
    WifiFolder::write(path, text);
    // The script works out each tag from its own stat call, independently of the C++ code. It
    // strips the leading slash because os.path.join drops the root when the second part is
    // absolute.
    const std::string script =
        "import os, sys, xml.etree.ElementTree as E\n"
        "root, answer = sys.argv[1], sys.argv[2]\n"
        "n = {\"D\": \"DAV:\"}\n"
        "for r in E.parse(answer).getroot().findall(\"D:response\", n):\n"
        "    href = r.find(\"D:href\", n).text\n"
        "    st = r.find(\"D:propstat/D:status\", n).text\n"
        "    coll = r.find(\"D:propstat/D:prop/D:resourcetype/D:collection\", n) is not None\n"
        "    etag = r.find(\"D:propstat/D:prop/D:getetag\", n).text\n"
        "    from urllib.parse import unquote\n"
        "    p = os.path.join(root, unquote(href).lstrip(\"/\"))\n"
        "    s = os.stat(p)\n"
        "    tag = '\"%x-%x-%x\"' % (s.st_ino, s.st_size, s.st_mtime_ns)\n"
        "    ok = etag == tag and coll == os.path.isdir(p) and st == \"HTTP/1.1 200 OK\"\n"
        "    ok = ok and (href.endswith(\"/\") == os.path.isdir(p))\n"
        "    print(href, \"ok\" if ok else \"BAD\")\n";
    WifiFolder::write(path + ".py", script);
    std::string out;
    // If Python cannot be started, the output stays empty and the comparison at the end fails.
    if (FILE* p = popen(("/usr/bin/python3 " + path + ".py " + folder.root + " " + path).c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    unlink(path.c_str());
    unlink((path + ".py").c_str());
    std::set<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        // When the last line has no newline, end is npos; substr then takes the rest and the next
        // step ends the loop.
        lines.insert(out.substr(start, end - start));
        start = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(lines, (std::set<std::string>{"/ ok", "/Docs/ ok", "/Zelvane/ ok", "/a.txt ok", "/._a.txt ok",
                                            "/Plan%3F2.doc ok"}))
        << out << text;
}

} // namespace
