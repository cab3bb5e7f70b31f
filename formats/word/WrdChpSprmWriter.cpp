/*
 * Turns a character property set into the byte group Word stores for a run: for overridden
 * properties, an opcode followed by its value. One function tests the flags in a fixed order and
 * sends everything through one cursor, which yields the total size at the end. Measuring and
 * writing run the same code, so the set must not change between the two passes. Dates, colours,
 * borders and shading are laid out by the record writer, whose returned sizes move the cursor on.
 */
#include "formats/word/WrdChpSprmWriter.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFileSupport.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdSprmWriter.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

// The flag decides, not the value: an overridden Bold of 0 still goes out, as 0x0835 and a zero
// byte, because it has to switch off a bold that comes from the style. A byte modifier takes 3
// bytes and a word modifier 4, so bold with a font size measures 7.
uint32_t WrdChpSprmWriter::writeSPRMs(const WrdCharacterProperties& p, char* at, bool write, bool)
{
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& f = p.getOverridden();
    WrdGrpprlOut out(at, write);
    // The opcode must go first, since here() then gives the place for the date itself. The size
    // writeBuffer returns is added in both passes, which keeps measuring and writing in step.
    auto dttm = [&](uint16_t opcode, const WrdDateTime& value) {
        out.rawWord(opcode);
        out.add(WrdRecordWriter::writeBuffer(value, out.here(), write));
    };
    auto colour = [&](uint16_t opcode, const CsColour& value) {
        out.rawWord(opcode);
        out.add(WrdRecordWriter::writeBuffer(value, out.here(), write));
    };
    if (f.RevisionMark)
        out.byte(0x0801, p.getRevisionMark());
    if (f.IndexToAuthorIDOfRevisionEdit)
        out.word(0x4804, p.getIndexToAuthorIDOfRevisionEdit());
    if (f.RevisionEdit)
        dttm(0x6805, p.getRevisionEdit());
    // The count given to var has to equal the bytes that follow it, or a reader loses its place in
    // the group: 1 for the flag, 2 for the author and 4 for the date make 7.
    if (f.RevisionProperties) {
        out.var(0xCA57, 7);
        out.rawByte(p.getRevisionProperties());
        out.rawWord(p.getIndexToAuthorIDOfRevisionProperties());
        out.add(WrdRecordWriter::writeBuffer(p.getRevisionPropertiesDateTime(), out.here(), write));
        // The revision flag itself, so that a revision switched off stays off.
        out.byte(0x2A83, p.getRevisionProperties());
    }
    // Flag, author, date and text share one operand, so either override writes them all with their
    // current values.
    if (f.RevisionListNumber || f.IndexToAuthorIDOfRevisionListNumber) {
        const CsString& text = p.getRevisionListNumberText();
        const bool withText = text.m_ulCount != 0;
        // Without text the operand ends after the date, at 7 bytes. With text a field of 32 bytes
        // follows, making 39: a text of 5 characters is padded with 27 zeros, and one longer than
        // 32 is cut.
        out.var(0xCA62, withText ? 39 : 7);
        out.rawByte(p.getRevisionListNumber());
        out.rawWord(p.getIndexToAuthorIDOfRevisionListNumber());
        out.add(WrdRecordWriter::writeBuffer(p.getRevisionListNumberDateTime(), out.here(), write));
        // The number's text, one byte a character, as it is read back.
        for (uint32_t i = 0; withText && i < 32; ++i)
            out.rawByte(i < text.m_ulCount ? text.m_pBuffer[i] : 0u);
    }
    if (f.RevisionMarkDelete)
        out.byte(0x0800, p.getRevisionMarkDelete());
    if (f.RevisionDelete)
        dttm(0x6864, p.getRevisionDelete());
    // The style goes before the formatting below, so that a reader which resets the run to the
    // style here still applies that formatting afterwards.
    if (f.StyleIndex)
        out.word(0x4A30, p.getStyleIndex());
    if (f.Bold)
        out.byte(0x0835, p.getBold());
    if (f.Italic)
        out.byte(0x0836, p.getItalic());
    if (f.Outline)
        out.byte(0x0838, p.getOutline());
    if (f.SmallCaps)
        out.byte(0x083A, p.getSmallCaps());
    if (f.Caps)
        out.byte(0x083B, p.getCaps());
    if (f.Hidden)
        out.byte(0x083C, p.getHidden());
    // A special character's location is written once, with its value, below:
    // a zero location before it would only be overwritten, and one on a
    // special character without a location (a note reference, a field mark)
    // would make it read back as a picture at offset 0.
    const bool located = f.OffsetToPictureData || f.OffsetToFormFieldData || f.ObjectIDForOLE2;
    if (f.Strikethrough)
        out.byte(0x0837, p.getStrikethrough());
    if (f.SpecialCharacter)
        out.byte(0x0855, p.getSpecialCharacter());
    if (f.EmbeddedObject)
        out.byte(0x0856, p.getEmbeddedObject());
    if (f.Shadow)
        out.byte(0x0839, p.getShadow());
    if (f.Lowercase)
        warn("Unimplemented writing of lowercase property\n");
    if (f.Data)
        out.byte(0x0806, p.getData());
    if (f.Ole2)
        out.byte(0x080A, p.getOle2());
    if (f.Embossed)
        out.byte(0x0858, p.getEmbossed());
    if (f.Engraved)
        out.byte(0x0854, p.getEngraved());
    if (f.UseParagraphStylesProperties)
        out.byte(0x2A33, p.getUseParagraphStylesProperties());
    if (f.DoubleStrikethrough)
        out.byte(0x2A53, p.getDoubleStrikethrough());
    if (f.UsePageSetupLinePitch)
        out.byte(0x0868, p.getUsePageSetupLinePitch());
    if (f.BoldBi)
        out.byte(0x085C, p.getBoldBi());
    if (f.ItalicBi)
        out.byte(0x085D, p.getItalicBi());
    if (f.FieldVanish)
        out.byte(0x0802, p.getFieldVanish());
    if (f.RightToLeft)
        out.byte(0x085A, p.getRightToLeft());
    if (f.HiddenInWebView)
        out.byte(0x0811, p.getHiddenInWebView());
    if (f.FitText)
        warn("Unimplemented writing of fit text property\n");
    if (f.FontSize)
        out.word(0x4A43, p.getFontSize());
    // Fonts are written as indexes, one modifier for each kind of text, so they keep their meaning
    // only beside the font table they refer to.
    if (f.FontIndexForASCIIText)
        out.word(0x4A4F, p.getFontIndexForASCIIText());
    if (f.FontIndexForFarEastAsianText)
        out.word(0x4A50, p.getFontIndexForFarEastAsianText());
    if (f.FontIndexForOtherText)
        out.word(0x4A51, p.getFontIndexForOtherText());
    if (f.FontIndexForBiText)
        out.word(0x4A5E, p.getFontIndexForBiText());
    if (f.SpaceAfterEachChar)
        out.word(0x8840, static_cast<uint32_t>(p.getSpaceAfterEachChar()));
    // When both colours are overridden the full colour follows the older one-byte form, so it has
    // the last word with a reader that applies modifiers in order.
    if (f.Color97)
        out.byte(0x2A42, p.getColor97());
    if (f.Color)
        colour(0x6870, p.getColor());
    if (f.CharacterScale)
        out.word(0x4852, p.getCharacterScale());
    // One override gives two modifiers with the same language, 8 bytes in all.
    if (f.LanguageIDForDefaultText) {
        out.word(0x4873, static_cast<uint32_t>(p.getLanguageIDForDefaultText()));
        out.word(0x486D, static_cast<uint32_t>(p.getLanguageIDForDefaultText()));
    }
    if (f.LanguageIDForFarEastAsianText) {
        // The forms value is a mask of which modifiers to write: 1 gives 0x4874, 2 gives 0x486E
        // and 3 gives both. When it is not overridden or is 0, it falls back to 1, so the language
        // is not lost.
        const uint8_t forms = f.FarEastLanguageForms && p.getFarEastLanguageForms() ? p.getFarEastLanguageForms() : 1u;
        if (forms & 1u)
            out.word(0x4874, static_cast<uint32_t>(p.getLanguageIDForFarEastAsianText()));
        if (forms & 2u)
            out.word(0x486E, static_cast<uint32_t>(p.getLanguageIDForFarEastAsianText()));
    }
    if (f.LanguageIDForBiText)
        out.word(0x485F, static_cast<uint32_t>(p.getLanguageIDForBiText()));
    if (f.NoProof)
        out.byte(0x0875, p.getNoProof());
    if (f.EmphasisMark)
        out.byte(0x2A34, p.getEmphasisMark());
    if (f.Undetermined)
        warn("Unimplemented writing of undetermined property\n");
    if (f.SuperSubscript)
        out.byte(0x2A48, p.getSuperSubscript());
    if (f.CharacterTypeIDHint)
        out.byte(0x286F, p.getCharacterTypeIDHint());
    if (f.Underline)
        out.byte(0x2A3E, p.getUnderline());
    // Rule and change character are the two bytes of one operand. Overriding either writes both,
    // the other with its current value, and only the low byte of each is kept.
    if (f.HyphenationRule || f.HyphenationChangeCharacter)
        out.add(WrdSprmWriter::writeSprm(out.here(), 0x484E, static_cast<char>(p.getHyphenationRule() & 0xFF),
                                         static_cast<char>(p.getHyphenationChangeCharacter()), write));
    if (f.Kerning)
        out.word(0x484B, p.getKerning());
    // The 16-bit cast keeps a negative position in two's complement: -6 goes out as 0xFFFA.
    if (f.CharacterPosition)
        out.word(0x4845, static_cast<uint16_t>(p.getCharacterPosition()));
    if (f.UnderlineColor)
        colour(0x6877, p.getUnderlineColor());
    if (f.TextAnimation)
        out.byte(0x2859, p.getTextAnimation());
    // This opcode is shared with the Warichu block below, and the first operand byte tells them
    // apart: 1 here, 2 there. Four single bytes and a zero word fill the declared 6.
    if (f.Tatenakayoko) {
        out.var(0xCA78, 6);
        out.rawByte(1);
        out.rawByte(p.getFitTextFE() ? 0x10 : 0);
        out.rawByte(p.getTatenakayokoNewLineState());
        out.rawByte(p.getTatenakayokoID());
        out.rawWord(0);
    }
    // Kind byte, bracket byte and a zero dword again make 6 bytes.
    if (f.Warichu) {
        out.var(0xCA78, 6);
        out.rawByte(2);
        out.rawByte(p.getWarichuBracket());
        out.rawDword(0);
    }
    if (f.Kumimoji)
        warn("Unimplemented writing of kumimoji property\n");
    if (f.Ruby)
        warn("Unimplemented writing of ruby property\n");
    if (f.WarichuNoOpenBracket)
        warn("Unimplemented writing of warich no open bracket property\n");
    if (f.FitTextInLine)
        warn("Unimplemented writing of fit text in line property\n");
    if (f.FetchTextMetrics)
        warn("Unimplemented writing of fetch text metrics property\n");
    if (f.FitTextInCell)
        warn("Unimplemented writing of fit text in cell property\n");
    if (f.FontSizeForASCIIFont)
        warn("Unimplemented writing of font size for ascii font property\n");
    if (f.FontSizeForFarEastFont)
        warn("Unimplemented writing of font size for far east font property\n");
    if (f.FontSizeForBiText)
        out.word(0x4A61, p.getFontSizeForBiText());
    // Font and character travel in one operand; the font's flag alone decides whether the pair is
    // written.
    if (f.FontIndexForSymbol)
        out.add(WrdSprmWriter::writeSprm(out.here(), 0x6A09, static_cast<uint16_t>(p.getFontIndexForSymbol()),
                                         static_cast<uint16_t>(p.getSymbolCharacter()), write));
    // Any of the three location flags leads to this single modifier, and its value is taken from
    // the picture offset.
    if (located)
        out.dword(0x6A03, p.getOffsetToPictureData());
    if (f.HyphenationRuleOld)
        warn("Unimplemented writing of hyphen rule old property\n");
    if (f.HyphenationChangeCharacterOld)
        warn("Unimplemented writing of hyphenation change character property\n");
    // The author of a deletion is a modifier of its own, apart from the mark and date written
    // earlier, and depends only on its own flag.
    if (f.IndexToAuthorIDOfRevisionDelete)
        out.word(0x4863, p.getIndexToAuthorIDOfRevisionDelete());
    if (f.IndexToStringsForReasons)
        out.word(0x4807, p.getIndexToStringsForReasons());
    if (f.IndexToStringsForReasonsOfDeletion)
        out.word(0x4867, p.getIndexToStringsForReasonsOfDeletion());
    if (f.HighlightColor97)
        out.byte(0x2A0C, p.getHighlightColor97());
    if (f.MacCharset)
        warn("Unimplemented writing of mac charset property\n");
    if (f.ConflictOriginal)
        warn("Unimplemented writing of conflict original property\n");
    if (f.ConflictOtherDeleted)
        warn("Unimplemented writing of conflict other deleted property\n");
    if (f.IndexToConflictText)
        warn("Unimplemented writing of index to conflict text property\n");
    if (f.IndexToAuthorIDOfConflict)
        warn("Unimplemented writing of index to author id of conflict property\n");
    // The object-data offset that only copies the picture location (one
    // location modifier read fills both) is carried by that modifier. A
    // Word 97 document reads its object locations into the OLE1 offset:
    // written back here so that the objects keep their data.
    const bool ownObjectLocation =
        f.OffsetToOLEObjectData && (!p.isOLEObjectDataFromPictureLocation() || !located ||
                                    p.getOffsetToOLEObjectData() != p.getOffsetToPictureData());
    // At most one 0x680E is written. If the object offset was copied from a picture location of
    // 0x1200 and both still hold that value, 0x6A03 already carries it and only an OLE1 offset can
    // go out here. If the picture offset has since become 0x1400, the two differ and the object
    // offset is written itself.
    if (ownObjectLocation)
        out.dword(0x680E, p.getOffsetToOLEObjectData());
    else if (f.OffsetToOLE1Object)
        out.dword(0x680E, p.getOffsetToOLE1Object());
    if (f.FitTextWidth || f.FitTextID) {
        out.var(0xCA76, 8);
        out.rawDword(p.getFitTextWidth());
        out.rawDword(p.getFitTextID());
    }
    if (f.LineBreak)
        out.byte(0x2879, p.getLineBreak());
    if (f.FarEastLayoutID)
        warn("Unimplemented writing of far east layout id property\n");
    // The border goes out twice, first in the short form without a count byte, then in the 8-byte
    // form. The order matters: a reader that knows both and applies them in turn ends with the
    // fuller one.
    if (f.Border) {
        out.rawWord(0x6865);
        out.add(WrdRecordWriter::writeBRC80(p.getBorder(), out.here(), write));
        out.var(0xCA72, 8);
        out.add(WrdRecordWriter::writeBuffer(p.getBorder(), out.here(), write));
    }
    // Shading follows the same pattern, the short form first and then the 10-byte form.
    if (f.Shading) {
        out.rawWord(0x4866);
        out.add(WrdRecordWriter::writeSHD80(p.getShading(), out.here(), write));
        out.var(0xCA71, 10);
        out.add(WrdRecordWriter::writeBuffer(p.getShading(), out.here(), write));
    }
    if (f.ListCharacterPictureBullet) {
        out.dword(0x6887, p.getCharPositionOfPictureBulletInBookmark());
        out.word(0x4888, p.getListCharacterPictureBullet());
    }
    if (f.IndexToConflictText)
        warn("Unimplemented writing of conflict property\n");
    if (f.XmlTag)
        out.byte(0x2A90, p.getXmlTag());
    return out.size();
}
