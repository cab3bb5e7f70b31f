// The cache stream of an .xls pivot table into the engine's form: the
// fields with their items, and the rows as item indexes, whether a row
// indexes a field's items or holds the value itself (after its SXDBB); a
// stream the form cannot hold or that does not parse is refused.
#include "engines/spreadsheet/xls/XlsPivotReader.h"

#include "foundation/engine/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace xls_pivot_reader_test {

using ORX::XlsFilter::XlsPivotReader;
typedef ORX::TB_Engine::SheetFeatures::PivotTable Pivot;
typedef std::vector<uint8_t> Bytes;

// Appends the low byte first, as .xls records store numbers; bits above the sixteenth are dropped,
// so values must stay at or below 0xFFFF.
void put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Frames a body as type, byte length and bytes. The length is taken from the body, so a record
// built here is consistent until the finished stream is cut.
void record(Bytes& stream, unsigned type, const Bytes& body)
{
    put16(stream, type);
    put16(stream, static_cast<unsigned>(body.size()));
    stream.insert(stream.end(), body.begin(), body.end());
}

// Character count, a zero byte for one byte per character, then the characters without a
// terminator; meant for ASCII names only.
Bytes text(const char* s)
{
    Bytes b;
    put16(b, static_cast<unsigned>(std::strlen(s)));
    b.push_back(0);
    b.insert(b.end(), s, s + std::strlen(s));
    return b;
}

// Copies the double in the host's byte order, which agrees with put16 on a little-endian machine.
Bytes number(double v)
{
    Bytes b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
}

// The item count goes in twice, as the third of the five words after the flags and again just
// before the name.
Bytes field(unsigned flags, unsigned items, const char* name)
{
    Bytes b;
    put16(b, flags);
    for (int k = 0; k < 5; ++k)
        put16(b, k == 2 ? items : 0);
    put16(b, items);
    const Bytes n = text(name);
    b.insert(b.end(), n.begin(), n.end());
    return b;
}

// How a stream of two fields (Region, with the items East and West; Sales)
// over three rows (East 10, West 2.5, East 10) is spoilt.
struct Spoil
{
    // The defaults describe a stream that must be read; each member departs from it in one way.
    bool inlineSales = false; // Sales without items, its values after each SXDBB
    unsigned rows = 3, totalFields = 2, calculated = 0;
    bool formula = false, truncated = false, badIndex = false, missingValue = false;
};

Bytes stream(const Spoil& s)
{
    Bytes out, b;
    // Only the declared count changes with the spoil; the loop below still writes three rows, so 4
    // or 2 contradicts the stream.
    put16(b, s.rows);
    put16(b, 0);
    put16(b, 1);
    put16(b, 0x0021);
    put16(b, 0x1FFF);
    put16(b, 2);
    // With 3 here, the total exceeds the two fields declared just before it and written below.
    put16(b, s.totalFields);
    put16(b, 0);
    put16(b, 1);
    put16(b, 0);
    b.push_back(0);
    record(out, 0xC6, b);
    b.assign(8, 0);
    put16(b, s.calculated);
    put16(b, 0);
    record(out, 0x122, b);
    record(out, 0xC7, field(0x0481, 2, "Region"));
    record(out, 0x1BB, {0, 0});
    record(out, 0xCD, text("East"));
    record(out, 0xCD, text("West"));
    record(out, 0xC7, field(s.inlineSales ? 0x0520 : 0x0521, s.inlineSales ? 0 : 2, "Sales"));
    record(out, 0x1BB, {0, 0});
    if (!s.inlineSales)
    {
        record(out, 0xC9, number(10));
        record(out, 0xC9, number(2.5));
    }
    if (s.formula)
        record(out, 0xF9, {0, 0, 0, 0});
    const int rows[3][2] = {{0, 0}, {1, 1}, {0, 0}};
    const double values[2] = {10, 2.5};
    for (int r = 0; r < 3; ++r)
    {
        // Region has items 0 and 1, so index 2 in the last row is the first one past the end.
        Bytes indexes{static_cast<uint8_t>(s.badIndex && r == 2 ? 2 : rows[r][0])};
        if (!s.inlineSales)
            indexes.push_back(static_cast<uint8_t>(rows[r][1]));
        record(out, 0xC8, indexes);
        // Without its value, the second row's indexes are followed directly by the third row's
        // record.
        if (s.inlineSales && !(s.missingValue && r == 1))
            record(out, 0xC9, number(values[rows[r][1]]));
    }
    record(out, 0x0A, {});
    // Six bytes are the empty closing record's four-byte header and the last two of the row before
    // it, whose declared length then runs past the end.
    if (s.truncated)
        out.resize(out.size() - 6);
    return out;
}

// Numbers are cut to four characters, so 10 gives "10.0" and 2.5 gives "2.50". Row indexes are
// joined without a separator, which is unambiguous only while each is a single digit.
std::string describe(const Pivot& p)
{
    std::string out;
    for (const Pivot::CacheField& f : p.cacheFields)
    {
        out += ORX::ToUtf8(f.name.m_pBuffer, f.name.m_ulCount) + ":";
        for (const Pivot::Item& i : f.items)
            out += " " + (i.kind == Pivot::Item::EText ? ORX::ToUtf8(i.text.m_pBuffer, i.text.m_ulCount)
                                                       : std::to_string(i.number).substr(0, 4));
        out += "; ";
    }
    for (const std::vector<uint32_t>& r : p.records)
    {
        out += "[";
        for (uint32_t x : r)
            out += std::to_string(x);
        out += "]";
    }
    return out;
}

TEST(XlsPivotReader, ACacheStreamsFieldsItemsAndRowsGoIntoTheForm)
{
    // Both accepted layouts must give this same text. With values in the rows, the reader has to
    // build Sales' items itself in order of first appearance, and the second 10 must reuse index 0
    // for the last row to be [00].
    const char kRead[] = "Region: East West; Sales: 10.0 2.50; [00][11][00]";
    const struct
    {
        const char* what;
        Spoil spoil;
        bool held;
    } cases[] = {
        {"indexed", Spoil(), true},
        {"values in the rows", [] { Spoil s; s.inlineSales = true; return s; }(), true},
        {"a grouped field", [] { Spoil s; s.totalFields = 3; return s; }(), false},
        {"a calculated field", [] { Spoil s; s.calculated = 1; return s; }(), false},
        {"a formula", [] { Spoil s; s.formula = true; return s; }(), false},
        {"more rows said", [] { Spoil s; s.rows = 4; return s; }(), false},
        {"fewer rows said", [] { Spoil s; s.rows = 2; return s; }(), false},
        {"truncated", [] { Spoil s; s.truncated = true; return s; }(), false},
        {"an index past the items", [] { Spoil s; s.badIndex = true; return s; }(), false},
        {"a row without its value",
         [] { Spoil s; s.inlineSales = true; s.missingValue = true; return s; }(), false},
    };
    for (const auto& c : cases)
    {
        // A new form for each case keeps fields and rows of an earlier read out of the comparison;
        // after a refusal its content is not checked.
        Pivot pivot;
        EXPECT_EQ(c.held, XlsPivotReader::ReadCacheStream(stream(c.spoil), pivot)) << c.what;
        if (c.held)
            EXPECT_EQ(kRead, describe(pivot)) << c.what;
    }
}

} // namespace xls_pivot_reader_test
