// The reader and writer bases: marks and OfficeArt operations without an
// OfficeArt reader, stream copying in pieces, storage copies with class ids,
// the keep list, the summary streams, and macro trees.
#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcMark.h"
#include "formats/common/OcReader.h"
#include "formats/common/tests/CommonTestSupport.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace oc_binary_bases_test {

namespace {

// The two ids differ in their first field, which is the only part the tests compare.
const _SsrwOO_GUID kClassA = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
const _SsrwOO_GUID kClassB = {0xAABBCCDD, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};

// A memory stream that records the size of every read and write.
class CountingStream : public SsrwOOMemStream
{
public:
    CountingStream(void** buf, uint32_t size) : SsrwOOMemStream(buf, size) {}
    void read(void* buffer, uint32_t* ioCount) override
    {
        // The count is noted before the base call because it is passed by pointer and may come
        // back changed. The lists therefore hold what was asked for, not what was moved.
        reads.push_back(*ioCount);
        SsrwOOMemStream::read(buffer, ioCount);
    }
    void write(const void* buffer, uint32_t* ioCount) override
    {
        writes.push_back(*ioCount);
        SsrwOOMemStream::write(buffer, ioCount);
    }
    std::vector<uint32_t> reads, writes;
};

TEST(BinaryBases, CopyStreamInPiecesOf4000)
{
    // Each case pairs a length with the requests it must cause. 4000 fits in one piece, 4001 needs
    // a second piece of a single byte, and 0 must cause no call at all.
    struct Case
    {
        uint32_t n;
        std::vector<uint32_t> pieces;
    } cases[] = {{0, {}}, {1, {1}}, {4000, {4000}}, {4001, {4000, 1}}, {9000, {4000, 4000, 1000}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        // Both buffers have ten bytes to spare, so copying too much shows up in dst[n] instead of
        // running off the end. For n = 4000, src[4000] is 28000 mod 256 = 96, while dst[4000] must
        // stay 0.
        std::vector<unsigned char> src(c.n + 10), dst(c.n + 10, 0);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<unsigned char>(i * 7);
        void* s = src.data();
        void* d = dst.data();
        CountingStream from(&s, static_cast<uint32_t>(src.size()));
        CountingStream to(&d, static_cast<uint32_t>(dst.size()));
        TestWriter w;
        w.copyStream(to, from, c.n);
        EXPECT_EQ(from.reads, c.pieces);
        EXPECT_EQ(to.writes, c.pieces);
        EXPECT_EQ(std::memcmp(src.data(), dst.data(), c.n), 0);
        EXPECT_EQ(dst[c.n], 0);
    }
    // A short read is not repeated: what was read is what is written.
    std::vector<unsigned char> src(100, 1), dst(5000, 0);
    void* s = src.data();
    void* d = dst.data();
    CountingStream from(&s, 100), to(&d, 5000);
    TestWriter w;
    w.copyStream(to, from, 4500);
    // The source holds 100 bytes. The first request for 4000 yields 100 and the second, for the
    // remaining 500, yields none, so the copy counts down by what it requested and not by what it
    // received.
    EXPECT_EQ(from.reads, (std::vector<uint32_t>{4000, 500}));
    EXPECT_EQ(to.writes, (std::vector<uint32_t>{100, 0}));
}

// A source file: stream "Alpha" (class A), storage "Beta" (class B) holding
// stream "Inner" and storage "Deep" with stream "Leaf", and the two summary streams under other first characters too.
std::vector<unsigned char> sourceFile()
{
    TempFile file;
    {
        // The storage is created and closed within this inner block, so the bytes are taken from
        // the file only after everything has been written to it.
        SsrwOORootStorage root;
        root.createInStream(file.f);
        // The root's own class id does not appear in a tree listing. The storage copy test reads
        // it separately.
        root.setClass(&kClassA);
        {
            std::unique_ptr<SsrwOOStgStream> s(root.createStream(u16(u"Alpha")));
            uint32_t n = 5;
            s->write("alpha", &n);
            s->setClass(&kClassA);
            s->close(false);
        }
        {
            std::unique_ptr<SsrwOOStorage> beta(root.createStorage(u16(u"Beta")));
            beta->setClass(&kClassB);
            std::unique_ptr<SsrwOOStgStream> inner(beta->createStream(u16(u"Inner")));
            // At 9000 bytes this stream is over the 4096-byte limit below which compound files
            // keep streams in the mini stream, whereas "alpha" and "leaf" are under it. Both ways
            // of storing data are thus covered, and a copy in pieces of 4000 needs three of them.
            std::vector<unsigned char> big(9000);
            for (size_t i = 0; i < big.size(); ++i)
                big[i] = static_cast<unsigned char>(i);
            uint32_t n = static_cast<uint32_t>(big.size());
            inner->write(big.data(), &n);
            inner->setClass(&kClassB);
            inner->close(false);
            std::unique_ptr<SsrwOOStorage> deep(beta->createStorage(u16(u"Deep")));
            deep->setClass(&kClassA);
            n = 4;
            deep->createWholeStream(u16(u"Leaf"), "leaf", &n);
            deep->close(false);
            beta->close(false);
        }
        uint32_t n = 3;
        root.createWholeStream(u16(u"\u0005SummaryInformation"), "sum", &n);
        // The count is passed by pointer, so it is set again before each call instead of relying
        // on what the last one left in it.
        n = 3;
        root.createWholeStream(u16(u"XDocumentSummaryInformation"), "doc", &n);
        n = 3;
        // A near miss: even with its first character ignored, this name does not match a summary
        // stream, so the summary copy must leave it out.
        root.createWholeStream(u16(u"SummaryInformationX"), "not", &n);
        root.close(false);
    }
    return file.bytes();
}

// name -> (type, bytes, class id as text) of every entry below a storage.
void listTree(SsrwOOStorage& storage, const std::string& prefix, std::map<std::string, std::string>& out)
{
    SsrwOOStgInfo* infos = nullptr;
    int count = 0;
    storage.getChildrenInfo(&infos, &count);
    // The array of entries becomes the caller's to free, and holding it here releases it even when
    // a stream or storage fails to open.
    std::unique_ptr<SsrwOOStgInfo[]> held(infos);
    for (int i = 0; i < count; ++i)
    {
        const std::string name = prefix + infos[i].getName();
        _SsrwOO_GUID clsid;
        infos[i].getCLSID(&clsid);
        // Only the first field of the class id is recorded, in decimal: kClassA appears as
        // 287454020, and an entry with no class as 0.
        const std::string cls = std::to_string(clsid.data1);
        // Type 1 is a stream. Everything else is opened as a storage and descended into.
        if (infos[i].getType() == 1)
        {
            std::unique_ptr<SsrwOOStgStream> s(storage.openStream(infos[i].getWcsName()));
            std::string bytes(infos[i].getSize(), '\0');
            uint32_t n = static_cast<uint32_t>(bytes.size());
            if (n)
                s->read(&bytes[0], &n);
            // An empty stream skips the read and ends in the space after its class, which is why a
            // later test expects "stream 0 " with nothing behind it.
            out[name] = "stream " + cls + " " + bytes;
            s->close(true);
        }
        else
        {
            std::unique_ptr<SsrwOOStorage> s(storage.openStorage(infos[i].getWcsName()));
            out[name] = "storage " + cls;
            listTree(*s, name + "/", out);
            s->close(true);
        }
    }
}

std::map<std::string, std::string> treeOf(const std::vector<unsigned char>& bytes)
{
    TestReader in(bytes);
    std::map<std::string, std::string> out;
    // The listing starts below the root, so the root gets no entry of its own and a difference in
    // its class id would go unnoticed here.
    listTree(*in.reader.getRootStorage(), "", out);
    return out;
}

TEST(BinaryBases, CopyUninterestingKeepsListedNamesOnly)
{
    const std::vector<unsigned char> source = sourceFile();
    TestReader in(source);
    TempFile file;
    TestWriter w;
    w.start(file.f);
    // The listed names are the ones held back from the copy, not the ones carried over. The list
    // has no count and ends at the null pointer.
    const unsigned short* keep[] = {u16(u"alpha"), u16(u"\u0005SummaryInformation"), nullptr};
    w.copyUninteresting(keep, in.reader);
    w.finish();
    std::map<std::string, std::string> expected = treeOf(source);
    const std::map<std::string, std::string> copied = treeOf(file.bytes());
    // Names compare as compound files compare them: "alpha" keeps "Alpha"
    // back (the writer makes its own, and a second one could not be made).
    expected.erase("\005SummaryInformation");
    // Erasing a storage this way would leave the entries below it in the map. Both names erased
    // here are streams, so one key each is enough.
    expected.erase("Alpha");
    EXPECT_EQ(copied, expected);
    // Comparing the two trees alone would also pass if the listing lost the same thing from both.
    // These checks tie the expected tree to the known class ids and sizes.
    EXPECT_EQ(expected["Beta"], "storage " + std::to_string(kClassB.data1));
    EXPECT_EQ(expected["Beta/Deep"], "storage " + std::to_string(kClassA.data1));
    // The 17 characters are "stream " (7) and the ten digits of 2864434397, kClassB's first field.
    // The space that follows makes 18 before the 9000 bytes of data.
    EXPECT_EQ(expected["Beta/Inner"].substr(0, 17), "stream " + std::to_string(kClassB.data1));
    EXPECT_EQ(expected["Beta/Inner"].size(), 18 + 9000u);
}

TEST(BinaryBases, CopyStorageCarriesTheStoragesClassId)
{
    const std::vector<unsigned char> source = sourceFile();
    TestReader in(source);
    TempFile file;
    TestWriter w;
    w.start(file.f);
    w.copyStorage(*w.getRootStorage(), *in.reader.getRootStorage());
    w.finish();
    std::map<std::string, std::string> expected = treeOf(source);
    EXPECT_EQ(treeOf(file.bytes()), expected);
    // The root's class id is missing from the tree comparison, so the copy is opened again to
    // check it.
    TestReader copy(file.bytes());
    std::unique_ptr<SsrwOOStgInfo> info(copy.reader.getRootStorage()->getInfo());
    _SsrwOO_GUID clsid;
    info->getCLSID(&clsid);
    EXPECT_EQ(clsid.data1, kClassA.data1);
}

TEST(BinaryBases, CopySummaryStreamsWhateverTheirFirstCharacter)
{
    const std::vector<unsigned char> source = sourceFile();
    TestReader in(source);
    TempFile file;
    TestWriter w;
    w.start(file.f);
    w.copySummaryStreams(*w.getRootStorage(), *in.reader.getRootStorage());
    w.finish();
    const std::map<std::string, std::string> copied = treeOf(file.bytes());
    // One stream starts with the usual \005 and the other with X, and both must arrive under their
    // names unchanged. Alpha, Beta and the near miss must not.
    const std::map<std::string, std::string> expected = {{"\005SummaryInformation", "stream 0 sum"},
                                                         {"XDocumentSummaryInformation", "stream 0 doc"}};
    EXPECT_EQ(copied, expected);
}

TEST(BinaryBases, NullMarkAndMissingOfficeArtReader)
{
    const std::vector<unsigned char> source = sourceFile();
    TestReader in(source);
    OcMark mark;
    EshRoot root;
    // A null mark answers 1004 although this reader has no OfficeArt reader either, so the
    // argument is checked first. With a valid mark or root the missing reader is what remains, and
    // that answers 1003.
    EXPECT_EQ(codeOf([&] { in.reader.mark(nullptr); }), 1004);
    EXPECT_EQ(codeOf([&] { in.reader.seek(static_cast<const OcMark*>(nullptr)); }), 1004);
    EXPECT_EQ(codeOf([&] { in.reader.mark(&mark); }), 1003);
    EXPECT_EQ(codeOf([&] { in.reader.seek(&mark); }), 1003);
    EXPECT_EQ(codeOf([&] { in.reader.read(root); }), 1003);
    EXPECT_EQ(codeOf([&] { in.reader.seek(root, 0); }), 1003);
    EXPECT_EQ(in.reader.getDualStorageName(), nullptr);
    TestWriter w;
    EXPECT_EQ(w.getRootStorage(), nullptr);
    const unsigned short* keep[] = {nullptr};
    // This writer was never started and has no root storage to copy into. The call must fail with
    // 1004 even though its list of names is empty.
    EXPECT_EQ(codeOf([&] { w.copyUninteresting(keep, in.reader); }), 1004);
}

// The reader interface keeps the OfficeArt factory it is given.
class NullReader : public OcReader
{
public:
    int start(FILE*, const unsigned char*) override { return 0; }
    void finish() override {}
    // Declaring any read here hides all the base's overloads of that name. The using declaration
    // keeps those that are not overridden callable.
    void read(OcSummary&) override {}
    using OcReader::read;
    void read(OcCustomProperties&) override {}
    void read(OcSmartTags&) override {}
    void read(OcMacros&) override {}
    void read(OcMsoEnvelope&) override {}
    OcMark* createMark() const override { return new OcMark(); }
    void mark(OcMark*) const override {}
    void seek(const OcMark*) override {}
    void seek(const EshContainer&, uint32_t) override {}
    void seek(const EshRoot&, uint32_t) override {}
    void read(EshRoot&) override {}
    void read(EshObject&) override {}
};

TEST(BinaryBases, ReaderInterfaceHoldsTheFactory)
{
    NullReader r;
    EXPECT_EQ(r.getEscherObjectFactory(), nullptr);
    TestReader in(sourceFile());
    // Only the pointer is compared. The reader that supplied the factory stays in scope until the
    // end of the test.
    r.setEscherObjectFactory(in.reader.getEshObjectFactory());
    EXPECT_EQ(r.getEscherObjectFactory(), in.reader.getEshObjectFactory());
}

// Prints one line per node in stored order, with one more space of indent per level and a slash
// after storages. Unlike the map of treeOf, this text also shows a change in the order of the
// children.
std::string treeText(const OcMacros::OcStorage& node, const std::string& indent = "")
{
    std::string out;
    for (uint32_t i = 0; i < node.m_children.m_count; ++i)
    {
        const OcMacros::OcStorageOrStream* c = node.m_children.m_vector[i];
        std::string name;
        // The units are narrowed to char one by one, which is enough for the ASCII names used in
        // these trees.
        for (uint32_t j = 0; j < c->m_name.m_ulCount; ++j)
            name += static_cast<char>(c->m_name.m_pBuffer[j]);
        // Type 0 is a storage and selects the cast. Any other node is treated as a stream and its
        // data is read.
        if (c->getType() == 0)
            out += indent + name + "/\n" + treeText(static_cast<const OcMacros::OcStorage&>(*c), indent + " ");
        else
        {
            const OcBinaryData& d = static_cast<const OcMacros::OcStream*>(c)->m_data;
            out += indent + name + " " + std::string(reinterpret_cast<const char*>(d.m_pBuffer), d.m_length) + "\n";
        }
    }
    return out;
}

TEST(BinaryBases, MacroTreesSurviveReadingAndWriting)
{
    const std::vector<unsigned char> source = sourceFile();
    TestReader in(source);
    OcMacros m;
    std::unique_ptr<SsrwOOStorage> beta(in.reader.getRootStorage()->openStorage("Beta"));
    in.reader.readMacros(m, beta.get());
    ASSERT_NE(m.m_pRoot, nullptr);
    // The storage handed in becomes the root node, and its own name "Beta" is not taken over. That
    // lets the tree be written later below a storage called "Macros".
    EXPECT_EQ(m.m_pRoot->m_name.m_ulCount, 0u);
    const std::string text = treeText(*m.m_pRoot);
    // Leaf stands one space in because it lies one level below Deep. Searching for fragments
    // leaves the order of Deep and Inner open.
    EXPECT_NE(text.find("Deep/\n Leaf leaf\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Inner "), std::string::npos) << text;

    // A second read into the same object replaces the tree (no leak, no
    // double free under the sanitizers).
    in.reader.readMacros(m, beta.get());
    EXPECT_EQ(treeText(*m.m_pRoot), text);

    // Written below a new storage: the same names, order and bytes; an
    // empty stream and an empty storage are kept; class ids are not.
    OcMacros::OcStorage* empty = new OcMacros::OcStorage();
    empty->m_name.append("Empty");
    // The added nodes are passed on as raw pointers and not deleted in this test. They come last
    // among the root's children, after Beta's own entries.
    m.m_pRoot->m_children.push_back(empty);
    OcMacros::OcStream* zero = new OcMacros::OcStream();
    zero->m_name.append("Zero");
    m.m_pRoot->m_children.push_back(zero);
    TempFile file;
    TestWriter w;
    w.start(file.f);
    std::unique_ptr<SsrwOOStorage> target(w.getRootStorage()->createStorage("Macros"));
    w.writeMacrosBinary(m, target.get());
    // The target is closed before finish closes the root above it, and only after both is the file
    // read back.
    target->close(false);
    w.finish();
    TestReader back(file.bytes());
    OcMacros again;
    std::unique_ptr<SsrwOOStorage> macros(back.reader.getRootStorage()->openStorage("Macros"));
    back.reader.readMacros(again, macros.get());
    // Compares names, order, nesting and data in one go, including the two empty nodes added
    // above.
    EXPECT_EQ(treeText(*again.m_pRoot), treeText(*m.m_pRoot));
    std::map<std::string, std::string> tree = treeOf(file.bytes());
    // Deep had kClassA in the source file, so the 0 shows that the class id was dropped on the way
    // through the macro tree.
    EXPECT_EQ(tree["Macros/Deep"], "storage 0");
    EXPECT_EQ(tree["Macros/Zero"], "stream 0 ");
    EXPECT_EQ(tree["Macros/Empty"], "storage 0");

    // No tree: nothing is written.
    OcMacros none;
    TempFile other;
    TestWriter w2;
    w2.start(other.f);
    w2.writeMacrosBinary(none, w2.getRootStorage());
    w2.finish();
    // The file is still a complete compound file that opens. It just has no entries below its
    // root.
    EXPECT_TRUE(treeOf(other.bytes()).empty());
}

} // namespace

}  // namespace oc_binary_bases_test
