// The shell's helpers: queue sequences, the activity counter, extended
// attributes (checked with getfattr and setfattr), unique and temporary
// names, insertion indices, errors, MD5 texts against hashlib and the
// chosen network address against /sys/class/net.
#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/shell/helpers/TempFileName.h"
#include "apps/shell/helpers/ZVErrors.h"
#include "apps/shell/helpers/ZVFileAttributes.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/shell/helpers/ZVQueue.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

std::vector<int> contents(const ZVQueue<int>& q)
{
    std::vector<int> out;
    for (size_t i = 0; i < q.count(); ++i)
        out.push_back(q.objectAtIndex(i));
    return out;
}

TEST(ZVQueue, RingSequences)
{
    ZVQueue<int> q;
    EXPECT_TRUE(q.isEmpty());
    EXPECT_FALSE(q.firstObjectOrNil());
    EXPECT_FALSE(q.lastObjectOrNil());
    EXPECT_THROW(q.dequeObject(), CsException);
    for (int i = 1; i <= 3; ++i)
        q.enqueObject(i);
    q.dequeObject();
    q.dequeObject();
    for (int i = 4; i <= 6; ++i)
        q.enqueObject(i); // wraps
    EXPECT_EQ(4u, q.count());
    EXPECT_LT(q.afterLastIndex(), q.firstIndex());
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6}), contents(q));
    EXPECT_EQ(3, q.firstObject());
    EXPECT_EQ(6, q.lastObject());
    EXPECT_EQ(0u, q.indexOfObject(3));
    EXPECT_EQ(3u, q.indexOfObject(6)); // in the wrapped segment
    EXPECT_EQ(ZVQueue<int>::npos, q.indexOfObject(1));
    EXPECT_TRUE(q.containsObject(5));
    // Filling the wrapped ring grows it by one slot, keeping the order.
    const size_t slots = q.slotCount();
    while (q.count() + 1 < slots)
        q.enqueObject(7);
    q.enqueObject(8);
    EXPECT_EQ(slots + 1, q.slotCount());
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 8}), contents(q));
    // Inserting and removing in both segments of a wrapped ring.
    ZVQueue<int> w;
    for (int i = 1; i <= 4; ++i)
        w.enqueObject(i); // slots 0..3, ring of 5
    w.dequeObject();
    w.dequeObject();
    w.enqueObject(5);
    w.enqueObject(6); // wrapped: 3 4 5 | 6
    ASSERT_LT(w.afterLastIndex(), w.firstIndex());
    w.insertObjectAtIndex(40, 1); // in the first segment
    EXPECT_EQ((std::vector<int>{3, 40, 4, 5, 6}), contents(w));
    w.insertObjectAtIndex(60, 5); // at the end, in the wrapped segment
    EXPECT_EQ((std::vector<int>{3, 40, 4, 5, 6, 60}), contents(w));
    w.removeObjectAtIndex(4); // 6, wrapped segment
    EXPECT_EQ((std::vector<int>{3, 40, 4, 5, 60}), contents(w));
    w.removeObjectAtIndex(0);
    EXPECT_EQ((std::vector<int>{40, 4, 5, 60}), contents(w));
    w.removeAllObjects();
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(1u, w.slotCount());
    w.insertObjectAtIndex(9, 0);
    EXPECT_EQ(1u, w.count());
    EXPECT_THROW(w.objectAtIndex(1), CsException);
    ZVQueue<int> copy = w;
    copy.enqueObject(10);
    EXPECT_EQ(1u, w.count());
    EXPECT_EQ(2u, copy.count());
}

TEST(ZVAssert, LogsOneLineAndThrows)
{
    FILE* log = std::tmpfile();
    ASSERT_TRUE(log);
    FILE* saved = g_pFile;
    g_pFile = log;
    try
    {
        ZVAssert("dequeObject", "ZVQueue.h", "on an empty queue");
        ADD_FAILURE() << "returned";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1004, e.m_code);
    }
    g_pFile = saved;
    std::rewind(log);
    char buffer[512] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, log);
    std::fclose(log);
    const std::string text(buffer, n);
    EXPECT_NE(std::string::npos, text.find("ZVQueue.h(0):\nASSERT:  dequeObject: on an empty queue\n")) << text;
}

TEST(ZVNetworkIndicator, CountsToZeroAndNoFurther)
{
    std::vector<bool> shown;
    ZVNetworkIndicator::setVisibilityHandler([&](bool visible) { shown.push_back(visible); });
    ZVNetworkIndicator::endNetworkActivity(); // at 0: stays 0
    EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());
    ZVNetworkIndicator::beginNetworkActivity();
    ZVNetworkIndicator::beginNetworkActivity();
    ZVNetworkIndicator::endNetworkActivity();
    EXPECT_TRUE(ZVNetworkIndicator::showingNetworkActivity());
    ZVNetworkIndicator::endNetworkActivity();
    EXPECT_FALSE(ZVNetworkIndicator::showingNetworkActivity());
    EXPECT_EQ((std::vector<bool>{false, true, true, true, false}), shown);
    ZVNetworkIndicator::setVisibilityHandler(nullptr);
}

TEST(ZVFileAttributes, RoundTripsAndTheOlderMimeAttribute)
{
    const std::string dir = zvtest::makeTempDir("shellattr");
    const std::string file = dir + "/Report.bin";
    touch(file);
    EXPECT_EQ(nullptr, ZVFileAttributes::fileAttributesWithPath(""));
    EXPECT_EQ(nullptr, ZVFileAttributes::fileAttributesWithPath(dir + "/missing"));
    auto attributes = ZVFileAttributes::fileAttributesWithPath(file);
    ASSERT_TRUE(attributes);
    if (::setxattr(file.c_str(), "user.probe", "", 0, 0) != 0)
    {
        // The attributes are what is tested: under CI a file system without
        // them fails the check rather than passing it unseen.
        const std::string reason = std::strerror(errno);
        if (zvtest::underCi())
            FAIL() << "no user attributes on this file system: " << reason;
        GTEST_SKIP() << "no user attributes on this file system: " << reason;
    }
    ::removexattr(file.c_str(), "user.probe");

    attributes->setStringForUtf8Key(std::string("abc"), "user.test");
    EXPECT_EQ(4, ::getxattr(file.c_str(), "user.test", nullptr, 0)); // with its zero byte
    EXPECT_EQ(std::optional<std::string>("abc"), attributes->stringForUtf8Key("user.test"));
    ASSERT_EQ(0, ::setxattr(file.c_str(), "user.empty", "", 0, 0));
    EXPECT_EQ(std::optional<std::string>(""), attributes->stringForUtf8Key("user.empty"));
    EXPECT_FALSE(attributes->dataForUtf8Key("user.empty")); // 0 bytes: no data
    EXPECT_FALSE(attributes->stringForUtf8Key("user.absent"));
    attributes->setStringForUtf8Key(std::nullopt, "user.test");
    EXPECT_FALSE(attributes->stringForUtf8Key("user.test"));
    const std::vector<uint8_t> state{0, 1, 2, 255};
    attributes->setViewerStateData(state);
    EXPECT_EQ(state, attributes->viewerStateData());
    // 64 KiB: kept when the file system takes it, else absent; no crash.
    const std::vector<uint8_t> big(65536, 7);
    attributes->setDataForUtf8Key(big, "user.big");
    const auto back = attributes->dataForUtf8Key("user.big");
    EXPECT_TRUE(!back || *back == big);

    // The type: attribute, then the older MIME attribute (converted once),
    // then the extension, then a folder.
    ZVFileAttributes::Source source;
    EXPECT_EQ("", attributes->fileUTI(&source));
    EXPECT_EQ(ZVFileAttributes::Source::None, source);
    attributes->setStringForUtf8Key(std::string("application/pdf"), ZVFileAttributes::kMimeTypeAttribute);
    EXPECT_EQ("com.adobe.pdf", attributes->fileUTI(&source));
    EXPECT_EQ(ZVFileAttributes::Source::MimeAttribute, source);
    EXPECT_FALSE(attributes->stringForUtf8Key(ZVFileAttributes::kMimeTypeAttribute));
    EXPECT_EQ("com.adobe.pdf", attributes->fileUTI(&source));
    EXPECT_EQ(ZVFileAttributes::Source::Attribute, source);
    // A MIME attribute naming nothing: removed, no identifier written.
    attributes->setFileUTI("");
    attributes->setStringForUtf8Key(std::string("application/x-nothing"), ZVFileAttributes::kMimeTypeAttribute);
    EXPECT_EQ("", attributes->fileUTI());
    EXPECT_FALSE(attributes->stringForUtf8Key(ZVFileAttributes::kMimeTypeAttribute));
    EXPECT_FALSE(attributes->stringForUtf8Key(ZVFileAttributes::kUTIAttribute));
    const std::string sheet = dir + "/Budget.xlsx";
    touch(sheet);
    EXPECT_EQ("org.openxmlformats.spreadsheetml.sheet", ZVFileAttributes(sheet).fileUTI(&source));
    EXPECT_EQ(ZVFileAttributes::Source::Extension, source);
    EXPECT_FALSE(ZVFileAttributes(sheet).stringForUtf8Key(ZVFileAttributes::kUTIAttribute)); // not stored
    EXPECT_EQ("public.folder", ZVFileAttributes(dir).fileUTI(&source));
    EXPECT_EQ(ZVFileAttributes::Source::Folder, source);
    ::mkdir((dir + "/Pictures.xlsx").c_str(), 0700); // a folder's extension must name a folder type
    EXPECT_EQ("public.folder", ZVFileAttributes(dir + "/Pictures.xlsx").fileUTI());

    // getfattr shows what we write; what setfattr writes, we read.
    ZV_REQUIRE_TOOL("getfattr");
    ZV_REQUIRE_TOOL("setfattr");
    attributes->setFileUTI("public.plain-text");
    const std::string dump = dir + "/getfattr.txt";
    ASSERT_EQ(0, zvtest::runCommand({"getfattr", "-n", ZVFileAttributes::kUTIAttribute, "-e", "hex", file}, dump));
    // "public.plain-text" and its zero byte.
    EXPECT_NE(std::string::npos,
              zvtest::readFile(dump).find("user.ZVExtendedFileAttribute_UTI=0x7075626c69632e706c61696e2d7465787400"))
        << zvtest::readFile(dump);
    ASSERT_EQ(0, zvtest::runCommand({"setfattr", "-n", ZVFileAttributes::kUTIAttribute, "-v", "0x636f6d2e61646f62652e70646600", file}));
    EXPECT_EQ("com.adobe.pdf", attributes->fileUTI());
}

TEST(TempFileName, UniqueAndTemporaryNames)
{
    const std::string dir = zvtest::makeTempDir("shellnames");
    EXPECT_EQ(dir + "/Report.doc", getUniquePath(dir + "/Report.doc"));
    touch(dir + "/Report.doc");
    touch(dir + "/Report-1.doc");
    EXPECT_EQ(dir + "/Report-2.doc", getUniquePath(dir + "/Report.doc"));
    touch(dir + "/Notes");
    EXPECT_EQ(dir + "/Notes-1", getUniquePath(dir + "/Notes"));

    const std::string temp = createTempFilePathFromName("Budget 2024.xlsx", dir);
    ASSERT_EQ(dir.size() + 1 + 11 + 7 + 5, temp.size()) << temp; // "Budget 2024" ".XXXXXX" ".xlsx"
    EXPECT_EQ(0u, temp.find(dir + "/Budget 2024."));
    EXPECT_EQ(".xlsx", temp.substr(temp.size() - 5));
    struct stat st;
    EXPECT_NE(0, ::stat(temp.c_str(), &st)); // not created
    // A name too long loses 8 characters of its base at a time until it
    // fits, its extension included: the file can be made.
    for (size_t length : {300u, 303u})
    {
        const std::string longName = std::string(length, 'n') + ".doc";
        const std::string fitted = createTempFilePathFromName(longName, dir);
        ASSERT_FALSE(fitted.empty()) << length;
        const std::string leaf = fitted.substr(dir.size() + 1);
        EXPECT_LE(leaf.size(), 255u) << length;
        EXPECT_EQ(0u, (length - (leaf.size() - 7 - 4)) % 8) << leaf.size();
        EXPECT_EQ(".doc", leaf.substr(leaf.size() - 4));
        const int fd = ::open(fitted.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << length << ": " << std::strerror(errno);
        if (fd >= 0)
        {
            ::close(fd);
            ::unlink(fitted.c_str());
        }
    }
    EXPECT_EQ("", createTempFilePathFromName("x", dir + "/Notes")); // a file, not a folder

    const auto compare = [](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; };
    const std::vector<int> sorted{1, 3, 3, 3, 7};
    EXPECT_EQ(4u, indexToInsertObject(sorted, 3, compare)); // after all its equals
    EXPECT_EQ(0u, indexToInsertObject(sorted, 0, compare));
    EXPECT_EQ(5u, indexToInsertObject(sorted, 9, compare));
    EXPECT_EQ(0u, indexToInsertObject(std::vector<int>{}, 9, compare));
}

TEST(ZVError, ConstructionAndComparison)
{
    const ZVError none = ZVError::errorWithDomain("D", 1, std::nullopt, std::u16string(u"ignored"));
    ASSERT_TRUE(none.userInfo);
    EXPECT_TRUE(none.userInfo->empty());
    const ZVError only = ZVError::errorWithDomain("D", 1, std::u16string(u"Text"), std::nullopt);
    EXPECT_EQ(1u, only.userInfo->size());
    const ZVError internal = ZVError::internalError();
    EXPECT_EQ("ZVCoreComponentsErrorDomain", internal.domain);
    EXPECT_EQ(666, internal.code);
    EXPECT_EQ(u"Internal Error", internal.userInfo->at(ZVError::kLocalizedDescriptionKey).string());
    EXPECT_EQ(u"Operation cannot be completed due to internal error",
              internal.userInfo->at(ZVError::kLocalizedFailureReasonKey).string());
    EXPECT_FALSE(none.isEqualToError(nullptr, false));
    EXPECT_TRUE(none.isEqualToError(&only, false));
    EXPECT_FALSE(none.isEqualToError(&only, true));
    ZVError bare{"D", 1, std::nullopt};
    ZVError bare2{"D", 1, std::nullopt};
    EXPECT_TRUE(bare.isEqualToError(&bare2, true));
    EXPECT_FALSE(bare.isEqualToError(&none, true));
    ZVError other{"E", 1, std::nullopt};
    EXPECT_FALSE(bare.isEqualToError(&other, false));
}

TEST(DeviceIdentity, Md5TextsAndTheChosenAddress)
{
    EXPECT_EQ("", DeviceIdentity::encryptStringToMD5(""));
    const std::string dir = zvtest::makeTempDir("shellmd5");
    for (const std::string text : {"abc", "caf\xc3\xa9 \xf0\x9f\x98\x80", "00:11:22:33:44:55ZelvaneSuite"})
    {
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import hashlib, sys; print(hashlib.md5(sys.argv[1].encode()).hexdigest())",
                                         text},
                                        dir + "/md5.txt"));
        EXPECT_EQ(zvtest::readFile(dir + "/md5.txt"), DeviceIdentity::encryptStringToMD5(text) + "\n");
        ::unlink((dir + "/md5.txt").c_str());
    }
    // The same rule, applied by Python to /sys/class/net.
    const std::string rule =
        "import os\n"
        "base = '/sys/class/net'\n"
        "def read(n, f):\n"
        "    try:\n"
        "        return open(os.path.join(base, n, f)).read().strip()\n"
        "    except OSError:\n"
        "        return ''\n"
        "def usable(n):\n"
        "    a = read(n, 'address')\n"
        "    flags = int(read(n, 'flags') or '0', 16)\n"
        "    return len(a) == 17 and a != '00:00:00:00:00:00' and not flags & 8\n"
        "names = sorted(os.listdir(base))\n"
        "wireless = [n for n in names if usable(n) and os.path.exists(os.path.join(base, n, 'wireless'))]\n"
        "others = [n for n in names if usable(n)]\n"
        "chosen = (wireless or others or [''])[0]\n"
        "print(chosen, read(chosen, 'address').upper() if chosen else '')\n";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", rule}, dir + "/rule.txt"));
    const std::string name = DeviceIdentity::interfaceName();
    const std::string mac = DeviceIdentity::en0MACID();
    EXPECT_EQ(zvtest::readFile(dir + "/rule.txt"), name + " " + mac + "\n");
    EXPECT_EQ(mac, DeviceIdentity::deviceMAC());
    EXPECT_EQ(DeviceIdentity::encryptStringToMD5(mac + "ZelvaneSuite"), DeviceIdentity::deviceUUID());
    // The named interface wins; one that does not exist gives nothing.
    ::setenv("ZELVANE_NETWORK_INTERFACE", "lo", 1);
    EXPECT_EQ("lo", DeviceIdentity::interfaceName());
    EXPECT_EQ("00:00:00:00:00:00", DeviceIdentity::en0MACID());
    EXPECT_EQ("127.0.0.1", DeviceIdentity::localWifiAddress());
    ::setenv("ZELVANE_NETWORK_INTERFACE", "nosuchif0", 1);
    EXPECT_EQ("", DeviceIdentity::en0MACID());
    ::unsetenv("ZELVANE_NETWORK_INTERFACE");
}

} // namespace
