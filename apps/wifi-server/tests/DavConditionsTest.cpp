// Resumed transfers and conditional requests over the wire: a resumed
// download never joins two versions of a file, a partial PUT never cuts a
// file, If-Unmodified-Since guards changes; the upload form's report of
// the files it did not store as sent; a full disk under COPY; the default
// properties' entity tag.
#include "apps/wifi-server/dav/HTTPDate.h"
#include "apps/wifi-server/tests/DavTestSupport.h"
#include "tools/zelvane/tests/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// A new file (a new inode, as a save makes) with the modification time given.
void placeVersion(const std::string& path, const std::string& content, time_t when)
{
    WifiFolder::write(path + ".next", content);
    ASSERT_EQ(std::rename((path + ".next").c_str(), path.c_str()), 0);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string percentEncoded(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            out += char(c);
        else
            out += std::string("%") + hex[c >> 4] + hex[c & 15];
    return out;
}

// A browser's upload form: the names part (percent-encoded, one a line),
// then one file part per content.
std::string uploadForm(const std::vector<std::string>& names, const std::vector<std::string>& contents)
{
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : "%0A") + percentEncoded(n);
    std::string b = "--Qq\r\nContent-Disposition: form-data; name=\"encoded_file_names\"\r\n\r\n" + list + "\r\n";
    for (const std::string& c : contents)
        b += "--Qq\r\nContent-Disposition: form-data; name=\"datafile[]\"; filename=\"f\"\r\n"
             "Content-Type: application/octet-stream\r\n\r\n" + c + "\r\n";
    return b + "--Qq--\r\n";
}

} // namespace

TEST(DavConditions, ResumedDownloadGoesOnOnlyFromItsOwnVersion)
{
    DavFixture f;
    const std::string path = f.docs("/r.bin");
    const std::string v1(1000, 'o');
    std::string v2;
    for (int i = 0; i < 1000; ++i)
        v2 += char('a' + i % 26);
    placeVersion(path, v1, 1700000000);
    const DavAnswer first = f.request("GET", "/r.bin", {{"Range", "bytes=0-499"}});
    ASSERT_EQ(first.status, 206);
    const std::string oldTag = first.header("ETag").value_or(""), oldDate = first.header("Last-Modified").value_or("");
    EXPECT_EQ(oldDate, "Tue, 14 Nov 2023 22:13:20 GMT");
    // The file is replaced while the download is broken off.
    placeVersion(path, v2, 1700000100);
    const DavAnswer head = f.request("HEAD", "/r.bin");
    const std::string newTag = head.header("ETag").value_or("");
    ASSERT_NE(newTag, oldTag);
    ASSERT_EQ(head.header("Last-Modified"), "Tue, 14 Nov 2023 22:15:00 GMT");
    struct Case
    {
        std::string validator;
        int status; // 200: the whole new file; 206: its bytes from 500
    } cases[] = {
        {oldTag, 200},
        {oldDate, 200},
        {"W/" + newTag, 200},                     // a weak tag never matches
        {"Tue, 14 Nov 2023 22:15:01 GMT", 200},  // a date not exactly the file's
        {"Tue, 14 Nov 2023 22:14:59 GMT", 200},
        {"yesterday", 200},
        {"\"other\"", 200},
        {newTag, 206},
        {"Tue, 14 Nov 2023 22:15:00 GMT", 206},
        {"Tuesday, 14-Nov-23 22:15:00 GMT", 206}, // the same date in the older forms
        {"Tue Nov 14 22:15:00 2023", 206},
    };
    for (const Case& c : cases) {
        const DavAnswer a = f.request("GET", "/r.bin", {{"Range", "bytes=500-"}, {"If-Range", c.validator}});
        EXPECT_EQ(a.status, c.status) << c.validator;
        if (c.status == 200) {
            EXPECT_EQ(a.body, v2) << c.validator;
            EXPECT_FALSE(a.header("Content-Range")) << c.validator;
        } else {
            EXPECT_EQ(a.body, v2.substr(500)) << c.validator;
            EXPECT_EQ(a.header("Content-Range"), "bytes 500-999/1000") << c.validator;
        }
    }
    // Without If-Range the range is served as asked.
    EXPECT_EQ(f.request("GET", "/r.bin", {{"Range", "bytes=500-"}}).status, 206);
}

// "If-Modified-Since" answers 304 when the file was not changed after the
// date, in any of the three date forms; a date that cannot be read or that
// lies past the server's clock is ignored, as is the date beside an
// "If-None-Match" and for any method but GET and HEAD.
TEST(DavConditions, IfModifiedSinceComparesDates)
{
    DavFixture f;
    // Tue, 14 Nov 2023 22:13:20 GMT
    placeVersion(f.docs("/d.txt"), "dated", 1700000000);
    const DavAnswer first = f.request("GET", "/d.txt");
    const std::string tag = first.header("ETag").value_or("");
    ASSERT_EQ(first.header("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
    struct Case
    {
        const char* method;
        std::string since;
        HTTPHeaders more;
        int status;
    } cases[] = {
        {"GET", "Tue, 14 Nov 2023 22:13:20 GMT", {}, 304},  // its own Last-Modified
        {"GET", "Wed, 15 Nov 2023 08:00:00 GMT", {}, 304},  // later
        {"GET", "Tuesday, 14-Nov-23 22:13:20 GMT", {}, 304}, // the older forms
        {"GET", "Sat Dec  2 10:00:00 2023", {}, 304},
        {"GET", "  Wed, 15 Nov 2023 08:00:00 GMT ", {}, 304},
        {"HEAD", "Wed, 15 Nov 2023 08:00:00 GMT", {}, 304},
        {"GET", "Wed, 15 Nov 2023 08:00:00 GMT", {{"Range", "bytes=0-1"}}, 304},
        {"GET", "Tue, 14 Nov 2023 22:13:19 GMT", {}, 200}, // earlier: changed since
        {"GET", "Mon, 13 Nov 2023 10:00:00 GMT", {{"Range", "bytes=0-1"}}, 206},
        {"GET", "Fri, 01 Jan 2100 00:00:00 GMT", {}, 200}, // past the server's clock
        {"GET", "yesterday", {}, 200},
        {"GET", "Wed, 15 Nov 2023 08:00:00", {}, 200},
        {"HEAD", "Tue, 14 Nov 2023 22:13:19 GMT", {}, 200},
        {"GET", "Wed, 15 Nov 2023 08:00:00 GMT", {{"If-None-Match", "\"other\""}}, 200},
        {"GET", "Mon, 13 Nov 2023 10:00:00 GMT", {{"If-None-Match", tag}}, 304},
        {"PUT", "Wed, 15 Nov 2023 08:00:00 GMT", {}, 204},
    };
    for (const Case& c : cases) {
        HTTPHeaders h = c.more;
        h.push_back({"If-Modified-Since", c.since});
        const bool put = std::string(c.method) == "PUT";
        const DavAnswer a = f.request(c.method, "/d.txt", h, put ? "dated" : "");
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.since;
        if (a.status == 304) {
            EXPECT_EQ(a.body, "") << c.since;
            // No length or type of its own: a cache would take them for
            // the file's.
            EXPECT_FALSE(a.header("Content-Length")) << c.since;
            EXPECT_FALSE(a.header("Content-Type")) << c.since;
            EXPECT_EQ(a.header("ETag"), tag) << c.since;
            EXPECT_EQ(a.header("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT") << c.since;
        } else if (!put && std::string(c.method) == "GET") {
            EXPECT_EQ(a.body, c.status == 206 ? "da" : "dated") << c.since;
        }
    }
    // A folder's page is never answered from a client's copy.
    mkdir(f.docs("/Sub").c_str(), 0700);
    EXPECT_EQ(f.request("GET", "/Sub/", {{"If-Modified-Since", httpDateString(double(std::time(nullptr)))}}).status, 200);
}

TEST(DavConditions, PartialPutIsRefusedAndTheFileStaysWhole)
{
    DavFixture f;
    const std::string whole(1000, 'w');
    WifiFolder::write(f.docs("/doc.bin"), whole);
    struct Case
    {
        const char* target;
        const char* range;
        size_t bytes;
    } cases[] = {
        {"/doc.bin", "bytes 500-999/1000", 500},
        {"/doc.bin", "bytes 0-499/*", 500},
        {"/doc.bin", "bytes 0-999/1000", 1000},
        {"/new.bin", "bytes 500-999/1000", 500},
    };
    for (const Case& c : cases) {
        const DavAnswer a = f.request("PUT", c.target, {{"Content-Range", c.range}}, std::string(c.bytes, 'p'));
        EXPECT_EQ(a.status, 400) << c.target << " " << c.range;
    }
    EXPECT_EQ(WifiFolder::read(f.docs("/doc.bin")), whole);
    EXPECT_EQ(davNames(f.docs()), "doc.bin ");
    // The connection goes on: a whole PUT after them is stored.
    EXPECT_EQ(f.request("PUT", "/doc.bin", {}, "all").status, 204);
    EXPECT_EQ(WifiFolder::read(f.docs("/doc.bin")), "all");
}

TEST(DavConditions, IfUnmodifiedSinceGuardsChanges)
{
    DavFixture f;
    // Every file changed at Tue, 14 Nov 2023 22:13:20 GMT.
    const time_t changed = 1700000000;
    struct Case
    {
        const char* method;
        const char* value;
        int status;
    } cases[] = {
        {"PUT", "Tue, 14 Nov 2023 22:13:19 GMT", 412},
        {"DELETE", "Tue, 14 Nov 2023 22:13:19 GMT", 412},
        {"PUT", "Tuesday, 14-Nov-23 22:00:00 GMT", 412},
        {"DELETE", "Tue Nov 14 22:13:19 2023", 412},
        {"MOVE", "Mon, 13 Nov 2023 10:00:00 GMT", 412},
        {"GET", "Mon, 13 Nov 2023 10:00:00 GMT", 412},
        {"PUT", "Tue, 14 Nov 2023 22:13:20 GMT", 204},
        {"DELETE", "Wed, 15 Nov 2023 00:00:00 GMT", 200},
        // A date that cannot be read is ignored.
        {"PUT", "yesterday", 204},
        {"DELETE", "Tue, 14 Nov 2023 22:13:19", 200},
        {"PUT", "Tue, 31 Feb 2023 22:13:19 GMT", 204},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "/f" + std::to_string(n++) + ".txt";
        placeVersion(f.docs(name), "old", changed);
        HTTPHeaders h = {{"If-Unmodified-Since", c.value}};
        if (std::string(c.method) == "MOVE")
            h.push_back({"Destination", f.url(name + ".moved")});
        const DavAnswer a = f.request(c.method, name, h, std::string(c.method) == "PUT" ? "new" : "");
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.value;
        struct stat st;
        const bool there = stat(f.docs(name).c_str(), &st) == 0;
        if (c.status == 412) {
            EXPECT_TRUE(there && WifiFolder::read(f.docs(name)) == "old") << c.method << " " << c.value;
            EXPECT_EQ(st.st_mtime, changed) << c.method << " " << c.value;
        } else if (std::string(c.method) == "PUT") {
            EXPECT_EQ(WifiFolder::read(f.docs(name)), "new") << c.value;
        } else {
            EXPECT_FALSE(there) << c.method << " " << c.value;
        }
    }
    // If-Match, when sent, decides in its place; a missing file has no date.
    placeVersion(f.docs("/m.txt"), "old", changed);
    const std::string tag = f.request("HEAD", "/m.txt").header("ETag").value_or("");
    EXPECT_EQ(f.request("PUT", "/m.txt", {{"If-Match", tag}, {"If-Unmodified-Since", "Mon, 13 Nov 2023 10:00:00 GMT"}},
                        "new")
                  .status,
              204);
    EXPECT_EQ(f.request("PUT", "/none.txt", {{"If-Unmodified-Since", "Mon, 13 Nov 2023 10:00:00 GMT"}}, "x").status,
              201);
}

TEST(DavConditions, UploadFormSaysWhichFilesItRefusedAndWhy)
{
    DavFixture f;
    mkdir(f.docs("/In").c_str(), 0700);
    const HTTPHeaders type = {{"Content-Type", "multipart/form-data; boundary=Qq"}};
    std::string japanese; // 100 characters of 3 bytes: 300 bytes and the extension
    for (int i = 0; i < 50; ++i)
        japanese += "\xE8\xB3\x87\xE6\x96\x99"; // 資料
    japanese += ".docx";
    const std::string replacement = "\xEF\xBF\xBD";
    const std::string path = "The name is a path through folders, not a file name.";

    struct Case
    {
        std::vector<std::string> names;
        size_t files;
        int status;
        std::vector<std::string> said; // in the page, in this order
        std::string stored;            // the folder afterwards
    } cases[] = {
        {{"good.txt", "../x"}, 2, 200, {"<b>../x</b>: " + path}, "good.txt "},
        {{"a/b", ".", std::string("z\0z", 3), ".zv-upload-x", ".."},
         5,
         400,
         {"<b>a/b</b>: " + path, "<b>.</b>: This is not a file name.",
          "<b>z" + replacement + "z</b>: The name holds a character that file names cannot hold.",
          "<b>.zv-upload-x</b>: Names that begin with .zv-upload-, .zv-download- or .zv-copy- are kept for files in progress.",
          "<b>..</b>: This is not a file name."},
         "good.txt "},
        {{"one.txt"}, 2, 200, {"<b>f</b>: The form sent no name for this file."}, "good.txt one.txt "},
        {{japanese}, 1, 200, {"The name was too long for this folder, so it was stored as <b>"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> contents;
        for (size_t i = 0; i < c.files; ++i)
            contents.push_back("content " + std::to_string(i));
        const DavAnswer a = f.request("POST", "/In", type, uploadForm(c.names, contents));
        const std::string what = c.names.front();
        EXPECT_EQ(a.status, c.status) << what;
        size_t at = a.body.find("<div id=\"uploadreport\">");
        EXPECT_NE(at, std::string::npos) << what << a.body;
        for (const std::string& said : c.said) {
            at = a.body.find(said, at);
            EXPECT_NE(at, std::string::npos) << what << ": " << said << "\n" << a.body;
        }
        // The folder's list follows the report; no upload file stays.
        EXPECT_NE(a.body.find("<ul id=\"filelist\">"), std::string::npos) << what;
        const std::string names = davNames(f.docs("/In"));
        EXPECT_EQ(names.find(".zv-upload-"), std::string::npos) << what << ": " << names;
        if (!c.stored.empty())
        {
            EXPECT_EQ(names, c.stored) << what;
        }
    }
    EXPECT_EQ(WifiFolder::read(f.docs("/In/good.txt")), "content 0");
    EXPECT_EQ(WifiFolder::read(f.docs("/In/one.txt")), "content 0");
    // The long name is cut at a character, its extension kept, to fit.
    std::string shortened;
    for (const auto& e : std::filesystem::directory_iterator(f.docs("/In")))
        if (e.path().extension() == ".docx")
            shortened = e.path().filename().string();
    ASSERT_FALSE(shortened.empty()) << davNames(f.docs("/In"));
    EXPECT_LE(shortened.size(), 255u);
    EXPECT_EQ(japanese.compare(0, shortened.size() - 5, shortened, 0, shortened.size() - 5), 0) << shortened;
    EXPECT_EQ((shortened.size() - 5) % 6, 0u) << shortened;
    EXPECT_EQ(WifiFolder::read(f.docs("/In/" + shortened)), "content 0");
    // A name that fits, but not with the "-1" of a name already taken.
    mkdir(f.docs("/Long").c_str(), 0700);
    const std::string longest = std::string(251, 'n') + ".txt";
    WifiFolder::write(f.docs("/Long/" + longest), "taken");
    const DavAnswer again = f.request("POST", "/Long", type, uploadForm({longest}, {"again"}));
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("The name was too long for this folder, so it was stored as <b>" + std::string(236, 'n') +
                              ".txt</b>."),
              std::string::npos)
        << again.body;
    EXPECT_EQ(WifiFolder::read(f.docs("/Long/" + longest)), "taken");
    EXPECT_EQ(WifiFolder::read(f.docs("/Long/" + std::string(236, 'n') + ".txt")), "again");
    // A form without refusals answers the plain folder page.
    const DavAnswer plain = f.request("POST", "/In", type, uploadForm({"plain.txt"}, {"p"}));
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body.find("uploadreport"), std::string::npos);
    EXPECT_EQ(davNames(f.docs()), "In Long ");
}

TEST(DavConditions, CopyOntoAFullDiskIsInsufficientStorage)
{
    DavFixture f;
    const std::string small = f.docs("/Small");
    mkdir(small.c_str(), 0755);
    if (!zvtest::mountSmall(small)) {
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no file system can be mounted here for the full disk";
        GTEST_SKIP() << "no file system can be mounted here for the full disk";
    }
    WifiFolder::write(f.docs("/big.bin"), std::string(400 << 10, 'b'));
    WifiFolder::write(f.docs("/tiny.txt"), "t");
    mkdir(f.docs("/Folder").c_str(), 0755);
    WifiFolder::write(f.docs("/Folder/big.bin"), std::string(400 << 10, 'b'));
    EXPECT_EQ(f.request("COPY", "/tiny.txt", {{"Destination", f.url("/Small/tiny.txt")}}).status, 201);
    EXPECT_EQ(f.request("COPY", "/big.bin", {{"Destination", f.url("/Small/big.bin")}}).status, 507);
    EXPECT_EQ(f.request("COPY", "/Folder", {{"Destination", f.url("/Small/Folder")}}).status, 507);
    // Onto an existing file: it stays as it was.
    EXPECT_EQ(f.request("COPY", "/big.bin", {{"Destination", f.url("/Small/tiny.txt")}}).status, 507);
    EXPECT_EQ(WifiFolder::read(small + "/tiny.txt"), "t");
    // Uploads there are refused as well, and leave nothing behind.
    EXPECT_EQ(f.request("PUT", "/Small/up.bin", {}, std::string(400 << 10, 'u')).status, 507);
    DavClient form(uint16_t(f.front->serverPort()), "Zelvane", "s3cret");
    EXPECT_EQ(form.request("POST", "/Small", {{"Content-Type", "multipart/form-data; boundary=Qq"}},
                           uploadForm({"up.bin"}, {std::string(400 << 10, 'u')}))
                  .status,
              507);
    EXPECT_EQ(davNames(small), "tiny.txt ");
    ::umount2(small.c_str(), MNT_DETACH);
}

TEST(DavConditions, AllpropCarriesTheEntityTagGetGives)
{
    DavFixture f;
    WifiFolder::write(f.docs("/a.doc"), "abc");
    mkdir(f.docs("/Sub").c_str(), 0700);
    const std::string etag = f.request("GET", "/a.doc").header("ETag").value_or("");
    ASSERT_FALSE(etag.empty());
    for (const std::string& body : {std::string(), std::string("<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\">"
                                                               "<D:allprop/></D:propfind>")}) {
        const DavAnswer a = f.request("PROPFIND", "/a.doc", {{"Depth", "0"}}, body);
        EXPECT_EQ(a.status, 207);
        EXPECT_NE(a.body.find("<D:getetag>" + etag + "</D:getetag>"), std::string::npos) << a.body;
        // A folder's listing has none, as its page has none.
        const DavAnswer folder = f.request("PROPFIND", "/Sub", {{"Depth", "0"}}, body);
        EXPECT_EQ(folder.body.find("getetag"), std::string::npos) << folder.body;
    }
}

TEST(DavConditions, OtherHttpVersionsAreNotServed)
{
    DavFixture f(false);
    WifiFolder::write(f.docs("/a.txt"), "a");
    struct Case
    {
        const char* version;
        int status;
    } cases[] = {{"HTTP/2.0", 505}, {"HTTP/9.9", 505}, {"HTTP/1.1", 200}, {"HTTP/1.0", 200}};
    for (const Case& c : cases) {
        DavClient raw(uint16_t(f.front->serverPort()), "", "");
        const DavAnswer a = raw.raw(std::string("GET /a.txt ") + c.version + "\r\nHost: x\r\n\r\n");
        EXPECT_EQ(a.status, c.status) << c.version;
    }
}
