// The Current User record, user edits and persist directory fragments, and
// the persist directory walked over small document streams built here.
#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace ppt_persist_dir_test {

namespace {

typedef std::vector<unsigned char> Bytes;

template <class F>
int32_t codeOf(F f)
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

struct Stream
{
    Bytes b;
    Stream& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Stream& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Stream& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Stream& header(uint8_t version, uint16_t type, uint32_t length) { return u16(version).u16(type).u32(length); }
    uint32_t at() const { return static_cast<uint32_t>(b.size()); }
    // A container with no children; its offset.
    uint32_t container(uint16_t type)
    {
        const uint32_t offset = at();
        header(0xF, type, 0);
        return offset;
    }
    // A directory fragment of one run of references; its offset.
    uint32_t directory(uint32_t first, const std::vector<uint32_t>& offsets)
    {
        const uint32_t offset = at();
        header(0, 0x1772, 4 + 4 * static_cast<uint32_t>(offsets.size()));
        u32(first | static_cast<uint32_t>(offsets.size()) << 20);
        for (uint32_t o : offsets)
            u32(o);
        return offset;
    }
    uint32_t edit(uint32_t previous, uint32_t directory, uint32_t documentRef, uint32_t seed)
    {
        const uint32_t offset = at();
        header(0, 0x0FF5, 28).u32(256).u32(0x03000000u | 0x0003).u32(previous).u32(directory).u32(documentRef).u32(
                seed).u16(1).u16(0);
        return offset;
    }
    void patch32(uint32_t offset, uint32_t v)
    {
        for (uint32_t i = 0; i < 4; ++i)
            b[offset + i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

PptObjectFactory& factory()
{
    static PptObjectFactory* f = [] {
        auto* made = new PptObjectFactory();
        made->init();
        return made;
    }();
    return *f;
}

struct Reader
{
    explicit Reader(Bytes bytes) : data(std::move(bytes)), buffer(data.data()),
        stream(&buffer, static_cast<uint32_t>(data.size())), parser(*factory().getEshObjectFactory()), dir(&parser)
    {
        parser.init(&stream);
    }
    Bytes data;
    void* buffer;
    SsrwOOMemStream stream;
    PptParserVisitor parser;
    PptPersistDir dir;
};

// Three saves: the document and slide 2, then slide 2 again with notes 3,
// then notes 3 again. Offsets of the edits and the records.
struct ThreeSaves
{
    Stream s;
    uint32_t document, slideOld, slideNew, notesOld, notesNew, edit1, edit2, edit3;
    ThreeSaves()
    {
        document = s.container(0x03E8);
        slideOld = s.container(0x03EE);
        const uint32_t dir1 = s.directory(1, {document, slideOld});
        edit1 = s.edit(0, dir1, 1, 2);
        slideNew = s.container(0x03EE);
        notesOld = s.container(0x03F0);
        const uint32_t dir2 = s.directory(2, {slideNew, notesOld});
        edit2 = s.edit(edit1, dir2, 1, 3);
        notesNew = s.container(0x03F0);
        const uint32_t dir3 = s.directory(3, {notesNew});
        edit3 = s.edit(edit2, dir3, 1, 3);
    }
};

} // namespace

TEST(PptPersistDir, NewestFragmentDecides)
{
    ThreeSaves saves;
    Reader r(saves.s.b);
    r.dir.getDirEntries(static_cast<int32_t>(saves.edit3));
    ASSERT_EQ(r.dir.getEdits().m_count, 3u);
    EXPECT_EQ(r.dir.getEdits().at(0).offset, saves.edit3);
    EXPECT_EQ(r.dir.getEdits().at(2).offset, saves.edit1);
    EXPECT_EQ(r.dir.getReferenceCount(), 3);
    EXPECT_EQ(r.dir.getHighestReference(), 3);
    EXPECT_EQ(r.dir.getDocumentOffset(), static_cast<int32_t>(saves.document));
    EXPECT_EQ(r.dir.getOffsetByRef(2), static_cast<int32_t>(saves.slideNew));
    EXPECT_EQ(r.dir.getOffsetByRef(3), static_cast<int32_t>(saves.notesNew));
    EXPECT_EQ(r.dir.getOffsetByRef(0), -1);
    EXPECT_EQ(r.dir.getOffsetByRef(4), -1);
    // Superseded copies have no reference.
    EXPECT_EQ(r.dir.getRefByOffset(saves.slideOld), -1);
    EXPECT_EQ(r.dir.getRefByOffset(saves.notesOld), -1);
    EXPECT_EQ(r.dir.getRefByOffset(saves.slideNew), 2);
    EXPECT_EQ(r.dir.getNextOffset(saves.document), static_cast<int32_t>(saves.slideNew));
    EXPECT_EQ(r.dir.getNextOffset(saves.slideNew), static_cast<int32_t>(saves.notesNew));
    EXPECT_EQ(r.dir.getNextOffset(saves.notesNew), -1);

    // A chain starting at an older edit sees that save's offsets.
    Reader older(saves.s.b);
    older.dir.getDirEntries(static_cast<int32_t>(saves.edit1));
    EXPECT_EQ(older.dir.getOffsetByRef(2), static_cast<int32_t>(saves.slideOld));
    // A negative previous-edit offset ends the chain too.
    ThreeSaves negative;
    negative.s.patch32(negative.edit2 + 8 + 8, 0xFFFFFFF0u);
    Reader cut(negative.s.b);
    cut.dir.getDirEntries(static_cast<int32_t>(negative.edit3));
    EXPECT_EQ(cut.dir.getEdits().m_count, 2u);
    EXPECT_EQ(cut.dir.getOffsetByRef(1), -1);
}

TEST(PptPersistDir, BrokenChainsAreRepairedFromTheEditsInTheStream)
{
    // Each damage breaks the chain; the walk goes on with the user edits
    // found in the stream below the oldest edit read (all of them when the
    // newest cannot be read), so the references still get the newest
    // offsets that can be read.
    struct Case
    {
        const char* name;
        std::function<void(ThreeSaves&)> damage;
        uint32_t edits;
        bool newestRead; // the Current User's edit was readable
    };
    const std::vector<Case> cases = {
        {"edit naming itself as the previous one", [](ThreeSaves& t) { t.s.patch32(t.edit2 + 8 + 8, t.edit2); }, 3,
         true},
        {"edit chain loop", [](ThreeSaves& t) { t.s.patch32(t.edit1 + 8 + 8, t.edit3); }, 3, true},
        {"link to another record", [](ThreeSaves& t) { t.s.patch32(t.edit2 + 8 + 8, t.slideOld); }, 3, true},
        {"link past the stream", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 8, 0x7FFFFFF0u); }, 3, true},
        {"newest seed 0xFFFFFFFF", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 20, 0xFFFFFFFFu); }, 2, false},
        {"newest seed beyond the stream", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 20, 1000); }, 2, false},
        {"directory past the end", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 12, 0x7FFFFFF0u); }, 2, false},
        {"directory offset at a slide", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 12, t.slideNew); }, 2, false},
    };
    for (const Case& c : cases)
    {
        ThreeSaves saves;
        c.damage(saves);
        Reader r(saves.s.b);
        ASSERT_EQ(codeOf([&] { r.dir.getDirEntries(static_cast<int32_t>(saves.edit3)); }), 0) << c.name;
        EXPECT_TRUE(r.dir.wasRepaired()) << c.name;
        EXPECT_EQ(r.dir.getEdits().m_count, c.edits) << c.name;
        EXPECT_EQ(r.dir.getDocumentOffset(), static_cast<int32_t>(saves.document)) << c.name;
        EXPECT_EQ(r.dir.getOffsetByRef(2), static_cast<int32_t>(saves.slideNew)) << c.name;
        // Notes 3 as the newest readable edit names them.
        EXPECT_EQ(r.dir.getOffsetByRef(3), static_cast<int32_t>(c.newestRead ? saves.notesNew : saves.notesOld))
            << c.name;
        EXPECT_EQ(r.dir.getRefByOffset(saves.slideOld), -1) << c.name;
    }
    // A whole chain is no repair.
    ThreeSaves whole;
    Reader sound(whole.s.b);
    sound.dir.getDirEntries(static_cast<int32_t>(whole.edit3));
    EXPECT_FALSE(sound.dir.wasRepaired());
}

TEST(PptPersistDir, ChainsWithoutAnyReadableEditFail)
{
    struct Case
    {
        const char* name;
        std::function<uint32_t(ThreeSaves&)> damage; // the offset to start at
        int32_t code;
    };
    const auto noEdits = [](ThreeSaves& t) {
        for (uint32_t edit : {t.edit1, t.edit2, t.edit3})
            t.s.b[edit + 2] = 0; // no user edit's type any more
    };
    const std::vector<Case> cases = {
        {"no user edit anywhere", [&](ThreeSaves& t) { noEdits(t); return t.edit3; }, 4001},
        {"start at a slide, no edit anywhere", [&](ThreeSaves& t) { noEdits(t); return t.slideNew; }, 4001},
        // A readable chain still fails as it did for a reference above the
        // newest seed.
        {"reference above the seed", [](ThreeSaves& t) { t.s.patch32(t.edit3 + 8 + 20, 2); return t.edit3; }, 1005},
    };
    for (const Case& c : cases)
    {
        ThreeSaves saves;
        const uint32_t start = c.damage(saves);
        Reader r(saves.s.b);
        EXPECT_EQ(codeOf([&] { r.dir.getDirEntries(static_cast<int32_t>(start)); }), c.code) << c.name;
    }
}

TEST(PptPersistDir, CurrentUserEditAndDirectoryRecords)
{
    // A Current User record: an 8-bit name of 2 bytes, then after the
    // declared body the UTF-16 name.
    Stream user;
    user.header(0, 0x0FF6, 26).u32(20).u32(0xE391C05Fu).u32(164).u16(2).u16(0x03F4).u8(3).u8(0).u16(0).u8('M').u8('e')
            .u32(8).u16('M').u16(0xE9).u16(0);
    Reader r(user.b);
    EshHeader header;
    r.parser.parse(header, 0);
    PptCurrentUserAtom current(header);
    current.accept(r.parser);
    EXPECT_EQ(static_cast<uint32_t>(current.m_headerToken), 0xE391C05Fu);
    EXPECT_EQ(current.m_offsetToCurrentEdit, 164u);
    EXPECT_EQ(current.m_docFileVersion, 0x03F4);
    EXPECT_STREQ(current.getSingleByteUserName(), "Me");
    ASSERT_NE(current.getDoubleByteUserName(), nullptr);
    EXPECT_EQ(current.getDoubleByteUserName()[1], 0xE9);
    EXPECT_EQ(current.getDoubleByteUserName()[2], 0);
    EXPECT_EQ(r.stream.getPos(), 34u);

    // A name length of 0: both names empty.
    Stream empty;
    empty.header(0, 0x0FF6, 24).u32(20).u32(0xE391C05Fu).u32(0).u16(0).u16(0x03F4).u8(3).u8(0).u16(0).u32(8);
    Reader e(empty.b);
    e.parser.parse(header, 0);
    PptCurrentUserAtom none(header);
    none.accept(e.parser);
    EXPECT_STREQ(none.getSingleByteUserName(), "");
    ASSERT_NE(none.getDoubleByteUserName(), nullptr);
    EXPECT_EQ(none.getDoubleByteUserName()[0], 0);

    // A directory fragment whose last entry counts more offsets than the
    // body holds reads the ones there.
    Stream dir;
    dir.header(0, 0x1772, 20).u32(1 | 2u << 20).u32(100).u32(200).u32(7 | 4000u << 20).u32(300);
    Reader d(dir.b);
    d.parser.parse(header, 0);
    PptPersistPtrIncrAtom fragment(header);
    fragment.accept(d.parser);
    ASSERT_EQ(fragment.m_words.m_count, 2u);
    EXPECT_EQ(fragment.getReferences().size(), 3u);
    EXPECT_EQ(fragment.getHighestId(), 7u);

    Stream edit;
    edit.edit(36, 88, 1, 3);
    Reader u(edit.b);
    u.parser.parse(header, 0);
    PptUserEditAtom userEdit(header);
    userEdit.accept(u.parser);
    EXPECT_EQ(userEdit.m_previousOffset, 36u);
    EXPECT_EQ(userEdit.m_directoryOffset, 88u);
    EXPECT_EQ(userEdit.m_persistIdSeed, 3u);
    EXPECT_EQ(userEdit.m_lastView, 1);
    EXPECT_EQ(userEdit.m_version >> 24, 3u);
}

// The LibreOffice fixtures, from their Current User record: every reference
// resolves to the offset an olefile and struct decoder finds in the
// directory, and the document reference to the document container.
TEST(PptPersistDir, AgreesWithIndependentDecoder)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {ppttest::kData + "records.ppt", ppttest::kData + "factory.ppt",
                                    ppttest::kData + "text.ppt"})
    {
        SCOPED_TRACE(path);
        Reader user(ppttest::streamBytes(path, "Current User"));
        EshHeader header;
        user.parser.parse(header, 0);
        ASSERT_EQ(header.m_recordType, 0x0FF6);
        PptCurrentUserAtom current(header);
        current.accept(user.parser);
        EXPECT_EQ(static_cast<uint32_t>(current.m_headerToken), 0xE391C05Fu);

        Reader document(ppttest::documentStream(path));
        document.dir.getDirEntries(static_cast<int32_t>(current.m_offsetToCurrentEdit));
        ASSERT_GE(document.dir.getEdits().m_count, 1u);
        const int32_t documentOffset = document.dir.getDocumentOffset();
        ASSERT_GE(documentOffset, 0);
        EXPECT_EQ(document.data[documentOffset + 2] | document.data[documentOffset + 3] << 8, 0x03E8);

        const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_persist_directory.py", path);
        ASSERT_EQ(theirs.status, 0);
        std::istringstream lines(theirs.out);
        std::string kind;
        size_t refs = 0;
        while (lines >> kind)
        {
            uint32_t a = 0, b = 0;
            if (kind == "ref")
            {
                lines >> a >> b;
                EXPECT_EQ(document.dir.getOffsetByRef(a), static_cast<int32_t>(b)) << "reference " << a;
                EXPECT_EQ(document.dir.getRefByOffset(b), static_cast<int32_t>(a));
                ++refs;
            }
            else
                lines >> a;
        }
        EXPECT_GT(refs, 3u);
        EXPECT_EQ(static_cast<int32_t>(refs), document.dir.getHighestReference());
    }
}

}  // namespace ppt_persist_dir_test
