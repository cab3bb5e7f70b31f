// zelvane dav-xml and dav-propfind: a body's tree, and the PROPFIND answer
// of a tree read by Python's ElementTree in the "DAV:" namespace; hostile
// bodies and paths give one line and exit status 2.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace dav_verb_test {

// Runs the two WebDAV verbs over small trees and XML bodies written to a temporary directory. The
// first test saves the PROPFIND answer to a file and has a Python script compare each response
// with the file system itself, so the expected ETags need not be known beforehand. The second
// compares the printed tree of a body, and the error line of each refused call, as exact text.
void writeDavFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(DavVerb, PropfindAnswerReadByElementTree)
{
    const std::string dir = zvtest::makeTempDir("davverb");
    const std::string root = dir + "/root";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/Docs").c_str(), 0700);
    // The space in the name makes the answer's href need percent-encoding.
    writeDavFile(root + "/Docs/a b.txt", "hello");
    // At depth infinity "._" files show at the first level only (unlocked).
    writeDavFile(root + "/Docs/._a b.txt", "f");
    writeDavFile(root + "/._top", "f");
    // A link leading out of the root. It is missing from the expected list below, so the listing
    // must leave it out.
    symlink("/", (root + "/Docs/escape").c_str());
    // Asks for exactly the two properties that the script reads.
    writeDavFile(dir + "/body.xml",
                 "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:getetag/><D:resourcetype/></D:prop></D:propfind>");
    const HostResult r = runHost({"dav-propfind", "--root", root, "/", "--depth", "infinity", "--body", dir + "/body.xml"});
    ASSERT_EQ(r.status, 0) << r.err;
    writeDavFile(dir + "/answer.xml", r.out);
    // For each response the script decodes the href and strips its leading slash, since
    // os.path.join would otherwise drop the root. A directory must have both a collection element
    // and a trailing slash, a file neither. The ETag must be inode, size and modification time in
    // nanoseconds, in hex within quotes, so the five bytes of "hello" give 5 in the middle.
    // Sorting makes the order of the responses irrelevant.
    writeDavFile(dir + "/check.py",
                 "import os, sys, xml.etree.ElementTree as E\n"
                 "from urllib.parse import unquote\n"
                 "root, answer = sys.argv[1], sys.argv[2]\n"
                 "n = {'D': 'DAV:'}\n"
                 "out = []\n"
                 "for r in E.parse(answer).getroot().findall('D:response', n):\n"
                 "    href = r.find('D:href', n).text\n"
                 "    p = os.path.join(root, unquote(href).lstrip('/'))\n"
                 "    st = r.find('D:propstat/D:status', n).text\n"
                 "    coll = r.find('D:propstat/D:prop/D:resourcetype/D:collection', n) is not None\n"
                 "    etag = r.find('D:propstat/D:prop/D:getetag', n).text\n"
                 "    ok = st == 'HTTP/1.1 200 OK' and coll == os.path.isdir(p) and href.endswith('/') == coll\n"
                 "    s = os.stat(p)\n"
                 "    ok = ok and etag == '\"%x-%x-%x\"' % (s.st_ino, s.st_size, s.st_mtime_ns)\n"
                 "    out.append(href + (' ok' if ok else ' BAD'))\n"
                 "print(' '.join(sorted(out)))\n");
    std::string out;
    // The script prints once, at its very end. If it can't start or stops on an exception, out
    // stays empty and the comparison below fails.
    if (FILE* p = popen(("/usr/bin/python3 " + dir + "/check.py " + root + " " + dir + "/answer.xml").c_str(), "r")) {
        char buf[512];
        size_t k;
        while ((k = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, k);
        pclose(p);
    }
    // Neither "/Docs/._a b.txt" nor "/Docs/escape" may appear. On failure the raw answer is shown.
    EXPECT_EQ(out, "/ ok /._top ok /Docs/ ok /Docs/a%20b.txt ok\n") << r.out;
}

TEST(DavVerb, TreeAndRefusals)
{
    const std::string dir = zvtest::makeTempDir("davverb");
    // Declares a prefix without a default namespace: the element itself stays in no namespace, and
    // the declaration is listed apart from the attribute that uses the prefix.
    writeDavFile(dir + "/body.xml", "<a xmlns:x=\"urn:x\" x:k=\"v\">t</a>");
    const HostResult tree = runHost({"dav-xml", dir + "/body.xml"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    EXPECT_EQ(tree.out, "element a namespace \"\" prefix \"\"\n  declares \"x\" = \"urn:x\"\n  attribute x:k = \"v\"\n"
                        "  text \"t\"\nserialization:\n<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        "<a xmlns:x=\"urn:x\" x:k=\"v\">t</a>\n");
    // The entity points at a local file, but both verbs given this body must stop at the document
    // type declaration, before any entity matters.
    writeDavFile(dir + "/xxe.xml", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>");
    // The root has to exist, so that the refusals below come from the request path and not from a
    // missing directory.
    mkdir((dir + "/root").c_str(), 0700);
    // "/a%2Fb" hides a slash in its encoding and is a bad path just as "/../x" is, whereas the
    // path under /zelvane/PRIVATE is well formed and answered as not found.
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } bad[] = {
        {{"dav-xml", dir + "/xxe.xml"}, "zelvane: dav-xml: " + dir + "/xxe.xml: a document type declaration is not accepted\n"},
        {{"dav-propfind", "--root", dir + "/root", "/../x"}, "zelvane: dav-propfind: /../x: bad path\n"},
        {{"dav-propfind", "--root", dir + "/root", "/a%2Fb"}, "zelvane: dav-propfind: /a%2Fb: bad path\n"},
        {{"dav-propfind", "--root", dir + "/root", "/zelvane/PRIVATE/x"},
         "zelvane: dav-propfind: /zelvane/PRIVATE/x: not found\n"},
        {{"dav-propfind", "--root", dir + "/root", "/", "--body", dir + "/xxe.xml"},
         "zelvane: dav-propfind: " + dir + "/xxe.xml: a document type declaration is not accepted\n"},
        {{"dav-propfind", "/"},
         "zelvane: dav-propfind: usage: zelvane dav-propfind --root DIR PATH [--depth D] [--body FILE] [--agent UA]\n"},
    };
    for (const auto& b : bad) {
        const HostResult r = runHost(b.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, b.err);
    }
}

} // namespace dav_verb_test
