// The on-disk string form in both directions: header forms, CONTINUE
// crossings of characters, runs and extended blocks, the 8- to 16-bit
// switch, bad counts, and deciphering across a continuation.
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlStringParser.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/excel/tests/XlTestSupport.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/storage/StreamDecryptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace xl_strings_test {

using namespace xltest;

namespace {

// Returns an XlString holding 16-bit characters under encoding 1. The caller owns the result, and
// the tests wrap it in a unique_ptr.
XlString* utf16(const std::u16string& t)
{
    XlString* s = new XlString();
    unsigned short* u = new unsigned short[t.size() + 1];
    for (size_t i = 0; i < t.size(); ++i)
        u[i] = t[i];
    u[t.size()] = 0;
    // The byte size counts the terminator but the character count does not: "rich text" passes 20
    // bytes and 9 characters. The array is not deleted here.
    s->takeString(reinterpret_cast<unsigned char*>(u), 2 * (t.size() + 1), t.size(),
                  static_cast<CharacterEncodingEnums>(1));
    return s;
}

// Builds the 8-bit counterpart of utf16. The text goes through c_str(), so it would end at an
// embedded zero. The caller owns the result.
XlString* narrow(const std::string& t)
{
    XlString* s = new XlString();
    s->setString(t.c_str());
    return s;
}

// Compares by character value, not by stored bytes, so strings held in different encodings can
// still be equal.
std::u16string textOf(const XlString& s)
{
    std::u16string out;
    for (uint32_t i = 0; i < s.text.m_length; ++i)
        out += static_cast<char16_t>(s.text.getCharacter(i));
    return out;
}

// Writes strings into one record of id 0x00FC (as a shared-string table
// does), prefixed by filler bytes, continuing as needed.
Bytes writeStrings(const std::vector<const XlString*>& strings, unsigned filler = 0)
{
    SsrwOOVectorStream out;
    XlWriterVisitor w(&out);
    XlGenericRecord sst(0x00FC, 0, 9);
    // 8224 is the largest body and only a starting value; the finished header carries the real
    // length, which the tests read back at offset 2.
    sst.getHeader()->type = 0x00FC;
    sst.getHeader()->length = 8224;
    w.beginWrite(sst);
    // Taken before the filler, which goes straight to the stream and does not adjust it.
    // writeBiffString gets its address because the limit changes when a string runs on into a
    // CONTINUE.
    unsigned long limit = w.getRecordLimit();
    for (unsigned i = 0; i < filler; ++i)
        out.writeByte(0xAA);
    for (const XlString* s : strings)
        w.writeBiffString(s, &limit);
    w.endWrite();
    return out.bytes();
}

// Reads count strings back the way they were written.
std::vector<std::unique_ptr<XlString>> readStrings(SsrwOOStream& in, unsigned count, unsigned filler = 0)
{
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    p.beginRead();
    // The filler is skipped relative to the body start, so it has to match the count given to
    // writeStrings and lie within the first record.
    in.seek(static_cast<int32_t>(filler), STG_CUR);
    long end = p.getBodyStart() + static_cast<long>(h.length);
    XlStringParser& parser = p.getStringParser();
    std::vector<std::unique_ptr<XlString>> out;
    for (unsigned i = 0; i < count; ++i)
    {
        // A record is closed early when the next string's header does not fit, so the position can
        // stand exactly on the record end between two strings.
        if (static_cast<long>(in.getPos()) == end)
        {
            int16_t type = 0;
            end = static_cast<long>(in.getPos()) + XlReadContinuationHeader(in, type);
        }
        out.emplace_back(new XlString());
        parser.parse(in, end, *out.back());
        // The string may have ended in a later CONTINUE, so the next one is bounded by the record
        // the parser finished in.
        end = parser.getRecordEnd();
    }
    return out;
}

// Reads a little-endian 16-bit value: bytes 3C 00 give 0x003C. Byte i + 1 must exist.
uint16_t at16(const Bytes& b, size_t i)
{
    return static_cast<uint16_t>(b[i] | b[i + 1] << 8);
}

TEST(XlStrings, RoundTripsOfEveryShape)
{
    std::unique_ptr<XlString> plain(narrow("abc"));
    std::unique_ptr<XlString> wide(utf16(u"é€ and more"));
    std::unique_ptr<XlString> rich(utf16(u"rich text"));
    rich->appendRun(0, 5);
    rich->appendRun(4, 6);
    rich->setExtendedText(new unsigned char[10]{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10);
    std::unique_ptr<XlString> empty(narrow(""));
    // 6000 characters take 12000 bytes, more than one body holds; the 20000 narrow ones below need
    // at least two crossings.
    std::unique_ptr<XlString> longWide(utf16(std::u16string(6000, u'€')));
    std::unique_ptr<XlString> longNarrow(narrow(std::string(20000, 'q')));
    // The short string is repeated last to show that reading is still aligned after the long ones.
    const std::vector<const XlString*> all = {plain.get(), wide.get(), rich.get(), empty.get(), longWide.get(),
                                              longNarrow.get(), plain.get()};
    SsrwOOVectorStream in(writeStrings(all));
    auto back = readStrings(in, static_cast<unsigned>(all.size()));
    for (size_t i = 0; i < all.size(); ++i)
    {
        EXPECT_EQ(textOf(*all[i]), textOf(*back[i])) << i;
        EXPECT_EQ(all[i]->getRunCount(), back[i]->getRunCount()) << i;
        EXPECT_EQ(all[i]->extendedTextLength, back[i]->extendedTextLength) << i;
    }
    EXPECT_EQ(6, back[2]->runs[1][1]);
    EXPECT_EQ(10, back[2]->extendedText[9]);
    // Encodings survive the trip: 8-bit text comes back as 2, 16-bit text as 1.
    EXPECT_EQ(2, static_cast<int>(back[0]->text.m_encoding));
    EXPECT_EQ(1, static_cast<int>(back[1]->text.m_encoding));
    // Nothing may be left unread after the last string.
    EXPECT_EQ(in.bytes().size(), in.getPos());
}

TEST(XlStrings, SixteenBitCharactersNeverSplit)
{
    // Two filler bytes and the 3-byte header leave an odd room of 8219.
    std::unique_ptr<XlString> s(utf16(std::u16string(5000, u'Ж')));
    // 8219 bytes hold 4109 whole characters (8218 bytes), so the body ends at 2 + 3 + 8218 = 8223,
    // one byte short of the maximum.
    const Bytes b = writeStrings({s.get()}, 2);
    EXPECT_EQ(8223, at16(b, 2));
    const size_t cont = 4 + 8223;
    EXPECT_EQ(0x3C, at16(b, cont));
    // Characters that go on in a CONTINUE start with a fresh flag byte; 0x01 marks them as 16-bit.
    EXPECT_EQ(0x01, b[cont + 4]);
    SsrwOOVectorStream in(b);
    EXPECT_EQ(textOf(*s), textOf(*readStrings(in, 1, 2)[0]));
}

TEST(XlStrings, HeaderIsNeverSplitAndExtendedBlockFillsWholeUnits)
{
    // Two bytes of room left: the string starts in the CONTINUE.
    std::unique_ptr<XlString> s(narrow("abcd"));
    // A plain header needs 3 bytes, two for the count and one for the flags, so it cannot start in
    // the 2 that remain.
    Bytes b = writeStrings({s.get()}, 8222);
    EXPECT_EQ(8222, at16(b, 2));
    EXPECT_EQ(0x3C, at16(b, 8226));
    EXPECT_EQ(4, at16(b, 8230)); // the count opens the CONTINUE body

    // Characters end with 6 bytes of room: 4 bytes of the extended block
    // fit, the other 6 go on.
    std::unique_ptr<XlString> e(narrow(std::string(8224 - 1 - 7 - 6, 'x')));
    // An extended block adds a 4-byte length to the header, which gives the 7 subtracted above;
    // the text itself is 8210 characters.
    e->setExtendedText(new unsigned char[10](), 10);
    b = writeStrings({e.get()}, 1);
    // 1 + 7 + 8210 + 4 = 8222, leaving two bytes of the body unused.
    EXPECT_EQ(8224 - 2, at16(b, 2));
    EXPECT_EQ(0x3C, at16(b, 8226));
    // Exactly 6 shows that, unlike characters, the rest of an extended block gets no flag byte.
    EXPECT_EQ(6, at16(b, 8228));
    SsrwOOVectorStream in(b);
    EXPECT_EQ(10u, readStrings(in, 1, 1)[0]->extendedTextLength);
}

TEST(XlStrings, CharactersMayWidenAtAContinuation)
{
    Bytes body = {4, 0, 0x00, 'a', 'b'};
    // The flag byte switches to 16-bit, so 'c' and the euro sign take two bytes each. The count of
    // 4 covers both parts, and the 8-bit "ab" must be widened in the result.
    Bytes cont = {0x01, 'c', 0, 0xAC, 0x20};
    SsrwOOVectorStream in(join({record(0x00FC, body), record(0x003C, cont)}));
    auto s = readStrings(in, 1);
    EXPECT_EQ(u"abc€", textOf(*s[0]));
    EXPECT_EQ(1, static_cast<int>(s[0]->text.m_encoding));
}

TEST(XlStrings, BadContinuationsAndCounts)
{
    struct Case
    {
        const char* what;
        Bytes stream;
        int code;
    } cases[] = {
        {"continues into a record that is not CONTINUE",
         join({record(0x00FC, {4, 0, 0x00, 'a', 'b'}), record(0x0208, {'c', 'd'})}), 3003},
        {"run count 0xFFFF", record(0x00FC, {1, 0, 0x08, 0xFF, 0xFF, 'a'}), 3002},
        {"extended length 0x7FFFFFFF", record(0x00FC, {1, 0, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), 3002},
        {"characters past the stream", record(0x00FC, {0xFF, 0x7F, 0x01, 'a'}), 3002},
        {"header cut by the record end", record(0x00FC, {1, 0}), 3002},
    };
    for (const Case& c : cases)
    {
        SsrwOOVectorStream in(c.stream);
        XlString out;
        // Old text and an index are put in first, so that leftovers would show after a failure.
        out.setString("old");
        out.setIndex(3);
        int code = codeOf([&] {
            XlParserVisitor p(&in);
            XlHeader h;
            p.getHeader(h, 9);
            p.beginRead();
            p.getStringParser().parse(in, p.getBodyStart() + static_cast<long>(h.length), out);
        });
        EXPECT_EQ(c.code, code) << c.what;
        // In this case two characters precede the failure; the string must still end up empty with
        // index -1. The other cases check the code alone.
        if (c.code == 3003)
        {
            EXPECT_EQ(0u, out.text.m_length) << c.what;
            EXPECT_EQ(-1, out.index) << c.what;
        }
    }
}

TEST(XlStrings, MeasuringLeavesTheStringAlone)
{
    std::unique_ptr<XlString> s(utf16(std::u16string(9000, u'x')));
    const Bytes b = writeStrings({s.get()});
    SsrwOOVectorStream in(b);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    p.beginRead();
    // Everything after the first header, CONTINUE headers, flag bytes and
    // the unused odd bytes included.
    EXPECT_EQ(static_cast<long>(b.size() - 4), p.getStringParser().parseSize(in, 4 + static_cast<long>(h.length)));
    // Measuring moves the stream to the end of the string, just as parsing does.
    EXPECT_EQ(b.size(), in.getPos());
    EXPECT_TRUE(p.getStringParser().getStore());
}

TEST(XlStrings, DeciphersAcrossAContinuation)
{
    // BOF in clear, then a record whose string crosses into a CONTINUE; the
    // bodies are enciphered with RC4 at their stream positions.
    std::unique_ptr<XlString> s(narrow(std::string(8300, 'k')));
    Bytes strings = writeStrings({s.get()});
    Bytes plain = join({record(0x0809, Bytes(16, 0)), strings});
    unsigned char material[5] = {1, 2, 3, 4, 5};
    SsrwOOCrypt::StreamDecryptor cipher;
    cipher.SetKey(material, SsrwOOCrypt::kEncryptionRC4Block1024, 0);
    Bytes secret = plain;
    // Starts at 20, past the BOF's 4-byte header and 16-byte body. Record headers stay in clear,
    // so each length can be read from the buffer being enciphered.
    for (size_t pos = 20; pos < secret.size();)
    {
        const size_t len = at16(secret, pos + 2);
        cipher.MarkEncrypted(static_cast<int32_t>(pos + 4), static_cast<int32_t>(pos + 4 + len), 0);
        // RC4 is its own inverse, so deciphering plain bytes enciphers them. The end position is
        // passed because the key stream depends on where the bytes lie.
        cipher.Decrypt(secret.data() + pos + 4, static_cast<int32_t>(len), static_cast<int32_t>(pos + 4 + len));
        pos += 4 + len;
    }
    // Without this check, a cipher that changed nothing would let the test pass.
    ASSERT_NE(plain, secret);
    SsrwOOVectorStream in(secret);
    in.SetKey(material, SsrwOOCrypt::kEncryptionRC4Block1024, 0);
    XlParserVisitor p(&in);
    XlHeader h;
    p.getHeader(h, 9);
    XlGenericRecord bof(h);
    bof.accept(p);
    // readStrings makes its own visitor, so deciphering has to work from the key held by the
    // stream.
    auto back = readStrings(in, 1);
    EXPECT_EQ(textOf(*s), textOf(*back[0]));
}

} // namespace

}  // namespace xl_strings_test
