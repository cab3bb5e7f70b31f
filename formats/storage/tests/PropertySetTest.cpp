// Document property sets: the two access paths on new files, the stream
// layout written, damaged property streams, and agreement with
// python3-olefile and gsf on files written here and by LibreOffice.
#include "formats/storage/PropertySetListing.h"
#include "formats/storage/SsrwOOPropertyStorage.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace property_set_test {

namespace {

const char* const kSummaryName = "\x05SummaryInformation";
// The literal is split because D is a hex digit: written in one piece, the escape would be read as
// \x05D and the name would lose its first letter.
const char* const kDocSummaryName = "\x05" "DocumentSummaryInformation";

// The tag keeps the tests of one process apart, the process id keeps parallel runs apart.
std::string tempPath(const char* tag)
{
    return std::string(::testing::TempDir()) + "zv-props-" + tag + "-" + std::to_string(getpid()) + ".cfb";
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Returns what the command printed. A non-zero exit status is recorded as a test failure, but the
// output is still returned so that the caller's messages can show it.
std::string run(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << command;
    return out;
}

// The arguments are appended as they stand, so callers put the quotes around paths themselves.
std::string checker(const std::string& args)
{
    return run(ZV_PYTHON " '" ZV_SOURCE_DIR "/formats/storage/tests/olefile_props.py' " + args);
}

// ---- Building property streams ----------------------------------------------

struct Bytes
{
    // The appending methods return the object, so a whole record can be written as one chain in
    // the order of its fields.
    std::vector<uint8_t> b;
    // Low byte first, whatever the host's order: 0xFFFE is stored as FE FF.
    Bytes& u16(uint16_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        return u16(static_cast<uint16_t>(v >> 16));
    }
    // The caller's count decides whether the literal's zero is included. Some damaged values below
    // leave it out on purpose.
    Bytes& text(const char* s, size_t n)
    {
        b.insert(b.end(), s, s + n);
        return *this;
    }
    // The first three fields are stored as little-endian numbers, the last eight bytes as they
    // are.
    Bytes& guid(const _SsrwOO_GUID& g)
    {
        u32(g.data1).u16(g.data2).u16(g.data3);
        b.insert(b.end(), g.data4, g.data4 + 8);
        return *this;
    }
    // Pads by the length of this object, so it aligns a value correctly only if the object starts
    // on a multiple of 4 in the stream.
    Bytes& pad()
    {
        while (b.size() % 4)
            b.push_back(0);
        return *this;
    }
};

// The stored count includes the terminator but not the padding. "Ada" gives type, count 4 and four
// bytes, 12 in all; "Title" gives 8 + 6 = 14, padded to 16.
Bytes lpstr(const char* s)
{
    const uint32_t n = static_cast<uint32_t>(std::strlen(s)) + 1;
    return Bytes().u32(VT_LPSTR).u32(n).text(s, n).pad();
}

Bytes i4(int32_t v)
{
    return Bytes().u32(VT_I4).u32(static_cast<uint32_t>(v));
}

struct Prop
{
    uint32_t id;
    // Already in stored form, with its type and any padding; propertyStream only places it.
    Bytes value;
};

// A stream of one set; setOffset 0 puts the set right after the header.
std::vector<uint8_t> propertyStream(const _SsrwOO_GUID& formatId, const std::vector<Prop>& props, uint32_t setOffset = 0)
{
    Bytes set;
    set.u32(0).u32(static_cast<uint32_t>(props.size()));
    // Offsets count from the start of the set, past its 8-byte head and 8 bytes for each table
    // entry. With two properties the first value is at 24.
    uint32_t offset = 8 + 8 * static_cast<uint32_t>(props.size());
    for (const Prop& p : props)
    {
        set.u32(p.id).u32(offset);
        offset += static_cast<uint32_t>(p.value.b.size());
    }
    for (const Prop& p : props)
        set.b.insert(set.b.end(), p.value.b.begin(), p.value.b.end());
    const uint32_t size = static_cast<uint32_t>(set.b.size());
    // The size covers the whole set, its own field included. It is known only now, so it replaces
    // the zero written first.
    std::memcpy(set.b.data(), &size, 4);
    Bytes s;
    s.u16(0xFFFE).u16(0).u32(0x00020005).u32(0).u32(0).u32(0).u32(0).u32(1);
    // The 28 bytes so far, the 16 of the format id and this 4-byte offset make the 48 where the
    // set begins. Another setOffset changes only the stated position; the set still follows the
    // header.
    s.guid(formatId).u32(setOffset ? setOffset : 48);
    s.b.insert(s.b.end(), set.b.begin(), set.b.end());
    return s.b;
}

// A compound file holding the given streams, written through the library.
std::vector<uint8_t> fileWith(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& streams)
{
    // The temporary file disappears when it is closed, so its bytes are read out before fclose.
    FILE* f = std::tmpfile();
    {
        SsrwOORootStorage root;
        root.createInStream(f);
        for (const auto& [name, bytes] : streams)
        {
            // The caller owns the stream object. It is released at the end of each round, before
            // the root is closed.
            std::unique_ptr<SsrwOOStgStream> s(root.createStream(name));
            uint32_t n = static_cast<uint32_t>(bytes.size());
            s->write(bytes.data(), &n);
        }
        // The FILE stays open after this call: it is rewound, read and closed below.
        root.close(false);
    }
    std::vector<uint8_t> out;
    std::rewind(f);
    // An int, so that a byte 0xFF is not taken for EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

struct Listed
{
    SsrwOOPropertyStreamType set;
    uint32_t id;
    std::string name;
    uint16_t vt;
    // Filled for VT_LPSTR only; other types leave it empty, and the tests check them by vt.
    std::string text;
};

class Collect : public SsrwPropertyVisitor
{
public:
    void property(SsrwOOPropertyStreamType set, uint32_t id, const char* name, const _PropVariant& v) override
    {
        // Name and text are copied into strings here, so the items do not depend on the visitor's
        // arguments after the call. A null name becomes an empty string.
        items.push_back({set, id, name ? name : "", v.vt, v.vt == VT_LPSTR ? v.pszVal : ""});
    }
    std::vector<Listed> items;
};

// ---- Tests --------------------------------------------------------------------

TEST(PropertySets, DamagedStreamsEndWithUnsupportedOrEmptyValues)
{
    // More properties than a caller may put are read all the same.
    std::vector<Prop> many;
    std::vector<std::pair<uint32_t, uint16_t>> manyListed;
    for (uint32_t i = 0; i < 41; ++i)
    {
        many.push_back({100 + i, i4(1)});
        manyListed.emplace_back(100 + i, VT_I4);
    }
    // The title comes last, as the 42nd entry, so a reader that stopped at a smaller limit would
    // lose it.
    many.push_back({2, lpstr("Forty-second")});
    manyListed.emplace_back(2, VT_LPSTR);
    // States 0x7FFFFFFF bytes where three follow. It is not padded, so the value after it starts
    // at 24 + 11 = 35 and can be found only through its offset in the table.
    Bytes huge = Bytes().u32(VT_LPSTR).u32(0x7FFFFFFF).text("abc", 3);
    // The count of 4 is used up by the letters. All four must be kept, although no zero follows
    // them.
    Bytes unterminated = Bytes().u32(VT_LPSTR).u32(4).text("abcd", 4);
    // The count is in units with the terminator: 3 units are 6 bytes, padded to 8.
    Bytes wide = Bytes().u32(VT_LPWSTR).u32(3).u16('a').u16('b').u16(0).pad();
    // In bytes this count doubles to 0xFFFFFFFE, far past the four bytes present.
    Bytes hugeWide = Bytes().u32(VT_LPWSTR).u32(0x7FFFFFFF).u16('a').u16(0);
    // The stated size of 3 is smaller than the four bytes that follow it.
    Bytes shortClip = Bytes().u32(VT_CF).u32(3).u32(0);
    // A dictionary has no type field. It begins with its number of entries, here 1000, and only
    // one entry follows: id 2 with the two-byte name "x".
    Bytes dictionary = Bytes().u32(1000).u32(2).u32(2).text("x", 2);
    std::vector<uint8_t> cut = propertyStream(SSRW_FMTID_SummaryInformation,
                                              {{2, lpstr("Title")}, {4, lpstr("A long author name")}});
    // The author value is 8 + 19 bytes, padded to 28. Without the last 8, only 12 bytes of text
    // remain for a count of 19, while the title before it stays whole.
    cut.resize(cut.size() - 8);

    struct Case
    {
        const char* what;
        const char* streamName;
        std::vector<uint8_t> stream;
        int code;
        std::vector<std::pair<uint32_t, uint16_t>> listed; // id, vt
        // The expected text of the first listed property, or null where no text is checked.
        const char* title;
    };
    // Every case expects result 0: a damaged property stream in a readable compound file does not
    // fail the listing. A value that cannot be read is listed as VT_EMPTY, and a set that cannot
    // be found lists nothing.
    const Case cases[] = {
        {"41 properties", kSummaryName, propertyStream(SSRW_FMTID_SummaryInformation, many), 0, manyListed, nullptr},
        {"huge string", kSummaryName,
         propertyStream(SSRW_FMTID_SummaryInformation, {{2, huge}, {4, lpstr("Ada")}}), 0,
         {{2, VT_EMPTY}, {4, VT_LPSTR}}, nullptr},
        {"dictionary cut after 1 of 1000", kDocSummaryName,
         propertyStream(SSRW_FMTID_UserDefinedProperties, {{0, dictionary}, {2, lpstr("v")}}), 0,
         {{2, VT_LPSTR}}, nullptr},
        {"set past the end", kSummaryName,
         propertyStream(SSRW_FMTID_SummaryInformation, {{2, lpstr("T")}}, 5000), 0, {}, nullptr},
        {"cut in a value", kSummaryName, cut, 0, {{2, VT_LPSTR}, {4, VT_EMPTY}}, "Title"},
        {"types not kept", kSummaryName,
         propertyStream(SSRW_FMTID_SummaryInformation, {{17, shortClip}, {14, i4(7)}, {4, hugeWide}}), 0,
         {{17, VT_EMPTY}, {14, VT_I4}, {4, VT_EMPTY}}, nullptr},
        // A string of units is kept as text.
        {"wide string", kSummaryName, propertyStream(SSRW_FMTID_SummaryInformation, {{2, wide}}), 0,
         {{2, VT_LPSTR}}, "ab"},
        {"no terminator", kSummaryName, propertyStream(SSRW_FMTID_SummaryInformation, {{2, unterminated}}), 0,
         {{2, VT_LPSTR}}, "abcd"},
        {"header only", kSummaryName, std::vector<uint8_t>(10, 0xFE), 0, {}, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> file = fileWith({{c.streamName, c.stream}});
        Collect seen;
        EXPECT_EQ(listPropertySetsInBuf(file.data(), file.size(), &seen), c.code) << c.what;
        std::vector<std::pair<uint32_t, uint16_t>> listed;
        // Properties of the document summary set are left out, so the expected lists cover the
        // other sets only.
        for (const Listed& l : seen.items)
            if (l.set != DOC_SUMMARY_INFO)
                listed.emplace_back(l.id, l.vt);
        if (c.code == 0)
        {
            EXPECT_EQ(listed, c.listed) << c.what;
        }
        if (c.title)
        {
            // Stops the test before items[0] is read from an empty list.
            ASSERT_FALSE(seen.items.empty());
            EXPECT_EQ(seen.items[0].text, c.title) << c.what;
        }
    }

    // Through the root storage: the 42nd property of a set is there; an
    // unreadable value is absent.
    std::vector<uint8_t> file = fileWith({{kSummaryName, cases[0].stream}});
    // p points into file, so below the root is closed before file gets new content, and p is then
    // set again.
    const void* p = file.data();
    SsrwOORootStorage root;
    root.openInBuf(&p, static_cast<uint32_t>(file.size()));
    SsrwOOTypeTag tag;
    void* value = nullptr;
    // The value comes back through a void pointer with its type in tag. A property that is absent
    // or unreadable shows as a null value, not as an error.
    root.getDocumentProperty(SUMMARY_INFO, 2, &tag, &value);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(static_cast<char*>(value), "Forty-second");
    // The caller gives the value back through this call, which also resets the pointer to null, as
    // checked further down.
    root.freeDocumentProperty(&value);
    root.close(false);
    file = fileWith({{kSummaryName, cases[1].stream}});
    p = file.data();
    root.openInBuf(&p, static_cast<uint32_t>(file.size()));
    root.getDocumentProperty(SUMMARY_INFO, 2, &tag, &value);
    EXPECT_EQ(value, nullptr);
    root.getDocumentProperty(SUMMARY_INFO, 4, &tag, &value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(tag, SSRW_TAG_STRING);
    EXPECT_STREQ(static_cast<char*>(value), "Ada");
    root.freeDocumentProperty(&value);
    EXPECT_EQ(value, nullptr);
    // Read-only files take no changes; a file without the stream has nothing.
    const int16_t one = 1;
    EXPECT_EQ(codeOf([&] { root.setDocumentProperty(SUMMARY_INFO, 1, SSRW_TAG_SHORT, &one); }), 6);
    root.getDocumentProperty(DOC_SUMMARY_INFO, 2, &tag, &value);
    EXPECT_EQ(value, nullptr);
    root.close(false);
}

// Two paths lead to the same sets: the root takes a set type and an id, while a property storage
// is opened by format id and works on one set. Values written through one path are read back
// through the other, and the closed file is then checked as raw bytes, through the listing and
// with outside tools.
TEST(PropertySets, NewFileThroughBothPathsIsWrittenAtClose)
{
    const std::string path = tempPath("new");
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        SsrwOORootStorage root;
        root.createInStream(f);
        root.setDocumentProperty(SUMMARY_INFO, 2, SSRW_TAG_STRING, "Zelvane title");
        root.setDocumentProperty(SUMMARY_INFO, 4, SSRW_TAG_STRING, "Grace Hopper");
        root.setDocumentProperty(SUMMARY_INFO, 5, SSRW_TAG_STRING, "alpha, beta");
        // A FILETIME counts units of 100 ns from 1601: the Unix seconds times 10,000,000, plus the
        // distance from 1601 to 1970 in the same units.
        const uint64_t created = 1600000000ull * 10000000ull + 116444736000000000ull; // 2020-09-13T12:26:40Z
        root.setDocumentProperty(SUMMARY_INFO, 12, SSRW_TAG_TIME, &created);
        const int32_t words = 321;
        root.setDocumentProperty(SUMMARY_INFO, 15, SSRW_TAG_LONG, &words);
        // A known property of another type, and an unknown tag.
        EXPECT_EQ(codeOf([&] { root.setDocumentProperty(SUMMARY_INFO, 2, SSRW_TAG_LONG, &words); }), 14);
        EXPECT_EQ(codeOf([&] { root.setDocumentProperty(SUMMARY_INFO, 2, static_cast<SsrwOOTypeTag>(9), &words); }), 6);

        std::unique_ptr<SsrwOOPropertyStorage> user(root.openPropertyStorage(
            SsrwOOPropertyStorage::getFMTIDForStreamType(USER_PROPERTIES)));
        // A new user-defined set: the dictionary record and code page 1252.
        EXPECT_EQ(user->getNumberOfProperties(), 2u);
        SsrwOOPropVariant v;
        user->getPropertyValue(1, v);
        EXPECT_EQ(v.getType(), VT_I2);
        EXPECT_EQ(v.getSInt2Value(), 1252);
        uint32_t id = 0;
        // Index 0 is the dictionary record, which has no name or id to give. Index 2 below is one
        // past the two properties. Both end with the same code.
        EXPECT_EQ(codeOf([&] { user->getPropertyNameAndIDByIndex(0, id); }), 13);
        EXPECT_EQ(codeOf([&] { user->getPropertyNameAndIDByIndex(2, id); }), 13);
        v.setStringValue("Blue");
        user->setPropertyValueWithID(2, v);
        user->setPropertyName(2, reinterpret_cast<const unsigned char*>("Colour"));
        v.setDoubleValue(2.5);
        user->setPropertyValueWithID(3, v);
        user->setPropertyName(3, reinterpret_cast<const unsigned char*>("Ratio"));
        // The hyperlink base gets the next id and its name in the dictionary.
        v.setBlobValue("\x01\x02\x03", 3);
        // The value is set under 0x1000 but stored under 4, the id after 2 and 3.
        user->setPropertyValueWithID(0x1000, v);
        // Index 4 is the fifth entry, after the dictionary, the code page and the two named
        // values.
        unsigned char* name = user->getPropertyNameAndIDByIndex(4, id);
        EXPECT_EQ(id, 4u);
        EXPECT_STREQ(reinterpret_cast<char*>(name), "_PID_LINKBASE");
        // The returned name belongs to the caller and is freed through the class.
        SsrwOOPropertyStorage::freePropertyName(name);
        // The id 0x1000 still finds the value, although it is stored under 4. The neighbouring
        // 0x1001 has no such meaning and is reported as not found.
        user->getPropertyValue(0x1000, v);
        EXPECT_EQ(v.getBlobValueSize(), 3u);
        EXPECT_EQ(codeOf([&] { user->getPropertyValue(0x1001, v); }), 13);
        _PropVariant error = {};
        error.vt = VT_ERROR;
        // A value object can hold this type, but the set refuses to store it.
        v.assign(error);
        EXPECT_EQ(codeOf([&] { user->setPropertyValueWithID(9, v); }), 12);
        // The property storage is released before the root is used again and closed.
        user.reset();

        // Read back before closing, through the root path.
        SsrwOOTypeTag tag;
        void* value = nullptr;
        root.getDocumentProperty(SUMMARY_INFO, 12, &tag, &value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(tag, SSRW_TAG_TIME);
        EXPECT_EQ(*static_cast<uint64_t*>(value), created);
        root.freeDocumentProperty(&value);
        // This value was written through the property storage, so both paths must see the same set
        // before anything is closed.
        root.getDocumentProperty(USER_PROPERTIES, 3, &tag, &value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(tag, SSRW_TAG_DOUBLE);
        EXPECT_EQ(*static_cast<double*>(value), 2.5);
        root.freeDocumentProperty(&value);
        // A new summary set has no code page.
        root.getDocumentProperty(SUMMARY_INFO, 1, &tag, &value);
        EXPECT_EQ(value, nullptr);
        // The FILE remains the caller's and is closed separately below.
        root.close(false);
    }
    std::fclose(f);

    // The summary stream, byte for byte: the layout of the header, the set
    // table, and values padded to 4.
    std::vector<uint8_t> file = fileBytes(path);
    const void* p = file.data();
    SsrwOORootStorage root;
    root.openInBuf(&p, static_cast<uint32_t>(file.size()));
    {
        std::unique_ptr<SsrwOOStgStream> s(root.openStream(kSummaryName));
        std::vector<uint8_t> got(s->getBytesAvailableToRead());
        uint32_t n = static_cast<uint32_t>(got.size());
        s->read(got.data(), &n);
        Bytes want;
        want.u16(0xFFFE).u16(0).u32(0x00020005).u32(0).u32(0).u32(0).u32(0).u32(1);
        want.guid(SSRW_FMTID_SummaryInformation).u32(48);
        // The set's size is its 8-byte head, five table entries of 8 and the padded values: 8 + 40
        // + 24 + 24 + 20 + 12 + 8 = 136.
        want.u32(8 + 5 * 8 + 24 + 24 + 20 + 12 + 8).u32(5);
        // Pairs of id and offset in the order the properties were set. Each offset is the previous
        // one plus that value's padded size: 48 + 24 = 72, 72 + 24 = 96, 96 + 20 = 116, 116 + 12 =
        // 128.
        want.u32(2).u32(48).u32(4).u32(72).u32(5).u32(96).u32(12).u32(116).u32(15).u32(128);
        want.u32(VT_LPSTR).u32(14).text("Zelvane title", 14).pad();
        want.u32(VT_LPSTR).u32(13).text("Grace Hopper", 13).pad();
        want.u32(VT_LPSTR).u32(12).text("alpha, beta", 12).pad();
        const uint64_t ft = 1600000000ull * 10000000ull + 116444736000000000ull;
        // The low half of the time is stored first.
        want.u32(VT_FILETIME).u32(static_cast<uint32_t>(ft)).u32(static_cast<uint32_t>(ft >> 32));
        want.u32(VT_I4).u32(321);
        EXPECT_EQ(got, want.b);
    }
    Collect seen;
    EXPECT_EQ(listPropertySetsInBuf(file.data(), file.size(), &seen), 0);
    std::map<std::string, std::string> user;
    for (const Listed& l : seen.items)
        if (l.set == USER_PROPERTIES)
            user[l.name] = std::to_string(l.id) + ":" + std::to_string(l.vt) + ":" + l.text;
    // The entry without a name is the code page, type 2 (VT_I2). The dictionary record is not
    // listed. Types 30, 5 and 65 are VT_LPSTR, VT_R8 and VT_BLOB, and only the string has text.
    EXPECT_EQ(user, (std::map<std::string, std::string>{
                        {"", "1:2:"}, {"Colour", "2:30:Blue"}, {"Ratio", "3:5:"}, {"_PID_LINKBASE", "4:65:"}}));
    root.close(false);

    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string meta = checker("metadata '" + path + "'");
    for (const char* line : {"title\tb'Zelvane title'\n", "author\tb'Grace Hopper'\n", "keywords\tb'alpha, beta'\n",
                             "create_time\tdatetime.datetime(2020, 9, 13, 12, 26, 40)\n", "num_words\t321\n",
                             "codepage_doc\t1252\n"})
        EXPECT_NE(meta.find(line), std::string::npos) << line << meta;
    // The summary set has no code page, so this line must be missing. The tab keeps the search
    // from matching codepage_doc.
    EXPECT_EQ(meta.find("codepage\t"), std::string::npos) << meta;
    // The link base does not appear in this output, although our own listing above shows it.
    EXPECT_EQ(checker("user '" + path + "'"), "Colour\t\"Blue\"\nRatio\t2.500000\n");
    std::remove(path.c_str());
}

// A user-defined text of a set of the Unicode code page is written as a
// string of units with their count, which LibreOffice, gsf and this reader
// read alike: LibreOffice took the byte count of a code-page text there for
// units and read past its end.
TEST(PropertySets, UnicodeUserTextsWrittenAsStringsOfUnits)
{
    const std::string path = tempPath("wide");
    FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    {
        SsrwOORootStorage root;
        root.createInStream(f);
        std::unique_ptr<SsrwOOPropertyStorage> user(root.openPropertyStorage(
            SsrwOOPropertyStorage::getFMTIDForStreamType(USER_PROPERTIES)));
        SsrwOOPropVariant v;
        // 1200 is the code page number of UTF-16. Property 1 replaces the 1252 that a new
        // user-defined set starts with.
        v.setSInt2Value(1200);
        user->setPropertyValueWithID(1, v);
        v.setStringValue("\xce\x96\xce\xb5\xce\xbb"); // three Greek letters
        user->setPropertyValueWithID(2, v);
        user->setPropertyName(2, reinterpret_cast<const unsigned char*>("Word"));
        v.setStringValue("x");
        user->setPropertyValueWithID(3, v);
        user->setPropertyName(3, reinterpret_cast<const unsigned char*>("Plain"));
        user.reset();
        root.close(false);
    }
    std::fclose(f);
    const std::vector<uint8_t> file = fileBytes(path);
    // The UTF-8 bytes CE 96 become the unit 0x396, and so on. The count of 4 is three letters and
    // the terminator, in units and not in bytes.
    const Bytes value = Bytes().u32(VT_LPWSTR).u32(4).u16(0x396).u16(0x3B5).u16(0x3BB).u16(0);
    // The raw file is searched, so the stored form is checked without help from our own reader.
    EXPECT_NE(std::search(file.begin(), file.end(), value.b.begin(), value.b.end()), file.end());
    Collect seen;
    EXPECT_EQ(listPropertySetsInBuf(file.data(), file.size(), &seen), 0);
    std::map<std::string, std::string> read;
    for (const Listed& l : seen.items)
        if (l.set == USER_PROPERTIES)
            read[l.name] = std::to_string(l.id) + ":" + std::to_string(l.vt) + ":" + l.text;
    // Stored as VT_LPWSTR, the texts are listed as type 30 (VT_LPSTR) in UTF-8 again.
    EXPECT_EQ(read, (std::map<std::string, std::string>{
                        {"", "1:2:"}, {"Word", "2:30:\xce\x96\xce\xb5\xce\xbb"}, {"Plain", "3:30:x"}}));
    ZV_REQUIRE_TOOL("gsf");
    // The tool prints the UTF-8 bytes in octal: CE 96 is 316 226.
    EXPECT_EQ(checker("user '" + path + "'"), "Plain\t\"x\"\nWord\t\"\\316\\226\\316\\265\\316\\273\"\n");
    std::remove(path.c_str());
}

TEST(PropertySets, LibreOfficeSetsCopiedIntoANewFileKeepTheirMetadata)
{
    const std::string source = ZV_SOURCE_DIR "/formats/storage/tests/data/props.doc";
    const std::string path = tempPath("copy");
    FILE* in = std::fopen(source.c_str(), "rb");
    FILE* out = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    {
        SsrwOORootStorage from, to;
        from.openInStream(in, STG_READ);
        to.createInStream(out);
        for (SsrwOOPropertyStreamType type : {SUMMARY_INFO, DOC_SUMMARY_INFO, USER_PROPERTIES})
        {
            const _SsrwOO_GUID* id = SsrwOOPropertyStorage::getFMTIDForStreamType(type);
            std::unique_ptr<SsrwOOPropertyStorage> a(from.openPropertyStorage(id));
            // The target file is new, so opening a set there must also create it. Both storages
            // are released at the end of each round, before the roots are closed.
            std::unique_ptr<SsrwOOPropertyStorage> b(to.openPropertyStorage(id));
            for (uint32_t i = 0; i < a->getNumberOfProperties(); ++i)
            {
                uint32_t pid = 0;
                // Starts as null, so an entry without a name can be told apart below.
                unsigned char* name = nullptr;
                if (codeOf([&] { name = a->getPropertyNameAndIDByIndex(i, pid); }) != 0)
                    continue; // the dictionary record
                SsrwOOPropVariant v;
                // A value that cannot be read is left out, and the copy goes on with the rest.
                if (codeOf([&] { a->getPropertyValue(pid, v); }) == 0)
                    b->setPropertyValueWithID(pid, v);
                if (name)
                    b->setPropertyName(pid, name);
                // The name came from the source set and is freed here, once the target has been
                // given it.
                SsrwOOPropertyStorage::freePropertyName(name);
            }
        }
        to.close(false);
        from.close(false);
    }
    std::fclose(in);
    std::fclose(out);

    // Our own reading of both agrees.
    auto listing = [](const std::string& file) {
        // Gives one line per property with set, id, name, type and text, in the order listed, so a
        // changed order shows as a difference too.
        std::vector<uint8_t> bytes = fileBytes(file);
        Collect seen;
        EXPECT_EQ(listPropertySetsInBuf(bytes.data(), bytes.size(), &seen), 0);
        std::string text;
        for (const Listed& l : seen.items)
            text += std::to_string(l.set) + " " + std::to_string(l.id) + " " + l.name + " " + std::to_string(l.vt) +
                    " " + l.text + "\n";
        return text;
    };
    EXPECT_EQ(listing(path), listing(source));
    // Makes sure that the comparison above was not between two empty listings. The line reads set
    // 3, id 3, name Project, type 30, text Atlas.
    EXPECT_NE(listing(source).find("3 3 Project 30 Atlas\n"), std::string::npos);

    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("gsf");
    const std::string metaSource = checker("metadata '" + source + "'");
    // A known title must be present, or two empty outputs would pass the comparison that follows.
    EXPECT_NE(metaSource.find("title\tb'Quarterly Report'\n"), std::string::npos) << metaSource;
    EXPECT_EQ(checker("metadata '" + path + "'"), metaSource);
    EXPECT_EQ(checker("user '" + path + "'"), checker("user '" + source + "'"));
    std::remove(path.c_str());
}

} // namespace

}  // namespace property_set_test
