// Binary property lists: both ways against Python's plistlib, and the
// reader's bounds on damaged data.
#include "foundation/base/CsException.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/tests/StoreTestSupport.h"

#include <fstream>
#include <iterator>

namespace {

using pf::PropertyList;
using pf::Value;

// The static local makes the folder on the first call and returns the same path afterwards, so the
// script and both property lists end up side by side.
std::string bplistFolder()
{
    static const std::string d = zvtest::makeTempDir("zvbplist");
    return d;
}

// Returns only what the script printed. The exit status is dropped, so a script that fails shows
// up as output differing from the expected text.
std::string pythonRun(const std::string& script)
{
    const std::string path = bplistFolder() + "/check.py";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the interpreter starts.
    std::ofstream(path) << script;
    return storetest::run({ZV_PYTHON, path}).out;
}

std::vector<uint8_t> readAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One value for each encoding the format treats differently. The ASCII text has 38 characters,
// past the 14 a marker's nibble can count, so its length follows as an integer. The name mixes a
// non-ASCII letter with a character outside the BMP, which takes two UTF-16 units. Tests compare
// against this exact tree, so a change here needs the same change in the expected Python text.
Value sample()
{
    // 300 different numbers push the object count past 255, so object references no longer fit in
    // one byte, and neither does the array's own count.
    Value::Array many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Value(int64_t(i) * 1000003));
    return Value(Value::Dictionary{
        {u"name", Value(u"Dr\u00f6ve \U0001F600")},
        {u"ascii", Value(u"plain text that is longer than fifteen")},
        {u"empty", Value(u"")},
        {u"small", Value(int64_t(7))},
        {u"negative", Value(int64_t(-5))},
        {u"large", Value(int64_t(1) << 40)},
        {u"real", Value(2.5)},
        {u"yes", Value(true)},
        {u"no", Value(false)},
        {u"when", Value::date(1700000000.0)},
        {u"bytes", Value::data({0, 1, 2, 255})},
        {u"list", Value(many)},
        {u"nested", Value(Value::Array{Value(Value::Dictionary{{u"*", Value(int64_t(10))}}), Value(Value::Array{})})},
    });
}

// What Python makes of a value (its repr, sorted keys).
const char* const kPythonDump = R"(
import plistlib, sys, datetime
def show(v):
    if isinstance(v, dict):
        return '{' + ','.join(repr(k) + ':' + show(v[k]) for k in sorted(v)) + '}'
    if isinstance(v, list):
        return '[' + ','.join(show(x) for x in v) + ']'
    if isinstance(v, datetime.datetime):
        return 'date:%d' % int((v - datetime.datetime(1970, 1, 1)).total_seconds())
    return repr(v)
)";

} // namespace

// One Python run does both directions: it loads our file, prints it, then writes the same value
// back in its own encoding. Reading that second file must therefore come after the run.
TEST(BinaryPropertyList, PythonReadsWhatWeWriteAndWeReadWhatPythonWrites)
{
    const std::string ours = bplistFolder() + "/ours.plist";
    writeAll(ours, PropertyList::writeBinary(sample()));
    const std::string theirs = bplistFolder() + "/theirs.plist";
    // Keys stand in sorted order because the dump sorts them, and the last newline comes from
    // print. The large number is 1 << 40 = 1099511627776. The date comes out as the Unix seconds
    // given to Value::date, although the format itself counts from 2001, so a wrong epoch on our
    // side would show here.
    const std::string expected =
        "{'ascii':'plain text that is longer than fifteen','bytes':b'\\x00\\x01\\x02\\xff','empty':'',"
        "'large':1099511627776,'list':[" +
        [] {
            // Built by the same formula as in sample(), giving 0,1000003,2000006 and so on, with
            // no comma before the first number.
            std::string s;
            for (int i = 0; i < 300; ++i)
                s += (i ? "," : "") + std::to_string(int64_t(i) * 1000003);
            return s;
        }() +
        "],'name':'Dr\xc3\xb6ve \xf0\x9f\x98\x80','negative':-5,'nested':[{'*':10},[]],'no':False,'real':2.5,"
        "'small':7,'when':date:1700000000,'yes':True}\n";
    EXPECT_EQ(pythonRun(std::string(kPythonDump) + "v = plistlib.load(open('" + ours +
                        "', 'rb'), fmt=plistlib.FMT_BINARY)\nprint(show(v))\n"
                        "open('" + theirs + "', 'wb').write(plistlib.dumps(v, fmt=plistlib.FMT_BINARY))\n"),
              expected);
    const std::vector<uint8_t> bytes = readAll(theirs);
    // An assertion, because decoding bytes that lack the signature would only add a second, less
    // clear failure.
    ASSERT_TRUE(PropertyList::looksLikeBinaryPropertyList(bytes.data(), bytes.size()));
    EXPECT_EQ(PropertyList::readBinary(bytes.data(), bytes.size()), sample());
    // Our own bytes read back too, and a plain scalar at the top.
    const std::vector<uint8_t> mine = readAll(ours);
    EXPECT_EQ(PropertyList::readBinary(mine.data(), mine.size()), sample());
    // The top object need not be a dictionary or array; a lone string must make the round trip as
    // well.
    const std::vector<uint8_t> scalar = PropertyList::writeBinary(Value(u"RegistrationKeychainPassword"));
    EXPECT_EQ(PropertyList::readBinary(scalar.data(), scalar.size()).string(), u"RegistrationKeychainPassword");
    // A default-made Value inside an array makes the writer throw, so the caller learns of it
    // instead of getting a list with an element missing or altered.
    EXPECT_THROW(PropertyList::writeBinary(Value(Value::Array{Value()})), CsException);
}

namespace {

// A list: header, objects, offset table, trailer, each part given.
std::vector<uint8_t> assemble(const std::vector<uint8_t>& objects, const std::vector<uint64_t>& offsets, uint8_t refSize,
                              uint64_t count, uint64_t top, int64_t tableOffset = -1)
{
    // These eight bytes are why the callers' offsets start at 8: the first object lies right
    // behind the header.
    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    out.reserve(out.size() + objects.size()); // room first: GCC 12 warns of the insert into a list-made vector
    out.insert(out.end(), objects.begin(), objects.end());
    // By default the table follows the objects. A given tableOffset changes only what the trailer
    // claims; the table itself is still written in the same place.
    const uint64_t table = tableOffset < 0 ? out.size() : uint64_t(tableOffset);
    // Each offset is cut to one byte, matching the offset size of 1 in the trailer, so callers
    // must keep offsets below 256. The largest used here is 138.
    for (uint64_t o : offsets)
        out.push_back(uint8_t(o));
    // The trailer takes 32 bytes: six zeros, the offset size, the reference size, then object
    // count, top object and table position as big-endian 64-bit numbers.
    for (int i = 0; i < 6; ++i)
        out.push_back(0);
    out.push_back(1);
    out.push_back(refSize);
    for (uint64_t v : {count, top, table})
        for (int i = 7; i >= 0; --i)
            out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

} // namespace

TEST(BinaryPropertyList, DamagedListsAreRefusedWithinBounds)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each entry breaks one rule of an otherwise small list. "self reference" is 43 bytes: the
    // header, a two-byte array at offset 8 whose single reference names object 0, one table byte
    // and the trailer. In "offset in table" the single object fills byte 8, so the table starts at
    // 9 and the offset 9 points at the table itself.
    std::vector<Case> cases = {
        {"too short", {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x08}},
        // An array that holds itself, and two that hold each other.
        {"self reference", assemble({0xA1, 0x00}, {8}, 1, 1, 0)},
        {"cycle", assemble({0xA1, 0x01, 0xA1, 0x00}, {8, 10}, 1, 2, 0)},
        // A count far beyond the data, in the nibble and as an integer.
        {"huge array", assemble({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {8}, 1, 1, 0)},
        {"huge string", assemble({0x5F, 0x12, 0xFF, 0xFF, 0xFF, 0xF0}, {8}, 1, 1, 0)},
        {"huge utf16", assemble({0x6F, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0}, {8}, 1, 1, 0)},
        {"huge dictionary", assemble({0xDF, 0x12, 0x10, 0, 0, 0}, {8}, 1, 1, 0)},
        // Offsets into the header, into the offset table, past the end;
        // objects overlapping one another's bytes.
        {"offset in header", assemble({0x08}, {2}, 1, 1, 0)},
        {"offset in table", assemble({0x08}, {9}, 1, 1, 0)},
        {"overlapping objects", assemble({0xA2, 0x01, 0x01, 0x5F}, {8, 9}, 1, 2, 0)},
        {"reference to no object", assemble({0xA1, 0x05}, {8}, 1, 1, 0)},
        {"top past the objects", assemble({0x08}, {8}, 1, 1, 3)},
        {"count past the table", assemble({0x08}, {8}, 1, 1000000, 0)},
        {"table past the end", assemble({0x08}, {8}, 1, 1, 0, 200)},
        {"bad reference size", assemble({0x08}, {8}, 0, 1, 0)},
        {"key not a string", assemble({0xD1, 0x01, 0x01, 0x10, 0x05}, {8, 11}, 1, 2, 0)},
        {"unknown marker", assemble({0x70}, {8}, 1, 1, 0)},
    };
    // 65 nested arrays: one level too deep.
    {
        // Object i is an array holding object i + 1, and object 65 is a plain false. Starting at
        // object 0 the reader passes through 65 arrays, starting at object 1 through 64.
        std::vector<uint8_t> objects;
        std::vector<uint64_t> offsets;
        for (int i = 0; i < 66; ++i)
        {
            // Taken before the object is appended, so it is the object's own start: 8, 10, 12 and
            // so on up to 138.
            offsets.push_back(8 + objects.size());
            if (i < 65)
                objects.insert(objects.end(), {0xA1, uint8_t(i + 1)});
            else
                objects.push_back(0x08);
        }
        cases.push_back({"too deep", assemble(objects, offsets, 1, offsets.size(), 0)});
        // 64 levels are fine.
        std::vector<uint8_t> ok = assemble(objects, offsets, 1, offsets.size(), 1);
        // The same bytes with another top object pass, which pins the limit from both sides and
        // shows that the depth alone causes the refusal.
        EXPECT_NO_THROW(PropertyList::readBinary(ok.data(), ok.size()));
    }
    // Arrays of two references to the same array, 40 levels deep: 2^40
    // objects if walked; the budget of decoded objects stops it.
    {
        // There is no cycle here and 40 levels stay under the depth limit, so neither of those
        // checks can end the walk. The whole list is just 202 bytes, so its size gives no hint
        // either.
        std::vector<uint8_t> objects;
        std::vector<uint64_t> offsets;
        for (int i = 0; i < 41; ++i)
        {
            offsets.push_back(8 + objects.size());
            if (i < 40)
                objects.insert(objects.end(), {0xA2, uint8_t(i + 1), uint8_t(i + 1)});
            else
                objects.push_back(0x09);
        }
        cases.push_back({"shared references", assemble(objects, offsets, 1, offsets.size(), 0)});
    }
    for (const Case& c : cases)
    {
        // Declared inside the loop, so a reason left by an earlier case cannot satisfy the check
        // for this one.
        std::string why;
        EXPECT_THROW(PropertyList::readBinary(c.bytes.data(), c.bytes.size(), &why), CsException) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Every truncation of a good list is refused or read, never more.
    const std::vector<uint8_t> good = PropertyList::writeBinary(sample());
    // Starts at zero bytes and stops one short of the full list. Only CsException is caught, so an
    // exception of another type ends the test as a failure.
    for (size_t n = 0; n < good.size(); ++n)
    {
        try
        {
            PropertyList::readBinary(good.data(), n);
        }
        catch (const CsException&)
        {
        }
    }
    // More than 16 MiB is refused before anything is read.
    std::vector<uint8_t> big(PropertyList::kMaxBinarySize + 1, 0);
    // With the right signature in place, the refusal cannot be put down to a wrong header. The
    // buffer is one byte over the limit.
    std::memcpy(big.data(), "bplist00", 8);
    EXPECT_THROW(PropertyList::readBinary(big.data(), big.size()), CsException);
}
