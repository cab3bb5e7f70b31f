/*
 * Answers three questions about built-in styles from fixed tables: which identifier a name stands
 * for, what type that style has, and which slot it holds. The position of a name in the main array
 * is its identifier, so the array, the case labels in typeOf and slotOf and the second names all
 * depend on that order. A caller normally turns a name into an identifier first and passes that
 * on; -1, the answer for an unknown name, is accepted by the other two.
 */
#include "formats/word/WrdBuiltInStyles.h"

#include <cstring>

namespace {

// The English names, by identifier. A few identifiers have a second name,
// the one the package format gives them.
const char* const kNames[WrdBuiltInStyles::kNamedStyles] = {
    "Normal", "heading 1", "heading 2", "heading 3", "heading 4", "heading 5", "heading 6", "heading 7",
    "heading 8", "heading 9", "index 1", "index 2", "index 3", "index 4", "index 5", "index 6", "index 7",
    "index 8", "index 9", "toc 1", "toc 2", "toc 3", "toc 4", "toc 5", "toc 6", "toc 7", "toc 8", "toc 9",
    "Normal Indent", "footnote text", "annotation text", "header", "footer", "index heading", "caption",
    "table of figures", "envelope address", "envelope return", "footnote reference", "annotation reference",
    "line number", "page number", "endnote reference", "endnote text", "table of authorities", "macro",
    "toa heading", "List", "List Bullet", "List Number", "List 2", "List 3", "List 4", "List 5", "List Bullet 2",
    "List Bullet 3", "List Bullet 4", "List Bullet 5", "List Number 2", "List Number 3", "List Number 4",
    "List Number 5", "Title", "Closing", "Signature", "Default Paragraph Font", "Body Text", "Body Text Indent",
    "List Continue", "List Continue 2", "List Continue 3", "List Continue 4", "List Continue 5",
    "Message Header", "Subtitle", "Salutation", "Date", "Body Text First Indent", "Body Text First Indent 2",
    "Note Heading", "Body Text 2", "Body Text 3", "Body Text Indent 2", "Body Text Indent 3", "Block Text",
    "Hyperlink", "FollowedHyperlink", "Strong", "Emphasis", "Document Map", "Plain Text", "E-mail Signature",
    "HTML Top of Form", "HTML Bottom of Form", "Normal (Web)", "HTML Acronym", "HTML Address", "HTML Cite",
    "HTML Code", "HTML Definition", "HTML Keyboard", "HTML Preformatted", "HTML Sample", "HTML Typewriter",
    "HTML Variable", "Table Normal", "annotation subject", "No List", "Outline List 1", "Outline List 2",
    "Outline List 3", "Table Simple 1", "Table Simple 2", "Table Simple 3", "Table Classic 1", "Table Classic 2",
    "Table Classic 3", "Table Classic 4", "Table Colorful 1", "Table Colorful 2", "Table Colorful 3",
    "Table Columns 1", "Table Columns 2", "Table Columns 3", "Table Columns 4", "Table Columns 5",
    "Table Grid 1", "Table Grid 2", "Table Grid 3", "Table Grid 4", "Table Grid 5", "Table Grid 6",
    "Table Grid 7", "Table Grid 8", "Table List 1", "Table List 2", "Table List 3", "Table List 4",
    "Table List 5", "Table List 6", "Table List 7", "Table List 8", "Table 3D effects 1", "Table 3D effects 2",
    "Table 3D effects 3", "Table Contemporary", "Table Elegant", "Table Professional", "Table Subtle 1",
    "Table Subtle 2", "Table Web 1", "Table Web 2", "Table Web 3", "Balloon Text", "Table Grid", "Table Theme",
};

// Pairs a second name with an identifier that already has a name in the main array.
struct OtherName
{
    int32_t identifier;
    const char* name;
};

const OtherName kOtherNames[] = {
    {92, "z-Top of Form"},
    {93, "z-Bottom of Form"},
    {105, "Normal Table"},
};

// Compares 16-bit characters with an ASCII literal. The lengths are tested first, which keeps the
// index inside the literal, as the given name need not end in a zero.
bool SameName(const uint16_t* name, uint32_t length, const char* english)
{
    if (std::strlen(english) != length)
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        uint16_t a = name[i], b = static_cast<unsigned char>(english[i]);
        // Only A to Z are folded, by adding 32: 'H' (72) becomes 'h' (104). Other characters,
        // accented letters among them, must match exactly.
        if (a >= 'A' && a <= 'Z')
            a = static_cast<uint16_t>(a + 32);
        if (b >= 'A' && b <= 'Z')
            b = static_cast<uint16_t>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

int32_t WrdBuiltInStyles::identifierOfName(const uint16_t* name, uint32_t length)
{
    if (!name || length == 0)
        return -1;
    // The main names are searched before the second ones. "HEADING 1" matches at index 1; "Normal
    // Table" matches nothing here and gets 105 from the second list, the same identifier as "Table
    // Normal".
    for (int32_t i = 0; i < kNamedStyles; ++i)
        if (SameName(name, length, kNames[i]))
            return i;
    for (const OtherName& other : kOtherNames)
        if (SameName(name, length, other.name))
            return other.identifier;
    return -1;
}

uint32_t WrdBuiltInStyles::typeOf(int32_t identifier)
{
    // Keeps the default branch below from calling an unknown identifier a paragraph style, for
    // instance -1 or kUserStyle.
    if (identifier < 0 || identifier >= kNamedStyles)
        return 0;
    switch (identifier) {
    // The character styles are scattered: 96 (HTML Address) and 101 (HTML Preformatted) lie among
    // them but are paragraph styles, so the run cannot be written as a range.
    case 38: case 39: case 40: case 41: case 42: case 65: case 85: case 86: case 87: case 88:
    case 95: case 97: case 98: case 99: case 100: case 102: case 103: case 104:
        return 2;
    case 105: case 154: case 155:
        return 3;
    case 107: case 108: case 109: case 110:
        return 4;
    default:
        // 111 to 152 are the table styles from "Table Simple 1" to "Table Web 3". Balloon Text at
        // 153 is a paragraph style, which is why 154 and 155 are listed separately above.
        return identifier >= 111 && identifier <= 152 ? 3u : 1u;
    }
}

int32_t WrdBuiltInStyles::slotOf(int32_t identifier)
{
    // For Normal and the headings the slot equals the identifier; the three cases below map to
    // slots that differ from theirs.
    if (identifier >= 0 && identifier <= 9)
        return identifier;
    switch (identifier) {
    case 65:
        return 10;
    case 105:
        return 11;
    case 107:
        return 12;
    default:
        return -1;
    }
}
