// Reading the records that describe the document as a whole.
#include "formats/common/OcMsoEnvelope.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDocumentPropertiesLayout.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdRecordBytes.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <memory>

// Loads the records that describe the whole document from the table stream and decodes them into
// model objects. Most parse overloads fetch one record with readTableEntry, which looks up its
// offset and length through tableEntry, copies it into a vector and throws when the stream
// delivers fewer bytes than declared. A false result means no stream or no entry, and the vector
// is then empty. The bytes go on to a decoder that walks them through WrdRecordBytes and touches
// the stream no more. The mail envelope differs: OcParser reads it from the stream itself.
// Fetching moves the position of the shared m_pTable.
bool WrdParser::readTableEntry(FCLCBIndexEnums entry, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    uint32_t fc = 0;
    uint32_t lcb = 0;
    if (!m_pTable || !tableEntry(entry, fc, lcb))
        return false;
    bytes.resize(lcb);
    m_pTable->seek(static_cast<int32_t>(fc), STG_START);
    uint32_t n = lcb;
    m_pTable->read(bytes.data(), &n);
    if (n != lcb)
        throw CsException(2001);
    return true;
}

// Without an entry the properties keep the values they came with. The record is decoded with help
// from the file header: nFib, the version and three header flags go along with the bytes.
void WrdParser::parse(WrdDocumentProperties& properties)
{
    std::vector<unsigned char> bytes;
    if (!readTableEntry(eDop, bytes))
        return;
    readDocumentPropertiesRecord(properties, bytes.data(), static_cast<uint32_t>(bytes.size()), m_fib.nFib,
                                 m_version, m_fib.fFarEast, m_fib.fReadOnlyRecommended, m_fib.fWriteReservation);
}

// ---- Customizations ----

namespace {

// Callers carry on after this warning. Nothing is lost by that, since parseCustomization copies
// the raw record before it decodes anything.
void warnCustomization()
{
    ChLog("Customization record does not fit its size; the rest is kept unread\n", ChLogAreaWord,
          ChLogLevelWarning);
}

// Decodes one variable-length description at the current position. The layout forks on fPopup and
// tcid, and nothing in the data gives the total length, so a wrong branch would shift whatever is
// read after it.
void parseCommandDescription(WrdRecordBytes& in, WrdCommandDescription& d)
{
    in.skip(3);
    d.fPopup = in.u8() == 10;
    d.tcid = in.u16();
    in.skip(5);
    // With tcid 1 no cid is stored. The shortest description is therefore 3 + 1 + 2 + 5 + 1 = 12
    // bytes: a popup with tcid 1 whose flags are not 1 ends right here.
    if (d.tcid != 1)
        d.cid = in.i32();
    const uint8_t flags = in.u8();
    // For popups the flags byte is compared as a whole with 1; the bit tests further down apply to
    // the other controls only.
    if (d.fPopup) {
        if (d.tcid == 1) {
            if (flags != 1)
                return;
            in.utf16(in.u8(), d.firstText);
            if (in.u32() == 1)
                in.utf16(in.u8(), d.popupSecondText);
        } else {
            if (flags == 1)
                in.utf16(in.u8(), d.firstText);
            d.popupValue = in.i32();
        }
        return;
    }
    // The bits are tested several times because their fields interleave in the data. With flags 6
    // the order is: 1 byte skipped, flag2FirstText, 6 bytes skipped, flag2SecondText, flag4Text, 2
    // bytes skipped. Grouping the tests by bit would misread the record.
    if (flags & 1)
        in.utf16(in.u8(), d.firstText);
    if (flags & 4)
        in.skip(1);
    if (flags & 2)
        in.utf16(in.u8(), d.flag2FirstText);
    if (flags & 4)
        in.skip(6);
    if (flags & 2)
        in.utf16(in.u8(), d.flag2SecondText);
    if (flags & 4) {
        in.utf16(in.u8(), d.flag4Text);
        in.skip(2);
    }
    // This byte is present for every non-popup control. Its bits are tested from 0x10 down to 0x04
    // because that is the order in which their fields are stored.
    const uint8_t second = in.u8();
    if (second & 0x10)
        d.extraValue = in.u16();
    if (second & 0x08)
        in.skip(1164);
    if (second & 0x04)
        in.utf16(in.u8(), d.extraText);
}

// Reads one menu at the current position and leaves the reader just behind it, so the caller can
// loop. A tbid of 0 announces a new menu with its controls in line; another value names an
// existing menu followed by a list of operations. The menu is added to c only when complete, so
// damage halfway drops it.
void parseMenuCustomization(WrdRecordBytes& in, WrdCustomization& c, uint32_t recordPosition)
{
    const int32_t tbid = in.i32();
    if (tbid == 0) {
        std::unique_ptr<WrdNewMenu> menu(new WrdNewMenu());
        in.skip(4);
        in.utf16(in.u16(), menu->name);
        in.skip(20);
        in.utf16(in.u8(), menu->secondName);
        in.skip(108);
        const uint32_t count = in.u32();
        // Each description takes at least 12 bytes.
        in.need(uint64_t(count) * 12);
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<WrdCommandDescription> d(new WrdCommandDescription());
            parseCommandDescription(in, *d);
            menu->controls.push_back(std::move(d));
        }
        c.newMenus.push_back(std::move(menu));
        return;
    }
    std::unique_ptr<WrdCustomizedMenu> menu(new WrdCustomizedMenu());
    menu->tbid = tbid;
    in.skip(2);
    const uint16_t count = in.u16();
    // An operation is 1 + 1 + 4 + 4 + 4 + 2 + 2 = 18 bytes, so a count of 10 needs 180 bytes.
    // Checking first keeps a damaged count from starting a long loop.
    in.need(uint64_t(count) * 18);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<WrdMenuCustomizationOperation> op(new WrdMenuCustomizationOperation());
        op->flagsByte = in.u8();
        op->indexByte = in.u8();
        op->cidNext = in.i32();
        op->cid = in.i32();
        // The offset of the position field itself within the record, taken before that field is
        // read.
        const uint32_t place = in.position();
        const uint32_t position = in.u32();
        in.skip(2);
        const uint16_t size = in.u16();
        const uint32_t after = in.position();
        // The stored position counts from the start of the table stream, while the pair holds
        // offsets within the record. With recordPosition 1000 and position 1240 the second value
        // is 240. A position of 0 gives no pair.
        if (position != 0)
            c.offsetPairs.push_back(WrdOffsetPairList::OffsetPair(static_cast<int32_t>(place),
                                                  static_cast<int32_t>(position - recordPosition)));
        if (size != 0) {
            // This follows from the size alone: if the position turns out to lie outside the
            // record, the flag stays set and the control keeps its default values.
            op->fHasControl = true;
            // The description lies in the record's block of descriptions.
            const uint32_t inside = position - recordPosition;
            // The first test guards the unsigned subtraction above: position 990 with
            // recordPosition 1000 would wrap round to 4294967286.
            if (position >= recordPosition && inside < in.length()) {
                in.seek(inside);
                parseCommandDescription(in, op->control);
            } else {
                warnCustomization();
            }
            // Operations lie one behind the other while descriptions lie elsewhere in the record,
            // so the reader must come back before the next operation is read.
            in.seek(after);
        }
        menu->operations.push_back(std::move(op));
    }
    c.customizedMenus.push_back(std::move(menu));
}

} // namespace

// Walks a sequence of blocks, each opened by a type byte. recordPosition is the record's offset in
// the table stream and is needed to turn stored positions into offsets within data. Damage does
// not reach the caller: the exception ends the walk, and what was appended before it stays in c.
void WrdParser::parseCustomization(WrdCustomization& c, const unsigned char* data, uint32_t length,
                                   uint32_t recordPosition)
{
    if (!data || length == 0)
        return;
    // This copy must come before decoding, because the walk below may stop early.
    c.rawBytes.copyBuffer(data, length);
    WrdRecordBytes in(data, length);
    try {
        in.skip(1);
        // A byte in the very last place is not taken as a type: with length 10 the last type can
        // be at offset 8.
        while (in.position() + 1 < length) {
            switch (in.u8()) {
            case 1: {
                const uint32_t n = in.u32();
                // The product is formed in 64 bits. In 32 bits a count of 0x20000000 times 24
                // would wrap to 0 and nothing would be skipped.
                in.skip(uint64_t(n) * 24);
                break;
            }
            case 2: {
                const uint32_t n = in.u32();
                in.skip(uint64_t(n) * 4);
                break;
            }
            case 3: {
                const uint32_t n = in.u32();
                // A shortcut takes 4 + 1 + 1 + 2 + 1 + 1 + 4 = 14 bytes.
                in.need(uint64_t(n) * 14);
                for (uint32_t i = 0; i < n; ++i) {
                    std::unique_ptr<WrdKeyboardShortcut> k(new WrdKeyboardShortcut());
                    in.skip(4);
                    k->keyCode = in.u8();
                    const uint8_t modifiers = in.u8();
                    // Bits 0, 1 and 2 are shift, control and alt: a value of 5 means shift and
                    // alt.
                    k->fShift = modifiers & 1;
                    k->fCtrl = (modifiers >> 1) & 1;
                    k->fAlt = (modifiers >> 2) & 1;
                    in.skip(2);
                    k->fKind3 = in.u8() == 3;
                    in.skip(1);
                    k->param = in.i32();
                    c.keyboardShortcuts.push_back(std::move(k));
                }
                break;
            }
            // Here a name starts with its length and is followed by 2 bytes to skip.
            case 0x10: {
                in.skip(2);
                const uint16_t n = in.u16();
                in.skip(2);
                for (uint16_t i = 0; i < n; ++i) {
                    CsString name;
                    in.utf16(in.u16(), name);
                    in.skip(2);
                    c.macroNames.push_back(name);
                }
                break;
            }
            // Unlike the block above, each name also has 2 bytes in front of its length.
            case 0x11: {
                const uint16_t n = in.u16();
                for (uint16_t i = 0; i < n; ++i) {
                    CsString name;
                    in.skip(2);
                    in.utf16(in.u16(), name);
                    in.skip(2);
                    c.upcaseMacroNames.push_back(name);
                }
                break;
            }
            case 0x12: {
                in.skip(9);
                const uint16_t n = in.u16();
                // A block whose byte length is given by this 32-bit value lies between the count
                // and the first menu, so it has to be passed before the loop.
                in.skip(in.u32());
                for (uint16_t i = 0; i < n; ++i)
                    parseMenuCustomization(in, c, recordPosition);
                break;
            }
            default:
                break; // unknown: the next byte is taken as a type
            }
        }
    } catch (const CsException&) {
        warnCustomization();
    }
}

void WrdParser::parse(WrdCustomization& customization)
{
    std::vector<unsigned char> bytes;
    if (!readTableEntry(eCmds, bytes))
        return;
    // The entry's fc goes along as the record position, since the record points to its own parts
    // by stream offsets.
    parseCustomization(customization, bytes.data(), static_cast<uint32_t>(bytes.size()),
                       static_cast<uint32_t>(m_fib.getFCLCB(eCmds).fc));
}

// ---- Routing slip ----

void WrdParser::parseRoutingSlip(WrdRoutingSlip& slip, const unsigned char* data, uint32_t length)
{
    // The slip is emptied before the input is looked at, so an empty record gives an empty slip.
    // Damage throws to the caller, and recipients appended by then stay in the slip.
    slip.clear();
    if (!data || length == 0)
        return;
    WrdRecordBytes in(data, length);
    slip.fHeaderFlag1 = in.u16() & 1;
    slip.fHeaderFlag2 = in.u16() & 1;
    slip.fHeaderFlag3 = in.u16() & 1;
    in.skip(2);
    slip.headerValue5 = in.u16();
    slip.headerValue6 = in.u16();
    slip.fHeaderFlag7 = in.u16() & 1;
    const uint16_t count = in.u16();
    CsString* texts[4] = {&slip.text1, &slip.text2, &slip.text3, &slip.text4};
    for (CsString* text : texts) {
        const uint16_t n = in.u16();
        // A zero length has no terminating byte behind it, and n - 1 would wrap round. Otherwise
        // the length counts the terminator: 6 means 5 characters and one byte to skip.
        if (n == 0) {
            text->clear();
            continue;
        }
        in.bytes8(n - 1u, *text);
        in.skip(1);
    }
    // A recipient takes at least 32 bytes: refuse a count the record cannot hold.
    in.need(uint64_t(count) * 32);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<WrdRoutingRecipient> r(new WrdRoutingRecipient());
        // The recipient's size counts from 4 bytes after this point, behind the two words read
        // next. The final seek is worked out from here.
        const uint32_t start = in.position();
        const uint16_t size = in.u16();
        const uint16_t nameCount = in.u16();
        in.skip(4);
        const unsigned char* guid = in.take(16);
        for (int k = 0; k < 16; ++k)
            r->guid.bytes[k] = guid[k];
        r->fSlashSeparated = in.u16() & 1;
        r->fRecipientFlag1 = in.u8() != 0;
        r->fHasExtra = in.u8() != 0;
        // The 28 bytes are 4 skipped, 16 of the GUID, 4 of flags and the 4 that are skipped for a
        // slash-separated recipient. They are counted even when that flag is clear. The extra
        // fields add 1 + 1 + 2 = 4.
        const uint32_t fixed = 28u + (r->fHasExtra ? 4u : 0u);
        // Without this test the subtraction that gives blockLength would wrap round to a huge
        // length.
        if (size < fixed)
            throw CsException(2001);
        if (r->fHasExtra) {
            r->extraByte1 = in.u8();
            r->extraByte2 = in.u8();
            r->extraWord = in.u16();
        }
        if (r->fSlashSeparated)
            in.skip(4);
        const uint32_t blockLength = size - fixed;
        r->splitMailParameters(in.take(blockLength), blockLength);
        // The end comes from the declared size, not from what was read. With size 60, no extra and
        // fSlashSeparated clear, the block is 32 bytes and reading stops at start + 60, while the
        // name begins at start + 64.
        in.seek(start);
        in.skip(4u + size);
        // The name lies outside the declared size. Its count includes the terminating byte, and 0
        // means that neither name nor terminator is stored.
        if (nameCount > 0) {
            in.bytes8(nameCount - 1u, r->name);
            in.skip(1);
        }
        slip.append(r.release());
    }
}

void WrdParser::parse(WrdRoutingSlip& slip)
{
    std::vector<unsigned char> bytes;
    // Clearing here as well leaves the slip empty when the document has no such record.
    slip.clear();
    if (!readTableEntry(eRouteSlip, bytes))
        return;
    parseRoutingSlip(slip, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// ---- Protection ranges ----

void WrdParser::parseUserRestrictions(WrdUserRestrictionTable& table, const unsigned char* map, uint32_t mapLength,
                                      const unsigned char* starts, uint32_t startsLength,
                                      const unsigned char* ends, uint32_t endsLength)
{
    // An empty map means no ranges, and the table is left as it is.
    if (!map || mapLength == 0)
        return;
    WrdRecordBytes m(map, mapLength);
    // The map must open with this mark; its strings are then counted in 16-bit units, which the
    // doubling in the loop below relies on.
    if (m.u16() != 0xFFFF)
        throw CsException(2001);
    const uint32_t count = m.u32();
    const uint16_t extra = m.u16();
    // The user index is taken from the first two of the extra bytes, so fewer cannot be accepted.
    if (extra < 2)
        throw CsException(2001);
    // Each range takes 2 + extra bytes of the map.
    m.need(uint64_t(count) * (2u + extra));
    if (count == 0)
        return;
    WrdUserRestrictionMap users;
    users.userIndexes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // The string itself is not used, only passed over. The index behind it is little-endian
        // and signed: the bytes FB FF give -5.
        m.skip(uint64_t(m.u16()) * 2);
        const unsigned char* e = m.take(extra);
        users.userIndexes.push_back(static_cast<int16_t>(e[0] | e[1] << 8));
    }
    // The start and end tables must hold as many ranges as the map.
    WrdRecordBytes s(starts, startsLength);
    WrdRecordBytes e(ends, endsLength);
    // The start table holds count + 1 positions of 4 bytes, then 6 bytes for each range. Three
    // ranges need 3 * 10 + 4 = 34 bytes.
    s.need(uint64_t(count) * 10 + 4);
    const uint32_t endCount = endsLength / 4;
    // The ends also carry one position more than there are ranges, so three ranges need at least
    // 16 bytes.
    if (endCount < count + 1)
        throw CsException(2001);
    std::vector<int32_t> startCPs(count);
    for (uint32_t i = 0; i < count; ++i)
        startCPs[i] = s.i32();
    const int32_t last = s.i32();
    // Ends are not stored in the order of the starts; each range names its end by index. For
    // ranges 0 to 50 and 10 to 20 with ends stored as 20, 50, the indexes are 1 and 0.
    std::vector<uint16_t> endIndexes(count);
    for (uint32_t i = 0; i < count; ++i) {
        endIndexes[i] = s.u16();
        s.skip(4);
        if (endIndexes[i] >= endCount)
            throw CsException(2001);
    }
    // The table is changed only from here on, after all checks. Each end index is below endCount,
    // so the seek and read below stay inside the end table.
    table.lastCP = last;
    for (uint32_t i = 0; i < count; ++i) {
        WrdUserRestriction* r = new WrdUserRestriction();
        r->userIndex = users.userIndexes[i];
        r->startCP = startCPs[i];
        e.seek(uint32_t(endIndexes[i]) * 4);
        r->endCP = e.i32();
        table.append(r);
    }
}

void WrdParser::parse(WrdUserRestrictionTable& restrictions)
{
    // A header with 140 or fewer table entries is treated as having no protection ranges.
    if (m_fib.getCountOfFCLCBs() <= 140)
        return;
    std::vector<unsigned char> map, starts, ends;
    if (!readTableEntry(eSttbfBkmkProt, map))
        return;
    // The results are not tested: a missing table arrives with length 0, and the size checks in
    // parseUserRestrictions refuse it if the map has any ranges.
    readTableEntry(ePlcfBkfProt, starts);
    readTableEntry(ePlcfBklProt, ends);
    parseUserRestrictions(restrictions, map.data(), static_cast<uint32_t>(map.size()), starts.data(),
                          static_cast<uint32_t>(starts.size()), ends.data(), static_cast<uint32_t>(ends.size()));
}

// ---- Variables ----

void WrdParser::parseVariables(WrdVariableTable& table, const unsigned char* data, uint32_t length)
{
    // Names and values are stored as two separate runs, so the variables are held in a local list
    // until both are read. Damage in either run leaves the table untouched.
    if (!data || length == 0)
        return;
    WrdRecordBytes in(data, length);
    if (in.u16() != 0xFFFF)
        throw CsException(2001);
    const uint16_t count = in.u16();
    const uint16_t extra = in.u16();
    // Two words are read from the extra bytes and the rest is skipped: with extra 10, that is 6
    // bytes. Below 4 the subtraction would wrap round.
    if (extra < 4)
        throw CsException(2001);
    // Each variable takes at least 2 + extra bytes for its name and 2 for its value.
    in.need(uint64_t(count) * (4u + extra));
    std::vector<std::unique_ptr<WrdVariable>> read;
    read.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<WrdVariable> v(new WrdVariable());
        in.utf16(in.u16(), v->name);
        v->extra1 = in.u16();
        v->extra2 = in.u16();
        in.skip(extra - 4u);
        read.push_back(std::move(v));
    }
    // The values follow the last name, in the same order as the names.
    for (auto& v : read)
        in.utf16(in.u16(), v->value);
    for (auto& v : read)
        table.append(v.release());
}

void WrdParser::parse(WrdVariableTable& variables)
{
    std::vector<unsigned char> bytes;
    if (readTableEntry(eStwUser, bytes))
        parseVariables(variables, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// ---- Version information ----

void WrdParser::parseVersions(WrdVersionInfoTable& table, const unsigned char* data, uint32_t length)
{
    // Unlike the variables, versions are appended one by one, so those ahead of a damaged entry
    // stay in the table when the exception leaves.
    if (!data || length == 0)
        return;
    WrdRecordBytes in(data, length);
    table.header = in.u16();
    const uint32_t count = in.u32();
    in.need(uint64_t(count) * 2);
    WrdBaseParser dates;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t units = in.u16();
        // 22 bytes of fixed fields come before the text.
        if (units < 11)
            throw CsException(2001);
        // The length is given in 16-bit units. The entry gets a reader of its own, so its text
        // cannot run into the next entry.
        const unsigned char* entry = in.take(uint32_t(units) * 2);
        std::unique_ptr<WrdVersionInfo> v(new WrdVersionInfo());
        // The whole entry is kept, including the bytes that are skipped below.
        v->storedBytes.assign(entry, entry + uint32_t(units) * 2);
        WrdRecordBytes e(entry, uint32_t(units) * 2);
        e.skip(10);
        v->value = e.i32();
        dates.parseBuffer(v->dateTime, e.take(4), 4);
        e.skip(4);
        // The fixed part is 10 + 4 + 4 + 4 = 22 bytes, or 11 units. An entry of 20 units thus has
        // 9 units of text.
        e.utf16(units - 11u, v->text);
        table.append(v.release());
    }
}

void WrdParser::parse(WrdVersionInfoTable& versions)
{
    std::vector<unsigned char> bytes;
    // The count of entries is tested first, so the record is not looked up when the header has 91
    // or fewer.
    if (m_fib.getCountOfFCLCBs() > 91 && readTableEntry(eSttbfUssr, bytes))
        parseVersions(versions, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// ---- Subdocuments ----

void WrdParser::parseWorkBooks(WrdWorkBookTable& table, const unsigned char* data, uint32_t length)
{
    table.clear();
    if (!data || length == 0)
        return;
    if (length < 4)
        throw CsException(2001);
    WrdRecordBytes in(data, length);
    // The count is not stored but follows from the length: each subdocument has a 4-byte position
    // and 12 bytes of data, and one more position closes the list. A length of 52 gives 3.
    const uint16_t count = static_cast<uint16_t>((length - 4) / 16);
    // The positions come first as one array, so they are all set before the first entry is
    // appended.
    for (uint16_t i = 0; i < count; ++i)
        table.setCP(i, in.i32());
    table.lastCP = in.i32();
    for (uint16_t i = 0; i < count; ++i) {
        WrdWorkBook* w = new WrdWorkBook();
        table.append(w);
        w->fn = static_cast<int16_t>(in.u16());
        w->grfwkb = in.u16();
        w->lvl = static_cast<int16_t>(in.u16());
        // One word holds two fields, the low 4 bits and the upper 12: 0x0123 gives fnpt 3 and fnpd
        // 18.
        const uint16_t word = in.u16();
        w->fnpt = word & 0xF;
        w->fnpd = word >> 4;
        w->doc = in.i32();
    }
}

void WrdParser::parse(WrdWorkBookTable& workbooks)
{
    std::vector<unsigned char> bytes;
    // The result can be ignored: without a record the length is 0, and parseWorkBooks then just
    // clears the table.
    readTableEntry(ePlcfWkb, bytes);
    parseWorkBooks(workbooks, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// ---- Mail envelope ----

void WrdParser::parse(OcMsoEnvelope& envelope)
{
    uint32_t fc = 0;
    uint32_t lcb = 0;
    // OcParser is called in either case; offset and length 0 stand for a document without an
    // envelope. m_pTable may be null in that call.
    if (!m_pTable || m_fib.getCountOfFCLCBs() <= 97 || !tableEntry(eMsoEnvelope, fc, lcb)) {
        OcParser::parse(envelope, m_pTable, 0, 0);
        return;
    }
    OcParser::parse(envelope, m_pTable, fc, lcb);
}
