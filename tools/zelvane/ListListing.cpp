/*
 * Prints a document's list definitions and then the overrides that refer to them, as indented text
 * lines. Definitions and overrides describe a level through the same levelText, which continues a
 * line its caller has begun and ends it. An override's lsid is matched by eye with a definition's;
 * nothing here looks it up.
 */
#include "tools/zelvane/ListListing.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/WordPropertyText.h"

#include <vector>

namespace zelvane {

namespace {


// Units 0 to 8 stand for the number of a level and are shown one higher, so the units 0 . 1 ) come
// out as %1.%2). The other units are gathered and converted as a run, which keeps the two halves
// of a surrogate pair together.
std::string numberText(const WrdListLevelFormat& level)
{
    std::vector<unsigned short> units;
    std::string out;
    const unsigned short* text = level.getNumberText();
    for (uint16_t i = 0; i < level.getNumberTextLength(); ++i) {
        if (text[i] < 9) {
            if (!units.empty()) {
                out += ORX::ToUtf8(units.data(), static_cast<uint32_t>(units.size()));
                units.clear();
            }
            out += "%" + std::to_string(text[i] + 1);
        } else {
            units.push_back(text[i]);
        }
    }
    // Writes the text after the last placeholder, the closing bracket in the example above.
    if (!units.empty())
        out += ORX::ToUtf8(units.data(), static_cast<uint32_t>(units.size()));
    return out;
}

// The indent goes before the property lines only, as the first line is already begun. A level
// whose properties give empty text gets no pap or chp line.
void levelText(std::string& out, const std::string& indent, const WrdListLevelFormat& l)
{
    out += " start=" + std::to_string(l.startAt) + " nfc=" + std::to_string(l.numberFormat) +
           " jc=" + std::to_string(l.alignment) + " follow=" + std::to_string(l.followCharacter) +
           " legal=" + std::to_string(l.legal) + " noRestart=" + std::to_string(l.noRestart) +
           " restartLimit=" + std::to_string(l.restartLimit) + " indentSav=" + std::to_string(l.indentSaved) +
           " text=\"" + numberText(l) + "\"\n";
    const std::string pap = zelvane::paragraphPropertiesText(l.getParagraphProperties());
    if (!pap.empty())
        out += indent + "pap " + pap + "\n";
    const std::string chp = zelvane::characterPropertiesText(l.getCharacterProperties());
    if (!chp.empty())
        out += indent + "chp " + chp + "\n";
}

} // namespace

std::string listFormatsText(const WrdListFormatTable& lists, const WrdListFormatOverrideTable& overrides)
{
    std::string out = "lists=" + std::to_string(lists.count()) + "\n";
    for (uint32_t i = 0; i < lists.count(); ++i) {
        const WrdListFormat& list = *lists.getList(i);
        out += "list=" + std::to_string(i) + " lsid=" + std::to_string(list.listID) +
               " template=" + std::to_string(list.templateCode) + " simple=" + std::to_string(list.simpleList) +
               " style=" + std::to_string(list.styleIndex) + " levelStyles=";
        // Runs over the fixed maximum of levels, so a simple list prints as many level styles as a
        // full one.
        for (uint8_t k = 0; k < WrdListFormat::s_bMaxNumberOfLevels; ++k)
            out += (k ? "," : "") + std::to_string(list.getParagraphStyleIndex(k));
        // The printed count is the list's levelCount, but the loop below goes by the levels held,
        // so a count that differs from them cannot send getListLevel past the end.
        out += " levels=" + std::to_string(list.levelCount) + "\n";
        for (uint32_t k = 0; k < list.getNumberOfLevelsHeld(); ++k) {
            out += "  level=" + std::to_string(k);
            levelText(out, "    ", *list.getListLevel(static_cast<uint8_t>(k)));
        }
    }
    out += "overrides=" + std::to_string(overrides.count()) + "\n";
    for (uint32_t i = 0; i < overrides.count(); ++i) {
        const WrdListFormatOverride& o = overrides.getFormatOverride(i);
        // Overrides are shown from 1, index 0 as override=1, because Word paragraphs name their
        // override by a one-based number and use 0 for no list.
        out += "override=" + std::to_string(i + 1) + " lsid=" + std::to_string(o.listID) +
               " levels=" + std::to_string(o.getLevelOverrideCount()) + "\n";
        for (uint32_t k = 0; k < o.getLevelOverrideCount(); ++k) {
            const WrdListLevelFormatOverride& l = o.getListLevelFormatOverride(static_cast<uint8_t>(k));
            out += "  lvl=" + std::to_string(l.level) + " startAt=" + std::to_string(l.startAt) +
                   " overridesStart=" + std::to_string(l.startAtFlag) +
                   " formatting=" + std::to_string(l.getFormatting());
            // The flag may be set with no level format present, so both are tested. levelText ends
            // the line itself; the other branch has to do it here.
            if (l.getFormatting() && l.getListLevelFormat())
                levelText(out, "    ", *l.getListLevelFormat());
            else
                out += "\n";
        }
    }
    return out;
}

} // namespace zelvane
