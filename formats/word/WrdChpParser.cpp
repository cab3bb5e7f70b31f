/*
 * Turns Word's binary character modifiers (sprms) into settings on a WrdCharacterProperties object
 * or a WrdStyle. applyGrpprl walks a packed group and a visitor hands the character modifiers to
 * applySprm, which checks the operand length and then switches on the opcode. An optional
 * companion object is updated alongside the target for a few properties, so that a later majority
 * modifier can compare against it. Majority modifiers carry a group of their own and lead back
 * into applyGrpprl with a scratch object. The style overload reuses the same path and adds one
 * modifier that fills separate property sets for parts of a table style. Modifiers take effect in
 * the order they are met, and several cases depend on what earlier ones left in the target.
 */
#include "formats/word/WrdChpParser.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStyle.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

typedef WrdCharacterProperties::PropertyModifierEnums Toggle;

// Reads two bytes, low byte first, at any alignment: 34 12 gives 0x1234. The caller must have made
// sure that both bytes exist.
uint16_t word(const unsigned char* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// Reads four bytes, low byte first, as a signed number: FE FF FF FF gives -2. Each byte is widened
// to uint32_t before its shift, so a top byte of 0x80 or more is not shifted into the sign bit of
// an int.
int32_t dword(const unsigned char* at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

// Passes each character modifier of a group to the parser.
class ChpVisitor : public WrdSprmVisitor
{
public:
    // Keeps references only, so the parser and target must outlive the visitor. The companion may
    // be null.
    ChpVisitor(const WrdChpParser& parser, WrdCharacterProperties& target, WrdCharacterProperties* companion)
        : m_parser(parser), m_target(target), m_companion(companion)
    {
    }
    void visitSprm(const WrdProperty::SPRM& sprm, const unsigned char* operand, uint32_t size) override
    {
        // A group may mix modifiers of several kinds. Others are skipped here because applySprm
        // throws on anything but a character modifier.
        if (sprm.sgc != WrdProperty::eCharacterSPRM)
            return;
        // Clamped rather than just cast: a size of 70000 becomes 65535, where a plain cast would
        // wrap it to 4464 and make a long operand look short. applySprm overwrites this local copy
        // with the size it needs, and the visitor has no use for that value.
        unsigned short available = static_cast<unsigned short>(size > 0xFFFFu ? 0xFFFFu : size);
        m_parser.applySprm(m_target, m_companion, sprm, operand, available);
    }

private:
    const WrdChpParser& m_parser;
    WrdCharacterProperties& m_target;
    WrdCharacterProperties* m_companion;
};

} // namespace

// Applies the modifiers of a packed group in sequence, so a later one can overwrite or depend on
// an earlier one. The visitor lives only for this call, and the result is whatever walkGrpprl
// reports. Majority modifiers and table style parts come through here too, with a null companion.
bool WrdChpParser::applyGrpprl(WrdCharacterProperties& target, WrdCharacterProperties* companion,
                               const unsigned char* group, uint32_t length) const
{
    ChpVisitor visitor(*this, target, companion);
    return walkGrpprl(group, length, visitor);
}

// Applies one character modifier. On entry size is the number of bytes available at operand; on
// return it is the number the modifier needs. Unknown opcodes change nothing but still report
// their size. A modifier of another kind throws 2002 and a null operand throws 1004, both before
// size or target is touched.
void WrdChpParser::applySprm(WrdCharacterProperties& target, WrdCharacterProperties* companion,
                             const WrdProperty::SPRM& sprm, const unsigned char* operand, unsigned short& size) const
{
    if (sprm.sgc != WrdProperty::eCharacterSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    // Stored before the length test, so a short operand still reports its full size. With 1 byte
    // available and 2 needed, size comes back as 2 and the target is unchanged.
    size = static_cast<unsigned short>(need);
    if (need > available)
        return;
    // A variable operand may be empty: nothing is read then.
    const unsigned char b = need != 0 ? operand[0] : 0;
    // The raw byte is kept as the toggle, so values relative to the style, such as 0x80 and 0x81,
    // reach the target unresolved. Only the companion receives the absolute result.
    const Toggle t = static_cast<Toggle>(b);
    // Toggles whose companion follows the target through the toggle arithmetic.
#define ZV_RESOLVED_TOGGLE(opcode, name)                                                                               \
    case opcode:                                                                                                       \
        target.set##name(t);                                                                                           \
        if (companion)                                                                                                 \
            companion->set##name(WrdCharacterProperties::resolveToAbsolute(companion->get##name(), t));                \
        return;
    // The top three bits of an opcode encode its operand size, for example two bytes for 0x4xxx
    // and four for 0x6xxx. Those cases read without a further check, since need has already been
    // compared with available. The 0xCA opcodes have a variable length, so they test need
    // themselves before reading fixed positions.
    switch (sprm.opcode) {
    case 0x0800:
        target.setRevisionMarkDelete(t);
        return;
    case 0x0801:
        target.setRevisionMark(t);
        return;
    case 0x0802:
        target.setFieldVanish(t);
        return;
    // Plain flags, unlike toggles, are on only for the byte 1. Any other value, 0x80 included, is
    // stored as off.
    case 0x0806:
        target.setData(b == 1);
        return;
    case 0x080A:
        target.setOle2(b == 1);
        return;
    case 0x0811:
        target.setHiddenInWebView(b == 1);
        return;
        ZV_RESOLVED_TOGGLE(0x0835, Bold)
        ZV_RESOLVED_TOGGLE(0x0836, Italic)
        ZV_RESOLVED_TOGGLE(0x0837, Strikethrough)
        ZV_RESOLVED_TOGGLE(0x0838, Outline)
        ZV_RESOLVED_TOGGLE(0x0839, Shadow)
        ZV_RESOLVED_TOGGLE(0x083A, SmallCaps)
        ZV_RESOLVED_TOGGLE(0x083B, Caps)
    case 0x083C:
        // 0xFF is folded into eOn here; other bytes pass through as ordinary toggles.
        target.setHidden(b == 0xFF ? WrdCharacterProperties::eOn : t);
        return;
    case 0x0854:
        target.setEngraved(t);
        return;
    case 0x0855:
        target.setSpecialCharacter(b == 1);
        return;
    case 0x0856:
        target.setEmbeddedObject(b == 1);
        return;
    case 0x0858:
        target.setEmbossed(t);
        return;
    case 0x085A:
        target.setRightToLeft(t);
        return;
    case 0x085B:
        warn("Unimplemented sprm code 0x085B\n");
        return;
    case 0x085C:
        target.setBoldBi(t);
        return;
    case 0x085D:
        target.setItalicBi(t);
        return;
    case 0x0868:
        target.setUsePageSetupLinePitch(b & 1u);
        return;
    case 0x0875:
        target.setNoProof(b == 1);
        return;
    case 0x2859:
        target.setTextAnimation(static_cast<TextAnimationEnums>(b));
        return;
    case 0x286F:
        target.setCharacterTypeIDHint(b);
        return;
    case 0x2879:
        target.setLineBreak(static_cast<LineBreakEnums>(b));
        return;
    case 0x287D:
        warn("Unimplemented sprm code 0x287D\n");
        return;
    case 0x287E:
        warn("Unimplemented sprm code 0x287E\n");
        return;
    case 0x287F:
    case 0x2880:
        warn("Unimplemented sprm code 0x287F or 0x2880\n");
        return;
    case 0x2A0C:
        target.setHighlightColor97(static_cast<Word97ColorEnums>(b));
        // Derived from the colour just stored, so the two stay in step: colour 0 means no
        // highlight, and anything else switches it on.
        target.setHighlighted(target.getHighlightColor97() != 0);
        return;
    case 0x2A32:
        // Stores explicit off, none and automatic values instead of clearing the properties, so
        // they count as set in the target. Fonts and sizes are left alone.
        target.setBold(WrdCharacterProperties::eOff);
        target.setItalic(WrdCharacterProperties::eOff);
        target.setOutline(WrdCharacterProperties::eOff);
        target.setStrikethrough(WrdCharacterProperties::eOff);
        target.setShadow(WrdCharacterProperties::eOff);
        target.setSmallCaps(WrdCharacterProperties::eOff);
        target.setCaps(WrdCharacterProperties::eOff);
        target.setHidden(WrdCharacterProperties::eOff);
        target.setUnderline(eUnderlineNone);
        target.setColor97(eWord97Auto);
        return;
    case 0x2A33:
        target.setUseParagraphStylesProperties(b == 1);
        return;
    case 0x2A34:
        target.setEmphasisMark(static_cast<EmphasisMarkEnums>(b));
        return;
    case 0x2A3E:
        target.setUnderline(static_cast<UnderlineEnums>(b));
        if (companion)
            companion->setUnderline(static_cast<UnderlineEnums>(b));
        return;
    case 0x2A42:
        target.setColor97(static_cast<Word97ColorEnums>(b));
        if (companion)
            companion->setColor97(static_cast<Word97ColorEnums>(b));
        return;
    case 0x2A44:
        warn("Unimplemented sprm code 0x2A44\n");
        return;
    case 0x2A46:
        warn("Unimplemented sprm code 0x2A46\n");
        return;
    case 0x2A48:
        target.setSuperSubscript(static_cast<SuperSubscriptEnums>(b));
        return;
    case 0x2A53:
        target.setDoubleStrikethrough(b == 1);
        return;
    case 0x2A83:
        target.setRevisionProperties(b & 1u);
        return;
    case 0x2A90:
        target.setXmlTag(b);
        return;
    case 0x4804:
        target.setIndexToAuthorIDOfRevisionEdit(word(operand));
        return;
    case 0x4807:
        target.setIndexToStringsForReasons(word(operand));
        return;
    case 0x4845:
        // The position is signed, so the word goes through int16_t: 0xFFFA is stored as -6, not
        // 65530.
        target.setCharacterPosition(static_cast<int16_t>(word(operand)));
        return;
    case 0x484B:
        target.setKerning(word(operand));
        return;
    case 0x484E:
        // Two separate bytes rather than one word: the rule comes first, then the character it
        // uses.
        target.setHyphenationRule(static_cast<HyphenationRuleEnums>(operand[0]));
        target.setHyphenationChangeCharacter(operand[1]);
        return;
    case 0x4852:
        target.setCharacterScale(word(operand));
        return;
    case 0x485F:
        target.setLanguageIDForBiText(static_cast<LanguageIDEnums>(word(operand)));
        return;
    case 0x4863:
        // 0xFFFF stands for no author here, and an index set earlier is kept.
        if (word(operand) != 0xFFFF)
            target.setIndexToAuthorIDOfRevisionDelete(word(operand));
        return;
    case 0x4866:
        parseSHD80(target.getShadingReference(), operand, need);
        return;
    case 0x4867:
        target.setIndexToStringsForReasonsOfDeletion(word(operand));
        return;
    case 0x486B:
        target.setCodePageForPreUnicodeFiles(static_cast<CharacterEncodingEnums>(word(operand)));
        return;
    case 0x486D:
    case 0x4873:
        target.setLanguageIDForDefaultText(static_cast<LanguageIDEnums>(word(operand)));
        return;
    case 0x486E:
    case 0x4874:
    {
        // The forms are noted once 0x486E is met (0x4874 alone is what a
        // language set without them is written as).
        const auto& f = target.getOverridden();
        // Bit 2 records that 0x486E was met and bit 1 that 0x4874 was. With 0x486E first the value
        // is 2, and a following 0x4874 makes it 3. With 0x4874 first only the language is set, and
        // 0x486E then finds that language and stores 2 | 1 = 3. This must run before the language
        // is stored below, or a lone 0x486E would look like both.
        if (sprm.opcode == 0x486E)
            target.setFarEastLanguageForms(static_cast<uint8_t>(
                2u | (f.FarEastLanguageForms ? target.getFarEastLanguageForms()
                                             : (f.LanguageIDForFarEastAsianText ? 1u : 0u))));
        else if (f.FarEastLanguageForms)
            target.setFarEastLanguageForms(static_cast<uint8_t>(target.getFarEastLanguageForms() | 1u));
        target.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(word(operand)));
        return;
    }
    case 0x4888:
        target.setListCharacterPictureBullet(word(operand) != 0);
        return;
    case 0x4A30:
        target.setStyleIndex(word(operand));
        return;
    case 0x4A43:
        target.setFontSize(word(operand));
        if (companion)
            companion->setFontSize(word(operand));
        return;
    case 0x4A4D: {
        const int16_t percent = static_cast<int16_t>(word(operand));
        target.setFontSize(percent < 0 ? 0 : static_cast<uint16_t>(percent / 100));
        warn("Do not understand how percentage number is stored yet for CHP SPRM 0x4A4D which applies to font "
             "size");
        return;
    }
    case 0x4A4F:
        target.setFontIndexForASCIIText(word(operand));
        if (companion)
            companion->setFontIndexForASCIIText(word(operand));
        return;
    case 0x4A50:
        target.setFontIndexForFarEastAsianText(word(operand));
        return;
    case 0x4A51:
        target.setFontIndexForOtherText(word(operand));
        if (companion)
            companion->setFontIndexForOtherText(word(operand));
        return;
    case 0x4A5E:
        target.setFontIndexForBiText(word(operand));
        return;
    case 0x4A61:
        target.setFontSizeForBiText(word(operand));
        return;
    case 0x6805:
        parseBuffer(target.getRevisionEditReference(), operand, need);
        return;
    case 0x680E:
        // The same opcode fills a different field depending on the version. For newer files the
        // flag is also set to false, which lets a later 0x6A03 see that the object location was
        // given separately.
        if (wordVersion >= eWord2002) {
            target.setOffsetToOLEObjectData(dword(operand));
            target.setOLEObjectDataFromPictureLocation(false);
        } else
            target.setOffsetToOLE1Object(dword(operand));
        return;
    case 0x6864:
        parseBuffer(target.getRevisionDeleteReference(), operand, need);
        return;
    case 0x6865:
        parseBRC80(target.getBorderReference(), operand, need);
        return;
    case 0x6870:
        parseBuffer(target.getColorReference(), operand, need);
        return;
    case 0x6877:
        parseBuffer(target.getUnderlineColorReference(), operand, need);
        return;
    case 0x6887:
        target.setCharPositionOfPictureBulletInBookmark(dword(operand));
        return;
    case 0x6A03: {
        const int32_t value = dword(operand);
        // An object location of its own (read before) keeps being written.
        const bool own = target.getOverridden().OffsetToOLEObjectData && !target.isOLEObjectDataFromPictureLocation();
        // own has to be worked out before the setters below, because they mark the object offset
        // as set. After a 0x680E in a newer file own is true and the flag stays false. After an
        // earlier 0x6A03 the flag is already true, so own is false and it stays true.
        target.setOLEObjectDataFromPictureLocation(!own);
        // One value serves as picture, form field and object location, since the modifier alone
        // does not tell which applies. The special character flag set with them marks the text as
        // a placeholder.
        target.setOffsetToPictureData(value);
        target.setOffsetToFormFieldData(value);
        target.setObjectIDForOLE2(static_cast<uint32_t>(value));
        target.setOffsetToOLEObjectData(value);
        target.setSpecialCharacter(1);
        return;
    }
    case 0x6A09:
        // The four bytes are two words: the font index, then the character in that font.
        target.setFontIndexForSymbol(word(operand));
        target.setSymbolCharacter(word(operand + 2));
        return;
    case 0x6A12:
        warn("Unimplemented sprm code 0x6A12\n");
        return;
    case 0x8840:
        target.setSpaceAfterEachChar(static_cast<int16_t>(word(operand)));
        return;
    case 0xCA13:
        warn("Unimplemented sprm code 0xCA13 relating to threading authors\n");
        return;
    case 0xCA31: {
        if (need < 7)
            return;
        // Remaps the current style index through a table in the operand, so it relies on the index
        // set by earlier modifiers. With first 10, last 14 and style 12, entry is 6 + 2 * (12 - 10
        // - 1) = 8, and bytes 8 and 9 give the new index. A style outside the range, or an entry
        // past the end of the operand, leaves the index as it is.
        const uint16_t first = word(operand + 2), last = word(operand + 4);
        const uint16_t style = target.getStyleIndex();
        if (style > first && style <= last) {
            const uint32_t entry = 6u + 2u * (static_cast<uint32_t>(style) - first - 1u);
            if (entry + 2 <= need) {
                target.setStyleIndex(word(operand + entry));
                warn("Need to apply CHPXs in rgstd entries.");
            }
        }
        return;
    }
    case 0xCA47:
    case 0xCA4C:
        // The operand is itself a group of modifiers, so the whole of it is passed on with its
        // length.
        applyCMajoritySPRM(target, companion, operand, static_cast<unsigned short>(need));
        return;
    case 0xCA49:
        if (need >= 2)
            target.setFontSize(word(operand));
        return;
    case 0xCA4A:
        if (need >= 2) {
            const uint16_t value = word(operand);
            // Keeps the size between 8 and 32766: 5 becomes 8 and 40000 becomes 32766.
            target.setFontSize(value < 8 ? 8 : value > 32766 ? 32766 : value);
        }
        return;
    case 0xCA57:
        if (need < 7)
            return;
        // Byte 0 is the flag, bytes 1 and 2 the author index, and bytes 3 to 6 the date and time.
        // A zero flag switches the mark off without touching author or date.
        if (b == 0) {
            target.setRevisionProperties(0);
        } else {
            // Seven bytes of 0xFF count as an empty record and change nothing. A single differing
            // byte is enough for the record to be stored.
            bool allOnes = true;
            for (int i = 0; i < 7; ++i)
                allOnes = allOnes && operand[i] == 0xFF;
            if (!allOnes) {
                target.setRevisionProperties(b);
                target.setIndexToAuthorIDOfRevisionProperties(word(operand + 1));
                parseBuffer(target.getRevisionPropertiesDateTimeReference(), operand + 3, 4);
            }
        }
        return;
    case 0xCA62:
        if (need < 1)
            return;
        // Here a zero first byte removes the list number revision attributes altogether, and one
        // byte is enough for that. Setting them takes at least seven bytes, for the flag, author
        // and date.
        if (b == 0) {
            target.clearListNumberRevisionAttributes();
        } else if (need >= 7) {
            target.setRevisionListNumber(1);
            target.setIndexToAuthorIDOfRevisionListNumber(word(operand + 1));
            parseBuffer(target.getRevisionListNumberDateTimeReference(), operand + 3, 4);
            if (need >= 39) {
                CsString& text = target.getRevisionListNumberTextReference();
                text.clear();
                for (uint32_t i = 7; i < 39; ++i)
                    text.append(static_cast<unsigned short>(operand[i]));
            }
        }
        return;
    case 0xCA71:
        // Writes to the same shading object as the shorter 0x4866 form, so when both are present
        // the order in the group matters. Operands under 10 bytes are ignored.
        if (need >= 10)
            parseBuffer(target.getShadingReference(), operand, need);
        return;
    case 0xCA72:
        // The longer border form, written to the same border object as 0x6865. Operands under 8
        // bytes are ignored.
        if (need >= 8)
            parseBuffer(target.getBorderReference(), operand, need);
        return;
    case 0xCA76:
        if (need >= 8) {
            target.setFitTextWidth(dword(operand));
            target.setFitTextID(dword(operand + 4));
        }
        return;
    case 0xCA78:
        if (need < 4)
            return;
        // The first byte selects how the rest is read: 1 uses three further bytes for horizontal
        // text in a vertical line, 2 uses one for two lines in one. Other values only log a
        // warning.
        if (b == 1) {
            target.setTatenakayoko(1);
            target.setFitTextFE(operand[1] == 0x10);
            target.setTatenakayokoNewLineState(operand[2] & 1u);
            target.setTatenakayokoID(operand[3]);
        } else if (b == 2) {
            target.setWarichu(1);
            target.setWarichuBracket(static_cast<WarichuBracketEnums>(operand[1]));
        } else {
            warn("Unknown type in SPRM 0xCA78 relating to Far East layout");
        }
        return;
    case 0xCA7C:
        if (need >= 8) {
            CsColour from, to;
            parseBuffer(from, operand, 4);
            parseBuffer(to, operand + 4, 4);
            // A conditional replacement: the colour changes to the second value only if it
            // currently equals the first. It therefore has to come after the modifier that set the
            // colour.
            if (target.getColor() == from)
                target.getColorReference() = to;
        }
        return;
    case 0xCA89:
        if (need >= 7) {
            // Same layout as 0xCA57, but only bit 0 of the flag counts, and author and date are
            // stored even when the flag is 0. There is no special case for a record of all 0xFF.
            target.setRevisionProperties(b & 1u);
            target.setIndexToAuthorIDOfRevisionProperties(word(operand + 1));
            parseBuffer(target.getRevisionPropertiesDateTimeReference(), operand + 3, 4);
        }
        return;
    case 0xEA08:
        warn("Unimplemented sprm code 0xEA08\n");
        return;
    case 0xEA3F:
        // The operand names a font size by a scheme not understood here; the
        // size is left as it is rather than hiding the text.
        if (need >= 2 && (operand[1] & ~1u) != 0)
            warn("Incomplete implementation of 0xEA3F CHP SPRM!");
        if (need >= 1)
            warn("Incomplete implementation of 0xEA3F CHP SPRM!");
        return;
    default:
        return;
    }
#undef ZV_RESOLVED_TOGGLE
}

// Applies the nested group to a scratch object, then compares the result property by property with
// a reference. A match clears the property in both target and reference. Otherwise toggles,
// underline and the two colours are taken over if the group set them, while the two fonts and the
// font size stay as they are. Properties outside these lists are ignored even if the group sets
// them.
void WrdChpParser::applyCMajoritySPRM(WrdCharacterProperties& target, WrdCharacterProperties* companion,
                                      const unsigned char* operand, unsigned short size) const
{
    if (!operand)
        throw CsException(1004);
    // Cloning gives an object of the target's own kind, and the reset drops the copied values, so
    // that what is set afterwards comes from the group.
    std::unique_ptr<WrdCharacterProperties> scratch(target.clone());
    scratch->reset();
    applyGrpprl(*scratch, nullptr, operand, size);
    std::unique_ptr<WrdCharacterProperties> own;
    WrdCharacterProperties* reference = companion;
    // Without a companion the comparison runs against a freshly reset object. Changes made to it
    // below are lost when own goes out of scope, which spares the code a null check at each step.
    if (!reference) {
        own.reset(target.clone());
        own->reset();
        reference = own.get();
    }
    // Tells a value the group really set from one that scratch merely reports by default. The
    // second branch of the macros relies on this.
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& set = scratch->getOverridden();
// A match clears the property even if the group never mentions it, because the set flag is tested
// only when the values differ. If they differ and the group is silent, both objects keep what they
// have. Otherwise the target gets the raw toggle, and the reference gets it resolved against its
// previous value.
#define ZV_MAJORITY_TOGGLE(name)                                                                                       \
    if (scratch->get##name() == reference->get##name()) {                                                              \
        target.clear##name();                                                                                          \
        reference->clear##name();                                                                                      \
    } else if (set.name) {                                                                                             \
        target.set##name(scratch->get##name());                                                                        \
        reference->set##name(WrdCharacterProperties::resolveToAbsolute(reference->get##name(), scratch->get##name())); \
    }
    ZV_MAJORITY_TOGGLE(Bold)
    ZV_MAJORITY_TOGGLE(Italic)
    ZV_MAJORITY_TOGGLE(Strikethrough)
    ZV_MAJORITY_TOGGLE(Outline)
    ZV_MAJORITY_TOGGLE(Shadow)
    ZV_MAJORITY_TOGGLE(SmallCaps)
    ZV_MAJORITY_TOGGLE(Caps)
#undef ZV_MAJORITY_TOGGLE
#define ZV_MAJORITY_CLEAR(name)                                                                                        \
    if (scratch->get##name() == reference->get##name()) {                                                              \
        target.clear##name();                                                                                          \
        reference->clear##name();                                                                                      \
    }
    ZV_MAJORITY_CLEAR(FontIndexForASCIIText)
    ZV_MAJORITY_CLEAR(FontIndexForOtherText)
    ZV_MAJORITY_CLEAR(FontSize)
#undef ZV_MAJORITY_CLEAR
#define ZV_MAJORITY_VALUE(name)                                                                                        \
    if (scratch->get##name() == reference->get##name()) {                                                              \
        target.clear##name();                                                                                          \
        reference->clear##name();                                                                                      \
    } else if (set.name) {                                                                                             \
        target.set##name(scratch->get##name());                                                                        \
        reference->set##name(scratch->get##name());                                                                    \
    }
    ZV_MAJORITY_VALUE(Underline)
    ZV_MAJORITY_VALUE(Color97)
#undef ZV_MAJORITY_VALUE
    if (scratch->getColor() == reference->getColor()) {
        // Follows the same three-way rule as the value macro, but is written out because the
        // colour is assigned through a reference accessor instead of a setter.
        target.clearColor();
        reference->clearColor();
    } else if (set.Color) {
        target.getColorReference() = scratch->getColor();
        reference->getColorReference() = scratch->getColor();
    }
}

// Applies one character modifier to a style, with the same checks and the same use of size as the
// other overload. Opcode 0xCA85 carries a mask and a nested group for parts of a table style;
// other opcodes go to the resolved character properties of the style.
void WrdChpParser::applySprm(WrdStyle& style, const WrdProperty::SPRM& sprm, const unsigned char* operand,
                             unsigned short& size, const WrdObjectFactory* factory) const
{
    if (sprm.sgc != WrdProperty::eCharacterSPRM)
        throw CsException(2002);
    if (!operand)
        throw CsException(1004);
    if (sprm.opcode != 0xCA85) {
        WrdCharacterProperties& target = style.getResolvedCharPropsReference();
        applySprm(target, nullptr, sprm, operand, size);
        // Runs after each modifier, so revision marks do not stay in the style whichever opcode
        // brought them.
        target.clearAllRevisionAttributes();
        return;
    }
    const uint32_t available = size;
    const uint32_t need = WrdProperty::getSizeOfSPRMParameter(sprm);
    size = static_cast<unsigned short>(need);
    // The mask alone takes two bytes, so anything shorter is dropped. Exactly two bytes pass and
    // give an empty group.
    if (need > available || need < 2)
        return;
    const uint16_t mask = word(operand);
    // Bit n of the mask selects table part n, so a mask of 0x0005 fills parts 0 and 2. Parts whose
    // bit is clear keep what the style already has.
    for (int32_t part = 0; part < WrdStyle::kTableParts; ++part) {
        if (!(mask & (1u << part)))
            continue;
        // Each selected part needs an object of its own, because the style takes it over. The
        // group is therefore applied afresh for each part.
        std::unique_ptr<WrdCharacterProperties> set(
            makeWrdObject<WrdCharacterProperties>(factory, eWrdCharacterProperties));
        applyGrpprl(*set, nullptr, operand + 2, need - 2);
        set->clearAllRevisionAttributes();
        style.takeCharProps(static_cast<WrdStyle::TablePartEnums>(part), set.get());
        // set stays the owner until takeCharProps has returned. Releasing it then gives up the
        // pointer without deleting the object, which now belongs to the style.
        set.release();
    }
}
