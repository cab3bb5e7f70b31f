/*
 * Walks a workbook stream record by record and hands the caller one line of text per FORMULA
 * record: sheet number, cell and tokens, separated by tabs. XlListFormulas reads the formula and a
 * shared or array record right behind it, has the processor convert them to a regular formula, and
 * passes the bytes to XlDescribeFormula, which prints the parser's tokens one by one through
 * describe. The walk ends early at a FILEPASS record or a CsException, and the result then holds
 * the offset it had reached.
 */
#include "formats/excel/XlFormulaListing.h"

#include "formats/excel/XlFormula.h"
#include "formats/excel/XlFormulaParser.h"
#include "formats/excel/XlFormulaProcessor.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/storage/OcText.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace XlRecordType;

const char* const kOperators[] = {"tAdd", "tSub", "tMul",   "tDiv",  "tPower",  "tConcat", "tLT",
                                  "tLE",  "tEQ",  "tGE",    "tGT",   "tNE",     "tIsect",  "tUnion",
                                  "tRange", "tUplus", "tUminus", "tPercent"};

const char* nameOf(unsigned char code)
{
    if (code >= 0x03 && code <= 0x14)
        return kOperators[code - 0x03];
    switch (code)
    {
    case 0x01:
        return "tExp";
    case 0x02:
        return "tTbl";
    case 0x15:
        return "tParen";
    case 0x16:
        return "tMissArg";
    case 0x17:
        return "tStr";
    case 0x18:
        return "tExtended";
    case 0x19:
        return "tAttr";
    case 0x1A:
        return "tSheet";
    case 0x1B:
        return "tEndSheet";
    case 0x1C:
        return "tErr";
    case 0x1D:
        return "tBool";
    case 0x1E:
        return "tInt";
    case 0x1F:
        return "tNum";
    // These are caught ahead of the folding below, which would turn both into 0x38 and so into
    // tUnknown.
    case 0x58:
    case 0x78:
        return "tReserved";
    default:
        break;
    }
    // Codes from 0x40 up are the tokens of 0x20-0x3F in another operand class, so they are folded
    // onto that range: 0x44 and 0x64 both become 0x24, tRef.
    switch (code < 0x40 ? code : (code & 0x1F) | 0x20)
    {
    case 0x20:
        return "tArray";
    case 0x21:
        return "tFunc";
    case 0x22:
        return "tFuncVar";
    case 0x23:
        return "tName";
    case 0x24:
        return "tRef";
    case 0x25:
        return "tArea";
    case 0x26:
        return "tMemArea";
    case 0x2A:
        return "tRefErr";
    case 0x2B:
        return "tAreaErr";
    case 0x2C:
        return "tRefN";
    case 0x2D:
        return "tAreaN";
    case 0x2E:
        return "tMemAreaN";
    case 0x2F:
        return "tMemNoMemN";
    case 0x39:
        return "tNameX";
    case 0x3A:
        return "tRef3d";
    case 0x3B:
        return "tArea3d";
    case 0x3C:
        return "tRefErr3d";
    case 0x3D:
        return "tAreaErr3d";
    default:
        return "tUnknown";
    }
}

// Column letters are base 26 without a zero digit, hence the c - 1: column 0 is A, 26 is AA, and
// 255 is IV, found as V with 9 left over, which gives I.
std::string columnName(uint32_t column)
{
    std::string s;
    uint32_t c = column + 1;
    while (c)
    {
        s.insert(s.begin(), static_cast<char>('A' + (c - 1) % 26));
        c = (c - 1) / 26;
    }
    return s;
}

// A cell from a row and a column word: bit 15 row relative, bit 14 column
// relative, the column in the low byte.
std::string reference(uint32_t row, uint32_t columnWord)
{
    std::string s;
    // The dollar sign marks an absolute part, so a clear bit adds it: row 0 with 0xC000 gives A1,
    // with 0x4002 C$1, and with 0 $A$1.
    if (!(columnWord & 0x4000u))
        s += '$';
    s += columnName(columnWord & 0xFFu);
    if (!(columnWord & 0x8000u))
        s += '$';
    return s + std::to_string(row + 1);
}

std::string decimal(uint32_t v)
{
    return std::to_string(v);
}

std::string number(double d)
{
    char b[40];
    // 17 significant digits bring back the same double when read again, at the price of 0.1
    // printing as 0.10000000000000001.
    std::snprintf(b, sizeof b, "%.17g", d);
    return b;
}

void jsonUnit(std::string& out, uint32_t u)
{
    if (u == '"' || u == '\\')
    {
        out += '\\';
        out += static_cast<char>(u);
    }
    else if (u >= 0x20 && u < 0x7F)
    {
        out += static_cast<char>(u);
    }
    else
    {
        char b[8];
        // Control characters and units above 0x7E take this form; a surrogate pair becomes two
        // escapes, as JSON expects.
        std::snprintf(b, sizeof b, "\\u%04x", u & 0xFFFFu);
        out += b;
    }
}

// A string buffer: length word, version, options, characters.
std::string jsonString(const unsigned char* p, uint16_t length)
{
    // Bit 0 of the options byte chooses two bytes per character, low byte first. The length comes
    // from the caller because the length word of an array constant's string may be stored
    // complemented.
    const bool wide = p[3] & 1u;
    std::string out = "\"";
    for (uint32_t i = 0; i < length; ++i)
        jsonUnit(out, wide ? static_cast<uint32_t>(p[4 + 2 * i] | p[5 + 2 * i] << 8) : p[4 + i]);
    return out + "\"";
}

std::string hex(const unsigned char* p, size_t n)
{
    std::string out;
    char b[3];
    for (size_t i = 0; i < n; ++i)
    {
        std::snprintf(b, sizeof b, "%02x", p[i]);
        out += b;
    }
    return out;
}

std::string describe(const XlPtg& t, const std::vector<size_t>& sizes)
{
    const unsigned char code = t.tokenId;
    std::string out = nameOf(code);
    auto f = [&t](int i) { return XlFormulaParser::field(t, i); };
    std::string v;
    const unsigned plain = code < 0x40 ? code : (code & 0x1Fu) | 0x20u;
    // Both relative bits are forced on, so the cell that tExp or tTbl names prints without dollar
    // signs.
    if (code == 0x01 || code == 0x02)
        v = reference(f(0), f(1) | 0xC000u);
    else if (code == 0x17 && t.valueCount)
        v = jsonString(t.values[0], static_cast<uint16_t>(t.values[0][0] | t.values[0][1] << 8));
    else if (code == 0x18)
    {
        for (int i = 0; i < t.valueCount; ++i)
            v += (i ? "," : "") + hex(t.values[i], sizes[static_cast<size_t>(i)]);
    }
    else if (code == 0x1F)
        v = number(XlFormulaParser::number(t, 0));
    else if (code == 0x19 || code == 0x1A || code == 0x1C || code == 0x1D || code == 0x1E)
    {
        for (int i = 0; i < t.valueCount; ++i)
            v += (i ? "," : "") + decimal(f(i));
    }
    else if (plain == 0x20 && t.valueCount >= 2)
    {
        v = decimal(f(0)) + "," + decimal(f(1));
        for (int i = 2; i < t.valueCount; ++i)
        {
            // An element starts with a tag byte: 1 for a double in the next 8 bytes, 4 for a
            // boolean, 16 for an error code. With any other first byte, the first two bytes are a
            // string's length word.
            const unsigned char* e = t.values[i];
            v += ',';
            if (e[0] == 1)
            {
                double d;
                std::memcpy(&d, e + 1, 8);
                v += number(d);
            }
            else if (e[0] == 4)
                v += "#b" + decimal(e[1]);
            else if (e[0] == 16)
                v += "#e" + decimal(e[1]);
            else
            {
                uint16_t n = static_cast<uint16_t>(e[0] | e[1] << 8);
                // A stored 0xFFFB means length 4: its complement has the low byte 4, below 0x11.
                // Stored plainly, that byte would have been taken for the boolean tag above.
                if ((static_cast<uint16_t>(~n) & 0xFFu) < 0x11u)
                    n = static_cast<uint16_t>(~n);
                v += jsonString(e, n);
            }
        }
    }
    else if (plain == 0x21)
        v = decimal(f(0));
    else if (plain == 0x22)
        v = decimal(f(2)) + "," + decimal(f(0));
    else if (plain == 0x23)
        v = std::to_string(static_cast<int32_t>(f(0)));
    else if (plain == 0x24)
        v = reference(f(0), f(1));
    else if (plain == 0x25)
        v = reference(f(0), f(4)) + ":" + reference(f(1), f(5));
    else if (plain == 0x26)
        v = decimal(f(0)) + "," + decimal(f(1));
    else if (plain == 0x2C || plain == 0x2D || plain == 0x39)
    {
        const int n = plain == 0x2D ? 4 : 2;
        for (int i = 0; i < n; ++i)
            v += (i ? "," : "") + decimal(f(i));
    }
    else if (plain == 0x3A || plain == 0x3C)
        v = decimal(f(0)) + "!" + reference(f(1), f(2));
    else if (plain == 0x3B || plain == 0x3D)
        v = decimal(f(0)) + "!" + reference(f(1), f(3)) + ":" + reference(f(2), f(4));
    return v.empty() ? out : out + " " + v;
}

// The byte sizes of a token's value buffers, for the ones printed raw.
std::vector<size_t> sizesOf(const XlPtg& t)
{
    std::vector<size_t> sizes;
    if (t.tokenId != 0x18 || t.valueCount < 1)
        return sizes;
    const unsigned char subtype = t.values[0][0];
    sizes.push_back(subtype == 0x0A || subtype == 0x0B ? 14 : 5);
    if (t.valueCount > 1)
    {
        const unsigned char* b = t.values[1];
        const uint32_t first = static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24;
        // The low 14 bits hold the number of 4-byte items less one, so a value of 2 means 12
        // bytes.
        sizes.push_back(((first & 0x3FFFu) + 1u) * 4u);
    }
    return sizes;
}

} // namespace

// Each token is written with a space before it, so a result that is not empty starts with one,
// which XlListFormulas cuts off. A parse that stops before the end still returns the tokens read
// so far, followed by ? and the parser's result number.
std::string XlDescribeFormula(unsigned char* bytes, unsigned long tokenLength, unsigned long totalLength,
                              bool relocate, unsigned short row, unsigned short column)
{
    XlFormulaParser parser(9);
    parser.setFormula(bytes, static_cast<long>(tokenLength), totalLength);
    parser.setRelocation(relocate, row, column);
    std::string out;
    while (XlPtg* p = parser.nextToken())
    {
        std::unique_ptr<XlPtg> t(p);
        out += " " + describe(*t, sizesOf(*t));
    }
    if (parser.lastResult() != XlFormulaParser::kEnd)
        out += " ?" + std::to_string(parser.lastResult());
    return out;
}

XlFormulaListResult XlListFormulas(SsrwOOStream& workbook, const std::function<void(const std::string&)>& each)
{
    XlFormulaListResult result;
    XlParserVisitor parser(&workbook);
    XlNameTable names;
    ChVector<OcText> sheetNames;
    XlLinkTable links;
    XlFormulaProcessor processor(names, sheetNames, links);
    processor.init(9);
    int depth = 0;
    int substreams = 0;
    uint32_t offset = 0;
    try
    {
        workbook.seek(0, STG_START);
        while (true)
        {
            // Marks the record this round begins with; a failure in the SHRFMLA or ARRAY behind a
            // formula is therefore reported at the FORMULA.
            offset = workbook.getPos();
            XlHeader h;
            parser.getHeader(h, 9);
            if (h.type == 0)
            {
                // A record of id 0 (a FILEPASS blanked by deciphering) is
                // passed; the end of the stream, or zeros, end the walk.
                const long next = parser.getNextRecordPosition();
                // A record at 100 with 20 bytes of data has its next at 124 and is passed if those
                // 20 bytes are there; without data, next is 104 and the walk ends.
                if (next <= static_cast<long>(offset) + 4 ||
                    workbook.getBytesAvailableToRead() < static_cast<uint32_t>(next - static_cast<long>(offset) - 4))
                    break;
                workbook.seek(static_cast<int32_t>(next), STG_START);
                continue;
            }
            if (h.type == kFilePass)
            {
                // The rest is enciphered.
                result.complete = false;
                result.code = -1;
                result.offset = offset;
                return result;
            }
            if (h.type == kBof)
            {
                // Only a BOF outside any other substream counts, so a chart embedded in a sheet
                // does not advance the sheet number.
                if (depth++ == 0)
                    ++substreams;
                parser.seekNextRecord();
                continue;
            }
            if (h.type == kEof)
            {
                if (depth > 0)
                    --depth;
                parser.seekNextRecord();
                continue;
            }
            if (h.type != kFormula)
            {
                parser.seekNextRecord();
                continue;
            }
            XlFormula f(h);
            f.accept(parser);
            XlFormulaInfo info;
            info.takeFormula(f.tokens, f.tokenLength, f.cce);
            // Without this, f and info would both delete the same bytes. It has to follow
            // takeFormula, because it clears the pointer, length and cce passed there.
            f.giveUpFormula();
            // The block record that follows the block's first formula.
            const uint32_t next = workbook.getPos();
            XlHeader b;
            parser.getHeader(b, 9);
            if (b.type == kShrFmla)
            {
                std::unique_ptr<XlShrFmla> s(new XlShrFmla(b));
                s->accept(parser);
                info.takeShareBase(s.release());
            }
            else if (b.type == kArray)
            {
                std::unique_ptr<XlArray> a(new XlArray(b));
                a->accept(parser);
                info.takeArrayBase(a.release());
            }
            else
            {
                // Any other record goes back to the loop, since it may be the next FORMULA or an
                // EOF that changes the depth.
                workbook.seek(static_cast<int32_t>(next), STG_START);
            }
            processor.convertToRegularFormula(info, f.row, static_cast<uint16_t>(f.column));
            // The first substream is taken as the workbook globals, so the second is sheet 0; a
            // formula in the first also prints 0.
            std::string line = std::to_string(substreams > 1 ? substreams - 2 : 0) + "\t" +
                               columnName(static_cast<uint16_t>(f.column)) + std::to_string(f.row + 1u) + "\t";
            if (info.tokens)
            {
                // cce counts the token bytes alone, tokenLength also the extra data after them.
                // The cast keeps a cce above 32767 from turning negative.
                const std::string tokens =
                    XlDescribeFormula(info.tokens, static_cast<uint16_t>(info.cce), info.tokenLength);
                line += tokens.empty() ? tokens : tokens.substr(1);
            }
            each(line);
        }
    }
    catch (const CsException& e)
    {
        // Lines already handed to each stand; only the formulas from this record on are missing
        // from the list.
        result.complete = false;
        result.code = e.m_code;
        result.offset = offset;
    }
    return result;
}
