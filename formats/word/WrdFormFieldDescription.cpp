/*
 * Converts between a form field's data block and the members of the description. Reading steps a
 * bounds-checked cursor through the block in stored order, and the first value that does not fit
 * ends it; writing appends the same values in the same order to a growing vector. The kind decides
 * two places of the layout: what follows the name, and whether a list of entries closes the block.
 * A change to the order or width of a value must therefore be made in both directions.
 */
#include "formats/word/WrdFormFieldDescription.h"

namespace {

// Reads the description's values in order, each checked against the block.
class Cursor
{
public:
    Cursor(const unsigned char* p, size_t n, size_t at) : m_p(p), m_n(n), m_at(at) {}
    bool u16(uint16_t& v)
    {
        // The position moves only after the check, so it never passes the end of the block.
        if (m_at + 2 > m_n)
            return false;
        v = static_cast<uint16_t>(m_p[m_at] | (m_p[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint16_t lo = 0, hi = 0;
        if (!u16(lo) || !u16(hi))
            return false;
        v = lo | (uint32_t(hi) << 16);
        return true;
    }
    bool units(uint16_t count, std::u16string& out)
    {
        // Checked for the whole run before out is touched, so a count that is too large leaves out
        // as it was. The count is widened first; 65535 units make 131070 bytes.
        if (m_at + size_t(count) * 2 > m_n)
            return false;
        out.clear();
        for (uint16_t i = 0; i < count; ++i, m_at += 2)
            out.push_back(static_cast<char16_t>(m_p[m_at] | (m_p[m_at + 1] << 8)));
        return true;
    }
    // A counted text closed by a zero unit.
    bool text(std::u16string& out)
    {
        uint16_t count = 0, zero = 0;
        return u16(count) && units(count, out) && u16(zero);
    }

private:
    const unsigned char* m_p;
    size_t m_n;
    size_t m_at;
};

void put16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void putUnits(std::vector<unsigned char>& out, const std::u16string& text)
{
    for (char16_t u : text)
        put16(out, static_cast<uint16_t>(u));
}

// A counted text closed by a zero unit; the count holds at most 65535 units.
void putText(std::vector<unsigned char>& out, const std::u16string& text)
{
    // Cut before counting, so that the stored count and the units written agree; a longer text
    // would wrap the 16-bit count.
    const std::u16string kept = text.substr(0, 0xFFFF);
    put16(out, static_cast<uint16_t>(kept.size()));
    putUnits(out, kept);
    put16(out, 0);
}

} // namespace

bool WrdFormFieldDescription::read(const unsigned char* block, size_t length)
{
    if (!block || length < 6)
        return false;
    // The description starts where the block's own header size says, not at kHeaderSize. Sizes
    // below 6 would overlap the two length fields.
    const size_t header = static_cast<size_t>(block[4] | (block[5] << 8));
    if (header < 6 || header > length)
        return false;
    Cursor c(block, length, header);
    uint32_t version = 0;
    uint16_t bits = 0;
    if (!c.u32(version) || version != 0xFFFFFFFFu || !c.u16(bits) || !c.u16(maxLength) || !c.u16(halfPoints))
        return false;
    // The two lowest bits can also give 3, which is no kind and is refused.
    kind = bits & 3;
    if (kind > eDropDown)
        return false;
    // Five bits above the kind. A check box left at its default has bits 0x65: 0x65 & 3 is 1, and
    // 0x65 >> 2 is 25, kResultDefault.
    result = (bits >> 2) & 0x1F;
    ownHelp = (bits & 0x0080) != 0;
    ownStatus = (bits & 0x0100) != 0;
    locked = (bits & 0x0200) != 0;
    exactSize = (bits & 0x0400) != 0;
    textKind = (bits >> 11) & 7;
    calculateOnExit = (bits & 0x4000) != 0;
    defaultText.clear();
    defaultValue = 0;
    entries.clear();
    if (!c.text(name))
        return false;
    // One or the other is stored, never both: a text box has a counted text here, the other kinds
    // a single 16-bit value.
    if (kind == eText ? !c.text(defaultText) : !c.u16(defaultValue))
        return false;
    if (!c.text(format) || !c.text(helpText) || !c.text(statusText) || !c.text(entryMacro) || !c.text(exitMacro))
        return false;
    if (kind != eDropDown)
        return true;
    // The entries: a table of counted texts without extra data. A list cut
    // short keeps the entries read.
    uint16_t extended = 0, count = 0, extra = 0;
    // A missing or different table head is no failure; the list just stays empty.
    if (!c.u16(extended) || extended != 0xFFFF || !c.u16(count) || !c.u16(extra) || extra != 0)
        return true;
    for (uint16_t i = 0; i < count; ++i)
    {
        uint16_t n = 0;
        std::u16string entry;
        // Entries have no closing zero unit, unlike the texts above, so text() would lose its
        // place here.
        if (!c.u16(n) || !c.units(n, entry))
            break;
        entries.push_back(entry);
    }
    return true;
}

std::vector<unsigned char> WrdFormFieldDescription::write() const
{
    // The header starts as zeros. Its size, 68, fits the low byte at 4, so byte 5 stays 0; the
    // block length in bytes 0 to 3 is filled in last.
    std::vector<unsigned char> out(kHeaderSize, 0);
    out[4] = static_cast<unsigned char>(kHeaderSize);
    for (int i = 0; i < 4; ++i)
        out.push_back(0xFF);
    // Masked so that an oversized value cannot spill into the neighbouring bits.
    uint16_t bits = static_cast<uint16_t>((kind & 3) | ((result & 0x1F) << 2) | ((textKind & 7) << 11));
    if (ownHelp)
        bits |= 0x0080;
    if (ownStatus)
        bits |= 0x0100;
    if (locked)
        bits |= 0x0200;
    if (exactSize)
        bits |= 0x0400;
    if (calculateOnExit)
        bits |= 0x4000;
    // Follows from the kind alone; read() does not look at this bit.
    if (kind == eDropDown)
        bits |= 0x8000;
    put16(out, bits);
    put16(out, maxLength);
    put16(out, halfPoints);
    putText(out, name);
    if (kind == eText)
        putText(out, defaultText);
    else
        put16(out, defaultValue);
    for (const std::u16string* text : {&format, &helpText, &statusText, &entryMacro, &exitMacro})
        putText(out, *text);
    if (kind == eDropDown)
    {
        const size_t count = entries.size() < 0xFFFF ? entries.size() : 0xFFFF;
        put16(out, 0xFFFF);
        put16(out, static_cast<uint16_t>(count));
        put16(out, 0);
        for (size_t i = 0; i < count; ++i)
        {
            const std::u16string kept = entries[i].substr(0, 0xFFFF);
            put16(out, static_cast<uint16_t>(kept.size()));
            putUnits(out, kept);
        }
    }
    // Known only now that all texts are in. A check box with empty texts takes 68 + 10 + 4 + 2 +
    // 20 = 104 bytes, stored as 68 00 00 00 in hex.
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(size >> (8 * i));
    return out;
}
