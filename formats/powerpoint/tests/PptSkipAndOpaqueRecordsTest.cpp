// The skip visitor, the fixed-size opaque atoms, the comment records and the
// two record lists; read and written back through a small parser built on the
// skip visitor, over a script-made stream and the LibreOffice fixture.
#include "formats/powerpoint/MaybeClientSpecificVisitor.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptSkipVisitor.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

namespace ppt_skip_and_opaque_records_test {

namespace {

typedef std::vector<unsigned char> Bytes;

// Turns an outcome into a number that EXPECT_EQ can compare: the m_code of a thrown CsException,
// or 0 when f returns normally. An expected 0 below therefore means "did not throw". Exceptions of
// other types pass through and fail the test.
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

// Builds a default record of the concrete class for a type number. A null result is a normal
// answer, meaning the type has no class of its own here; recordFor then falls back to a plain
// PptAtom, while the field test asserts on it. PptCommentAtom is in the switch as well, so parsed
// comments get their fields read.
std::unique_ptr<PptAtom> newOpaque(uint16_t type)
{
    switch (type)
    {
    case PptGridSpacing10Atom::RecordType: return std::make_unique<PptGridSpacing10Atom>();
    case PptVisualPageAtom::RecordType: return std::make_unique<PptVisualPageAtom>();
    case PptCommentIndex10Atom::RecordType: return std::make_unique<PptCommentIndex10Atom>();
    case PptLinkedShape10Atom::RecordType: return std::make_unique<PptLinkedShape10Atom>();
    case PptLinkedSlide10Atom::RecordType: return std::make_unique<PptLinkedSlide10Atom>();
    case PptSlideFlags10Atom::RecordType: return std::make_unique<PptSlideFlags10Atom>();
    case PptSlideTime10Atom::RecordType: return std::make_unique<PptSlideTime10Atom>();
    case PptTimeConditionAtom::RecordType: return std::make_unique<PptTimeConditionAtom>();
    case PptTimeCommandBehaviorAtom::RecordType: return std::make_unique<PptTimeCommandBehaviorAtom>();
    case PptTimeIterateDataAtom::RecordType: return std::make_unique<PptTimeIterateDataAtom>();
    case PptTimeSequenceDataAtom::RecordType: return std::make_unique<PptTimeSequenceDataAtom>();
    case PptCommentAtom::RecordType: return std::make_unique<PptCommentAtom>();
    default: return nullptr;
    }
}

// The record a header stands for: an opaque or comment atom, a container, or
// a plain atom; with the whole header.
std::unique_ptr<EshRecord> recordFor(const EshHeader& h)
{
    // Version 0xF marks a container in this record format, so the version has to be looked at
    // before the type.
    if (h.m_version == 0xF)
    {
        if (h.m_recordType == PptCommentContainer::RecordType)
            return std::make_unique<PptCommentContainer>(h);
        return std::make_unique<PptContainer>(h);
    }
    std::unique_ptr<PptAtom> atom = newOpaque(h.m_recordType);
    if (!atom)
        return std::make_unique<PptAtom>(h);
    // newOpaque leaves a default header in the atom. The parser and the writer both take the
    // body's offset and length from the header, so it must be set before the atom is visited.
    atom->setHeader(h);
    return atom;
}

// Reads the fields of the atoms it knows from the stream, at the body start,
// and steps over the rest of every atom body.
class TestParser : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;
    // The skip visitor works on the same stream as m_s. Fields read through m_s move the position
    // from which m_skip then measures what is left of the body. Read mode and warnings are both
    // on.
    explicit TestParser(SsrwOOStream& s) : m_s(s), m_skip(&s, true, true) {}

    // Atoms without an overload of their own end up here, because the default visits forward from
    // the concrete class towards the base. No field is read, so the whole body is stepped over as
    // unknown.
    bool visit(EshAtom& r) override
    {
        m_skip.beginRead(r);
        m_skip.skipUnknownToEnd(r);
        return true;
    }
    // The fields are single bytes. When the declared body is longer than the fields, the surplus
    // is skipped: with 8 fields in a body of 12 bytes, 8 are read and 4 stepped over.
    bool visit(PptBPTUnknownAtom& r) override
    {
        m_skip.beginRead(r);
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
            r.setField(i, m_s.readByte());
        m_skip.skipUnknownToEnd(r);
        return true;
    }
    // Same pattern with little-endian 32-bit fields, so four fields take 16 bytes of the body.
    bool visit(PptBPTUnknownAnimAtom& r) override
    {
        m_skip.beginRead(r);
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
            r.setField(i, m_s.readLEdword());
        m_skip.skipUnknownToEnd(r);
        return true;
    }
    // Consumes 28 bytes: 4 for the index, 14 for seven date words, 2 for the milliseconds and 8
    // for the anchor. The reads have to stay in stream order, in which the weekday comes before
    // the day of the month.
    bool visit(PptCommentAtom& r) override
    {
        m_skip.beginRead(r);
        r.m_index = m_s.readLEdword();
        // The stream holds the full year and a month counted from 1, while struct tm counts years
        // from 1900 and months from 0. March 2010 is stored as 2010 and 3 and becomes 110 and 2.
        r.m_time.tm_year = m_s.readLEword() - 1900;
        r.m_time.tm_mon = m_s.readLEword() - 1;
        r.m_time.tm_wday = m_s.readLEword();
        r.m_time.tm_mday = m_s.readLEword();
        r.m_time.tm_hour = m_s.readLEword();
        r.m_time.tm_min = m_s.readLEword();
        r.m_time.tm_sec = m_s.readLEword();
        r.m_milliseconds[0] = m_s.readByte();
        r.m_milliseconds[1] = m_s.readByte();
        // The first coordinate is read in a statement of its own because the evaluation order of
        // function arguments is unspecified. With both reads inside the call, the two coordinates
        // could change places.
        const int32_t x = m_s.readLElong();
        r.m_anchor = CsPoint<int32_t>(x, m_s.readLElong());
        m_skip.skipUnknownToEnd(r);
        return true;
    }
    // Nothing is read for a container: its body is made of further records, which
    // parseAndWriteBack visits as separate entries.
    bool visit(EshContainer&) override { return true; }

    SsrwOOStream& m_s;
    PptSkipVisitor m_skip;
};

// Writes each record's header and known fields and pads the rest of its
// declared body with zeros through a write-mode skip visitor; containers get
// their header only (their children follow).
class TestWriter : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;
    // Write mode with warnings off: here the skip calls put zeros into the stream instead of
    // moving past bytes.
    explicit TestWriter(SsrwOOStream& s) : m_s(s), m_skip(&s, false, false) {}

    void header(const EshRecord& r)
    {
        unsigned char b[8];
        r.getHeader().writeBytes(b);
        uint32_t n = 8;
        m_s.write(b, &n);
    }
    // Fills the body up to its declared length. The caller must not have written more than that
    // length, since the subtraction is unsigned and would wrap to a huge count. A comment atom of
    // 32 bytes with 28 written gets 4 zeros.
    void pad(const EshRecord& r, uint32_t written) { m_skip.skipKnownBytes(r, r.getDataLength() - written); }

    // The contents of a plain atom were never read, so its body goes out as zeros. The length is
    // kept, the bytes are not.
    bool visit(EshAtom& r) override
    {
        header(r);
        pad(r, 0);
        return true;
    }
    bool visit(PptBPTUnknownAtom& r) override
    {
        header(r);
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
            m_s.writeByte(r.getField(i));
        pad(r, r.getFieldCount());
        return true;
    }
    bool visit(PptBPTUnknownAnimAtom& r) override
    {
        header(r);
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
            m_s.writeLEdword(r.getField(i));
        // The fields are counted in dwords but the padding in bytes, hence the factor of 4.
        pad(r, 4 * r.getFieldCount());
        return true;
    }
    bool visit(PptCommentAtom& r) override
    {
        header(r);
        m_s.writeLEdword(r.m_index);
        // Undoes the parser's conversion and keeps its order, so 110 and 2 go out as 2010 and 3,
        // with the weekday ahead of the day.
        for (int v : {r.m_time.tm_year + 1900, r.m_time.tm_mon + 1, r.m_time.tm_wday, r.m_time.tm_mday,
                      r.m_time.tm_hour, r.m_time.tm_min, r.m_time.tm_sec})
            m_s.writeLEword(static_cast<uint16_t>(v));
        m_s.writeByte(r.m_milliseconds[0]);
        m_s.writeByte(r.m_milliseconds[1]);
        m_s.writeLElong(r.m_anchor[0]);
        m_s.writeLElong(r.m_anchor[1]);
        // 28 is the size of the fields just written: 4 + 7 * 2 + 2 + 2 * 4. It has to change
        // together with them.
        pad(r, 28);
        return true;
    }
    // The header goes out unchanged. Its length already covers the children, which follow as
    // records of their own.
    bool visit(EshContainer& r) override
    {
        header(static_cast<EshRecord&>(r));
        return true;
    }

    SsrwOOStream& m_s;
    PptSkipVisitor m_skip;
};

Bytes readAll(const std::string& path)
{
    const std::string s = zvtest::readFile(path);
    return Bytes(s.begin(), s.end());
}

// A .ppt holding the stream as its "PowerPoint Document", for the olefile walker.
std::string wrapInCompoundFile(const Bytes& stream)
{
    const std::string path = zvtest::makeTempDir("pptskip") + "/stream.ppt";
    FILE* f = std::fopen(path.c_str(), "w+b");
    {
        // The inner scope makes sure that the storage, which works on f, is destroyed before f is
        // closed below.
        SsrwOORootStorage root;
        root.createInStream(f);
        std::unique_ptr<SsrwOOStgStream> s(root.createStream("PowerPoint Document"));
        uint32_t n = static_cast<uint32_t>(stream.size());
        s->write(stream.data(), &n);
        // The stream is closed and released before its root storage is closed, so the child never
        // outlives its parent.
        s->close(false);
        s.reset();
        root.close(false);
    }
    std::fclose(f);
    return path;
}

// The offsets the olefile walker lists, in order.
std::vector<uint32_t> walkerOffsets(const std::string& ppt)
{
    const PythonOutput out = runPythonScript("formats/powerpoint/tests/walk_ppt_records.py", ppt);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can be used only in functions
    // that return void.
    EXPECT_EQ(out.status, 0);
    std::vector<uint32_t> offsets;
    std::istringstream lines(out.out);
    uint32_t offset;
    std::string rest;
    // The getline drops the remainder of the line, so that the next extraction starts at the
    // offset that opens the following line.
    while (lines >> offset && std::getline(lines, rest))
        offsets.push_back(offset);
    return offsets;
}

// Parses every record of the stream at its offset and checks that each atom
// leaves the stream at the next listed header (or the stream's end); then
// writes every record back. Returns the bytes written.
Bytes parseAndWriteBack(const Bytes& stream, const std::vector<uint32_t>& listed, uint32_t* opaqueSeen)
{
    // Two independent views of the same stream are compared: the entries found by the C++ record
    // tree and the offsets listed by the Python walker.
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    EXPECT_EQ(entries.size(), listed.size());
    SsrwOOVectorStream in(stream);
    SsrwOOVectorStream out;
    TestParser parser(in);
    TestWriter writer(out);
    // A difference in the number of records does not end the function, so the loop stops at the
    // shorter of the two lists to keep both indexes in range.
    for (size_t i = 0; i < entries.size() && i < listed.size(); ++i)
    {
        const EshHeader& h = entries[i].header;
        EXPECT_EQ(h.m_offset, listed[i]);
        std::unique_ptr<EshRecord> r = recordFor(h);
        // A record header takes 8 bytes, so this is the start of the body, where the parser
        // expects the stream to be.
        in.seek(static_cast<int32_t>(h.m_offset + 8), STG_START);
        r->accept(parser);
        // Containers are left out because the parser does not move past their bodies.
        if (h.m_version != 0xF)
        {
            // The next listed record directly follows the atom even when the atom is the last
            // child of its container, because the end of a container takes up no bytes. The last
            // record is measured against the stream size.
            const uint32_t next = i + 1 < listed.size() ? listed[i + 1] : static_cast<uint32_t>(stream.size());
            EXPECT_EQ(in.getPos(), next) << "record at " << h.m_offset;
        }
        if (dynamic_cast<PptBPTUnknownAtom*>(r.get()) || dynamic_cast<PptBPTUnknownAnimAtom*>(r.get()) ||
            dynamic_cast<PptCommentAtom*>(r.get()))
            ++*opaqueSeen;
        // The object just filled by the parser is now written, so a field read wrongly or left out
        // shows up in the returned bytes.
        r->accept(writer);
    }
    return out.bytes();
}

} // namespace

TEST(PptSkipVisitor, StepsOverOrZeroFills)
{
    // Read mode: 0 bytes do nothing; 4 bytes at body offset 10 are one range.
    SsrwOOVectorStream in(Bytes(40, 0xAA));
    // The header arguments are version, instance, type, length and offset. The header lies at 2,
    // so the body starts at 10 and its 24 bytes end at 34. Stream position 20 is thus body offset
    // 10.
    PptAtom record(EshHeader(0, 0, 1009, 24, 2));
    PptSkipVisitor reader(&in, true, true);
    in.seek(20, STG_START);
    reader.skipUnknownBytes(record, 0);
    reader.skipKnownBytes(record, 0);
    EXPECT_EQ(in.getPos(), 20u);
    EXPECT_EQ(reader.getRanges().m_count, 0u);
    EXPECT_EQ(reader.getWarningCount(), 0u);

    // Warnings keyed by (type, offset, count); ranges emptied by beginRead only.
    reader.skipUnknownBytes(record, 4);
    // Going back to the same place repeats the key (1009, 10, 4). The warning is kept once, but
    // the range is recorded again, which is why three ranges stand beside two warnings further
    // down.
    in.seek(20, STG_START);
    reader.skipUnknownBytes(record, 4);
    EXPECT_EQ(reader.getWarningCount(), 1u);
    EXPECT_TRUE(reader.hasWarning(1009, 10, 4));
    in.seek(20, STG_START);
    // Same type and offset with another count is a new key, so a second warning appears.
    reader.skipUnknownBytes(record, 6);
    EXPECT_EQ(reader.getWarningCount(), 2u);
    EXPECT_TRUE(reader.hasWarning(1009, 10, 6));
    ASSERT_EQ(reader.getRanges().m_count, 3u);
    EXPECT_EQ(reader.getRanges()[2], (CsRange{10, 6}));
    reader.beginRead(record);
    EXPECT_EQ(reader.getRanges().m_count, 0u);
    EXPECT_EQ(reader.getWarningCount(), 2u);

    // A container's unknown bytes and a visitor without warnings never warn;
    // known bytes never do.
    PptContainer container(EshHeader(0xF, 0, 1000, 24, 2));
    in.seek(20, STG_START);
    reader.skipUnknownBytes(container, 4);
    reader.skipKnownBytes(record, 3);
    EXPECT_EQ(reader.getWarningCount(), 2u);
    // With warnings off the ranges are still recorded: from 20 to the body end at 34 is {10, 14}.
    PptSkipVisitor quiet(&in, true, false);
    in.seek(20, STG_START);
    quiet.skipUnknownToEnd(record);
    EXPECT_EQ(in.getPos(), 34u);
    EXPECT_EQ(quiet.getWarningCount(), 0u);
    EXPECT_EQ(quiet.getRanges()[0], (CsRange{10, 14}));

    // Write mode: zeros, as many as asked; to the end of the declared body.
    SsrwOOVectorStream out;
    PptSkipVisitor writer(&out, false, false);
    // The leading 0x55 shows that the zeros are added after the current position and that earlier
    // bytes stay as they are.
    out.writeByte(0x55);
    writer.skipKnownBytes(record, 0);
    writer.skipUnknownBytes(record, 3);
    EXPECT_EQ(out.bytes(), (Bytes{0x55, 0, 0, 0}));
    PptAtom big(EshHeader(0, 0, 1009, 9000, 0));
    // The stream holds 4 bytes at this point. Seeking to 8, the body start of a record at offset
    // 0, leaves a gap that must read as zeros; with the 9000 body bytes the total is 9008.
    out.seek(8, STG_START);
    writer.skipKnownToEnd(big);
    Bytes expected(9008, 0);
    expected[0] = 0x55;
    EXPECT_EQ(out.bytes(), expected);
    // Ranges belong to reading; the writer has none after all these calls.
    EXPECT_EQ(writer.getRanges().m_count, 0u);
}

TEST(PptSkipVisitor, CountsPastTheStreamEndWithItsErrorOrNothing)
{
    SsrwOOVectorStream in(Bytes(100, 1));
    PptSkipVisitor skip(&in, true, true);
    struct Case
    {
        const char* what;
        uint32_t position;
        EshHeader header;
        int32_t code;
        uint32_t after;
    };
    // The stream has 100 bytes. A body of 200 from position 8 needs more than the 92 left and
    // gives code 15. Where the body ends before the position, nothing happens: offset 0 with
    // length 10 ends at 18, below 50, and offset 40 with length 0 ends at 48. Length 92 ends
    // exactly at 100, which is allowed.
    const std::vector<Case> cases = {
        {"body past the end", 8, EshHeader(0, 0, 1009, 200, 0), 15, 8},
        {"body of 4 GiB", 8, EshHeader(0, 0, 1009, 0x7FFFFFFF, 0), 15, 8},
        {"position past the body end", 50, EshHeader(0, 0, 1009, 10, 0), 0, 50},
        {"negative length", 50, EshHeader(0, 0, 1009, -100, 0), 0, 50},
        {"empty body before the position", 50, EshHeader(0, 0, 1009, 0, 40), 0, 50},
        {"exact end", 8, EshHeader(0, 0, 1009, 92, 0), 0, 100},
    };
    for (const Case& c : cases)
    {
        // All cases share one stream, so each sets its own position first.
        in.seek(static_cast<int32_t>(c.position), STG_START);
        PptAtom r(c.header);
        const int32_t code = codeOf([&] { skip.skipUnknownToEnd(r); });
        EXPECT_EQ(code, c.code) << c.what;
        // The position is compared only when the call returned; after a throw no position is
        // checked.
        if (code == 0)
        {
            EXPECT_EQ(in.getPos(), c.after) << c.what;
        }
    }
    // Here the count is given directly instead of being worked out from a header. The largest
    // 32-bit value must be refused too, and not wrap round into a small step.
    EXPECT_EQ(codeOf([&] {
                  in.seek(0, STG_START);
                  skip.skipKnownBytes(PptAtom(0x0FF5, 0), 0xFFFFFFFFu);
              }),
              15);
}

TEST(PptOpaqueAtoms, FieldsDispatchAndAssignment)
{
    struct Row
    {
        uint16_t type;
        bool animation;
        uint32_t count;
    };
    // The types are written as numbers, not taken from the RecordType constants, so a changed
    // constant makes newOpaque return null and the test fail. The flag tells dword fields from
    // byte fields, and the last column is the field count.
    const std::vector<Row> rows = {
        {0x040D, false, 8}, {0x2B01, false, 4}, {0x2EE5, false, 8}, {0x2EE6, false, 8},
        {0x2EE7, false, 8}, {0x2EEA, false, 4}, {0x2EEB, false, 8}, {0xF128, true, 4},
        {0xF13B, true, 2},  {0xF140, true, 5},  {0xF141, true, 5},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<PptAtom> a = newOpaque(row.type);
        std::unique_ptr<PptAtom> b = newOpaque(row.type);
        ASSERT_TRUE(a) << row.type;
        EXPECT_EQ(a->getRecordType(), row.type);
        EXPECT_EQ(a->getVersion(), 0);
        EXPECT_EQ(a->getType(), row.type);
        // The trace lists the overloads a record passes through when none of them stops it, from
        // its own class up to EshObject.
        ppttest::TraceVisitor trace;
        a->accept(trace);
        if (row.animation)
        {
            EXPECT_EQ(trace.take(), "PptBPTUnknownAnimAtom PptAtom EshAtom EshObject");
            auto& f = static_cast<PptBPTUnknownAnimAtom&>(*a);
            EXPECT_EQ(f.getFieldCount(), row.count);
            EXPECT_EQ(f.getField(row.count - 1), 0u);
            // Each field gets a different value with its high bits set, so swapped fields or a
            // value cut to fewer bits would be noticed when the copy is compared.
            for (uint32_t i = 0; i < row.count; ++i)
                f.setField(i, 0xFFFFFF00u + i);
            // The first index past the end is already refused, for reading and for writing alike.
            EXPECT_EQ(codeOf([&] { f.getField(row.count); }), 1005);
            EXPECT_EQ(codeOf([&] { f.setField(row.count, 1); }), 1005);
        }
        else
        {
            EXPECT_EQ(trace.take(), "PptBPTUnknownAtom PptAtom EshAtom EshObject");
            auto& f = static_cast<PptBPTUnknownAtom&>(*a);
            EXPECT_EQ(f.getFieldCount(), row.count);
            EXPECT_EQ(f.getField(row.count - 1), 0u);
            for (uint32_t i = 0; i < row.count; ++i)
                f.setField(i, static_cast<uint8_t>(0xF0 + i));
            EXPECT_EQ(codeOf([&] { f.getField(row.count); }), 1005);
            // The largest index checks that the bound holds for unsigned values and that no index
            // arithmetic wraps.
            EXPECT_EQ(codeOf([&] { f.setField(0xFFFFFFFFu, 1); }), 1005);
        }
        // The header and id differ from the defaults, so the comparison with b shows that
        // assignment carries the base part along with the fields.
        a->setHeader(EshHeader(0, 2, row.type, 44, 900));
        a->setId(5);
        // Assignment through the concrete class, as cloning does.
        switch (row.type)
        {
// Makes one case per class. Both sides are cast back to T, so that the operator= of T, which knows
// the fields, is the one chosen.
#define ASSIGN(T)                                                                                                     \
    case T::RecordType: static_cast<T&>(*b) = static_cast<T&>(*a); break;
            ASSIGN(PptGridSpacing10Atom)
            ASSIGN(PptVisualPageAtom)
            ASSIGN(PptCommentIndex10Atom)
            ASSIGN(PptLinkedShape10Atom)
            ASSIGN(PptLinkedSlide10Atom)
            ASSIGN(PptSlideFlags10Atom)
            ASSIGN(PptSlideTime10Atom)
            ASSIGN(PptTimeConditionAtom)
            ASSIGN(PptTimeCommandBehaviorAtom)
            ASSIGN(PptTimeIterateDataAtom)
            ASSIGN(PptTimeSequenceDataAtom)
#undef ASSIGN
        }
        EXPECT_EQ(b->getHeader(), a->getHeader());
        EXPECT_EQ(b->getId(), 5);
        for (uint32_t i = 0; i < row.count; ++i)
        {
            if (row.animation)
                EXPECT_EQ(static_cast<PptBPTUnknownAnimAtom&>(*b).getField(i), 0xFFFFFF00u + i);
            else
                EXPECT_EQ(static_cast<PptBPTUnknownAtom&>(*b).getField(i), 0xF0 + i);
        }
    }
}

TEST(PptCommentRecords, DefaultsDispatchAndAssignment)
{
    PptCommentAtom a;
    EXPECT_EQ(a.getRecordType(), 0x2EE1);
    EXPECT_EQ(a.getVersion(), 0);
    EXPECT_EQ(a.m_anchor, CsPoint<int32_t>(0, 0));
    // Construction from a header must zero the anchor as the default constructor does.
    PptCommentAtom fromHeader(EshHeader(0, 0, 0x2EE1, 28, 64));
    EXPECT_EQ(fromHeader.m_anchor, CsPoint<int32_t>(0, 0));
    EXPECT_EQ(fromHeader.getDataLength(), 28);
    ppttest::TraceVisitor trace;
    a.accept(trace);
    EXPECT_EQ(trace.take(), "PptCommentAtom PptAtom EshAtom EshObject");
    PptCommentContainer c;
    // The trace goes straight to EshContainer: a visitor that overrides only the PptContainer
    // overload does not receive comment containers.
    c.accept(trace);
    EXPECT_EQ(trace.take(), "PptCommentContainer EshContainer EshObject");

    a.m_index = 7;
    a.m_time.tm_year = 109;
    a.m_time.tm_mon = 2;
    a.m_time.tm_mday = 7;
    a.m_time.tm_sec = 59;
    a.m_milliseconds[0] = 0xFF;
    a.m_milliseconds[1] = 0xFF;
    a.m_anchor = CsPoint<int32_t>(-1, 2);
    a.setId(4);
    // The target already has a header of its own, with length 28 and offset 64. The assignment has
    // to replace that as well as the fields.
    fromHeader = a;
    EXPECT_EQ(fromHeader.getHeader(), a.getHeader());
    EXPECT_EQ(fromHeader.getId(), 4);
    EXPECT_EQ(fromHeader.m_index, 7u);
    EXPECT_EQ(fromHeader.m_time.tm_year, 109);
    EXPECT_EQ(fromHeader.m_time.tm_mon, 2);
    EXPECT_EQ(fromHeader.m_time.tm_mday, 7);
    EXPECT_EQ(fromHeader.m_time.tm_sec, 59);
    EXPECT_EQ(fromHeader.m_milliseconds[1], 0xFF);
    EXPECT_EQ(fromHeader.m_anchor, CsPoint<int32_t>(-1, 2));
}

TEST(PptRecordLists, ObjectContainerAndTextOnSlideOwnTheirRecords)
{
    PptObjectContainer box(0x0FF2);
    EXPECT_EQ(box.getType(), 0x0FF2);
    EXPECT_FALSE(box.isAtom());
    EXPECT_TRUE(box.isContainer());
    EXPECT_EQ(box.getNumChildren(), 0u);
    // With no children the search ends with NoIndex. Once there are children, the same call throws
    // 1005, as checked below.
    EXPECT_EQ(box.getChildIndex(0, 0x0F9F, -1), EshObject::NoIndex);
    // The box takes over the raw pointer and deletes the record when it is emptied or destroyed.
    box.addChild(new PptCommentAtom);
    box.addChild(new PptSlideTime10Atom);
    EXPECT_EQ(box.getNumChildren(), 2u);
    EXPECT_EQ(box.getChild(1)->getType(), 0x2EEB);
    EXPECT_EQ(codeOf([&] { box.getChild(2); }), 1005);
    // Child 0 exists, yet these queries throw: this list hands out its children through getChild
    // but does not answer questions about their type, version or instance.
    EXPECT_EQ(codeOf([&] { box.getChildType(0); }), 1005);
    EXPECT_EQ(codeOf([&] { box.getChildVersion(0); }), 1005);
    EXPECT_EQ(codeOf([&] { box.getChildInstance(0); }), 1005);
    EXPECT_EQ(codeOf([&] { box.getChildIndex(0, 0x2EE1, -1); }), 1005);
    // A null child is accepted, so emptying the list has to cope with it.
    box.addChild(nullptr);
    box.removeAllChildren();
    EXPECT_EQ(box.getNumChildren(), 0u);

    // A list holding a container with children, a null entry and an atom:
    // destroyed whole (the sanitizer sees any leak or double delete).
    std::unique_ptr<PptTextOnSlide> text(new PptTextOnSlide);
    auto* inner = new PptObjectContainer(0x0FF2);
    inner->addChild(new PptCommentAtom);
    inner->addChild(new PptAtom(0x0FA0, 0));
    // From here on the text list owns inner, and through it the two atoms inside; nothing else may
    // delete them.
    text->push_back(inner);
    text->push_back(nullptr);
    text->push_back(new PptAtom(0x0F9F, 0));
    // The null entry counts like the others.
    EXPECT_EQ(text->m_count, 3u);
    text.reset();
}

TEST(PptSkipVisitor, ParserBuiltOnItLandsOnEveryNextHeaderAndWritesBack)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    // The script-made stream: every opaque type with 4 extra zero bytes, a
    // comment container with its atom.
    const Bytes stream = readAll(ppttest::kData + "opaque_records.bin");
    // Stops here on an empty stream, because entries.back() further down needs at least one
    // record.
    ASSERT_FALSE(stream.empty());
    uint32_t opaque = 0;
    const Bytes written = parseAndWriteBack(stream, walkerOffsets(wrapInCompoundFile(stream)), &opaque);
    // Eleven opaque types and the comment atom make 12.
    EXPECT_EQ(opaque, 12u);
    // Byte equality is possible because the surplus bytes in this stream are zeros, the same value
    // the writer pads with.
    EXPECT_EQ(written, stream);

    // The comment's date in memory, as the reader converts it.
    SsrwOOVectorStream in(stream);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(stream);
    // The comment atom is expected to be the last record; the assertion below stops the test if
    // the stream is laid out differently.
    const EshHeader& h = entries.back().header;
    ASSERT_EQ(h.m_recordType, 0x2EE1);
    PptCommentAtom comment(h);
    in.seek(static_cast<int32_t>(h.m_offset + 8), STG_START);
    TestParser parser(in);
    comment.accept(parser);
    EXPECT_EQ(comment.m_time.tm_year, 110);
    EXPECT_EQ(comment.m_time.tm_mon, 2);
    EXPECT_EQ(comment.m_time.tm_mday, 5);
    EXPECT_EQ(comment.m_time.tm_hour, 14);
    EXPECT_EQ(comment.m_time.tm_min, 7);
    EXPECT_EQ(comment.m_time.tm_sec, 9);
    // The low byte comes first: 1234 is 0x04D2, held as 0xD2 and then 0x04.
    EXPECT_EQ(comment.m_milliseconds[0] | comment.m_milliseconds[1] << 8, 1234);
    EXPECT_EQ(comment.m_anchor, CsPoint<int32_t>(100, -20));
    // The body is 32 bytes long and its fields end at 28, so the 4 surplus bytes are reported at
    // body offset 28.
    EXPECT_TRUE(parser.m_skip.hasWarning(0x2EE1, 28, 4));

    // The LibreOffice fixture: every atom is stepped over to the next header.
    const std::string ppt = ppttest::kData + "records.ppt";
    const Bytes document = ppttest::documentStream(ppt);
    opaque = 0;
    const Bytes rewritten = parseAndWriteBack(document, walkerOffsets(ppt), &opaque);
    // Sizes alone are compared, since the writer puts zeros in place of the bodies of plain atoms.
    EXPECT_EQ(rewritten.size(), document.size());
}

}  // namespace ppt_skip_and_opaque_records_test
