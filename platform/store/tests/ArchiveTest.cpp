// Keyed archives and property lists: round trips of every value type, shared
// objects and nested containers; each malformed archive refused with
// CsException 1; property lists against Python's plistlib.
#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "foundation/xml/XmlWipe.h"
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/tests/StoreTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>

namespace {

using pf::Value;

// A small object for the archive tests: text, a number, one reference and a list that may hold
// nulls, which is enough to build shared objects, chains and cycles. Encoding and decoding must
// use the same four keys, and the dump test also expects them in this order.
class Shape : public pf::Coding
{
public:
    std::string className() const override { return "Shape"; }
    void encodeWithCoder(pf::Coder& c) const override
    {
        c.encodeString("name", name);
        c.encodeInt32("sides", sides);
        c.encodeObject("next", next);
        c.encodeObjects("children", children);
    }
    void initWithCoder(pf::Coder& c) override
    {
        name = c.decodeString("name");
        sides = c.decodeInt32("sides");
        next = c.decodeObjectOfClass<Shape>("next");
        for (const auto& o : c.decodeObjects("children"))
            children.push_back(o);
    }
    std::u16string name;
    int32_t sides = 0;
    pf::Ref<Shape> next;
    pf::Coder::Objects children;
};

// Registered during static initialization, before any test runs. The name has to equal what
// className() returns, since the archive stores the name and the reader looks the class up by it.
pf::CodingRegistrar<Shape> registerShape("Shape");


// Reads an archive and answers the reason it was refused ("" when read).
std::string refusal(const std::vector<uint8_t>& bytes)
{
    // A refusal that gave no reason becomes "?", so it can't be mistaken for the empty string that
    // means the archive was read.
    std::string why;
    try
    {
        pf::KeyedUnarchiver u(bytes, &why);
        return "";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1, e.m_code);
        return why.empty() ? "?" : why;
    }
}

// An archive built by hand: header, objects (given whole), root entries.
struct Raw
{
    // Must be declared before w, which is built on a reference to it. The constructor fills this
    // same vector, so later writes land behind the header.
    std::vector<uint8_t> out;
    pf::ArchiveWriter w{out};
    explicit Raw(uint32_t objects)
    {
        // The header takes 12 bytes: four of signature, the version at byte 4 and the object count
        // at byte 8. The object count is the caller's claim and is not checked against what
        // follows, which is how the tests make it lie.
        out = {'Z', 'V', 'K', 'A'};
        w.u32(1);
        w.u32(objects);
    }
    void object(const char* cls, uint32_t entries)
    {
        // Text is a four-byte length followed by two bytes a character for these ASCII names, so
        // "Shape" takes 14 bytes and a one-letter key takes 6. The byte offsets expected below
        // rest on these sizes.
        w.string(std::string(cls));
        w.u32(entries);
    }
    void key(const char* k) { w.string(std::string(k)); }
    void root(uint32_t entries)
    {
        // The root's tag lands at byte 12 when there are no objects, its entry count at 13 and its
        // first key at 17.
        w.tag(pf::KeyedArchive::Type::Dictionary);
        w.u32(entries);
    }
    void ref(uint32_t index)
    {
        w.tag(pf::KeyedArchive::Type::Object);
        w.u32(index);
    }
};

TEST(KeyedArchive, EveryValueTypeComesBack)
{
    // 300 bytes, so the length does not fit in a single byte.
    const std::vector<uint8_t> blob(300, 0xAB);
    Value::Dictionary inner;
    // A date with a fraction, a null and an empty array are each kept as elements; dropping one
    // would shift those after it.
    inner[u"list"] = Value(Value::Array{Value(1), Value(u"x"), Value::date(86400.5), Value(), Value(Value::Array{})});
    inner[u"\U0001F600"] = Value::data({1, 2, 3});
    const Value nested(inner);

    pf::KeyedArchiver a;
    a.encodeBool("yes", true);
    a.encodeBool("no", false);
    a.encodeInt32("int32", std::numeric_limits<int32_t>::min());
    a.encodeInt64("int64", std::numeric_limits<int64_t>::max());
    a.encodeInt64("big", int64_t(1) << 40);
    a.encodeDouble("double", -0.1);
    a.encodeDouble("infinity", std::numeric_limits<double>::infinity());
    a.encodeString("string", u"caf\u00e9 \U0001F600 \"q\"");
    a.encodeString("empty", u"");
    a.encodeData("data", blob);
    a.encodeValue("value", nested);
    a.encodeValue("date", Value::date(1700000000.25));
    a.encodeObject("nothing", nullptr);
    const std::vector<uint8_t> bytes = a.finishEncoding();

    pf::KeyedUnarchiver u(bytes);
    EXPECT_TRUE(u.decodeBool("yes"));
    EXPECT_FALSE(u.decodeBool("no"));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), u.decodeInt32("int32"));
    EXPECT_EQ(std::numeric_limits<int64_t>::max(), u.decodeInt64("int64"));
    // Compared exactly: a double must come back bit for bit, not merely close.
    EXPECT_EQ(-0.1, u.decodeDouble("double"));
    EXPECT_TRUE(std::isinf(u.decodeDouble("infinity")));
    EXPECT_EQ(u"caf\u00e9 \U0001F600 \"q\"", u.decodeString("string"));
    // decodeString answers an empty string for an absent key too, so only containsValueForKey
    // shows that the empty one was stored. The null object below is checked the same way.
    EXPECT_TRUE(u.containsValueForKey("empty"));
    EXPECT_EQ(u"", u.decodeString("empty"));
    EXPECT_EQ(blob, u.decodeData("data"));
    EXPECT_EQ(nested, u.decodeValue("value"));
    EXPECT_EQ(Value::date(1700000000.25), u.decodeValue("date"));
    EXPECT_TRUE(u.containsValueForKey("nothing"));
    EXPECT_EQ(nullptr, u.decodeObject("nothing"));
    // Missing keys, and values of another kind, decode as missing.
    EXPECT_FALSE(u.containsValueForKey("absent"));
    EXPECT_EQ(0, u.decodeInt64("absent"));
    EXPECT_EQ(0, u.decodeInt32("big")); // does not fit in 32 bits
    // An integer converts when a double is asked for, and 2 to the 40th is exactly representable,
    // so nothing is rounded.
    EXPECT_EQ(double(int64_t(1) << 40), u.decodeDouble("big"));
    EXPECT_EQ(u"", u.decodeString("int32"));
    EXPECT_FALSE(u.decodeBool("string"));
    EXPECT_TRUE(u.decodeData("string").empty());
    EXPECT_EQ(nullptr, u.decodeObject("string"));
    EXPECT_TRUE(u.decodeObjects("value").empty());
    u.finishDecoding();
    // After finishDecoding the keys are gone, even those that decoded before.
    EXPECT_FALSE(u.containsValueForKey("yes"));
}

TEST(KeyedArchive, SharedObjectsAndNestedContainers)
{
    auto shared = std::make_shared<Shape>();
    shared->name = u"shared";
    shared->sides = 3;
    auto a = std::make_shared<Shape>();
    a->name = u"a";
    a->next = shared;
    auto b = std::make_shared<Shape>();
    b->name = u"b";
    b->next = shared;
    // a and shared are each reached by several paths, and the null in the middle must keep its
    // place.
    b->children = {a, nullptr, shared};
    pf::KeyedArchiver archiver;
    archiver.encodeObjects("shapes", {a, b});
    archiver.encodeObjectDictionary("byName", {{u"a", a}, {u"s", shared}});
    const std::vector<uint8_t> bytes = archiver.finishEncoding();

    // Three objects, each written once.
    std::string dump = pf::dumpKeyedArchive(pf::KeyedArchive::read(bytes));
    // Finding the text at position 0 makes this a test of the dump's beginning only.
    EXPECT_EQ(0u, dump.find("keyed archive, 3 objects\n")) << dump;

    pf::KeyedUnarchiver u(bytes);
    const auto shapes = u.decodeObjects("shapes");
    ASSERT_EQ(2u, shapes.size());
    auto ra = std::dynamic_pointer_cast<Shape>(shapes[0]);
    auto rb = std::dynamic_pointer_cast<Shape>(shapes[1]);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(u"a", ra->name);
    EXPECT_EQ(u"b", rb->name);
    ASSERT_TRUE(ra->next);
    EXPECT_EQ(ra->next, rb->next); // decoded once, shared
    EXPECT_EQ(3, ra->next->sides);
    ASSERT_EQ(3u, rb->children.size());
    EXPECT_EQ(ra, rb->children[0]);
    EXPECT_EQ(nullptr, rb->children[1]);
    EXPECT_EQ(ra->next, rb->children[2]);
    // Decoded through a second key of the same unarchiver, yet the comparisons below expect the
    // very instances that came from "shapes".
    const auto byName = u.decodeObjectDictionary("byName");
    ASSERT_EQ(2u, byName.size());
    EXPECT_EQ(ra, byName.at(u"a"));
    EXPECT_EQ(ra->next, byName.at(u"s"));

    // The one-object form and files.
    const std::string path = zvtest::makeTempDir("zvka") + "/shape.zva";
    // The one-object form stores its object under the key "root", which the reading below asks
    // for.
    ASSERT_TRUE(pf::KeyedArchiver::writeFile(path, pf::KeyedArchiver::archivedData(b)));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The mask also covers the set-id and sticky bits, so the mode must be 0600 and nothing more.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    auto file = pf::KeyedUnarchiver::fromFile(path);
    auto again = file->decodeObjectOfClass<Shape>("root");
    ASSERT_TRUE(again);
    EXPECT_EQ(u"b", again->name);
    EXPECT_EQ(again->next, again->children[2]);
}

TEST(KeyedArchive, WriterRefusesWhatTheReaderWould)
{
    auto a = std::make_shared<Shape>();
    auto b = std::make_shared<Shape>();
    a->next = b;
    b->next = a; // a cycle
    EXPECT_THROW(pf::KeyedArchiver::archivedData(a), CsException);
    // Breaks the cycle, or the two shared pointers would keep each other alive after the test.
    b->next = nullptr;
    Value deep(1);
    // The number is one level, the loop adds 64 arrays and the archive's root one more, 66 in all.
    // Taking two arrays off below gives 64, the deepest that is accepted.
    for (int i = 0; i < 64; ++i)
        deep = Value(Value::Array{deep});
    EXPECT_THROW(pf::KeyedArchiver::archivedData(deep), CsException); // 66 levels with the root
    EXPECT_NO_THROW(pf::KeyedArchiver::archivedData(Value(deep.array()[0].array()[0]))); // 64 levels
}

TEST(KeyedArchive, EveryCutIsRefused)
{
    auto s = std::make_shared<Shape>();
    s->name = u"cut";
    s->children = {std::make_shared<Shape>()};
    pf::KeyedArchiver a;
    a.encodeObject("shape", s);
    a.encodeValue("v", Value(Value::Dictionary{{u"k", Value(Value::Array{Value(1.5), Value::data({9})})}}));
    const std::vector<uint8_t> bytes = a.finishEncoding();
    // The whole archive must read, otherwise the refusals below would prove nothing about the
    // cuts.
    EXPECT_EQ("", refusal(bytes));
    // Tries each proper prefix, from no bytes at all to all but the last one, so a missing bounds
    // check at some field shows up with its length in the trace.
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        SCOPED_TRACE(n);
        EXPECT_NE("", refusal(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n))));
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    // The offset reported is that of the first surplus byte, which equals the length of the good
    // archive.
    EXPECT_EQ("1 bytes after the root at byte " + std::to_string(bytes.size()), refusal(longer));
}

// Each case breaks one rule in an otherwise plausible archive and names the exact reason expected.
// For a bad count, the offset is where the count field starts: with no objects and the key "a",
// the value's tag is at 23 and its count at 24. An empty reason means the archive must be
// accepted.
TEST(KeyedArchive, MalformedArchivesAreRefused)
{
    using T = pf::KeyedArchive::Type;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        Raw r(0);
        r.root(1);
        r.key("a");
        r.w.tag(T::Array);
        // A count near the top of 32 bits: it has to be compared with the bytes that remain before
        // it is used to reserve memory or multiplied by an element size.
        r.w.u32(0xFFFFFFF0u);
        cases.push_back({"array count past the end", r.out, "array of 4294967280 values past the end at byte 24"});
    }
    {
        Raw r(0);
        r.root(1);
        r.key("a");
        r.w.tag(T::String);
        r.w.u32(1000);
        r.w.u32(0);
        cases.push_back({"string past the end", r.out, "string of 1000 units past the end at byte 24"});
    }
    {
        Raw r(0);
        r.root(1);
        r.key("a");
        r.w.tag(T::Data);
        // Only the four bytes of the next u32 follow, so this length is too large by exactly one.
        r.w.u32(5);
        r.w.u32(0);
        cases.push_back({"data past the end", r.out, "data of 5 bytes past the end at byte 24"});
    }
    {
        // No object follows, only the five bytes of the root, so the count itself is refused at
        // byte 8.
        Raw r(1000000);
        r.root(0);
        cases.push_back({"object count past the end", r.out, "object count 1000000 past the end at byte 8"});
    }
    {
        Raw r(0);
        r.root(50);
        cases.push_back({"entry count past the end", r.out, "dictionary of 50 entries past the end at byte 13"});
    }
    // The two sides of the limit. For 65 the loop writes 63 arrays of five bytes each from byte
    // 23, so the null, at level 65, has its tag at 23 + 63 * 5 = 338, the offset reported.
    for (int depth : {64, 65})
    {
        // The root is the first level; depth - 1 arrays inside it.
        Raw r(0);
        r.root(1);
        r.key("a");
        for (int i = 1; i < depth - 1; ++i)
        {
            r.w.tag(T::Array);
            r.w.u32(1);
        }
        r.w.tag(T::Null);
        cases.push_back({depth == 64 ? "depth 64" : "depth 65", r.out,
                         depth == 64 ? "" : "nesting deeper than 64 levels at byte 338"});
    }
    {
        // Objects nest too: a chain of 64 objects under the root.
        Raw r(64);
        for (uint32_t i = 0; i < 64; ++i)
        {
            // The last object has no entries and ends the chain. With the root that makes 65
            // levels, though no single object nests deeply in the bytes; the limit has to follow
            // references as well.
            r.object("Shape", i + 1 < 64 ? 1 : 0);
            if (i + 1 < 64)
            {
                r.key("next");
                r.ref(i + 1);
            }
        }
        r.root(1);
        r.key("root");
        r.ref(0);
        cases.push_back({"chain of objects", r.out, "nesting deeper than 64 levels"});
    }
    {
        Raw r(1);
        // The bytes are well formed here; what fails is the lookup of a class that nobody
        // registered.
        r.object("NoSuchClass", 0);
        r.root(1);
        r.key("root");
        r.ref(0);
        cases.push_back({"unknown class", r.out, "unknown class \"NoSuchClass\" of object 0"});
    }
    {
        Raw r(1);
        r.object("Shape", 0);
        r.root(1);
        r.key("root");
        // With one object the valid indexes end at 0, so 1 is the first bad one. The object fills
        // bytes 12 to 29, the root's head 30 to 34 and its key 35 to 46, which puts the
        // reference's tag at 47.
        r.ref(1);
        cases.push_back({"bad reference", r.out, "reference to object 1 of 1 at byte 47"});
    }
    {
        Raw r(2);
        r.object("Shape", 1);
        r.key("next");
        r.ref(1);
        r.object("Shape", 1);
        r.key("next");
        r.ref(0);
        r.root(1);
        r.key("root");
        r.ref(0);
        cases.push_back({"cycle", r.out, "reference cycle through object 0"});
    }
    {
        Raw r(1);
        r.object("Shape", 1);
        r.key("next");
        r.ref(0);
        // The root is empty and does not lead to the object, so the search for cycles must cover
        // unreachable objects too.
        r.root(0);
        cases.push_back({"object referring to itself", r.out, "reference cycle through object 0"});
    }
    {
        Raw r(0);
        r.root(1);
        r.key("a");
        r.w.tag(T(11));
        cases.push_back({"unknown type", r.out, "unknown value type 0x0b at byte 23"});
    }
    {
        Raw r(0);
        // Byte 4 is the low byte of the version, as integers are stored lowest byte first;
        // overwriting it turns 1 into 2.
        r.out[4] = 2;
        r.root(0);
        cases.push_back({"version 2", r.out, "unsupported version 2"});
    }
    {
        Raw r(0);
        r.w.tag(T::Array);
        r.w.u32(0);
        cases.push_back({"root not a dictionary", r.out, "root is not a dictionary at byte 12"});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reason, refusal(c.bytes));
    }
}

TEST(PropertyList, ValuesComeBackAndBadListsAreRefused)
{
    Value::Dictionary d;
    // An XML parser turns a literal CR LF into a single LF, so this text comes back equal only if
    // the writer escapes the carriage return.
    d[u"text"] = Value(u"a < b & \"c\" \U0001F600\r\n");
    d[u"int"] = Value(int64_t(-5));
    d[u"real"] = Value(0.1);
    d[u"flags"] = Value(Value::Array{Value(true), Value(false)});
    // The seconds of 29 February 2000, a leap day in a century year, which a wrong calendar rule
    // would move.
    d[u"when"] = Value::date(951782400);
    d[u"blob"] = Value::data({0, 1, 2, 250, 251});
    d[u"empty"] = Value(Value::Dictionary{});
    const Value v(d);
    const std::string xml = pf::PropertyList::write(v);
    EXPECT_EQ(v, pf::PropertyList::read(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
    // Code units XML cannot carry become U+FFFD.
    const std::string odd = pf::PropertyList::write(Value(std::u16string(u"a\u0001b") + char16_t(0xD800)));
    EXPECT_EQ(Value(u"a\uFFFDb\uFFFD"), pf::PropertyList::read(reinterpret_cast<const uint8_t*>(odd.data()), odd.size()));
    // A property list has no element for null, so the writer refuses it instead of leaving it out.
    EXPECT_THROW(pf::PropertyList::write(Value()), CsException);

    // The long integer is well formed but exceeds 64 bits, so it must be refused and not clamped.
    // Only the unclosed array fails in the XML parser itself; the other lists are well-formed XML
    // of the wrong shape or content.
    const struct
    {
        const char* xml;
        const char* reason;
    } bad[] = {
        {"<plist><integer>12x</integer></plist>", "bad integer \"12x\""},
        {"<plist><integer>99999999999999999999</integer></plist>", "bad integer \"99999999999999999999\""},
        {"<plist><real>one</real></plist>", "bad real \"one\""},
        {"<plist><date>2024-13-01T00:00:00Z</date></plist>", "bad date"},
        {"<plist><data>AB*C</data></plist>", "bad base64 data"},
        {"<plist><dict><key>a</key></dict></plist>", "dict key without a value"},
        {"<plist><dict><string>a</string><true/></dict></plist>", "dict entry without a key"},
        {"<plist><set/></plist>", "unknown element"},
        {"<plist/>", "plist holds no value"},
        {"<plist><true/><false/></plist>", "plist holds more than one value"},
        {"<plist><string><b/></string></plist>", "string holds elements"},
        {"<dict/>", "the document element is not plist"},
        {"<plist><array>\n<true/>", "not well-formed XML at line 2"},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.xml);
        std::string why;
        try
        {
            pf::PropertyList::read(reinterpret_cast<const uint8_t*>(c.xml), std::strlen(c.xml), &why);
            // Reached only when the read did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "read";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            EXPECT_EQ(c.reason, why);
        }
    }
    // No outside entity is ever loaded: the reference stays unresolved.
    const std::string outside = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<plist><string>&x;</string></plist>";
    // Either outcome passes, a value without the file's text or a refusal; what must not happen is
    // that the text gets into the string.
    try
    {
        const Value got = pf::PropertyList::read(reinterpret_cast<const uint8_t*>(outside.data()), outside.size());
        EXPECT_EQ(std::u16string::npos, got.string().find(u"root:"));
    }
    catch (const CsException&)
    {
    }
}

// A list holding a password (a secret store record, a keychain item): the
// XML parser's buffers that held it are zeroed before they are released
// (they kept the text in freed memory).
TEST(PropertyList, SecretsAreWipedFromTheParsersMemory)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "\t<key>password</key>\n\t<string>correct horse battery staple</string>\n</dict>\n</plist>\n";
    // The counter only grows over the life of the process, so each check compares two readings of
    // it.
    const uint64_t before = ORX::OfficeOpenXML::XmlWipedBytes();
    const Value v = pf::PropertyList::read(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    EXPECT_EQ(v[u"password"], Value(u"correct horse battery staple"));
    // At least the whole list went through the parser's input buffer.
    EXPECT_GE(ORX::OfficeOpenXML::XmlWipedBytes() - before, xml.size());
    // A failing read wipes too.
    const std::string bad = xml.substr(0, xml.size() - 10);
    const uint64_t mid = ORX::OfficeOpenXML::XmlWipedBytes();
    EXPECT_THROW(pf::PropertyList::read(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()), CsException);
    EXPECT_GE(ORX::OfficeOpenXML::XmlWipedBytes() - mid, bad.size());
    // The text helper zeroes the whole room.
    ORX::zvstring text;
    text.append(reinterpret_cast<const unsigned short*>(u"secret"), 6);
    ORX::OfficeOpenXML::XmlWipeText(text);
    EXPECT_TRUE(text.empty());
}

TEST(PropertyList, PlistlibAgrees)
{
    const std::string dir = zvtest::makeTempDir("zvplist");
    // The script leaves two files for each case in the folder: the list as plistlib writes it and
    // the dump expected from it.
    ASSERT_EQ(0, storetest::run({ZV_PYTHON, storetest::checkScript(), "plist-write", dir}).status);
    int cases = 0;
    for (const char* name : {"string", "unicode", "empty-string", "integer", "negative", "largest", "real",
                             "small-real", "whole-real", "true", "false", "date", "data", "empty-data", "array",
                             "empty-array", "dict", "empty-dict"})
    {
        SCOPED_TRACE(name);
        const std::string plist = zvtest::readFile(dir + "/" + name + ".plist");
        std::string out, why;
        // An ASSERT ends the whole test here, since the comparisons after it would have no dump to
        // work on.
        ASSERT_EQ(pf::DumpResult::Done,
                  pf::dumpArchiveOrPropertyList(reinterpret_cast<const uint8_t*>(plist.data()), plist.size(), out, why))
            << why;
        EXPECT_EQ(zvtest::readFile(dir + "/" + name + ".expected"), out);
        // And what we write back, plistlib reads to the same values.
        const Value v = pf::PropertyList::read(reinterpret_cast<const uint8_t*>(plist.data()), plist.size());
        const std::string ours = dir + "/" + name + ".ours.plist";
        {
            // The inner block closes the file, and so flushes it, before the other process opens
            // it.
            std::ofstream f(ours, std::ios::binary);
            f << pf::PropertyList::write(v);
        }
        const storetest::Run back = storetest::run({ZV_PYTHON, storetest::checkScript(), "plist-dump", ours});
        EXPECT_EQ(0, back.status);
        // Both programs must print the same dump form, so equal text means that plistlib found the
        // same values in our list.
        EXPECT_EQ(out, back.out);
        ++cases;
    }
    // Guards the list of names: a case dropped from it would otherwise go unnoticed.
    EXPECT_EQ(18, cases);
}

TEST(KeyedArchive, DumpShowsObjectsKeysAndData)
{
    auto s = std::make_shared<Shape>();
    s->name = u"tri\u00e4ngle";
    s->sides = 3;
    pf::KeyedArchiver a;
    a.encodeObject("shape", s);
    // 70 bytes, just over the 64 that the dump shows in hex, so the line must give the full length
    // and end in dots.
    a.encodeData("blob", std::vector<uint8_t>(70, 0x5a));
    a.encodeValue("when", Value::date(0));
    std::string out, why;
    // The reference stays valid for the rest of the test whether the call returns a temporary,
    // whose life it extends, or a member of the archiver, which is still in scope.
    const auto& bytes = a.finishEncoding();
    ASSERT_EQ(pf::DumpResult::Done, pf::dumpArchiveOrPropertyList(bytes.data(), bytes.size(), out, why));
    std::string hex;
    for (int i = 0; i < 64; ++i)
        hex += "5a";
    EXPECT_EQ("keyed archive, 1 objects\n"
              "object 0 \"Shape\", 4 keys\n"
              "  \"name\" string \"tri\\u00e4ngle\"\n"
              "  \"sides\" integer 3\n"
              "  \"next\" null\n"
              "  \"children\" array 0\n"
              "root dictionary 3\n"
              "  \"shape\" object 0\n"
              "  \"blob\" data 70 " + hex + " ...\n"
              "  \"when\" date 1970-01-01T00:00:00Z\n",
              out);
}

} // namespace
