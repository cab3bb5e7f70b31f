// The .ppt binary writer: a copy of a LibreOffice file's records written
// into a new compound file and read back by the binary reader, the order of
// records, payloads, the persist directory, the user edit and "Current User",
// and a target that cannot take the bytes.
#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/officeart/EshRawAtom.h"
#include "formats/officeart/EshRecord.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshSp.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptBinaryWriter.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/common/OcSummary.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ppt_binary_writer_test {

namespace {

typedef std::vector<unsigned char> Bytes;

PptObjectFactory& factory()
{
    static PptObjectFactory* f = [] {
        auto* made = new PptObjectFactory();
        made->init();
        return made;
    }();
    return *f;
}

std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "zv-pptwriter-" + std::to_string(getpid()) + "-" + name;
}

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

bool hasStream(const std::string& path, const char* name)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    SsrwOORootStorage root;
    root.openInStream(f, STG_READ);
    const bool found = root.findChild(name) == 1;
    root.close(true);
    std::fclose(f);
    return found;
}

bool isEdit(const PptRecordTree::Entry& e)
{
    return e.depth == 0 && (e.header.m_recordType == PptUserEditAtom::RecordType ||
                            e.header.m_recordType == PptPersistPtrIncrAtom::RecordType);
}

// Every record of a .ppt's document stream but its user edits and persist
// directories, read and handed to the writer in stream order with the
// persist ids of the source's directory; no engine in between.
void copyRecords(const std::string& source, PptBinaryWriter& writer)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    PptObjectFactory readerFactory;
    readerFactory.init();
    PptBinaryReader reader(readerFactory);
    reader.start(in, nullptr);
    const Bytes stream = ppttest::documentStream(source);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    void* buffer = const_cast<unsigned char*>(stream.data());
    SsrwOOMemStream memory(&buffer, static_cast<uint32_t>(stream.size()));
    PptParserVisitor parser(*factory().getEshObjectFactory());
    parser.init(&memory);

    EshRoot root;
    uint32_t top = 0;
    for (const PptRecordTree::Entry& e : entries)
        top += e.depth == 0 && !isEdit(e);
    root.setNumChildren(top);
    writer.write(root);
    uint32_t textLength = 0;
    for (const PptRecordTree::Entry& e : entries)
    {
        if (isEdit(e))
            continue;
        const EshHeader& h = e.header;
        std::unique_ptr<EshObject> made(factory().createObject(h.m_recordType, h.m_version));
        if (!made)
            made.reset(factory().getEshObjectFactory()->createObject(h.m_recordType, h.m_version));
        if (!made)
        {
            // An OfficeArt atom no class reads: its bytes as they are.
            std::unique_ptr<EshRawAtom> raw(new EshRawAtom(h));
            OcBinaryData& data = raw->getData();
            data.setMinimumCapacity(static_cast<uint32_t>(h.m_dataLength));
            std::memcpy(data.m_pBuffer, stream.data() + h.m_offset + 8, static_cast<size_t>(h.m_dataLength));
            data.m_length = static_cast<uint32_t>(h.m_dataLength);
            writer.write(*raw);
            continue;
        }
        EshRecord& record = dynamic_cast<EshRecord&>(*made);
        record.setHeader(h);
        if (auto* style = dynamic_cast<PptStyleTextPropertyAtom*>(made.get()))
            style->m_textLength = static_cast<uint16_t>(textLength);
        if (h.m_recordType == PptTextCharsAtom::RecordType)
            textLength = static_cast<uint32_t>(h.m_dataLength) / 2;
        else if (h.m_recordType == PptTextBytesAtom::RecordType)
            textLength = static_cast<uint32_t>(h.m_dataLength);
        if (h.m_recordType >= 0xF000 && h.m_recordType <= 0xF122)
            made->accept(*parser.getEshParser());
        else
            made->accept(parser);
        const int32_t id = reader.getPersistDir()->getRefByOffset(h.m_offset);
        if (id > 0)
        {
            if (auto* atom = dynamic_cast<PptAtom*>(made.get()))
                atom->setId(id);
            else if (auto* container = dynamic_cast<PptContainer*>(made.get()))
                container->setId(id);
        }
        writer.write(*made);
    }
    reader.finish();
    std::fclose(in);
}

} // namespace

TEST(PptBinaryWriter, RecordsOfALibreOfficeFileReadBackWithTheirDirectory)
{
    const std::string source = ppttest::kData + "records.ppt";
    const std::string target = tempPath("records.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    {
        PptBinaryWriter writer;
        writer.start(out);
        copyRecords(source, writer);
        // Every other stream of the source comes along as it is.
        FILE* from = std::fopen(source.c_str(), "rb");
        ASSERT_NE(from, nullptr);
        PptObjectFactory sourceFactory;
        sourceFactory.init();
        PptBinaryReader sourceReader(sourceFactory);
        sourceReader.start(from, nullptr);
        writer.copyUninteresting(sourceReader);
        sourceReader.finish();
        std::fclose(from);
        writer.finish();
    }
    std::fclose(out);

    // The same record tree up to the new user edit and directory.
    const Bytes before = ppttest::documentStream(source), after = ppttest::documentStream(target);
    std::vector<std::string> theirs, ours;
    for (const PptRecordTree::Entry& e : ppttest::records(before))
        if (!isEdit(e))
            theirs.push_back(PptRecordTree::line(e));
    std::vector<PptRecordTree::Entry> written = ppttest::records(after);
    for (const PptRecordTree::Entry& e : written)
        if (!isEdit(e))
            ours.push_back(PptRecordTree::line(e));
    ASSERT_EQ(ours.size(), theirs.size());
    uint32_t mismatches = 0;
    for (size_t i = 0; i < ours.size() && mismatches < 8; ++i)
        if (ours[i] != theirs[i])
            ++mismatches, ADD_FAILURE() << i << ": " << ours[i] << " / " << theirs[i];
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[written.size() - 2].header.m_recordType, PptPersistPtrIncrAtom::RecordType);
    EXPECT_EQ(written.back().header.m_recordType, PptUserEditAtom::RecordType);

    // "Current User": exactly 36 bytes; no "Pictures" without a second root.
    const Bytes user = ppttest::streamBytes(target, "Current User");
    ASSERT_EQ(user.size(), 36u);
    EXPECT_EQ(std::string(user.begin() + 8 + 20, user.begin() + 8 + 24), "USER");
    EXPECT_FALSE(hasStream(target, "Pictures"));

    // The reader follows the new chain: one edit, no previous one, every
    // reference of the source at the position of the same record.
    FILE* in = std::fopen(target.c_str(), "rb");
    FILE* src = std::fopen(source.c_str(), "rb");
    PptObjectFactory f1, f2;
    f1.init();
    f2.init();
    PptBinaryReader readBack(f1), original(f2);
    readBack.start(in, nullptr);
    original.start(src, nullptr);
    const PptPersistDir& dir = *readBack.getPersistDir();
    ASSERT_EQ(dir.getEdits().m_count, 1u);
    EXPECT_EQ(dir.getEdits().at(0).previous, 0u);
    EXPECT_EQ(dir.getHighestReference(), original.getPersistDir()->getHighestReference());
    EXPECT_EQ(dir.getEdits().at(0).documentRef, original.getPersistDir()->getEdits().at(0).documentRef);
    for (int32_t ref = 1; ref <= original.getPersistDir()->getHighestReference(); ++ref)
        EXPECT_EQ(dir.getOffsetByRef(static_cast<uint32_t>(ref)),
                  original.getPersistDir()->getOffsetByRef(static_cast<uint32_t>(ref)))
                << ref;
    readBack.finish();
    original.finish();
    std::fclose(in);
    std::fclose(src);

    // An independent walker of the directory: one user edit without a
    // previous one, the source's references at the same records.
    const auto lines = [](const std::string& path, const char* prefix) {
        std::vector<std::string> out;
        std::istringstream in(runPythonScript("formats/powerpoint/tests/walk_ppt_dir.py", path).out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    };
    EXPECT_EQ(lines(target, "ref "), lines(source, "ref "));
    EXPECT_EQ(lines(target, "record "), lines(source, "record "));
    const std::vector<std::string> edits = lines(target, "edit ");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_NE(edits[0].find(" previous 0 "), std::string::npos) << edits[0];
    const std::vector<std::string> currentUser = lines(target, "current-user ");
    ASSERT_EQ(currentUser.size(), 1u);
    EXPECT_NE(currentUser[0].find(" name \"USER\""), std::string::npos) << currentUser[0];

    // The olefile record walker lists the source's tree but for its user
    // edit and directory, which are written anew.
    const auto walked = [](const std::string& path) {
        std::vector<std::string> out;
        std::istringstream in(runPythonScript("formats/powerpoint/tests/walk_ppt_records.py", path).out);
        for (std::string line; std::getline(in, line);)
            if (line.empty() || line[0] == ' ' ||
                (line.find(" 0x0FF5 ") == std::string::npos && line.find(" 0x1772 ") == std::string::npos))
                out.push_back(line);
        return out;
    };
    const std::vector<std::string> walkedTarget = walked(target);
    EXPECT_GT(walkedTarget.size(), 300u);
    EXPECT_EQ(walkedTarget, walked(source));

    // The olefile listing: the source's other streams byte for byte, no
    // "Pictures" and the rewritten streams of the writer's own.
    const auto listing = [](const std::string& path) {
        std::map<std::string, std::string> out;
        std::istringstream in(runPythonScript("formats/storage/tests/olefile_list.py", path).out);
        for (std::string line; std::getline(in, line);)
            out[line.substr(line.rfind('\t') + 1)] = line;
        return out;
    };
    std::map<std::string, std::string> copied = listing(target), others = listing(source);
    for (const char* rewritten : {"PowerPoint Document", "Current User", "Pictures"})
    {
        EXPECT_EQ(copied.count(rewritten), std::string(rewritten) != "Pictures") << rewritten;
        copied.erase(rewritten);
        others.erase(rewritten);
    }
    EXPECT_EQ(copied.size(), 4u);
    EXPECT_EQ(copied, others);

    // LibreOffice converts it and finds the source's slides.
    if (!zvtest::haveTool("soffice") || !zvtest::haveTool("python3-uno"))
    {
        std::remove(target.c_str());
        if (zvtest::underCi())
            FAIL() << zvtest::missingToolMessage("soffice");
        GTEST_SKIP() << zvtest::missingToolMessage("soffice");
    }
    const std::string outdir = tempPath("office");
    const PythonOutput office = runPythonScript("formats/powerpoint/tests/check_written_ppt_office.py",
                                                target + " " + source + " " + outdir);
    EXPECT_EQ(office.status, 0) << office.out;
    EXPECT_EQ(office.out.rfind("slides ", 0), 0u) << office.out;
    std::remove(target.c_str());
    std::filesystem::remove_all(outdir);
}

TEST(PptBinaryWriter, OrderPayloadsAndDirectory)
{
    const std::string target = tempPath("order.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    PptBinaryWriter writer;
    writer.start(out);
    // A record before the first root.
    PptNotesAtom early;
    EXPECT_EQ(codeOf([&] { writer.write(early); }), 4012);

    EshRoot root;
    root.setNumChildren(4);
    writer.write(root);
    // Persist ids out of order: the directory lists them ascending.
    PptContainer document(EshHeader(0xF, 0, 1000, 0, 0));
    document.setId(3);
    writer.write(document); // no children: closed at once
    PptNotesAtom notes;
    notes.setId(1);
    const uint32_t notesAt = writer.getPos();
    writer.write(notes);
    // A payload in three chunks after its atom's own field.
    PptExOleObjStg storage;
    storage.m_uncompressedSize = 9;
    const uint32_t storageAt = writer.getPos();
    writer.write(storage);
    for (const char* chunk : {"abc", "de", "fghi"})
    {
        OcBinaryData data;
        data.setMinimumCapacity(4);
        std::memcpy(data.m_pBuffer, chunk, std::strlen(chunk));
        data.m_length = static_cast<uint32_t>(std::strlen(chunk));
        writer.write(data);
    }
    PptNotesAtom last;
    last.setId(2);
    writer.write(last); // closes the payload atom
    writer.finish();
    std::fclose(out);

    const Bytes stream = ppttest::documentStream(target);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].header.m_dataLength, 0);
    EXPECT_EQ(entries[2].header.m_offset, storageAt);
    EXPECT_EQ(entries[2].header.m_dataLength, 4 + 9);
    EXPECT_EQ(std::string(stream.begin() + storageAt + 12, stream.begin() + storageAt + 21), "abcdefghi");
    const PptRecordTree::Entry& dir = entries[4];
    ASSERT_EQ(dir.header.m_recordType, PptPersistPtrIncrAtom::RecordType);
    // One run of three references from 1: the notes, the last atom, the
    // document container.
    uint32_t words[4];
    std::memcpy(words, stream.data() + dir.header.m_offset + 8, sizeof words);
    EXPECT_EQ(words[0], 0x00300001u);
    EXPECT_EQ(words[1], notesAt);
    EXPECT_EQ(words[2], entries[3].header.m_offset);
    EXPECT_EQ(words[3], 0u);
    uint32_t edit[7];
    std::memcpy(edit, stream.data() + entries[5].header.m_offset + 8, sizeof edit);
    EXPECT_EQ(edit[1], 0x0300106Du);
    EXPECT_EQ(edit[2], 0u);                   // no previous edit
    EXPECT_EQ(edit[3], dir.header.m_offset);  // the directory
    EXPECT_EQ(edit[4], 3u);                   // the document container's id
    EXPECT_EQ(edit[5], 3u);                   // the seed: the highest id
    std::remove(target.c_str());
}

// A save writes the bytes an atom's body has after its fields as they were
// read: a notes atom and a fixed-size opaque atom with 4 more bytes each.
// They were stepped over on read and the save wrote the shorter record.
TEST(PptBinaryWriter, AtomsKeepTheBytesAfterTheirFields)
{
    const struct
    {
        uint16_t type;
        Bytes body;
    } cases[] = {{0x03F1, {0, 1, 0, 0, 7, 0, 0, 0, 0xa5, 0x5a, 1, 0xfe}},
                 {0x040D, {1, 2, 3, 4, 5, 6, 7, 8, 0xa5, 0x5a, 1, 0xfe}}};
    std::vector<std::unique_ptr<EshObject>> read;
    for (const auto& c : cases)
    {
        Bytes bytes(8);
        bytes.insert(bytes.end(), c.body.begin(), c.body.end());
        void* buffer = bytes.data();
        SsrwOOMemStream memory(&buffer, static_cast<uint32_t>(bytes.size()));
        PptParserVisitor parser(*factory().getEshObjectFactory());
        parser.init(&memory);
        read.emplace_back(factory().createObject(c.type, 0));
        ASSERT_TRUE(read.back());
        dynamic_cast<EshRecord&>(*read.back()).setHeader(EshHeader(0, 0, c.type, static_cast<int32_t>(c.body.size()), 0));
        read.back()->accept(parser);
    }
    const std::string target = tempPath("rest.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    {
        PptBinaryWriter writer;
        writer.start(out);
        EshRoot root;
        root.setNumChildren(static_cast<uint32_t>(read.size()));
        writer.write(root);
        for (const auto& record : read)
            writer.write(*record);
        writer.finish();
    }
    std::fclose(out);
    const Bytes stream = ppttest::documentStream(target);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    ASSERT_GE(entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const PptRecordTree::Entry& e = entries[i];
        EXPECT_EQ(e.header.m_recordType, cases[i].type);
        ASSERT_EQ(e.header.m_dataLength, static_cast<int32_t>(cases[i].body.size())) << i;
        EXPECT_EQ(Bytes(stream.begin() + e.header.m_offset + 8, stream.begin() + e.header.m_offset + 8 + e.header.m_dataLength),
                  cases[i].body)
                << i;
    }
    std::remove(target.c_str());
}

// The summary may come before the first root or after the records; a record
// after a summary written past the first root is out of order. The summary
// streams of a source are copied as they are, and nothing else with them.
TEST(PptBinaryWriter, SummaryOrderAndCopiedSummaryStreams)
{
    enum Step { Root, Record, Summary, Copy };
    const struct
    {
        std::vector<Step> steps;
        int32_t code;
    } rows[] = {
        {{Summary, Root, Record}, 0},
        {{Root, Record, Summary}, 0},
        {{Root, Summary, Record}, 4012},
        {{Root, Record, Summary, Record}, 4012},
        {{Root, Record, Copy}, 0},
    };
    const std::string source = ppttest::kData + "records.ppt";
    for (const auto& row : rows)
    {
        const std::string target = tempPath("summary.ppt");
        FILE* out = std::fopen(target.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        int32_t code = 0;
        {
            PptBinaryWriter writer;
            code = codeOf([&] {
                writer.start(out);
                EshRoot root;
                root.setNumChildren(2);
                PptNotesAtom notes[2];
                size_t written = 0;
                OcSummary summary;
                for (Step step : row.steps)
                    if (step == Root)
                        writer.write(root);
                    else if (step == Record)
                        writer.write(notes[written++]);
                    else if (step == Summary)
                        writer.write(summary);
                    else
                    {
                        FILE* from = std::fopen(source.c_str(), "rb");
                        ASSERT_NE(from, nullptr);
                        SsrwOORootStorage original;
                        original.openInStream(from, STG_READ);
                        writer.copySummaryStreams(original);
                        original.close(true);
                        std::fclose(from);
                    }
                writer.finish();
            });
        }
        std::fclose(out);
        EXPECT_EQ(code, row.code) << row.steps.size() << " steps, first " << row.steps[0];
        if (row.code == 0 && row.steps.back() == Copy)
        {
            const auto listing = [](const std::string& path) {
                std::set<std::string> out;
                std::istringstream in(runPythonScript("formats/storage/tests/olefile_list.py", path).out);
                for (std::string line; std::getline(in, line);)
                    if (line.find("SummaryInformation") != std::string::npos)
                        out.insert(line);
                    else
                        out.insert(line.substr(line.rfind('\t') + 1));
                return out;
            };
            std::set<std::string> expected = listing(source);
            for (const char* other : {"\\x01CompObj", "\\x01Ole", "Pictures"})
                expected.erase(other);
            EXPECT_EQ(listing(target), expected);
        }
        std::remove(target.c_str());
    }
}

TEST(PptBinaryWriter, ATargetThatTakesNoBytesFailsCleanly)
{
    // /dev/full takes no bytes: the save ends with an exception.
    FILE* full = std::fopen("/dev/full", "w+b");
    if (!full)
    {
        // Every Linux machine has it; only a developer's odd sandbox may not.
        ASSERT_FALSE(zvtest::underCi()) << "no /dev/full";
        GTEST_SKIP() << "no /dev/full";
    }
    int32_t code = 0;
    {
        PptBinaryWriter writer;
        code = codeOf([&] {
            writer.start(full);
            EshRoot root;
            root.setNumChildren(1);
            writer.write(root);
            PptNotesAtom notes;
            writer.write(notes);
            writer.finish();
        });
    }
    std::fclose(full);
    EXPECT_NE(code, 0);
}

namespace {

// The Sp flags of the shape container at offset.
uint32_t spFlags(const Bytes& stream, const std::vector<PptRecordTree::Entry>& entries, size_t container)
{
    for (size_t i = container + 1; i < entries.size(); ++i)
        if (entries[i].header.m_recordType == 0xF00A)
        {
            uint32_t flags;
            std::memcpy(&flags, stream.data() + entries[i].header.m_offset + 12, 4);
            return flags;
        }
    return 0xFFFFFFFFu;
}

PptEshShape* shapeAt(int32_t left, int32_t top, std::vector<std::unique_ptr<EshObject>>& keep)
{
    auto* shape = new PptEshShape();
    keep.emplace_back(shape);
    shape->getContentData().getSp().setInstance(1);
    shape->getContentData().getBounds() = CsRect<int32_t>(left, top, left + 100, top + 50);
    return shape;
}

} // namespace

// A drawing of shapes and groups written as OfficeArt objects: child flags
// from the nesting of groups, a client anchor only when not all zero, client
// records counted into the shape's container, the background's properties.
TEST(PptBinaryWriter, ShapesGroupsAndBackgroundOfADrawing)
{
    const std::string target = tempPath("drawing.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    std::vector<std::unique_ptr<EshObject>> keep;
    {
        PptBinaryWriter writer;
        writer.start(out);
        EshRoot root;
        root.setNumChildren(1);
        writer.write(root);
        PptContainer drawing(EshHeader(0xF, 0, 0x040C, 0, 0));
        drawing.addChild(EshHeader(0xF, 0, 0xF002, 0, 0));
        writer.write(drawing);
        EshContainer dg(EshHeader(0xF, 0, 0xF002, 0, 0));
        dg.addChild(EshHeader(0xF, 0, 0xF003, 0, 0));
        dg.addChild(EshHeader(0xF, 0, 0xF004, 0, 0));
        writer.write(dg);
        // The top group: a shape with client records, a zero-anchored
        // shape, a nested group.
        EshContainer top(EshHeader(0xF, 0, 0xF003, 0, 0));
        for (int i = 0; i < 3; ++i)
            top.addChild(EshHeader(0xF, 0, 0xF004, 0, 0));
        writer.write(top);
        PptEshShape* withClient = shapeAt(10, 20, keep);
        withClient->addChild(EshHeader(0xF, 0, 0xF011, 0, 0));
        withClient->addChild(EshHeader(0xF, 0, 0xF00D, 0, 0));
        writer.write(*withClient);
        PptEshClientData data;
        data.addChild(EshHeader(0, 0, 0x0BC3, 8, 0));
        writer.write(data);
        PptOEPlaceholderAtom placeholder;
        writer.write(placeholder);
        PptEshClientTextBox box;
        box.addChild(EshHeader(0, 0, 0x0F9F, 4, 0));
        writer.write(box);
        PptTextHeaderAtom header;
        header.m_textType = 1;
        writer.write(header);
        PptEshShape* unanchored = shapeAt(0, 0, keep);
        unanchored->getContentData().getBounds() = CsRect<int32_t>(0, 0, 0, 0);
        writer.write(*unanchored);
        EshContainer nested(EshHeader(0xF, 0, 0xF003, 0, 0));
        nested.addChild(EshHeader(0xF, 0, 0xF004, 0, 0));
        nested.addChild(EshHeader(0xF, 0, 0xF004, 0, 0));
        writer.write(nested);
        PptEshGroup group;
        group.getContentData().getBounds() = CsRect<int32_t>(5, 5, 50, 50);
        writer.write(group);
        writer.write(*shapeAt(7, 7, keep));
        PptEshBackground background;
        background.getContentData().getPrimary().setBoolProperty(508, true);
        writer.write(background);
        writer.finish();
    }
    std::fclose(out);

    const Bytes stream = ppttest::documentStream(target);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    std::vector<size_t> shapes;
    std::string types;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        char t[8];
        std::snprintf(t, sizeof t, "%04X ", entries[i].header.m_recordType);
        types += t;
        if (entries[i].header.m_recordType == 0xF004)
            shapes.push_back(i);
    }
    // Shape with its client records inside its container, the zero-anchored
    // shape without an anchor, the group, its member with a child anchor,
    // the background without one; then the directory and user edit.
    EXPECT_EQ(types, "040C F002 F003 F004 F00A F010 F011 0BC3 F00D 0F9F F004 F00A F003 F004 F009 F00A F010 F004 "
                     "F00A F00F F004 F00A F00B 1772 0FF5 ");
    ASSERT_EQ(shapes.size(), 5u);
    const uint32_t child = 1u << EshSp::Child;
    EXPECT_EQ(spFlags(stream, entries, shapes[0]) & child, 0u);
    EXPECT_EQ(spFlags(stream, entries, shapes[2]) & child, 0u); // the group in the top group
    EXPECT_EQ(spFlags(stream, entries, shapes[3]) & child, child);
    const uint32_t background = spFlags(stream, entries, shapes[4]);
    EXPECT_EQ(background & (1u << EshSp::Background), 1u << EshSp::Background);
    EXPECT_EQ(entries[shapes[4] + 1].header.m_instance, 1); // a rectangle
    // The first shape's container covers its client records.
    const EshHeader& first = entries[shapes[0]].header;
    EXPECT_EQ(first.m_offset + 8 + static_cast<uint32_t>(first.m_dataLength), entries[shapes[0] + 7].header.m_offset);
    // The background's line is off and it is marked as the background.
    const EshHeader& opt = entries[shapes[4] + 2].header;
    std::map<uint16_t, uint32_t> props;
    for (int32_t i = 0; i < opt.m_instance; ++i)
    {
        uint16_t id;
        uint32_t value;
        std::memcpy(&id, stream.data() + opt.m_offset + 8 + 6 * i, 2);
        std::memcpy(&value, stream.data() + opt.m_offset + 8 + 6 * i + 2, 4);
        props[id & 0x3FFF] = value;
    }
    ASSERT_TRUE(props.count(0x1FF) && props.count(0x33F));
    EXPECT_EQ(props[0x1FF] & 0x00080008u, 0x00080000u);
    EXPECT_EQ(props[0x33F] & 0x00010001u, 0x00010001u);
    std::remove(target.c_str());
}

// The second root at the top level ends the document stream and starts
// "Pictures"; each blip patches the entry of its identifier with its offset
// there, the later of two entries with the same identifier.
TEST(PptBinaryWriter, PicturesAndBlipStoreEntries)
{
    const std::string target = tempPath("pictures.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    uint32_t entries[3] = {};
    {
        PptBinaryWriter writer;
        writer.start(out);
        EshRoot document;
        document.setNumChildren(1);
        writer.write(document);
        EshContainer store(EshHeader(0xF, 3, 0xF001, 0, 0));
        std::vector<std::unique_ptr<EshBSE>> bses;
        for (uint8_t i = 0; i < 3; ++i)
        {
            bses.emplace_back(new EshBSE());
            bses.back()->getUid().m_bytes[0] = i == 2 ? 9 : 7; // the first two share an identifier
            bses.back()->setFoDelay(0x1234);
            store.addChild(bses.back()->getHeader());
        }
        writer.write(store);
        for (auto& bse : bses)
        {
            entries[&bse - &bses[0]] = writer.getPos();
            writer.write(*bse);
        }
        EshRoot pictures;
        pictures.setNumChildren(2);
        writer.write(pictures);
        for (uint8_t id : {9, 7})
        {
            std::unique_ptr<EshObject> blip(factory().getEshObjectFactory()->createObject(0xF01E, 0));
            ASSERT_NE(blip, nullptr);
            dynamic_cast<EshBlip&>(*blip).getUid().m_bytes[0] = id;
            writer.write(*blip);
        }
        writer.finish();
    }
    std::fclose(out);
    const Bytes stream = ppttest::documentStream(target);
    const Bytes pictures = ppttest::streamBytes(target, "Pictures");
    const std::vector<PptRecordTree::Entry> blips = ppttest::records(pictures);
    ASSERT_EQ(blips.size(), 2u);
    uint32_t offsets[3];
    for (int i = 0; i < 3; ++i)
        std::memcpy(&offsets[i], stream.data() + entries[i] + 36, 4);
    EXPECT_EQ(offsets[0], 0x1234u);
    EXPECT_EQ(offsets[1], blips[1].header.m_offset);
    EXPECT_EQ(offsets[2], blips[0].header.m_offset);
    EXPECT_EQ(ppttest::streamBytes(target, "Current User").size(), 36u);
    std::remove(target.c_str());
}

TEST(PptBinaryWriter, APersistIdBeyondTheDirectoryFailsTheSave)
{
    const std::string target = tempPath("ids.ppt");
    FILE* out = std::fopen(target.c_str(), "w+b");
    ASSERT_NE(out, nullptr);
    int32_t code = 0;
    {
        PptBinaryWriter writer;
        code = codeOf([&] {
            writer.start(out);
            EshRoot root;
            root.setNumChildren(1);
            writer.write(root);
            PptNotesAtom notes;
            notes.setId(0x100000);
            writer.write(notes);
            writer.finish();
        });
    }
    std::fclose(out);
    EXPECT_EQ(code, 1004);
    std::remove(target.c_str());
}

}  // namespace ppt_binary_writer_test
