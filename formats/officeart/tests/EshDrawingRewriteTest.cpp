// Every drawing of the LibreOffice fixtures (the blocks kept as fuzz seeds by
// make_drawing_seeds.py) read into objects and written back with the drawing
// writer: the Python walker checks the container lengths and the record
// sequence against the input, and reading the output again gives the same
// object tree.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshBinaryWriter.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/tests/EshTestBytes.h"
#include "formats/officeart/tests/GrowingStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace esh_drawing_rewrite_test {

namespace {

const std::string kSeeds = std::string(ZV_SOURCE_DIR) + "/fuzz/seeds/officeart/";
const std::string kWalker = std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/walk_officeart_drawings.py";

// The client records of each object, kept as their bytes in the order the
// hooks saw them.
typedef std::map<const EshObject*, std::vector<Bytes>> ClientRecords;

// Copies the client records during reading through the three hooks. The map is keyed by object
// address, so its entries are meaningful only while the objects of that tree are alive.
class KeepingReader : public EshBinaryReader
{
public:
    explicit KeepingReader(ClientRecords& kept) : m_kept(kept) {}
    void readClientAnchor(EshContentBase& o, const EshHeader& h) override { keep(o, h); }
    void readClientData(EshContentBase& o, const EshHeader& h) override { keep(o, h); }
    void readClientTextBox(EshShape& o, const EshHeader& h) override { keep(o, h); }

private:
    void keep(const EshObject& o, const EshHeader& h)
    {
        // Takes the whole record, its 8 header bytes included, starting at the header's offset.
        // The writer can then put it back unchanged and find its type in the bytes.
        Bytes b(8 + static_cast<uint32_t>(h.m_dataLength));
        getStream()->seek(static_cast<int32_t>(h.m_offset), STG_START);
        uint32_t n = static_cast<uint32_t>(b.size());
        getStream()->read(b.data(), &n);
        // The stream reports in n how much it delivered, so a short read leaves a shorter copy
        // instead of zero padding.
        b.resize(n);
        m_kept[&o].push_back(b);
    }
    ClientRecords& m_kept;
};

// Writes the kept client records back in the hooks' places; shapes and
// groups keep the child flag they were read with.
class KeepingWriter : public EshBinaryWriter
{
public:
    explicit KeepingWriter(ClientRecords& kept) : m_kept(kept) {}
    // Both answers come from the flag that writeTree sets just before each content object is
    // written.
    bool isChildShape() override { return child; }
    bool isChildGroup() override { return child; }
    void writeClientAnchor(EshContentBase& o) override { put(o, 0xF010); }
    void writeClientData(EshContentBase& o) override { put(o, 0xF011); }
    void writeClientTextBox(EshShape& o) override { put(o, 0xF00D); }
    bool child = false;

private:
    void put(const EshObject& o, uint16_t type)
    {
        // The type sits in bytes 2 and 3, low byte first: 0x10 and 0xF0 give 0xF010. Each hook
        // thus writes its own kind of record, in the order read, and copies too short to hold a
        // header are passed over.
        for (const Bytes& b : m_kept[&o])
            if (b.size() >= 8 && (b[2] | b[3] << 8) == type)
                getRecordWriter()->writeBytes(b.data(), static_cast<uint32_t>(b.size()));
    }
    ClientRecords& m_kept;
};

// An object with its children in stream order. The object is held by pointer, so moving a node
// leaves the object's address, the key of the client records, unchanged.
struct Node
{
    std::unique_ptr<EshObject> object;
    std::vector<Node> children;
};

// Reads the children of a container (or the root) into nodes, in stream
// order.
void readChildren(EshBinaryReader& r, const EshObjectFactory& factory, EshObject& parent, Node& node)
{
    // The reader stands on the parent's first child with the parent
    // innermost; each child is sought from there.
    EshMark start;
    r.mark(start);
    for (uint32_t i = 0; i < parent.getNumChildren(); ++i)
    {
        // Reading the previous child and its descendants has moved the reader, so each round first
        // returns to the mark.
        r.seek(start);
        // The root and ordinary containers have separate seek overloads, so the parent's real type
        // has to be found first.
        if (EshRoot* root = dynamic_cast<EshRoot*>(&parent))
            r.seek(*root, i);
        else
            r.seek(static_cast<EshContainer&>(parent), i);
        Node child;
        child.object.reset(factory.createObject(parent.getChildType(i), parent.getChildVersion(i)));
        // A fatal assertion needs a function returning void, which is why the result goes into the
        // node. It leaves just this call: the failure is recorded and the callers go on with the
        // children read so far.
        ASSERT_NE(child.object, nullptr);
        r.read(*child.object);
        // Descends right after the read, while the reader still stands inside this child.
        if (child.object->isContainer())
            readChildren(r, factory, *child.object, child);
        node.children.push_back(std::move(child));
    }
}

// Reads a block into a tree and fills the map with client records keyed by the objects of that
// tree. The caller has to keep the tree for as long as it uses the map.
Node readTree(const Bytes& bytes, ClientRecords& kept)
{
    void* buffer = const_cast<unsigned char*>(bytes.data());
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    static EshObjectFactory factory(true);
    KeepingReader r(kept);
    r.setObjectFactory(&factory);
    r.start(&stream);
    Node root;
    // The root is made by hand, not by the factory. It stands for the whole stream, and rewrite
    // writes its children but never the root itself.
    root.object.reset(new EshRoot);
    r.read(static_cast<EshRoot&>(*root.object));
    readChildren(r, factory, *root.object, root);
    return root;
}

// Writes an object before its children, which is the order of the records in the stream. No
// container is closed explicitly here; rewrite checks afterwards that none is left open.
void writeTree(KeepingWriter& w, Node& node)
{
    // The flag must be set before the write, because the writer asks for it through isChildShape
    // and isChildGroup. Objects without content leave it as it was.
    if (auto* content = dynamic_cast<EshContentBase*>(node.object.get()))
        w.child = content->getContentData().getSp().isChild();
    w.write(*node.object);
    for (Node& child : node.children)
        writeTree(w, child);
}

// Turns an atom into the bytes the record writer gives for it, so two atoms are compared by their
// written form and no field list is needed here.
std::string canonical(EshAtom& atom)
{
    GrowingStream s;
    EshRecordWriterVisitor writer(&s);
    writer.writeAtom(atom);
    return std::string(s.m_bytes.begin(), s.m_bytes.end());
}

// Everything the tree holds, as text, for comparing two trees.
void describe(const Node& node, const ClientRecords& kept, std::ostringstream& o, int depth)
{
    EshObject& object = *node.object;
    // The depth opens each line, so trees with the same objects nested differently give different
    // text.
    o << depth << ":" << object.getType();
    if (auto* record = dynamic_cast<EshRecord*>(&object))
        o << " v" << int(record->getVersion()) << " i" << record->getInstance();
    if (object.isContainer())
        o << " n" << object.getNumChildren();
    else if (auto* atom = dynamic_cast<EshAtom*>(&object))
        o << " " << testing::PrintToString(canonical(*atom));
    if (auto* content = dynamic_cast<EshContentBase*>(&object))
    {
        EshContentData& d = content->getContentData();
        o << " sp " << d.getSp().getShapeId() << "/" << d.getSp().getFlagWord() << "/" << d.getSp().getInstance()
          << " bounds " << d.getBounds()[0] << "," << d.getBounds()[1] << "," << d.getBounds()[2] << ","
          << d.getBounds()[3] << " " << testing::PrintToString(canonical(d.getPrimary()))
          << testing::PrintToString(canonical(d.getTertiary()));
    }
    if (auto* group = dynamic_cast<EshGroup*>(&object))
        o << " spgr " << testing::PrintToString(canonical(*group->getGroupRecord()));
    if (auto* shape = dynamic_cast<EshShape*>(&object))
        o << " qt " << shape->getQuickTimeData().getData().m_length;
    if (auto* patriarch = dynamic_cast<EshPatriarch*>(&object))
        o << " id " << patriarch->getShapeID();
    auto it = kept.find(&object);
    // The writer's lookup may have added an empty entry for an object without client records. It
    // prints nothing, so it compares equal to a missing one.
    if (it != kept.end())
        for (const Bytes& b : it->second)
            o << " client " << testing::PrintToString(std::string(b.begin(), b.end()));
    o << "\n";
    for (const Node& child : node.children)
        describe(child, kept, o, depth + 1);
}

std::string describe(const Node& root, const ClientRecords& kept)
{
    std::ostringstream o;
    describe(root, kept, o, 0);
    return o.str();
}

Bytes rewrite(Node& tree, ClientRecords& kept)
{
    GrowingStream out;
    KeepingWriter w(kept);
    w.start(&out);
    for (Node& child : tree.children)
        writeTree(w, child);
    // Checked before finish, so a container whose children did not fill it shows up here.
    EXPECT_EQ(w.getOpenContainerCount(), 0u);
    w.finish();
    return out.m_bytes;
}

void save(const std::string& path, const Bytes& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the walker opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(EshDrawingRewrite, FixtureDrawingsWriteBackAsTheyWereRead)
{
    int drawings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSeeds))
    {
        const std::string name = entry.path().filename().string();
        // Other seeds in the directory are skipped; the name tells which ones hold presentation or
        // spreadsheet drawings.
        if (name.find("_ppt_") == std::string::npos && name.find("_xls_") == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++drawings;

        // Fresh for each seed: the map keys are addresses, and a later tree may get the same ones
        // again.
        ClientRecords kept, keptAgain;
        Node tree, again;
        Bytes output;
        // Tells the failure message how far the round trip came: 0 while reading the input, 1
        // while writing, 2 while reading the output back.
        int stage = 0;
        try
        {
            tree = readTree(input, kept);
            stage = 1;
            output = rewrite(tree, kept);
            stage = 2;
            // The writer's own changes (flags, background properties) are
            // made in the objects, so the tree read back equals the tree
            // written.
            again = readTree(output, keptAgain);
        }
        catch (const CsException& e)
        {
            ADD_FAILURE() << name << ": CsException " << e.m_code << " at stage " << stage;
            continue;
        }
        std::string first = describe(tree, kept);
        std::string second = describe(again, keptAgain);
        EXPECT_EQ(first, second) << name;
        // Written once more, the bytes are the same.
        EXPECT_EQ(rewrite(again, keptAgain), output) << name;

        // The process id keeps test processes that run at the same time from overwriting each
        // other's files.
        const std::string base = std::string(ZV_BINARY_DIR) + "/rewrite-" + name + "-" + std::to_string(getpid());
        save(base + ".in", input);
        save(base + ".out", output);
        const std::string command = std::string(ZV_PYTHON) + " '" + kWalker + "' --check-rewrite '" + base +
                                    ".in' '" + base + ".out'";
        const int status = std::system(command.c_str());
        // The value from system is a wait status, so the exit code counts only after a normal
        // exit; a walker ended by a signal fails as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        std::remove((base + ".in").c_str());
        std::remove((base + ".out").c_str());
    }
    // Without a minimum, an empty directory or renamed seeds would let the loop pass with nothing
    // tested.
    EXPECT_GE(drawings, 10);
}

}  // namespace esh_drawing_rewrite_test
