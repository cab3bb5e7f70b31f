// Summary information, hyperlinks and custom properties written into new
// compound files and read back through the reader base; code pages, the
// hyperlink blob's layout and damaged blobs; files without a document
// summary stream; the times a save puts into the sets it copies.
#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSaveTimes.h"
#include "formats/common/OcSummary.h"
#include "formats/common/OcSummaryHyperlinks.h"
#include "formats/common/OcSummaryProperties.h"
#include "formats/common/tests/CommonTestSupport.h"
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oc_summary_test {

namespace {

void setText(OcText& t, const char* s, CharacterEncodingEnums encoding = CharacterEncoding_cp1252Ansi)
{
    const uint32_t n = static_cast<uint32_t>(std::strlen(s));
    t.copyBuffer(reinterpret_cast<const unsigned char*>(s), n + 1);
    t.m_length = n;
    t.m_encoding = encoding;
}

std::string textOf(const OcText& t)
{
    return std::string(reinterpret_cast<const char*>(t.m_pBuffer), t.m_length);
}

std::string unitsOf(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

OcHyperlink* link(int32_t a, int32_t b, int32_t c, int32_t d, const char* first, const char* second)
{
    OcHyperlink* l = new OcHyperlink();
    l->m_firstI4 = a;
    l->m_secondI4 = b;
    l->m_thirdI4 = c;
    l->m_fourthI4 = d;
    l->m_firstString.append(first);
    l->m_secondString.append(second);
    return l;
}

// A file written by the writer base: `write` runs between start and finish.
std::vector<unsigned char> writeFileWith(const std::function<void(TestWriter&)>& write)
{
    TempFile file;
    TestWriter writer;
    writer.start(file.f);
    write(writer);
    writer.finish();
    return file.bytes();
}

// The full summary used by the round trip and the independent checks.
void fillSummary(OcSummary& s)
{
    setText(s.m_title, "Quarterly Report");
    setText(s.m_author, "Ada Lovelace");
    setText(s.m_company, "Zelvane Test Works");
    setText(s.m_keywords, "sales north");
    setText(s.m_appName, "Zelvane");
    ChWindowsTimeFromTime_t(1614834367, &s.m_created); // 2021-03-04T05:06:07Z
    ChWindowsTimeFromTime_t(1614900000, &s.m_lastSaved);
    s.m_linksDirty = true;
    s.m_hyperlinks.push_back(link(1, 2, 3, 4, "abc", "wxyz"));
    s.m_hyperlinks.push_back(link(-5, 6, 7, 8, "", "ab"));
    setText(s.m_hyperlinkBase, "http://base/", CharacterEncoding_cp1252Ansi);
    static const unsigned char thumb[] = {3, 0, 0, 0, 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    s.m_thumbnail.copyBuffer(thumb, sizeof thumb);
}

TEST(Summary, RoundTripKeepsEveryField)
{
    const std::vector<unsigned char> bytes = writeFileWith([](TestWriter& w) {
        OcSummary s;
        fillSummary(s);
        w.writeSummaryBinary(s);
    });
    TestReader in(bytes);
    OcSummary s;
    in.reader.readSummary(s);
    EXPECT_EQ(textOf(s.m_title), "Quarterly Report");
    EXPECT_EQ(textOf(s.m_author), "Ada Lovelace");
    EXPECT_EQ(textOf(s.m_company), "Zelvane Test Works");
    EXPECT_EQ(textOf(s.m_appName), "Zelvane");
    EXPECT_EQ(s.m_subject.m_length, 0u);
    EXPECT_EQ(s.m_title.m_encoding, 1252);
    EXPECT_EQ(s.m_company.m_encoding, 1252);
    int32_t t = 0;
    ChTime_tFromWindowsTime(&s.m_created, &t);
    EXPECT_EQ(t, 1614834367);
    ChTime_tFromWindowsTime(&s.m_lastSaved, &t);
    EXPECT_EQ(t, 1614900000);
    EXPECT_EQ(s.m_lastPrinted.dwLowDateTime | s.m_lastPrinted.dwHighDateTime, 0u);
    EXPECT_TRUE(s.m_linksDirty);
    EXPECT_FALSE(s.m_scale);
    ASSERT_EQ(s.m_hyperlinkBase.m_encoding, CharacterEncoding_utf16);
    ASSERT_EQ(s.m_hyperlinkBase.m_length, 12u);
    EXPECT_EQ(s.m_hyperlinkBase.getCharacter(11), '/');
    ASSERT_EQ(s.m_hyperlinks.m_count, 2u);
    const OcHyperlink& a = *s.m_hyperlinks.m_vector[0];
    EXPECT_EQ(a.m_firstI4, 1);
    EXPECT_EQ(a.m_fourthI4, 4);
    EXPECT_EQ(unitsOf(a.m_firstString), "abc");
    EXPECT_EQ(unitsOf(a.m_secondString), "wxyz");
    const OcHyperlink& b = *s.m_hyperlinks.m_vector[1];
    EXPECT_EQ(b.m_firstI4, -5);
    EXPECT_EQ(b.m_firstString.m_ulCount, 0u);
    EXPECT_EQ(unitsOf(b.m_secondString), "ab");
    ASSERT_EQ(s.m_thumbnail.m_length, 11u);
    EXPECT_EQ(s.m_thumbnail.m_pBuffer[0], 3);
    EXPECT_EQ(std::memcmp(s.m_thumbnail.m_pBuffer + 4, "picture", 7), 0);

    // A second read replaces the hyperlinks instead of adding to them.
    in.reader.readSummary(s);
    EXPECT_EQ(s.m_hyperlinks.m_count, 2u);
}

// Times outside what 32-bit seconds since 1970 reach (1901 to 2038), and
// the edit time, a duration, come back as stored, cut to whole seconds; a
// zero time stays unset.
TEST(Summary, TimesComeBackWholeWhateverTheirYear)
{
    const uint64_t kEpoch = 116444736000000000ull, kSecond = 10000000ull;
    const struct
    {
        const char* what;
        uint64_t stored, read;
    } cases[] = {
        {"2050-06-01T12:34:56Z", kEpoch + 2537699696ull * kSecond, kEpoch + 2537699696ull * kSecond},
        {"1850-01-01T00:00:00Z", kEpoch - 3786825600ull * kSecond, kEpoch - 3786825600ull * kSecond},
        {"an edit time of ten minutes", 600 * kSecond, 600 * kSecond},
        {"2021 with a fraction of a second", kEpoch + 1614834367ull * kSecond + 1234, kEpoch + 1614834367ull * kSecond},
        {"zero", 0, 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<unsigned char> bytes = writeFileWith([&](TestWriter& w) {
            OcSummary s;
            setText(s.m_title, "T");
            s.m_created = tagChWinTime{static_cast<uint32_t>(c.stored), static_cast<uint32_t>(c.stored >> 32)};
            s.m_editTime = s.m_created;
            w.writeSummaryBinary(s);
        });
        TestReader in(bytes);
        OcSummary s;
        in.reader.readSummary(s);
        for (const tagChWinTime& t : {s.m_created, s.m_editTime})
            EXPECT_EQ((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime, c.read) << c.what;
    }
}

TEST(Summary, BooleansAreWrittenAsAllOnesAndReadAsNonZero)
{
    const std::vector<unsigned char> bytes = writeFileWith([](TestWriter& w) {
        w.writeBoolProp(DOC_SUMMARY_INFO, 11, true);
        w.writeBoolProp(DOC_SUMMARY_INFO, 16, false);
    });
    TestReader in(bytes);
    SsrwOORootStorage& root = *in.reader.getRootStorage();
    SsrwOOTypeTag tag;
    void* value = nullptr;
    root.getDocumentProperty(DOC_SUMMARY_INFO, 11, &tag, &value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(CsLeReadUnsignedShort(static_cast<unsigned char*>(value)), 0xFFFF);
    root.freeDocumentProperty(&value);
    EXPECT_TRUE(in.reader.parseBoolProp(DOC_SUMMARY_INFO, 11));
    EXPECT_FALSE(in.reader.parseBoolProp(DOC_SUMMARY_INFO, 16));
    EXPECT_FALSE(in.reader.parseBoolProp(DOC_SUMMARY_INFO, 12)); // absent
}

TEST(Summary, CodePagesOfBothSets)
{
    struct Case
    {
        int16_t summary;   // 0: not written
        int16_t document;  // 0: not written
        int32_t summaryEncoding;
        int32_t documentEncoding;
    } cases[] = {
        {0, 0, 1252, 1252},
        {1234, static_cast<int16_t>(65001), 1234, 65001},
        {1251, 1234, 1251, 1252},
        {1252, static_cast<int16_t>(65000), 1252, 65000},
        {1250, 1361, 1250, 1361},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        const std::vector<unsigned char> bytes = writeFileWith([&c](TestWriter& w) {
            if (c.summary)
                w.writeShortProp(SUMMARY_INFO, 1, c.summary);
            if (c.document)
                w.writeShortProp(DOC_SUMMARY_INFO, 1, c.document);
            OcText t;
            setText(t, "x");
            w.writeStringProp(SUMMARY_INFO, 2, t);
            w.writeStringProp(DOC_SUMMARY_INFO, 15, t);
        });
        TestReader in(bytes);
        OcSummary s;
        in.reader.readSummary(s);
        EXPECT_EQ(s.m_title.m_encoding, c.summaryEncoding);
        EXPECT_EQ(s.m_author.m_encoding, c.summaryEncoding);
        EXPECT_EQ(s.m_company.m_encoding, c.documentEncoding);
        EXPECT_EQ(s.m_manager.m_encoding, c.documentEncoding);
    }
}

TEST(Summary, StringsAreWrittenWithTheTitlesCodePage)
{
    const std::vector<unsigned char> bytes = writeFileWith([](TestWriter& w) {
        OcSummary s;
        setText(s.m_title, "T", CharacterEncoding_cp1251Russian);
        setText(s.m_company, "C", CharacterEncoding_cp1250EasternEuropean);
        w.writeSummaryBinary(s);
    });
    TestReader in(bytes);
    EXPECT_EQ(in.reader.parseChUINT2Prop(SUMMARY_INFO, 1), 1251);
    EXPECT_EQ(in.reader.parseChUINT2Prop(DOC_SUMMARY_INFO, 1), 1251);

    // A title without an encoding gives 1252 rather than code page 0.
    const std::vector<unsigned char> none = writeFileWith([](TestWriter& w) {
        OcSummary s;
        w.writeSummaryBinary(s);
    });
    TestReader plain(none);
    EXPECT_EQ(plain.reader.parseChUINT2Prop(SUMMARY_INFO, 1), 1252);
    EXPECT_EQ(plain.reader.parseChUINT2Prop(DOC_SUMMARY_INFO, 1), 1252);
}

namespace {

// Little-endian bytes of a property set stream, built by hand.
struct SetBytes
{
    std::vector<unsigned char> b;
    SetBytes& u16(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    SetBytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    SetBytes& pad()
    {
        while (b.size() % 4)
            b.push_back(0);
        return *this;
    }
    SetBytes& add(const SetBytes& o)
    {
        b.insert(b.end(), o.b.begin(), o.b.end());
        return *this;
    }
};

// A UTF-16 string as a set of code page 1200 stores it: the byte count of
// the units and terminator, the units, the terminator, padding.
SetBytes wide(const std::u16string& text)
{
    SetBytes v;
    v.u32(static_cast<uint32_t>(2 * (text.size() + 1)));
    for (char16_t u : text)
        v.u16(u);
    return v.u16(0).pad();
}

// One section: code page 1200 and the properties, in order of the ids given.
SetBytes unicodeSection(const std::vector<std::pair<uint32_t, SetBytes>>& values)
{
    std::vector<std::pair<uint32_t, SetBytes>> all = {{1, SetBytes().u32(2).u16(1200).u16(0)}};
    all.insert(all.end(), values.begin(), values.end());
    uint32_t offset = 8 + 8 * static_cast<uint32_t>(all.size());
    SetBytes table, body;
    for (const auto& v : all)
    {
        table.u32(v.first).u32(offset);
        offset += static_cast<uint32_t>(v.second.b.size());
        body.add(v.second);
    }
    return SetBytes().u32(offset).u32(static_cast<uint32_t>(all.size())).add(table).add(body);
}

// A property set stream of the sections, each with its format id (the four
// parts of the id as stored).
std::vector<unsigned char> setStream(const std::vector<std::pair<std::vector<uint32_t>, SetBytes>>& sections)
{
    SetBytes out;
    out.u16(0xFFFE).u16(0).u32(0x00020005).u32(0).u32(0).u32(0).u32(0).u32(static_cast<uint32_t>(sections.size()));
    uint32_t offset = 28 + 20 * static_cast<uint32_t>(sections.size());
    for (const auto& s : sections)
    {
        for (uint32_t part : s.first)
            out.u32(part);
        out.u32(offset);
        offset += static_cast<uint32_t>(s.second.b.size());
    }
    for (const auto& s : sections)
        out.add(s.second);
    return out.b;
}

std::string utf8(const std::u16string& s)
{
    return ORX::ToUtf8(reinterpret_cast<const unsigned short*>(s.data()), s.size());
}

std::string utf8(const ORX::zvstring& s)
{
    return ORX::ToUtf8(s);
}

} // namespace

// Sets of code page 1200 store their strings (and the user-defined set its
// names) as UTF-16: the summary's texts hold those units, the custom
// properties and names come as UTF-8, and what the writer makes of such a
// summary declares 1200 and stores UTF-16 again. olefile reads the hand-made
// file and the written one alike.
TEST(Summary, SetsOfCodePage1200HoldUtf16Strings)
{
    const std::u16string title = u"Z\u00fcrich \u2014 \u03a9", author = u"Ada", company = u"Soci\u00e9t\u00e9 \u20ac";
    const std::vector<uint32_t> summaryId = {0xF29F85E0, 0x10684FF9, 0x000891AB, 0xD9B3272B};
    const std::vector<uint32_t> documentId = {0xD5CDD502, 0x101B2E9C, 0x00089793, 0xAEF92C2B};
    const std::vector<uint32_t> userId = {0xD5CDD505, 0x101B2E9C, 0x00089793, 0xAEF92C2B};
    // The dictionary: a count, then an id, the name's characters with its
    // terminator, and the name padded to 4 bytes ("Farbe": 12 bytes).
    SetBytes names;
    names.u32(1).u32(2).u32(6);
    for (char16_t u : std::u16string(u"Farbe"))
        names.u16(u);
    names.u16(0).pad();
    const std::vector<unsigned char> summary =
        setStream({{summaryId, unicodeSection({{2, SetBytes().u32(30).add(wide(title))},
                                               {4, SetBytes().u32(30).add(wide(author))}})}});
    const std::vector<unsigned char> document = setStream(
        {{documentId, unicodeSection({{15, SetBytes().u32(30).add(wide(company))}})},
         {userId, unicodeSection({{0, names}, {2, SetBytes().u32(30).add(wide(u"Gr\u00fcn"))}})}});
    TempFile file;
    {
        SsrwOORootStorage root;
        root.createInStream(file.f);
        uint32_t n = static_cast<uint32_t>(summary.size());
        root.createWholeStream(u16(u"\005SummaryInformation"), summary.data(), &n);
        n = static_cast<uint32_t>(document.size());
        root.createWholeStream(u16(u"\005DocumentSummaryInformation"), document.data(), &n);
        root.close(false);
    }
    TestReader in(file.bytes());
    OcSummary s;
    in.reader.readSummary(s);
    const ORX::DocumentProperties read = OcPropertiesOfSummary(s);
    EXPECT_EQ(utf8(title), utf8(read.title));
    EXPECT_EQ("Ada", utf8(read.author));
    EXPECT_EQ(utf8(company), utf8(read.company));
    EXPECT_EQ(title.size(), s.m_title.m_length);
    EXPECT_EQ(1200, s.m_title.m_encoding);
    OcCustomProperties custom;
    in.reader.readCustomProperties(custom);
    EXPECT_EQ(1200, custom.m_codePage);
    ASSERT_EQ(1u, custom.m_properties.m_count);
    const OcCustomProperty& colour = *custom.m_properties.m_vector[0];
    EXPECT_STREQ("Farbe", reinterpret_cast<const char*>(colour.getName()));
    ASSERT_EQ(VT_LPSTR, colour.m_value.getType());
    EXPECT_STREQ(utf8(u"Gr\u00fcn").c_str(), colour.m_value.value().pszVal);

    // Written again: both sets say 1200 and hold the same strings.
    const std::vector<unsigned char> written = writeFileWith([&](TestWriter& w) {
        w.writeSummaryBinary(s);
        w.writeCustomPropertiesBinary(custom);
    });
    TestReader again(written);
    OcSummary back;
    again.reader.readSummary(back);
    EXPECT_EQ(1200, again.reader.parseChUINT2Prop(SUMMARY_INFO, 1));
    EXPECT_EQ(1200, again.reader.parseChUINT2Prop(DOC_SUMMARY_INFO, 1));
    const ORX::DocumentProperties reread = OcPropertiesOfSummary(back);
    EXPECT_EQ(utf8(title), utf8(reread.title));
    EXPECT_EQ(utf8(company), utf8(reread.company));
    OcCustomProperties customBack;
    again.reader.readCustomProperties(customBack);
    ASSERT_EQ(1u, customBack.m_properties.m_count);
    EXPECT_STREQ("Farbe", reinterpret_cast<const char*>(customBack.m_properties.m_vector[0]->getName()));

    // olefile gives such a string's bytes with the zero bytes left out: the
    // title's UTF-16 units, in both files.
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = scratchDir("summary-1200");
    const std::string made = dir + "/made.doc", saved = dir + "/saved.doc";
    ASSERT_TRUE(writeFile(made, file.bytes()));
    ASSERT_TRUE(writeFile(saved, written));
    std::vector<std::string> listings;
    for (const std::string& path : {made, saved})
    {
        int status = 0;
        listings.push_back(runCommand(
            std::string(ZV_PYTHON) + " -c \"import olefile, sys\n"
                                     "o = olefile.OleFileIO(sys.argv[1])\n"
                                     "for name in ('\\x05SummaryInformation', '\\x05DocumentSummaryInformation'):\n"
                                     "    p = o.getproperties(name)\n"
                                     "    for k in (1, 2, 4, 15):\n"
                                     "        if k in p: sys.stdout.buffer.write(b'%d %r\\n' % (k, p[k]))\n"
                                     "\" '" + path + "'",
            &status));
        ASSERT_EQ(0, status) << listings.back();
    }
    EXPECT_EQ("1 1200\n2 b'Z\\xfcrich \\x14  \\xa9\\x03'\n4 b'Ada'\n1 1200\n15 b'Soci\\xe9t\\xe9 \\xac '\n",
              listings[0]);
    EXPECT_EQ(listings[0], listings[1]);
}

// The blob of id 4097 as written, checked byte by byte.
TEST(Summary, HyperlinkBlobLayout)
{
    OcSummary one;
    one.m_hyperlinks.push_back(link(1, 2, 3, 4, "abc", "wxyz"));
    EXPECT_EQ(OcBinaryWriter::getHyperlinksSizeInStream(one) + 4, 72u);
    CsString empty, two;
    two.append("ab");
    EXPECT_EQ(OcBinaryWriter::getStringPropValueSizeInsideHyperlink(empty) + 4, 12u);
    EXPECT_EQ(OcBinaryWriter::getStringPropValueSizeInsideHyperlink(two), 12u);

    const std::vector<unsigned char> bytes = writeFileWith([](TestWriter& w) {
        OcSummary s;
        s.m_hyperlinks.push_back(link(1, 2, 3, -4, "abc", ""));
        w.writeSummaryBinary(s);
        OcSummary none;
        w.writeHyperlinksProp(none); // nothing: no hyperlinks
    });
    TestReader in(bytes);
    SsrwOOPropVariant v;
    in.reader.getPropertyValue(USER_PROPERTIES, 4097, v);
    ASSERT_EQ(v.getType(), VT_BLOB);
    const std::vector<unsigned char> blob(v.getBlobValueData(), v.getBlobValueData() + v.getBlobValueSize());
    std::vector<unsigned char> expected = {6, 0, 0, 0};
    auto u32 = [&expected](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<unsigned char>(x >> (8 * i)));
    };
    for (int32_t x : {1, 2, 3, -4})
    {
        u32(3);
        u32(static_cast<uint32_t>(x));
    }
    u32(31);
    u32(4);
    for (char c : std::string("abc"))
        expected.insert(expected.end(), {static_cast<unsigned char>(c), 0});
    expected.insert(expected.end(), {0, 0});
    u32(31);
    u32(1);
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(blob, expected);

    // The writer skips empty texts, unset times and an absent hyperlink list.
    SsrwOOPropVariant base;
    in.reader.getPropertyValue(USER_PROPERTIES, 4096, base);
    EXPECT_EQ(base.getType(), VT_EMPTY);
    SsrwOOTypeTag tag;
    void* value = nullptr;
    in.reader.getRootStorage()->getDocumentProperty(SUMMARY_INFO, 12, &tag, &value);
    EXPECT_EQ(value, nullptr);
}

// Damaged blobs never read past their end; whole links before the fault stay.
TEST(Summary, DamagedHyperlinkBlobs)
{
    std::vector<unsigned char> good;
    {
        auto u32 = [&good](uint32_t x) {
            for (int i = 0; i < 4; ++i)
                good.push_back(static_cast<unsigned char>(x >> (8 * i)));
        };
        u32(12);
        for (int l = 0; l < 2; ++l)
        {
            for (int i = 0; i < 4; ++i)
                u32(3), u32(10 * l + i);
            u32(31), u32(3), good.insert(good.end(), {'q', 0, 'r', 0, 0, 0, 0, 0}); // padded
            u32(31), u32(1), good.insert(good.end(), {0, 0, 0, 0});
        }
    }
    struct Case
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        uint32_t links;
    } cases[] = {
        {"whole", [](std::vector<unsigned char>&) {}, 2},
        {"count beyond the blob", [](std::vector<unsigned char>& b) { b[0] = 0xFF, b[1] = 0xFF, b[2] = 0xFF, b[3] = 0xFF; }, 2},
        {"count of one link", [](std::vector<unsigned char>& b) { b[0] = 6; }, 1},
        {"second link cut", [](std::vector<unsigned char>& b) { b.resize(b.size() - 5); }, 1},
        {"string count beyond the blob", [](std::vector<unsigned char>& b) { b[4 + 32 + 4 + 3] = 0x40; }, 0},
        {"string count 0", [](std::vector<unsigned char>& b) { b[4 + 32 + 4] = 0; }, 0},
        {"only the count", [](std::vector<unsigned char>& b) { b.resize(4); }, 0},
        {"shorter than a count", [](std::vector<unsigned char>& b) { b.resize(3); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> blob = good;
        c.damage(blob);
        // An exact-size copy lets the sanitizer see any read past the end.
        std::unique_ptr<unsigned char[]> exact(new unsigned char[blob.size()]);
        std::memcpy(exact.get(), blob.data(), blob.size());
        OcSummary s;
        OcBinaryReader::parseHyperlinkBlob(exact.get(), static_cast<uint32_t>(blob.size()), s.m_hyperlinks);
        ASSERT_EQ(s.m_hyperlinks.m_count, c.links);
        if (c.links)
        {
            EXPECT_EQ(s.m_hyperlinks.m_vector[0]->m_fourthI4, 3);
            EXPECT_EQ(unitsOf(s.m_hyperlinks.m_vector[0]->m_firstString), "qr");
        }
    }
}

TEST(Summary, CustomPropertiesRoundTrip)
{
    const std::vector<unsigned char> bytes = writeFileWith([](TestWriter& w) {
        OcSummary s;
        s.m_hyperlinks.push_back(link(1, 2, 3, 4, "t", "l"));
        setText(s.m_hyperlinkBase, "b");
        w.writeSummaryBinary(s);
        OcCustomProperties p;
        p.m_codePage = 1252;
        const char* names[] = {"Project", "Reviewed", "Count"};
        for (int i = 0; i < 3; ++i)
        {
            OcCustomProperty* q = new OcCustomProperty();
            q->setName(reinterpret_cast<const unsigned char*>(names[i]));
            if (i == 0)
                q->m_value.setStringValue("Atlas");
            else if (i == 1)
                q->m_value.setBoolValue(true);
            else
                q->m_value.setSInt4Value(-7);
            p.m_properties.push_back(q);
        }
        w.writeCustomPropertiesBinary(p);
    });
    TestReader in(bytes);
    OcCustomProperties p;
    in.reader.readCustomProperties(p);
    EXPECT_EQ(p.m_codePage, 1252);
    // The hyperlink list and base are not listed as custom properties.
    ASSERT_EQ(p.m_properties.m_count, 3u);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.m_properties.m_vector[0]->getName()), "Project");
    EXPECT_STREQ(p.m_properties.m_vector[0]->m_value.value().pszVal, "Atlas");
    EXPECT_EQ(p.m_properties.m_vector[1]->m_value.getType(), VT_BOOL);
    EXPECT_EQ(p.m_properties.m_vector[2]->m_value.value().lVal, -7);

    // Ids 2, 3 and 4 in list order.
    std::unique_ptr<SsrwOOPropertyStorage> set(in.reader.getRootStorage()->openPropertyStorage(
        SsrwOOPropertyStorage::getFMTIDForStreamType(USER_PROPERTIES)));
    SsrwOOPropVariant v;
    set->getPropertyValue(3, v);
    EXPECT_EQ(v.getType(), VT_BOOL);
    set->getPropertyValue(4, v);
    EXPECT_EQ(v.value().lVal, -7);
    set->close();
}

// A compound file with a summary stream but no document summary stream
// loads: no hyperlinks, no custom properties, the thumbnail still read.
TEST(Summary, FileWithoutDocumentSummaryStream)
{
    // Write a summary, then copy only its summary stream into a new file.
    const std::vector<unsigned char> full = writeFileWith([](TestWriter& w) {
        OcSummary s;
        fillSummary(s);
        w.writeSummaryBinary(s);
    });
    TestReader source(full);
    TempFile file;
    {
        SsrwOORootStorage to;
        to.createInStream(file.f);
        std::unique_ptr<SsrwOOStgStream> from(source.reader.getRootStorage()->openStream("\005SummaryInformation"));
        std::unique_ptr<SsrwOOStgStream> copy(to.createStream("\005SummaryInformation"));
        TestWriter w;
        w.copyStream(*copy, *from, from->getBytesAvailableToRead());
        copy->close(false);
        from->close(false);
        uint32_t n = 3;
        to.createWholeStream(u16(u"Other"), "abc", &n);
        to.close(false);
    }
    TestReader in(file.bytes());
    OcSummary s;
    in.reader.readSummary(s);
    EXPECT_EQ(textOf(s.m_title), "Quarterly Report");
    EXPECT_EQ(s.m_company.m_length, 0u);
    EXPECT_EQ(s.m_hyperlinks.m_count, 0u);
    EXPECT_EQ(s.m_hyperlinkBase.m_length, 0u);
    EXPECT_EQ(s.m_thumbnail.m_length, 11u);
    OcCustomProperties p;
    p.m_codePage = 99;
    in.reader.readCustomProperties(p);
    EXPECT_EQ(p.m_codePage, 99);
    EXPECT_EQ(p.m_properties.m_count, 0u);
    // Asked for directly, the absent set is still an error.
    SsrwOOPropVariant v;
    EXPECT_EQ(codeOf([&] { in.reader.getPropertyValue(USER_PROPERTIES, 4097, v); }), 13);
}

// The summary information copied into a new file by a document's save (the
// copy of the streams a writer does not model, and the copy of the two
// summary streams, with the times of the save asked for): the set gets the
// times of the save, created only where it had none, and keeps everything
// else; the document summary comes as it was.
TEST(Summary, CopiedSetsGetTheTimesOfTheSave)
{
    const struct
    {
        const char* name;
        bool created;     // the source states a creation time (else neither time)
        bool summaryOnly; // copied by copySummaryStreams, else by copyUninteresting
    } rows[] = {{"both times, every stream", true, false},
                {"no times, every stream", false, false},
                {"both times, summary streams", true, true},
                {"no times, summary streams", false, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::vector<unsigned char> source = writeFileWith([&](TestWriter& w) {
            OcSummary s;
            fillSummary(s);
            if (!row.created)
                s.m_created = s.m_lastSaved = tagChWinTime{0, 0};
            w.writeSummaryBinary(s);
        });
        TestReader from(source);
        const int32_t before = ChGetTime(nullptr);
        const std::vector<unsigned char> copy = writeFileWith([&](TestWriter& w) {
            w.setStampSaveTimes(true);
            if (row.summaryOnly)
                w.copySummaryStreams(*w.getRootStorage(), *from.reader.getRootStorage());
            else
            {
                const unsigned short* keep[] = {nullptr};
                w.copyUninteresting(keep, from.reader);
            }
        });
        const int32_t after = ChGetTime(nullptr);
        TestReader in(copy);
        OcSummary s;
        in.reader.readSummary(s);
        EXPECT_EQ(textOf(s.m_title), "Quarterly Report");
        EXPECT_EQ(textOf(s.m_appName), "Zelvane");
        EXPECT_EQ(textOf(s.m_company), "Zelvane Test Works");
        ASSERT_EQ(s.m_hyperlinks.m_count, 2u);
        EXPECT_EQ(unitsOf(s.m_hyperlinks.m_vector[0]->m_secondString), "wxyz");
        ASSERT_EQ(s.m_thumbnail.m_length, 11u);
        EXPECT_EQ(std::memcmp(s.m_thumbnail.m_pBuffer + 4, "picture", 7), 0);
        int32_t created = 0, saved = 0;
        ChTime_tFromWindowsTime(&s.m_created, &created);
        ChTime_tFromWindowsTime(&s.m_lastSaved, &saved);
        if (row.created)
            EXPECT_EQ(created, 1614834367);
        else
        {
            EXPECT_LE(before, created);
            EXPECT_GE(after, created);
        }
        EXPECT_LE(before, saved);
        EXPECT_GE(after, saved);
    }
}

// Bytes that are no property set the times can be put in stay as they are.
TEST(Summary, SaveTimesLeaveOtherBytesAlone)
{
    const std::vector<unsigned char> file = writeFileWith([](TestWriter& w) {
        OcSummary s;
        fillSummary(s);
        w.writeSummaryBinary(s);
    });
    TestReader in(file);
    std::unique_ptr<SsrwOOStgStream> stream(in.reader.getRootStorage()->openStream(u16(u"\x05SummaryInformation")));
    std::vector<unsigned char> set(stream->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(set.size());
    stream->read(set.data(), &n);
    stream->close(true);
    const tagChWinTime now = OcSaveTimeNow();
    std::vector<unsigned char> whole = set;
    EXPECT_TRUE(OcStampSaveTimes(whole, now));
    const struct
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    } rows[] = {
        {"empty", [](std::vector<unsigned char>& b) { b.clear(); }},
        {"cut in the header", [](std::vector<unsigned char>& b) { b.resize(40); }},
        {"another byte order", [](std::vector<unsigned char>& b) { b[0] = 0xFF; }},
        {"no section", [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0, b.data() + 24); }},
        {"section past the end", [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0xFFFFFF00u, b.data() + 44); }},
        {"section longer than the stream",
         [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0x7FFFFFF0u, b.data() + CsLeReadUnsignedLong(b.data() + 44)); }},
        {"more properties than fit",
         [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0x10000000u, b.data() + CsLeReadUnsignedLong(b.data() + 44) + 4); }},
        {"cut in the section", [](std::vector<unsigned char>& b) { b.resize(CsLeReadUnsignedLong(b.data() + 44) + 12); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> bytes = set;
        row.damage(bytes);
        const std::vector<unsigned char> damaged = bytes;
        EXPECT_FALSE(OcStampSaveTimes(bytes, now));
        EXPECT_EQ(damaged, bytes);
    }
}

// The bytes of a stream of a compound file.
std::vector<unsigned char> streamBytes(const std::vector<unsigned char>& file, const char* name)
{
    TestReader in(file);
    std::unique_ptr<SsrwOOStgStream> stream(in.reader.getRootStorage()->openStream(name));
    std::vector<unsigned char> bytes(stream->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(bytes.size());
    stream->read(bytes.data(), &n);
    stream->close(true);
    return bytes;
}

// A save that lists its document's hyperlinks in the copied document
// summary: from a source whose list held two (the one still there keeps
// its numbers, the new one has none, the gone one goes; every other
// property kept), from one with a document summary of no user-defined
// section or none at all (made, with its name in the dictionary, unless no
// list is to be made: the copy stays exact), and with no links from a
// source without a list (exact too). Our reader reads the result.
TEST(Summary, CopiedDocumentSummaryListsTheHyperlinksGiven)
{
    auto entry = [](const char* target, const char* location) {
        OcSummaryHyperlink l;
        l.target.append(target);
        l.location.append(location);
        return l;
    };
    const std::vector<OcSummaryHyperlink> two = {entry("", "ab"), entry("", "258,3,Slide 3")};
    const struct
    {
        const char* name;
        std::function<void(TestWriter&)> source;
        std::vector<OcSummaryHyperlink> links;
        const char* expected; // the list read back, "numbers target location" per entry
        bool company;         // the source's other document summary property
        bool add = true;      // a list made where the source has none
    } rows[] = {
        {"a list of two",
         [](TestWriter& w) {
             OcSummary s;
             fillSummary(s);
             w.writeSummaryBinary(s);
         },
         two, "-5 6 7 8 '' 'ab'|0 0 0 0 '' '258,3,Slide 3'|", true},
        {"no user-defined section",
         [](TestWriter& w) {
             OcSummary s;
             setText(s.m_title, "Plain");
             setText(s.m_company, "Zelvane Test Works");
             w.writeSummaryBinary(s);
         },
         two, "0 0 0 0 '' 'ab'|0 0 0 0 '' '258,3,Slide 3'|", true},
        {"no document summary", [](TestWriter&) {}, two, "0 0 0 0 '' 'ab'|0 0 0 0 '' '258,3,Slide 3'|", false},
        {"no links, no list",
         [](TestWriter& w) {
             OcSummary s;
             setText(s.m_title, "Plain");
             setText(s.m_company, "Zelvane Test Works");
             w.writeSummaryBinary(s);
         },
         {}, "", true},
        {"links, no list, none to be made",
         [](TestWriter& w) {
             OcSummary s;
             setText(s.m_title, "Plain");
             setText(s.m_company, "Zelvane Test Works");
             w.writeSummaryBinary(s);
         },
         two, "", true, false},
        {"a list of two, none to be made",
         [](TestWriter& w) {
             OcSummary s;
             fillSummary(s);
             w.writeSummaryBinary(s);
         },
         two, "-5 6 7 8 '' 'ab'|0 0 0 0 '' '258,3,Slide 3'|", true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::vector<unsigned char> source = writeFileWith(row.source);
        TestReader from(source);
        const std::vector<unsigned char> copy = writeFileWith([&](TestWriter& w) {
            w.setSummaryHyperlinks(row.links, row.add);
            const unsigned short* keep[] = {nullptr};
            w.copyUninteresting(keep, from.reader);
        });
        TestReader in(copy);
        OcSummary s;
        in.reader.readSummary(s);
        std::string listed;
        for (uint32_t i = 0; i < s.m_hyperlinks.m_count; ++i)
        {
            const OcHyperlink& l = *s.m_hyperlinks.m_vector[i];
            listed += std::to_string(l.m_firstI4) + " " + std::to_string(l.m_secondI4) + " " +
                      std::to_string(l.m_thirdI4) + " " + std::to_string(l.m_fourthI4) + " '" +
                      unitsOf(l.m_firstString) + "' '" + unitsOf(l.m_secondString) + "'|";
        }
        EXPECT_EQ(row.expected, listed);
        EXPECT_EQ(row.company ? "Zelvane Test Works" : "", textOf(s.m_company));
        if (row.company)
        {
            OcSummary was;
            from.reader.readSummary(was);
            EXPECT_EQ(textOf(was.m_title), textOf(s.m_title));
            EXPECT_EQ(textOf(was.m_hyperlinkBase), textOf(s.m_hyperlinkBase));
        }
        // A copy that adds nothing is exact.
        if (!*row.expected)
            EXPECT_TRUE(streamBytes(source, "\005DocumentSummaryInformation") ==
                        streamBytes(copy, "\005DocumentSummaryInformation"));
    }
}

// Bytes that are no property set a list can be put in stay as they are.
TEST(Summary, HyperlinkListLeavesOtherBytesAlone)
{
    const std::vector<unsigned char> file = writeFileWith([](TestWriter& w) {
        OcSummary s;
        fillSummary(s);
        w.writeSummaryBinary(s);
    });
    TestReader in(file);
    std::unique_ptr<SsrwOOStgStream> stream(in.reader.getRootStorage()->openStream("\005DocumentSummaryInformation"));
    std::vector<unsigned char> set(stream->getBytesAvailableToRead());
    uint32_t n = static_cast<uint32_t>(set.size());
    stream->read(set.data(), &n);
    stream->close(true);
    OcSummaryHyperlink one;
    one.location.append("256,1,Slide 1");
    const std::vector<OcSummaryHyperlink> links = {one};
    {
        std::vector<unsigned char> whole = set;
        EXPECT_TRUE(OcSetSummaryHyperlinks(whole, links));
        ASSERT_EQ(1u, OcSummaryHyperlinksOf(whole).size());
        EXPECT_EQ("256,1,Slide 1", unitsOf(OcSummaryHyperlinksOf(whole)[0].location));
    }
    const uint32_t user = CsLeReadUnsignedLong(set.data() + 64); // the second section
    const struct
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    } rows[] = {
        {"cut in the header", [](std::vector<unsigned char>& b) { b.resize(40); }},
        {"another byte order", [](std::vector<unsigned char>& b) { b[0] = 0xFF; }},
        {"three sections", [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(3, b.data() + 24); }},
        {"section past the end", [](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0xFFFFFF00u, b.data() + 64); }},
        {"section longer than the stream",
         [user](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0x7FFFFFF0u, b.data() + user); }},
        {"more properties than fit",
         [user](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(0x10000000u, b.data() + user + 4); }},
        {"a value before the table", [user](std::vector<unsigned char>& b) { CsLeWriteUnsignedLong(4, b.data() + user + 12); }},
        {"a dictionary longer than its value",
         [user](std::vector<unsigned char>& b) {
             // The dictionary is the first value of our writer's section.
             const uint32_t at = user + CsLeReadUnsignedLong(b.data() + user + 12);
             CsLeWriteUnsignedLong(0x00FFFFFFu, b.data() + at + 8);
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> bytes = set;
        row.damage(bytes);
        const std::vector<unsigned char> damaged = bytes;
        EXPECT_FALSE(OcSetSummaryHyperlinks(bytes, links));
        EXPECT_EQ(damaged, bytes);
        EXPECT_TRUE(OcSummaryHyperlinksOf(bytes).empty());
    }
}

} // namespace

}  // namespace oc_summary_test
