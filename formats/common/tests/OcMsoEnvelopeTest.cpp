// The mail envelope: the default record against an independent packing of
// its table, reading it back, typed recipient properties, the sender, extra
// data, and damaged records that must end quietly.
#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcParser.h"
#include "formats/common/OcRecordWriter.h"
#include "formats/common/tests/CommonTestSupport.h"
#include "formats/storage/SsrwOOStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <algorithm>
#include <vector>

namespace oc_mso_envelope_test {

namespace {

struct Bytes
{
    std::vector<unsigned char> b;
    Bytes& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes& units(const char* s)
    {
        while (*s)
            u16(static_cast<unsigned char>(*s++));
        return *this;
    }
    Bytes& raw(const void* p, size_t n)
    {
        b.insert(b.end(), static_cast<const unsigned char*>(p), static_cast<const unsigned char*>(p) + n);
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// The fixed start of a record up to the flag text: class id, header value
// 0x11, first date 1000, flag text "Hi".
Bytes recordStart()
{
    Bytes r;
    r.u16(0xF01A).zeros(18).u32(0x11).u32(2).u32(1000).u16(2).units("Hi");
    return r;
}

// After the sender: secondDate 2000, thirdDate 3000, short values 7 and 8,
// text1 "a", intValue 5, text2 empty, text3 "xy".
void middle(Bytes& r)
{
    r.u16(1);              // not 0: nothing more skipped
    r.u32(2000).u32(3000).zeros(8).u32(0x10007).u32(8);
    r.u16(1).units("a").zeros(4).u32(5).u16(0).u16(2).u8('x').u8('y');
}

// Parses the bytes as a record in a stream with two leading bytes, so the
// offset is not 0.
void parseBytes(OcMsoEnvelope& e, const std::vector<unsigned char>& record, uint32_t size)
{
    std::vector<unsigned char> stream(2 + record.size(), 0xEE);
    std::copy(record.begin(), record.end(), stream.begin() + 2);
    void* buf = stream.data();
    std::unique_ptr<SsrwOOStream> s(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(stream.size())));
    OcParser().parse(e, s.get(), 2, size);
}

void parseBytes(OcMsoEnvelope& e, const std::vector<unsigned char>& record)
{
    parseBytes(e, record, static_cast<uint32_t>(record.size()));
}

std::string text(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

TEST(MailEnvelope, DefaultRecordEqualsItsTable)
{
    OcMsoEnvelope e;
    e.m_headerValue = 0x12345678;
    unsigned char record[OcRecordWriter::RecordSize];
    OcRecordWriter::makeRecord(e, record);
    std::string hex;
    char two[3];
    for (unsigned char c : record)
    {
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    int status = 0;
    const std::string expected = runCommand(std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                                                "/formats/common/tests/make_envelope_record.py 0x12345678",
                                            &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(hex + "\n", expected);
}

TEST(MailEnvelope, WrittenRecordReadsBackAsTheDefaultEnvelope)
{
    OcMsoEnvelope written;
    written.m_headerValue = 77;
    written.m_flagText.append("ignored");
    std::vector<unsigned char> buffer(OcRecordWriter::RecordSize + 6, 0xAA);
    void* buf = buffer.data();
    std::unique_ptr<SsrwOOStream> out(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(buffer.size())));
    out->seek(3, STG_START);
    OcRecordWriter().write(written, *out);

    OcMsoEnvelope e;
    std::unique_ptr<SsrwOOStream> in(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(buffer.size())));
    OcParser().parse(e, in.get(), 3, OcRecordWriter::RecordSize);
    EXPECT_TRUE(e.m_present);
    EXPECT_EQ(e.m_headerValue, 77u);
    EXPECT_EQ(e.m_firstDate, OcMsoEnvelope::NoDate);
    EXPECT_EQ(e.m_secondDate, OcMsoEnvelope::NoDate);
    EXPECT_EQ(e.m_thirdDate, OcMsoEnvelope::NoDate);
    EXPECT_EQ(text(e.m_flagText), "Follow up");
    EXPECT_EQ(e.m_sender.displayText.m_ulCount, 0u);
    EXPECT_EQ(e.m_intValue, 1u);
    EXPECT_EQ(e.m_text1.m_ulCount + e.m_text2.m_ulCount + e.m_text3.m_ulCount, 0u);
    EXPECT_EQ(e.m_contacts1.m_count + e.m_contacts2.m_count + e.m_contacts3.m_count, 0u);
    EXPECT_EQ(e.m_attachments.m_count, 0u);
    EXPECT_EQ(e.m_body.m_ulCount, 0u);
    EXPECT_EQ(e.m_pExtraData, nullptr);
}

TEST(MailEnvelope, SizeZeroAndWrongSignature)
{
    OcMsoEnvelope e;
    e.m_present = true;
    parseBytes(e, {1, 2, 3}, 0);
    EXPECT_FALSE(e.m_present);

    Bytes r = recordStart();
    r.b[0] = 0x1B;
    OcMsoEnvelope bad;
    parseBytes(bad, r.b);
    EXPECT_TRUE(bad.m_present);
    EXPECT_EQ(bad.m_headerValue, 0u);
    EXPECT_EQ(bad.m_firstDate, OcMsoEnvelope::NoDate);
    EXPECT_EQ(bad.m_flagText.m_ulCount, 0u);
}

// A full record: a sender with a 5-unit display text, contacts of every
// record type, an attachment, a body and surplus bytes.
Bytes fullRecord()
{
    Bytes r = recordStart();
    r.u32(24 + 10);                                  // sender length
    r.zeros(4);
    for (int i = 0; i < 16; ++i)
        r.u8(i);
    r.u16(0).u16(0x1000).units("Sam S");             // flags1, flags2, display text
    r.u16(3).units("two");                           // second text
    middle(r);
    // contacts1: one contact with every record type.
    r.zeros(8).u32(1).u32(9).zeros(4);
    r.u8(3).u8(0).u16(0x3001).u32(0xFFFFFFFE);      // MR_1
    r.u8(10).u8(0).u16(0x3002).u32(42);             // MR_1
    r.u8(11).u8(0).u16(0x3003).u16(0xBEEF);         // MR_3
    r.u8(64).u8(0).u16(0x3004).u32(1).u32(2);       // MR_2
    r.u8(4).u8(0).u16(0x3005).zeros(12).zeros(15).u8(9); // MR_4
    r.u8(2).u8(0).u16(0x300B).u16(3).raw("abc", 3); // MR_Ascii
    r.u8(2).u8(0).u16(0x0FFF).u16(2).u8(0xAB).u8(0xCD); // MR_Blob
    r.u8(31).u8(0).u16(0x3001).u16(6).units("uvw"); // MR_Unicode
    r.u8(0).u8(0).u16(0).u16(0);                    // type 0: null entry, 6 bytes
    r.zeros(8).u32(0);                               // contacts3: none
    r.zeros(8).u32(2).u32(0).zeros(4).u32(0).zeros(4); // contacts2: two empty contacts
    r.u32(1).zeros(4).u8(3).units("a.b").u32(4).zeros(4).u32(0xDEADBEEF); // attachment
    r.u32(3).raw("Hey", 3);                          // body
    r.u8(0x5A).u8(0x5B);                              // surplus
    return r;
}

TEST(MailEnvelope, FullRecordGivesEveryField)
{
    const Bytes r = fullRecord();
    OcMsoEnvelope e;
    parseBytes(e, r.b);
    EXPECT_EQ(e.m_headerValue, 0x11u);
    EXPECT_EQ(e.m_firstDate, 1000u);
    EXPECT_EQ(text(e.m_flagText), "Hi");
    EXPECT_EQ(e.m_sender.flags2, 0x1000);
    EXPECT_EQ(e.m_sender.identifier[15], 15);
    EXPECT_EQ(text(e.m_sender.displayText), "Sam S");
    EXPECT_EQ(text(e.m_sender.secondText), "two");
    EXPECT_EQ(e.m_secondDate, 2000u);
    EXPECT_EQ(e.m_thirdDate, 3000u);
    EXPECT_EQ(e.m_shortValue1, 7);
    EXPECT_EQ(e.m_shortValue2, 8);
    EXPECT_EQ(text(e.m_text1), "a");
    EXPECT_EQ(e.m_intValue, 5u);
    EXPECT_EQ(text(e.m_text3), "xy");

    ASSERT_EQ(e.m_contacts1.m_count, 1u);
    const OcContact& c = *e.m_contacts1.m_vector[0];
    ASSERT_EQ(c.m_count, 9u);
    EXPECT_EQ(dynamic_cast<MR_1&>(*c.m_vector[0]).m_value, -2);
    EXPECT_EQ(dynamic_cast<MR_1&>(*c.m_vector[1]).m_value, 42);
    EXPECT_EQ(dynamic_cast<MR_3&>(*c.m_vector[2]).m_value, 0xBEEF);
    EXPECT_EQ(dynamic_cast<MR_2&>(*c.m_vector[3]).m_value2, 2u);
    EXPECT_EQ(dynamic_cast<MR_4&>(*c.m_vector[4]).m_second[15], 9);
    EXPECT_STREQ(dynamic_cast<MR_Ascii&>(*c.m_vector[5]).m_pText, "abc");
    const MR_Blob& blob = dynamic_cast<MR_Blob&>(*c.m_vector[6]);
    ASSERT_EQ(blob.m_length, 2);
    EXPECT_EQ(blob.m_pData[1], 0xCD);
    const MR_Unicode& uni = dynamic_cast<MR_Unicode&>(*c.m_vector[7]);
    EXPECT_EQ(uni.m_pText[2], u'w');
    EXPECT_EQ(uni.m_pText[3], 0);
    EXPECT_EQ(c.m_vector[8], nullptr);
    EXPECT_EQ(c.m_vector[6]->m_id, 0x0FFF);
    EXPECT_EQ(c.m_vector[6]->m_type, 2);
    EXPECT_EQ(e.m_contacts3.m_count, 0u);
    EXPECT_EQ(e.m_contacts2.m_count, 2u);

    ASSERT_EQ(e.m_attachments.m_count, 1u);
    const OcMsoEnvelope::Attachment& a = *e.m_attachments.m_vector[0];
    EXPECT_EQ(text(a.m_name), "a.b");
    ASSERT_EQ(a.m_size, 4u);
    EXPECT_EQ(a.m_pData[0], 0xEF);
    EXPECT_EQ(text(e.m_body), "Hey");
    ASSERT_EQ(e.m_extraDataSize, 2u);
    EXPECT_EQ(e.m_pExtraData[1], 0x5B);
}

// Damaged records: each ends at once with present set and what came before
// the fault kept.
TEST(MailEnvelope, DamagedRecordsEndQuicklyKeepingWhatWasRead)
{
    auto upToContacts = [] {
        Bytes r = recordStart();
        r.u32(0).u16(0);
        middle(r);
        return r;
    };
    struct Case
    {
        const char* name;
        Bytes record;
        bool attachmentKept;
    };
    std::vector<Case> cases;
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(1000000000u).zeros(64);
        cases.push_back({"contact count 10^9", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(1).u32(0xFFFFFFF0u).zeros(4).zeros(32);
        cases.push_back({"record count beyond the record", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(1).u32(1).zeros(4).u8(7).u8(0).u16(1).zeros(16);
        cases.push_back({"unknown record type", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(1).u32(1).zeros(4).u8(31).u8(0).u16(1).u16(0x8000).zeros(16);
        cases.push_back({"negative Unicode byte count", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(1).u32(1).zeros(4).u8(2).u8(0).u16(0x300B).u16(0x7FFF).zeros(16);
        cases.push_back({"8-bit text beyond the record", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(0).zeros(8).u32(0).zeros(8).u32(0);
        r.u32(1).zeros(4).u8(1).units("n").u32(0xFFFFFFFFu).zeros(4).zeros(40);
        cases.push_back({"attachment size 0xFFFFFFFF", r, true});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(0).zeros(8).u32(0).zeros(8).u32(0);
        r.u32(0xFFFFFFFFu).zeros(20);
        cases.push_back({"attachment count 0xFFFFFFFF", r, false});
    }
    {
        Bytes r = upToContacts();
        r.zeros(8).u32(0).zeros(8).u32(0).zeros(8).u32(0).u32(0).u32(0x7FFFFFFF).u8(1);
        cases.push_back({"body beyond the record", r, false});
    }
    {
        Bytes r = recordStart();
        r.u32(100).zeros(4).zeros(16).u16(0).u16(0x1000).zeros(10);
        cases.push_back({"sender cut short", r, false});
    }
    {
        Bytes r = recordStart();
        r.u32(3);
        cases.push_back({"sender length below its header", r, false});
    }
    {
        Bytes r = recordStart();
        r.b.resize(r.b.size() - 3);
        cases.push_back({"flag text cut short", r, false});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OcMsoEnvelope e;
        parseBytes(e, c.record.b);
        EXPECT_TRUE(e.m_present);
        EXPECT_EQ(e.m_headerValue, 0x11u);
        EXPECT_EQ(e.m_attachments.m_count, c.attachmentKept ? 1u : 0u);
    }
    // The record's size bounds the read even where the stream goes on.
    Bytes r = upToContacts();
    const size_t cut = r.b.size();
    r.zeros(8).u32(0).zeros(8).u32(0).zeros(8).u32(0).u32(0).u32(0);
    OcMsoEnvelope e;
    parseBytes(e, r.b, static_cast<uint32_t>(cut + 4));
    EXPECT_EQ(text(e.m_text3), "xy");
    EXPECT_EQ(e.m_pExtraData, nullptr);
}

// The bytes the writer writes for an envelope, at a stream position that
// is not 0.
std::vector<unsigned char> written(const OcMsoEnvelope& e)
{
    std::vector<unsigned char> buffer(5 + e.m_record.size() + OcRecordWriter::RecordSize, 0xAA);
    void* buf = buffer.data();
    std::unique_ptr<SsrwOOStream> out(SsrwOOStream::openMemStreamForReading(&buf, static_cast<uint32_t>(buffer.size())));
    out->seek(5, STG_START);
    OcRecordWriter().write(e, *out);
    return std::vector<unsigned char>(buffer.begin() + 5, buffer.begin() + out->getPos());
}

// An envelope that was read is written back byte for byte: the sender,
// recipients, body and attachments survive a save although the writer
// models none of them; so does a record that ends in a fault or does not
// even begin with the class id. Only the header value follows the
// envelope.
TEST(MailEnvelope, ReadRecordsAreWrittenBackAsRead)
{
    Bytes unknownType = recordStart();
    unknownType.u32(0).u16(0);
    middle(unknownType);
    unknownType.zeros(8).u32(1).u32(1).zeros(4).u8(7).u8(0).u16(1).zeros(16);
    Bytes signature = fullRecord();
    signature.b[1] = 0xF1;
    Bytes cut = fullRecord();
    cut.b.resize(cut.b.size() - 9);
    Bytes classId = fullRecord();
    classId.b.resize(16);
    const struct
    {
        const char* name;
        std::vector<unsigned char> record;
    } cases[] = {{"full record", fullRecord().b},
                 {"unknown recipient property type", unknownType.b},
                 {"no class id", signature.b},
                 {"body cut short", cut.b},
                 {"class id alone", classId.b}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OcMsoEnvelope e;
        parseBytes(e, c.record);
        EXPECT_EQ(written(e), c.record);
    }

    OcMsoEnvelope changed;
    parseBytes(changed, fullRecord().b);
    changed.m_headerValue = 0x01020304;
    std::vector<unsigned char> expected = fullRecord().b;
    expected[20] = 4, expected[21] = 3, expected[22] = 2, expected[23] = 1;
    EXPECT_EQ(written(changed), expected);

    // A record the stream cuts short is not held: the default record is
    // written for it, as for an envelope never read.
    const std::vector<unsigned char> whole = fullRecord().b;
    OcMsoEnvelope shortStream;
    parseBytes(shortStream, std::vector<unsigned char>(whole.begin(), whole.end() - 4),
               static_cast<uint32_t>(whole.size()));
    EXPECT_TRUE(shortStream.m_record.empty());
    EXPECT_EQ(written(shortStream).size(), size_t(OcRecordWriter::RecordSize));
    // A parse of size 0 forgets the record read before.
    parseBytes(changed, whole, 0);
    EXPECT_TRUE(changed.m_record.empty());
}

TEST(MailEnvelope, MakeMailRecordByType)
{
    struct Case
    {
        unsigned char type;
        unsigned short id;
        const char* cls;
    } cases[] = {{2, 0x300B, "MR_Ascii"}, {2, 0x300C, "MR_Blob"}, {3, 1, "MR_1"},    {10, 1, "MR_1"},
                 {4, 1, "MR_4"},          {11, 1, "MR_3"},        {31, 1, "MR_Unicode"}, {64, 1, "MR_2"},
                 {0, 1, nullptr},         {5, 1, nullptr},        {255, 1, nullptr}};
    for (const Case& c : cases)
    {
        std::unique_ptr<OcMailRecord> r(OcMailRecord::makeMailRecord(c.type, c.id));
        if (!c.cls)
        {
            EXPECT_EQ(r, nullptr) << int(c.type);
            continue;
        }
        ASSERT_NE(r, nullptr) << int(c.type);
        EXPECT_EQ(r->m_type, c.type);
        const auto& record = *r;
        const std::string name = typeid(record).name();
        EXPECT_NE(name.find(c.cls), std::string::npos) << name;
    }
}

} // namespace

}  // namespace oc_mso_envelope_test
