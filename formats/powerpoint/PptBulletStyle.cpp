/*
 * Resolves a paragraph's bullet into something drawable: a stock character for a picture bullet,
 * or the number text of a list item. The mask bits decide which fields count, and numbering that
 * is defined and turned on rules out the picture. Styles are layered with merge before the text is
 * asked for. Number text is made by walking a short template and replacing its placeholder
 * character with a Piece built from the item's number.
 */
#include "formats/powerpoint/PptBulletStyle.h"

#include "foundation/base/CsString.h"

namespace {

const uint16_t DEFAULT_BULLETS[20] = {0x00B7, 0x002D, 0x00B0, 0x002B, 0x00BB, 0x00A4, 0x002A,
                                      0x00AB, 0x25A0, 0x25A1, 0x25AA, 0x25AB, 0x25C6, 0x25C7,
                                      0x25CB, 0x25CF, 0x25FB, 0x25FC, 0x25FD, 0x25FE};

// The number texts of the automatic-numbering schemes, by scheme & 0xF.
const char* const NUMBERED_TEMPLATE[16] = {"a.", "A.", "1)", "1.", "(i)", "i)", "i.", "I.",
                                           "(a)", "a)", "(A)", "A)", "(1)", "1", "(I)", "I)"};

struct RomanNumber
{
    uint16_t value;
    const char* text;
};
// Must stay in descending order with the subtractive pairs included, since roman takes the largest
// value that fits: 14 gives x, then iv.
const RomanNumber NUMBERS[13] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"}, {9, "ix"},
                                 {5, "v"},    {4, "iv"},   {1, "i"}};

// One piece of number text. n is at most 0xFFFF, so the longest piece is
// ceil(65535 / 26) = 2521 repeated letters (65 m's and a few more for Roman).
class Piece
{
public:
    enum : uint32_t { Capacity = 2528 };

    Piece() : m_count(0) {}
    // Units past Capacity are dropped silently, so the buffer cannot overrun.
    void push(char c)
    {
        if (m_count < Capacity)
            m_units[m_count++] = static_cast<unsigned char>(c);
    }
    uint32_t count() const { return m_count; }
    const uint16_t* units() const { return m_units; }

    void decimal(uint32_t n)
    {
        char digits[8];
        int k = 0;
        // The digits come out lowest first and are pushed in reverse; the do loop makes 0 yield
        // one digit.
        do
        {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n && k < 8);
        while (k)
            push(digits[--k]);
    }
    void letters(uint32_t n, char first)
    {
        // The letter of n mod 26 (z for 0), once per started 26.
        for (uint32_t v = n; v >= 1; v = v > 26 ? v - 26 : 0)
        {
            const uint32_t r = v % 26;
            push(static_cast<char>(r == 0 ? first + 25 : first + static_cast<char>(r - 1)));
        }
    }
    void roman(uint32_t n, bool upper)
    {
        for (const RomanNumber& r : NUMBERS)
            while (n >= r.value)
            {
                for (const char* p = r.text; *p; ++p)
                    push(upper ? static_cast<char>(*p - 'a' + 'A') : *p);
                n -= r.value;
            }
    }

private:
    uint16_t m_units[Capacity];
    uint32_t m_count;
};

} // namespace

// A picture index of -1 names no picture, and scheme 3 with start number 1 makes the first item
// "1." once numbering is turned on.
PptBulletStyle::PptBulletStyle()
    : m_lowMask(0), m_mask(0), m_pictureIndex(-1), m_numberedFlag(0), m_scheme(3), m_startNumber(1),
      m_extensionRead(false), m_further{0, 0, 0, 0, 0, 0}
{
}

PptBulletStyle& PptBulletStyle::operator=(const PptBulletStyle& other)
{
    // m_extensionRead is deliberately not copied; the copy constructor relies on this assignment
    // for all the other fields, so a new field has to be added here.
    m_lowMask = other.m_lowMask;
    m_mask = other.m_mask;
    m_pictureIndex = other.m_pictureIndex;
    m_numberedFlag = other.m_numberedFlag;
    m_scheme = other.m_scheme;
    m_startNumber = other.m_startNumber;
    for (uint32_t i = 0; i < FurtherCount; ++i)
        m_further[i] = other.m_further[i];
    return *this;
}

void PptBulletStyle::merge(const PptBulletStyle& src)
{
    if (src.m_mask & PictureDefined)
        m_pictureIndex = src.m_pictureIndex;
    if (src.m_mask & NumberedDefined)
        m_numberedFlag = src.m_numberedFlag;
    if (src.m_mask & SchemeDefined)
    {
        m_scheme = src.m_scheme;
        m_startNumber = src.m_startNumber;
    }
    // Taken whatever src's mask says. The low mask and the other further values of this style stay
    // as they were.
    m_further[0] = src.m_further[0];
    m_mask = static_cast<uint16_t>(m_mask | src.m_mask);
}

bool PptBulletStyle::isGraphical() const
{
    // A picture index given alone (as LibreOffice writes it) is a picture
    // bullet too: only numbering turned on makes it a number.
    const bool numbered = (m_mask & NumberedDefined) && (m_numberedFlag & 1);
    return !numbered && (m_mask & PictureDefined) && m_pictureIndex >= 0;
}

void PptBulletStyle::getGraphicalBulletString(uint16_t& character) const
{
    // isGraphical has ruled out a negative index, so the remainder is a valid position; index 23
    // picks entry 3, the plus sign.
    if (isGraphical())
        character = DEFAULT_BULLETS[m_pictureIndex % 20];
}

void PptBulletStyle::getListBulletString(int16_t index, CsString& out) const
{
    out.clear();
    if (!(m_mask & NumberedDefined) || !(m_numberedFlag & 1) || index < 0)
        return;
    // The sum is cut to 16 bits. A result with the top bit set is folded into 1 to 2048: start -1
    // at index 0 gives 0xFFFF, which becomes 0x07FF + 1 = 2048.
    uint16_t n = static_cast<uint16_t>(m_startNumber + index);
    if (n & 0x8000u)
        n = static_cast<uint16_t>((n & 0x07FFu) + 1u);
    const char* text = NUMBERED_TEMPLATE[static_cast<uint32_t>(m_scheme) & 0xFu];
    // Scheme 5 has the template "i)", so number 4 gives "iv)". The bracket makes an empty piece
    // and is copied as it is.
    for (const char* p = text; *p; ++p)
    {
        Piece piece;
        switch (*p)
        {
        case '1':
            piece.decimal(n);
            break;
        case 'a':
        case 'A':
            piece.letters(n, *p);
            break;
        case 'i':
        case 'I':
            piece.roman(n, *p == 'I');
            break;
        default:
            break;
        }
        // A piece replaces its placeholder; an empty one leaves it.
        if (piece.count())
            out.append(piece.units(), piece.count());
        else
            out.append(static_cast<unsigned short>(static_cast<unsigned char>(*p)));
    }
}
