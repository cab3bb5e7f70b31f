/*
 * Writes XML and binary parts into scratch folders and checks their exact bytes, how they read
 * back and what a failed write leaves behind. Most tests hang test writers under a top-level
 * document writer, hand that to the part writer, then compare the file and list the folder, so
 * that a leftover temporary file fails the test as well. Failures are provoked by throwing
 * content, an unknown name, blocked destinations, a failing byte copy, a full device and a file
 * size limit. Where an old part is in place, it must survive them. The checks lean on xmllint, cmp
 * and Python scripts run as separate programs.
 */
#include "foundation/base/CsException.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/ExtendedSyOutputHandler.h"
#include "foundation/xml/tests/XmlWriterTestSupport.h"
#include "foundation/zip/tests/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace part_writer_test {

using namespace xwtest;
using ORX::zvstring;
using ziptest::readFile;
using ziptest::run;
using ziptest::ScratchFolder;
using ziptest::writeFile;

namespace {

const char* const kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPkg = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string ScriptPath(const char* name)
{
    return std::string(ZV_SOURCE_DIR) + "/foundation/xml/tests/" + name;
}

// The names directly in the folder, as a set because directory iteration has no fixed order.
// Comparing the whole set finds a missing part and an extra file alike.
std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void ExpectWellFormed(const std::string& path)
{
    int status = 0;
    const std::string out = run({"/usr/bin/xmllint", "--noout", path}, &status);
    // Status and output are both checked, so a message that leaves the status at 0 still fails the
    // test.
    EXPECT_EQ(status, 0) << path << ": " << out;
    EXPECT_EQ(out, "") << path;
}

// cmp ends with 0 for equal files, 1 for a difference and a higher status when a file cannot be
// read, so a missing part fails here too. Its output names the first difference.
void ExpectSameBytes(const std::string& expected, const std::string& actual)
{
    int status = 0;
    const std::string out = run({"/usr/bin/cmp", expected, actual}, &status);
    EXPECT_EQ(status, 0) << out;
}

// Writes the part and checks it with xmllint.
void WritePart(const std::string& path, WritingState& top)
{
    XmlBaseWriter(Z(path.c_str())).Write(top);
    ExpectWellFormed(path);
}

// Returns the code of the CsException that f throws, or 0 if f completes. Comparing with a nonzero
// code therefore also proves that the call failed.
int32_t CodeOfFailure(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// Has a Python script make the expected parts in a folder of their own, so the expected bytes do
// not come from the writer under test. The call operator gives the path of one of them.
struct Expected
{
    ScratchFolder folder;
    Expected()
    {
        int status = 0;
        const std::string out = run({ZV_PYTHON, ScriptPath("make_expected_parts.py"), folder.path}, &status);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(status, 0) << out;
    }
    std::string operator()(const char* name) const { return folder.path + "/" + name; }
};

// The three parts of the exact-output checks, written into the folder.
void WriteExampleParts(const std::string& folder)
{
    // The generator example, driven directly under the top-level writer.
    DocumentWriter example;
    // The attribute is set after the empty element is begun and belongs to b, while the text that
    // follows lands behind b, inside a. There is no end call for a here, yet the part must come
    // out with a closed.
    example.body = [](ExtendedSyOutputHandler& h) {
        ORX::CSyGenerator& g = h.Generator();
        g.StartElementL(Z("a"));
        g.EmptyElementL(Z("b"));
        g.SetAttributeL(Z("x"), Z("1"));
        g.CharactersL(Z("t"));
    };
    WritePart(folder + "/example.xml", example);

    // A writer tree: prefixed root, default-namespace child, recorded subtree.
    XmlNode recorded;
    XmlName recordedName;
    // RecordXml parses this text into a node tree, so the entities are held as plain characters
    // and have to be escaped again on writing. The x prefix is declared in this text but not on
    // the root writer, whereas r is declared on both.
    RecordXml(std::string("<Extra xmlns=\"") + kPkg + "\" xmlns:x=\"urn:zelvane:test\" xmlns:r=\"" + kRel +
                  "\" r:id=\"rId7\" plain=\"1 &amp; 2\">text &lt;here&gt;<Relationship Id=\"rId2\"/>"
                  "<x:note x:kind=\"k\">more</x:note>tail</Extra>",
              recorded, recordedName);
    // The writers are linked by pointer, so they and the recorded node must stay alive until the
    // tree is written.
    TestWriter root("w", kW), rels(nullptr, kPkg), rel(nullptr, kPkg), extra(nullptr, kPkg);
    root.decls = {{Z("r"), Z(kRel)}};
    // Holds both kinds of quote, an ampersand and both angle brackets; the read-back dump must
    // show the same characters.
    root.attributes = {{Z("name"), Z("a\"b'c&d<e>f")}};
    root.children = {{&rels, Z("Relationships"), true}};
    rels.children = {{&rel, Z("Relationship"), false}, {&extra, Z("Extra"), false}};
    rel.attributes = {{Z("Id"), Z("rId1")}, {Z("Target"), Z("media/\xC3\xA9.png")}};
    extra.force = true;
    extra.node = &recorded;
    DocumentWriter tree;
    tree.root = &root;
    tree.rootName = Z("document");
    WritePart(folder + "/tree.xml", tree);

    // Text with code units XML does not allow.
    TestWriter text(nullptr, "urn:zelvane:text");
    // 0x0001, 0x0000, 0xFFFF and the lone surrogate 0xD800 must each become U+FFFD. Tab and line
    // feed stay, and so does the pair 0xD83D 0xDE00, which is one character, U+1F600. The list
    // form is needed because a literal would end at the zero.
    text.text = zvstring{0x0001, 'a', 0x0000, 'b', 0xFFFF, 'c', 0xD800, 'd', '\t', '\n', 0xD83D, 0xDE00, 'e'};
    DocumentWriter bad;
    bad.root = &text;
    bad.rootName = Z("t");
    WritePart(folder + "/badtext.xml", bad);
}

TEST(PartWriter, PartsEqualTheExpectedBytesAndReadBack)
{
    Expected expected;
    ScratchFolder out;
    WriteExampleParts(out.path);
    for (const char* name : {"example.xml", "tree.xml", "badtext.xml"})
        ExpectSameBytes(expected(name), out.path + "/" + name);
    EXPECT_EQ(FolderEntries(out.path), (std::set<std::string>{"example.xml", "tree.xml", "badtext.xml"}));

    int status = 0;
    const std::string dump = run({ZV_PYTHON, ScriptPath("read_parts.py"), out.path + "/example.xml",
                                  out.path + "/tree.xml", out.path + "/badtext.xml"},
                                 &status);
    EXPECT_EQ(status, 0) << dump;
    const std::string pkg = std::string("{") + kPkg + "}";
    // In the dump, E and /E enclose an element, A is an attribute, T the text before the first
    // child and L the text after a child. Recording does not keep the place of text among
    // children: "text <here>" and "tail" stand on both sides of the children in the source, but
    // come back joined in front of them.
    EXPECT_EQ(dump, std::string("P example.xml\n"
                                "E a\nT \"\\n\"\nE b\nA x \"1\"\n/E\nL \"t\"\n/E\n"
                                "P tree.xml\n"
                                "E {") + kW + "}document\nA name \"a\\\"b'c&d<e>f\"\nT \"\\n\"\n"
                  "E " + pkg + "Relationships\nT \"\\n\"\n"
                  "E " + pkg + "Relationship\nA Id \"rId1\"\nA Target \"media/\\u00e9.png\"\n/E\nL \"\\n\"\n"
                  "E " + pkg + "Extra\nA {" + kRel + "}id \"rId7\"\nA plain \"1 & 2\"\nT \"text <here>tail\\n\"\n"
                  "E " + pkg + "Relationship\nA Id \"rId2\"\n/E\nL \"\\n\"\n"
                  "E {urn:zelvane:test}note\nA {urn:zelvane:test}kind \"k\"\nT \"more\"\n/E\n/E\n/E\n/E\n"
                  "P badtext.xml\n"
                  "E {urn:zelvane:text}t\nT \"\\ufffda\\ufffdb\\ufffdc\\ufffdd\\t\\n\\ud83d\\ude00e\"\n/E\n");

    // Our own parser reads the cleaned text back the same way.
    XmlNode node;
    XmlName name;
    RecordXml(readFile(out.path + "/badtext.xml"), node, name);
    EXPECT_EQ(node.Text(), (zvstring{0xFFFD, 'a', 0xFFFD, 'b', 0xFFFD, 'c', 0xFFFD, 'd', '\t', '\n', 0xD83D,
                                     0xDE00, 'e'}));
}

TEST(PartWriter, WritesNewAndReplacesExistingParts)
{
    ScratchFolder folder;
    const std::string xml = folder.path + "/part.xml";
    DocumentWriter empty; // writes nothing: only the declaration (no element, so not for xmllint)
    XmlBaseWriter(Z(xml.c_str())).Write(empty);
    // The line feed after the declaration comes with the first element: it is absent here and
    // present in the part written below.
    EXPECT_EQ(readFile(xml), "<?xml version=\"1.0\" standalone=\"yes\" ?>");

    TestWriter root(nullptr, kPkg);
    root.text = Z("x");
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z("r");
    WritePart(xml, top);
    EXPECT_EQ(readFile(xml), std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<r xmlns=\"") + kPkg + "\">x</r>");

    // Binary parts: exactly the bytes, under a non-ASCII name; a shorter part
    // replaces a longer one completely; a count of 0 gives an empty file.
    const std::string bin = folder.path + "/\xC3\xBCn\xC3\xAF.bin";
    // The length is passed because the bytes begin with a zero, where a plain literal would end.
    // CR LF and 0x1A are included as bytes that a text mode could alter.
    const std::string bytes("\x00\x01\xFF\r\n\x1A\x00z", 8);
    BinaryBaseWriter(Z(bin.c_str())).Write(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(readFile(bin), bytes);
    BinaryBaseWriter(Z(bin.c_str())).Write("ab", 2);
    EXPECT_EQ(readFile(bin), "ab");
    BinaryBaseWriter(Z(bin.c_str())).Write(nullptr, 0);
    EXPECT_EQ(readFile(bin), "");
    // A negative count is refused with its own code, 1004. A null pointer is accepted above
    // because its count is 0.
    EXPECT_EQ(CodeOfFailure([&] { BinaryBaseWriter(Z(bin.c_str())).Write("x", -1); }), 1004);
    EXPECT_EQ(FolderEntries(folder.path), (std::set<std::string>{"part.xml", "\xC3\xBCn\xC3\xAF.bin"}));
}

TEST(PartWriter, FailuresLeaveTheDestinationAndNoTemporaryFile)
{
    ScratchFolder folder;
    const std::string dest = folder.path + "/part.xml";
    const std::string old = "<?xml version=\"1.0\"?><old/>";
    writeFile(dest, old);
    // The reference copy lies beside the scratch folder, not in it, so that the folder listings
    // stay exact. It is therefore removed by hand at the end.
    const std::string saved = folder.path + "-saved.xml";
    writeFile(saved, old);

    // Content that throws after partial output.
    TestWriter root(nullptr, kPkg);
    // The long text makes sure there is much to write before the hook throws; its code 4242 must
    // reach the caller unchanged.
    root.text = zvstring(20000, 'x');
    root.after = [](ExtendedSyOutputHandler&) { throw CsException(4242); };
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z("r");
    EXPECT_EQ(CodeOfFailure([&] { XmlBaseWriter(Z(dest.c_str())).Write(top); }), 4242);
    ExpectSameBytes(saved, dest);
    EXPECT_EQ(FolderEntries(folder.path), std::set<std::string>{"part.xml"});

    // A recorded name known neither to the table nor to the registry.
    XmlNode node;
    // Such a name cannot be spelled out, and the write fails with the name's own code as the error
    // code. The result is cast because that code is compared as unsigned.
    node.Children().push_back(XmlNode::Child(XmlName(0, 0x7f00beefu, 0), XmlNode()));
    TestWriter holder(nullptr, nullptr);
    holder.force = true;
    holder.node = &node;
    DocumentWriter withUnknown;
    withUnknown.root = &holder;
    withUnknown.rootName = Z("a");
    EXPECT_EQ(static_cast<uint32_t>(CodeOfFailure([&] { XmlBaseWriter(Z(dest.c_str())).Write(withUnknown); })),
              0x7f00beefu);
    ExpectSameBytes(saved, dest);
    EXPECT_EQ(FolderEntries(folder.path), std::set<std::string>{"part.xml"});

    // A folder in the way of the rename, and a folder that does not exist.
    std::filesystem::create_directory(folder.path + "/sub");
    EXPECT_EQ(CodeOfFailure([&] { BinaryBaseWriter(Z((folder.path + "/sub").c_str())).Write("ab", 2); }), 1);
    EXPECT_EQ(CodeOfFailure([&] { BinaryBaseWriter(Z((folder.path + "/none/x.bin").c_str())).Write("ab", 2); }), 1);
    EXPECT_EQ(FolderEntries(folder.path), (std::set<std::string>{"part.xml", "sub"}));
    // The temporary file must not have been left inside the folder that blocked the rename either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path + "/sub"));
    std::filesystem::remove(saved);
}

// Collects the copy of what a part writer writes; fails at a chosen byte count.
struct PartWriterCopy : BaseWriter::iByteCopy
{
    std::string bytes;
    std::size_t calls = 0;
    // The largest size_t stands for no failure, since no byte count can exceed it.
    std::size_t failAt = std::string::npos;
    void Copy(const void* data, std::size_t count) override
    {
        ++calls;
        // Checked before appending, so a refused run is counted in calls but not kept. If runs
        // were 32768 bytes long, a limit of 100000 would keep three (98304 bytes) and throw on the
        // fourth.
        if (bytes.size() + count > failAt)
            throw CsException(27650);
        bytes.append(static_cast<const char*>(data), count);
    }
};

// The copy gets every byte of the part, in order, in a few large runs; a copy
// that fails fails the write with its code and leaves the old part as it was.
TEST(PartWriter, CopyGetsTheBytesOfThePart)
{
    ScratchFolder folder;
    const std::string dest = folder.path + "/part.xml";
    TestWriter root(nullptr, kPkg);
    // The three characters at the end are escaped on writing, so the copy must hold the escaped
    // output and not the source text.
    root.text = zvstring(300000, 'x') + Z("<&>");
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z("r");
    PartWriterCopy copy;
    XmlBaseWriter(Z(dest.c_str())).Write(top, copy);
    const std::string written = readFile(dest);
    EXPECT_EQ(copy.bytes, written);
    EXPECT_GT(written.size(), 300000u);
    // Bounds the number of runs: a little over 300000 bytes divided by 32768 gives 9, so at most
    // 10 calls are allowed. Copying in small pieces would exceed that.
    EXPECT_LE(copy.calls, written.size() / 32768 + 1);

    PartWriterCopy failing;
    failing.failAt = 100000;
    TestWriter other(nullptr, kPkg);
    other.text = zvstring(300000, 'y');
    DocumentWriter second;
    second.root = &other;
    second.rootName = Z("r");
    EXPECT_EQ(CodeOfFailure([&] { XmlBaseWriter(Z(dest.c_str())).Write(second, failing); }), 27650);
    EXPECT_EQ(readFile(dest), written);
    EXPECT_EQ(FolderEntries(folder.path), std::set<std::string>{"part.xml"});
}

// An XML document as stream content, for writing to a stream we choose.
class DocumentContent : public BaseWriter::iBaseWriterArgument
{
public:
    explicit DocumentContent(WritingState& top) : m_top(top) {}
    // Const applies to this object, not to the writer its reference points to, so the writer's
    // non-const Write can be called. The writer must outlive this object.
    void Write(FILE& stream) const override
    {
        ExtendedSyOutputHandler handler(stream);
        m_top.Write(handler);
    }

private:
    WritingState& m_top;
};

TEST(PartWriter, FullDeviceFailsTheWrite)
{
    TestWriter root(nullptr, kPkg);
    root.text = Z("x");
    DocumentWriter top;
    top.root = &root;
    top.rootName = Z("r");
    // Opening /dev/full succeeds, but writes to it fail for lack of space. With so little text the
    // error may show only when the stream buffer is flushed, so the flush has to be checked as
    // well.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(CodeOfFailure([&] { BaseWriter::WriteToStream(*full, DocumentContent(top)); }), 1);
    std::fclose(full);
}

TEST(PartWriter, FileSizeLimitFailsTheSaveAndKeepsTheOldPart)
{
    ScratchFolder folder;
    const std::string dest = folder.path + "/big.xml";
    writeFile(dest, "old");
    // In a child process: writes past RLIMIT_FSIZE fail with EFBIG. A part
    // smaller than the stream buffer fails only at the checked flush; a larger
    // one already at a checked write.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        // By default SIGXFSZ would kill the child; once it is ignored, the write returns an error
        // that the writer can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Limits the child alone to 100 bytes per file; the parent and the other tests are
        // unaffected.
        struct rlimit limit = {100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A failed expectation in the child would not reach the parent's results, so mismatches
        // are counted and passed on as the exit status. _exit skips the exit handlers and buffered
        // output inherited from the parent.
        int failures = 0;
        for (std::size_t units : {300, 3000})
        {
            TestWriter root(nullptr, nullptr);
            // The unit 0x20AC takes three bytes in UTF-8, so the texts are 900 and 9000 bytes
            // long, both beyond the limit.
            root.text = zvstring(units, 0x20AC);
            DocumentWriter top;
            top.root = &root;
            top.rootName = Z("r");
            if (CodeOfFailure([&] { XmlBaseWriter(Z(dest.c_str())).Write(top); }) != 1)
                ++failures;
        }
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a normal exit from death by a signal, where the exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dest), "old");
    EXPECT_EQ(FolderEntries(folder.path), std::set<std::string>{"big.xml"});
}

} // namespace

}  // namespace part_writer_test
