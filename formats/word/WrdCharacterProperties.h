/*
 * Keeps the character formatting of one run as pairs of a value and a flag, with two macro lists
 * generating the fields, the accessors and the flag bits. A setter or a reference getter marks its
 * property as explicit, while a plain getter returns the stored value whatever the flag says.
 * Settings then travel between sets by these flags: open properties are filled from a base,
 * explicit ones are laid over or dropped. Toggles may hold a value relative to a base, so they
 * must be resolved against one before they can be read as plain on or off. The colours, the
 * shading, the border and the revision date-times are written by hand beside the generated part
 * and need the same care whenever a property is added.
 */
#pragma once
// The character formatting of a run: every property with an "overridden"
// flag saying whether it was set explicitly, the toggle arithmetic, and the
// apply (inherit what is left open) and accumulate (lay settings over)
// operations.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"

#include <cstdint>

// Forward declarations are enough here because the class holds only pointers to these types and
// hands out references. A caller that uses the returned shading, border or date-time needs its
// full definition, and so does the source file that destroys them.
class WrdBorder;
class WrdDateTime;
class WrdShading;

// Operand values of the file format, stored unchanged.
enum EmphasisMarkEnums : int32_t { eEmphasisNone = 0, eEmphasisDot = 1, eEmphasisComma = 2, eEmphasisCircle = 3, eEmphasisUnderDot = 4 };
// Independent of CharacterPosition, which has its own value and flag: setting one leaves the other
// as it was.
enum SuperSubscriptEnums : int32_t { eSuperSubscriptNone = 0, eSuperscript = 1, eSubscript = 2 };
enum UnderlineEnums : int32_t { eUnderlineNone = 0, eUnderlineSingle = 1, eUnderlineWords = 2, eUnderlineDouble = 3, eUnderlineDotted = 4 };
// The fixed underlying type lets the enum hold every int32_t value, not just the listed ones. An
// operand without an enumerator, say 3 here, can therefore be cast in, kept and written back
// unchanged.
enum HyphenationRuleEnums : int32_t { eHyphenationNormal = 0 };
enum WarichuBracketEnums : int32_t { eWarichuBracketNone = 0, eWarichuBracketRound = 1, eWarichuBracketSquare = 2, eWarichuBracketAngle = 3, eWarichuBracketCurly = 4 };
enum TextAnimationEnums : int32_t { eTextAnimationNone = 0 };
// The values combine as bits: left (1) together with right (2) gives both (3).
enum LineBreakEnums : int32_t { eLineBreakNone = 0, eLineBreakLeft = 1, eLineBreakRight = 2, eLineBreakBoth = 3 };
// The low ten bits give the primary language and the bits above them the regional variant. 0x0409
// splits into 9 (English) and 1 (US), 0x0407 into 7 (German) and 1. 0x0400 has primary language 0
// but is still not 0, so no proofing and no language stay distinct; the default and Far East text
// start with the former, the bidirectional text with the latter.
enum LanguageIDEnums : int32_t { eLanguageNone = 0, eLanguageNoProofing = 0x0400, eLanguageEnglishUS = 0x0409, eLanguageGerman = 0x0407 };

// The properties after the colours, the list-number text and the seven
// sub-objects, in declaration order: X(kind, type, name, default), kind TOG
// for a toggle, BIT for a 1-bit value kept in an unsigned short, VAL else.
#define ZV_WRD_CHP_PROPERTIES(X)                                                                                       \
    X(VAL, Word97ColorEnums, Color97, eWord97Auto)                                                                     \
    X(VAL, EmphasisMarkEnums, EmphasisMark, eEmphasisNone)                                                             \
    X(VAL, SuperSubscriptEnums, SuperSubscript, eSuperSubscriptNone)                                                   \
    X(VAL, UnderlineEnums, Underline, eUnderlineNone)                                                                  \
    X(VAL, HyphenationRuleEnums, HyphenationRule, eHyphenationNormal)                                                  \
    X(VAL, WarichuBracketEnums, WarichuBracket, eWarichuBracketNone)                                                   \
    X(VAL, TextAnimationEnums, TextAnimation, eTextAnimationNone)                                                      \
    X(VAL, Word97ColorEnums, HighlightColor97, eWord97Auto)                                                            \
    X(VAL, LineBreakEnums, LineBreak, eLineBreakNone)                                                                  \
    X(VAL, int32_t, HyphenationRuleOld, 0)                                                                             \
    X(TOG, PropertyModifierEnums, Bold, eOff)                                                                          \
    X(TOG, PropertyModifierEnums, Italic, eOff)                                                                        \
    X(TOG, PropertyModifierEnums, Outline, eOff)                                                                       \
    X(TOG, PropertyModifierEnums, Strikethrough, eOff)                                                                 \
    X(TOG, PropertyModifierEnums, SmallCaps, eOff)                                                                     \
    X(TOG, PropertyModifierEnums, Caps, eOff)                                                                          \
    X(TOG, PropertyModifierEnums, Hidden, eOff)                                                                        \
    X(TOG, PropertyModifierEnums, Shadow, eOff)                                                                        \
    X(TOG, PropertyModifierEnums, Embossed, eOff)                                                                      \
    X(TOG, PropertyModifierEnums, Engraved, eOff)                                                                      \
    X(TOG, PropertyModifierEnums, BoldBi, eOff)                                                                        \
    X(TOG, PropertyModifierEnums, ItalicBi, eOff)                                                                      \
    X(TOG, PropertyModifierEnums, FieldVanish, eOff)                                                                   \
    X(TOG, PropertyModifierEnums, RevisionMarkDelete, eOff)                                                            \
    X(TOG, PropertyModifierEnums, RevisionMark, eOff)                                                                  \
    X(TOG, PropertyModifierEnums, RightToLeft, eOff)                                                                   \
    X(VAL, LanguageIDEnums, LanguageIDForDefaultText, eLanguageNoProofing)                                             \
    X(VAL, LanguageIDEnums, LanguageIDForFarEastAsianText, eLanguageNoProofing)                                        \
    X(VAL, uint8_t, FarEastLanguageForms, 0)                                                                           \
    X(VAL, LanguageIDEnums, LanguageIDForBiText, eLanguageNone)                                                        \
    X(VAL, CharacterEncodingEnums, CodePageForPreUnicodeFiles, 0)                                                      \
    X(VAL, uint16_t, FontIndexForASCIIText, 0)                                                                         \
    X(VAL, uint16_t, FontIndexForFarEastAsianText, 0)                                                                  \
    X(VAL, uint16_t, FontIndexForOtherText, 0)                                                                         \
    X(VAL, uint16_t, FontIndexForBiText, 0)                                                                            \
    X(VAL, uint16_t, FontIndexForSymbol, 0)                                                                            \
    X(VAL, int32_t, FitTextWidth, 0)                                                                                   \
    X(VAL, int32_t, SpaceAfterEachChar, 0)                                                                             \
    X(VAL, uint16_t, SymbolCharacter, 0)                                                                               \
    X(VAL, int32_t, OffsetToPictureData, -1)                                                                           \
    X(VAL, int32_t, OffsetToFormFieldData, -1)                                                                         \
    X(VAL, int32_t, OffsetToOLE1Object, -1)                                                                            \
    X(VAL, int32_t, FitTextID, 0)                                                                                      \
    X(VAL, int32_t, FarEastLayoutID, 0)                                                                                \
    X(VAL, int32_t, OffsetToOLEObjectData, -1)                                                                         \
    X(VAL, int32_t, CharPositionOfPictureBulletInBookmark, 0)                                                          \
    X(VAL, uint32_t, ObjectIDForOLE2, 0)                                                                               \
    X(VAL, uint16_t, CharacterScale, 100)                                                                              \
    X(VAL, uint16_t, IndexToAuthorIDOfRevisionEdit, 0)                                                                 \
    X(VAL, uint16_t, FontSize, 20)                                                                                     \
    X(VAL, uint16_t, Kerning, 0)                                                                                       \
    X(VAL, uint16_t, FontSizeForASCIIFont, 0)                                                                          \
    X(VAL, uint16_t, FontSizeForFarEastFont, 0)                                                                        \
    X(VAL, uint16_t, FontSizeForBiText, 0)                                                                             \
    X(VAL, uint16_t, IndexToConflictText, 0)                                                                           \
    X(VAL, uint16_t, IndexToAuthorIDOfConflict, 0)                                                                     \
    X(VAL, uint16_t, IndexToAuthorIDOfRevisionProperties, 0)                                                           \
    X(VAL, uint16_t, IndexToAuthorIDOfRevisionListNumber, 0)                                                           \
    X(VAL, uint16_t, IndexToAuthorIDOfRevisionDelete, 0)                                                               \
    X(VAL, uint16_t, StyleIndex, 10)                                                                                   \
    X(VAL, uint16_t, IndexToStringsForReasons, 0)                                                                      \
    X(VAL, uint16_t, IndexToStringsForReasonsOfDeletion, 0)                                                            \
    X(VAL, uint16_t, ListCharacterPictureBullet, 0)                                                                    \
    X(BIT, uint16_t, UseParagraphStylesProperties, 0)                                                                  \
    X(BIT, uint16_t, SpecialCharacter, 0)                                                                              \
    X(BIT, uint16_t, EmbeddedObject, 0)                                                                                \
    X(BIT, uint16_t, Lowercase, 0)                                                                                     \
    X(BIT, uint16_t, Data, 0)                                                                                          \
    X(BIT, uint16_t, Ole2, 0)                                                                                          \
    X(BIT, uint16_t, DoubleStrikethrough, 0)                                                                           \
    X(BIT, uint16_t, NoProof, 0)                                                                                       \
    X(BIT, uint16_t, HiddenInWebView, 0)                                                                               \
    X(BIT, uint16_t, FitText, 0)                                                                                       \
    X(BIT, uint16_t, Tatenakayoko, 0)                                                                                  \
    X(BIT, uint16_t, TatenakayokoNewLineState, 0)                                                                      \
    X(BIT, uint16_t, Warichu, 0)                                                                                       \
    X(BIT, uint16_t, Kumimoji, 0)                                                                                      \
    X(BIT, uint16_t, Ruby, 0)                                                                                          \
    X(BIT, uint16_t, FitTextFE, 0)                                                                                     \
    X(BIT, uint16_t, WarichuNoOpenBracket, 0)                                                                          \
    X(BIT, uint16_t, FitTextInLine, 0)                                                                                 \
    X(BIT, uint16_t, FetchTextMetrics, 0)                                                                              \
    X(BIT, uint16_t, FitTextInCell, 0)                                                                                 \
    X(BIT, uint16_t, Highlighted, 0)                                                                                   \
    X(BIT, uint16_t, MacCharset, 0)                                                                                    \
    X(BIT, uint16_t, RevisionProperties, 0)                                                                            \
    X(BIT, uint16_t, RevisionListNumber, 0)                                                                            \
    X(BIT, uint16_t, ConflictOriginal, 0)                                                                              \
    X(BIT, uint16_t, ConflictOtherDeleted, 0)                                                                          \
    X(BIT, uint16_t, Undetermined, 0)                                                                                  \
    X(BIT, uint16_t, UsePageSetupLinePitch, 0)                                                                         \
    X(VAL, int16_t, CharacterPosition, 0)                                                                              \
    X(VAL, uint8_t, HyphenationChangeCharacterOld, 0)                                                                  \
    X(VAL, uint8_t, CharacterTypeIDHint, 0)                                                                            \
    X(VAL, uint8_t, HyphenationChangeCharacter, 0)                                                                     \
    X(VAL, uint8_t, TatenakayokoID, 0)                                                                                 \
    X(VAL, uint8_t, XmlTag, 0)

// The overridden flags in their stored order; SpareFlagN belong to no property.
// The East Asian language is read from either of its modifiers, 0x4874 and
// 0x486E (the one LibreOffice reads); FarEastLanguageForms tells which the
// file gave (1: 0x4874, 2: 0x486E) so that the same go back; it is noted
// only where 0x486E was, and a language without it is written as 0x4874.
#define ZV_WRD_CHP_FLAGS(X)                                                                                            \
    X(UseParagraphStylesProperties) X(Bold) X(Italic) X(RevisionMarkDelete) X(Outline) X(Hidden) X(RevisionMark)       \
    X(Strikethrough) X(Shadow) X(Embossed) X(Engraved) X(DoubleStrikethrough) X(FontSize) X(FontIndexForASCIIText)    \
    X(FontIndexForFarEastAsianText) X(FontIndexForOtherText) X(Color) X(Color97) X(EmphasisMark) X(SuperSubscript)    \
    X(Underline) X(CharacterPosition) X(Shading) X(TextAnimation) X(FontSizeForASCIIFont) X(FontSizeForFarEastFont)   \
    X(FontSizeForBiText) X(StyleIndex) X(SmallCaps) X(Caps) X(SpecialCharacter) X(EmbeddedObject) X(Lowercase)        \
    X(Data) X(Ole2) X(BoldBi) X(ItalicBi) X(FieldVanish) X(RightToLeft) X(NoProof) X(HiddenInWebView) X(FitText)      \
    X(FontIndexForBiText) X(SpaceAfterEachChar) X(CharacterScale) X(LanguageIDForDefaultText)                          \
    X(LanguageIDForFarEastAsianText) X(LanguageIDForBiText) X(Undetermined) X(CharacterTypeIDHint)                     \
    X(HyphenationRule) X(HyphenationChangeCharacter) X(Kerning) X(UnderlineColor) X(Border)                            \
    X(IndexToAuthorIDOfRevisionEdit) X(Tatenakayoko) X(TatenakayokoNewLineState) X(TatenakayokoID) X(Warichu)          \
    X(Kumimoji) X(Ruby) X(FitTextFE) X(WarichuBracket) X(WarichuNoOpenBracket) X(FitTextInLine) X(FetchTextMetrics)   \
    X(FitTextInCell) X(FontIndexForSymbol) X(SymbolCharacter) X(OffsetToPictureData) X(OffsetToFormFieldData)          \
    X(OffsetToOLE1Object) X(ObjectIDForOLE2) X(SpareFlag1) X(CharPositionOfPictureBulletInBookmark)                    \
    X(HyphenationRuleOld) X(HyphenationChangeCharacterOld) X(IndexToAuthorIDOfRevisionDelete)                          \
    X(IndexToStringsForReasons) X(IndexToStringsForReasonsOfDeletion) X(CodePageForPreUnicodeFiles)                    \
    X(ListCharacterPictureBullet) X(HighlightColor97) X(Highlighted) X(SpareFlag2) X(MacCharset)                       \
    X(RevisionProperties) X(IndexToAuthorIDOfRevisionProperties) X(RevisionPropertiesDateTime) X(ConflictOriginal)     \
    X(ConflictOtherDeleted) X(IndexToConflictText) X(IndexToAuthorIDOfConflict) X(SpareFlag3) X(RevisionListNumber)    \
    X(IndexToAuthorIDOfRevisionListNumber) X(RevisionListNumberDateTime) X(SpareFlag4) X(OffsetToOLEObjectData)        \
    X(FitTextWidth) X(RevisionEdit) X(RevisionDelete) X(FitTextID) X(LineBreak) X(FarEastLayoutID)                     \
    X(UsePageSetupLinePitch) X(XmlTag) X(FarEastLanguageForms)

// A value whose flag is clear is only a default or a leftover, not a setting, so code that asks
// what the run states must look at getOverridden() first. A fresh set and one after
// setFontSize(20) both return 20 from getFontSize(), but only the second states it and keeps it
// against a base.
class WrdCharacterProperties : public WrdProperty, public WrdObject
{
public:
    // The value of a toggle property.
    enum PropertyModifierEnums : int32_t
    {
        // Off is a real setting when its flag is set: an explicit eOff holds against a bold base,
        // whereas an open Bold takes the base's value.
        eOff = 0,
        eOn = 1,
        // Relative values, which mean nothing without a base. Over a base of eOn this one resolves
        // to eOn, over eOff to eOff.
        eSameAsBase = 128,
        // Over a base of eOn this resolves to eOff, over eOff to eOn. Since it is not zero,
        // testing an unresolved toggle for non-zero would take it for on even where it turns the
        // property off.
        eOppositeOfBase = 129,
    };

    // One bit for each name in the flag list. The names must match those of the properties,
    // because the generated setters reach the bit as m_overridden.name; a property added without
    // its flag does not compile.
    struct WrdCharacterPropertiesOverridden
    {
// A one-bit field holds just 0 or 1 and can have neither its address taken nor a non-const
// reference bound to it. Code that goes through the flags therefore has to name them, by expanding
// the list again.
#define ZV_WRD_CHP_FLAG_FIELD(name) uint8_t name : 1;
        // The bits follow the order of the list, so inserting or removing a name shifts the place
        // of every later flag. The spare flags take up places in that order and must stay where
        // they are.
        ZV_WRD_CHP_FLAGS(ZV_WRD_CHP_FLAG_FIELD)
#undef ZV_WRD_CHP_FLAG_FIELD
        WrdCharacterPropertiesOverridden();
        // With no flag set, every property counts as open, and a base would fill them all.
        void clear();
        // Every flag, the spare ones included.
        bool operator==(const WrdCharacterPropertiesOverridden& other) const;
        // Two flag sets that differ in a spare flag alone are unequal although
        // isAnythingOverridden() is false for both, so that test cannot stand in for a comparison.
        bool operator!=(const WrdCharacterPropertiesOverridden& other) const { return !(*this == other); }
        // Some flag other than a spare one is set.
        bool isAnythingOverridden() const;
    };

    // Takes ownership of the shading, the border and the date-times of the
    // property revision, the conflict, the list-number revision, the
    // insertion and the deletion, then resets.
    WrdCharacterProperties(WrdShading* shading, WrdBorder* border, WrdDateTime* revisionPropertiesDateTime,
                           WrdDateTime* conflictDateTime, WrdDateTime* revisionListNumberDateTime,
                           WrdDateTime* revisionEdit, WrdDateTime* revisionDelete);
    // With fresh sub-objects.
    WrdCharacterProperties();
    // Copying is written by hand because the sub-objects are owned through raw pointers. A
    // member-wise copy would leave two sets pointing at the same shading, border and date-times,
    // and both would destroy them.
    WrdCharacterProperties(const WrdCharacterProperties& other);
    WrdCharacterProperties& operator=(const WrdCharacterProperties& other);
    // Virtual, but a call made while this class is being constructed runs this version even for a
    // derived object. A derived class has to set up its own members itself.
    void reset() override;
    // Defined in the source file, since the sub-object types are incomplete here and deleting
    // through a pointer to an incomplete type would skip their destructors.
    ~WrdCharacterProperties() override;
    // Virtual so that a copy made through a reference to this class can keep the type of the
    // actual object; a derived class has to override it for that.
    virtual WrdCharacterProperties* clone() const;

    bool operator==(const WrdCharacterProperties& other) const;
    bool operator!=(const WrdCharacterProperties& other) const { return !(*this == other); }

    // Read-only, so that outside code cannot change a flag apart from the operations of this
    // class.
    const WrdCharacterPropertiesOverridden& getOverridden() const { return m_overridden; }
    bool isAnythingOverridden() const { return m_overridden.isAnythingOverridden(); }

// The setter raises the flag even if the value equals the default or the one already stored. Use
// the clear functions, not a setter with the default value, to leave a property open again.
#define ZV_WRD_CHP_ACCESS_VAL(type, name)                                                                              \
    void set##name(type value)                                                                                         \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        m_overridden.name = 1;                                                                                         \
    }                                                                                                                  \
    type get##name() const { return m_##name; }
// Toggles are stored as given, the relative values 128 and 129 included; nothing is resolved at
// this point, as the base may not be known yet.
#define ZV_WRD_CHP_ACCESS_TOG(type, name) ZV_WRD_CHP_ACCESS_VAL(type, name)
// Only the lowest bit is kept: setRuby(3) stores 1, setRuby(2) stores 0. A caller with a wider
// non-zero value must reduce it to 0 or 1 first, or an even one turns into off. The flag is raised
// in either case.
#define ZV_WRD_CHP_ACCESS_BIT(type, name)                                                                              \
    void set##name(unsigned short value)                                                                               \
    {                                                                                                                  \
        m_##name = static_cast<uint16_t>(value & 1u);                                                                  \
        m_overridden.name = 1;                                                                                         \
    }                                                                                                                  \
    unsigned short get##name() const { return m_##name; }
// Picks the accessor form by pasting the kind onto the macro name and drops the default. X(BIT,
// uint16_t, Ruby, 0) becomes ZV_WRD_CHP_ACCESS_BIT(uint16_t, Ruby), which yields setRuby() and
// getRuby(). A new kind needs a macro of its own here.
#define ZV_WRD_CHP_ACCESS(kind, type, name, initial) ZV_WRD_CHP_ACCESS_##kind(type, name)
    // Has to be expanded before the helper macros are undefined, because they are looked up at the
    // point of expansion. The list names PropertyModifierEnums without qualification, so it works
    // inside the class but not at namespace scope.
    ZV_WRD_CHP_PROPERTIES(ZV_WRD_CHP_ACCESS)
#undef ZV_WRD_CHP_ACCESS
#undef ZV_WRD_CHP_ACCESS_BIT
#undef ZV_WRD_CHP_ACCESS_TOG
#undef ZV_WRD_CHP_ACCESS_VAL

    const CsColour& getColor() const { return m_Color; }
    const CsColour& getUnderlineColor() const { return m_UnderlineColor; }
    // The text has no flag, so whether there is any can be told only from the string itself.
    const CsString& getRevisionListNumberText() const { return m_RevisionListNumberText; }
    // Not a property of its own: no flag.
    CsString& getRevisionListNumberTextReference() { return m_RevisionListNumberText; }
    // The sub-object getters dereference without a test, so all seven pointers must be non-null
    // for as long as the set is in use. That includes the pointers given to the constructor.
    const WrdShading& getShading() const { return *m_pShading; }
    const WrdBorder& getBorder() const { return *m_pBorder; }
    const WrdDateTime& getRevisionPropertiesDateTime() const { return *m_pRevisionPropertiesDateTime; }
    // The conflict date-time has no flag in the list, unlike the other four date-times, so the
    // flags do not tell whether it was given.
    const WrdDateTime& getConflictDateTime() const { return *m_pConflictDateTime; }
    const WrdDateTime& getRevisionListNumberDateTime() const { return *m_pRevisionListNumberDateTime; }
    // The date-time is only one part of a tracked insertion. The RevisionMark toggle and the
    // author index are separate properties with flags of their own, and the deletion is split up
    // in the same way.
    const WrdDateTime& getRevisionEdit() const { return *m_pRevisionEdit; }
    const WrdDateTime& getRevisionDelete() const { return *m_pRevisionDelete; }

    // Each sets the property's flag and hands back the modifiable value.
    CsColour& getColorReference();
    // The flag is raised by the call, not by a later write, so fetching the reference merely to
    // read makes the property explicit. Read through the const getter instead. A reference kept
    // beyond a clearing of the flag can still change the value, but it does not raise the flag
    // again.
    CsColour& getUnderlineColorReference();
    WrdShading& getShadingReference();
    WrdBorder& getBorderReference();
    // The flag covers the date-time alone. The RevisionProperties bit and the author index have to
    // be set through their own setters.
    WrdDateTime& getRevisionPropertiesDateTimeReference();
    WrdDateTime& getRevisionListNumberDateTimeReference();
    WrdDateTime& getRevisionEditReference();
    WrdDateTime& getRevisionDeleteReference();

    // Value back to its default, flag cleared.
    void clearBold();
    // Clearing differs from setItalic(eOff): after clearing, an italic base shows through, while
    // an explicit eOff keeps it out.
    void clearItalic();
    void clearStrikethrough();
    void clearOutline();
    void clearShadow();
    void clearSmallCaps();
    void clearCaps();
    // The value goes back to 20, not to 0, so the getter still returns a usable size.
    void clearFontSize();
    void clearFontIndexForASCIIText();
    void clearFontIndexForOtherText();
    void clearUnderline();
    // Color97 and Color are two properties with a flag each. A set states no text colour only when
    // both flags are clear.
    void clearColor97();
    // Highlighted and HighlightColor97 are flagged separately too, so the bit may be explicit
    // while the colour is open, or the reverse.
    void clearHighlighted();
    void clearHighlightColor97();
    // The default is 10, so a style index of 0 is not the cleared state.
    void clearStyleIndex();
    void clearColor();

    // Makes a picture, object or form-field character a plain one: the
    // special-character flags and every data location (those holding the
    // same value as the picture location) back to their defaults.
    void clearDataLink();

    // This revision consists of the RevisionListNumber bit, its author index, its date-time and
    // the list-number text. Flags cover the first three only, so the text needs attention of its
    // own.
    void clearListNumberRevisionAttributes();
    void clearAllRevisionAttributes();
    // Tests the revision flags, not their values.
    bool doRevisionsExist() const;
    // Reads the value and ignores the flag, so it also holds for a value that did not come from an
    // explicit setting.
    bool isSpecialCharacter() const { return m_SpecialCharacter != 0; }
    // Reading one picture-location modifier fills the object-data offset
    // too; true while that offset holds only such a copy (no object-location
    // modifier of its own), so that a save does not add one.
    bool isOLEObjectDataFromPictureLocation() const { return m_OLEObjectDataFromPictureLocation; }
    // The generated setOffsetToOLEObjectData() does not touch this mark. Code that stores an
    // offset from a genuine object-location modifier must set the mark to false itself, or the
    // offset still counts as a copy.
    void setOLEObjectDataFromPictureLocation(bool value) { m_OLEObjectDataFromPictureLocation = value; }
    // The data offsets start at -1, which keeps 0 free as a real position. Code that looks for
    // data must compare with -1 rather than test for non-zero.
    bool isPicture() const;
    bool isOle1Object() const;
    bool isFormFieldData() const;

    // The absolute value a toggle gives over a base value.
    static PropertyModifierEnums resolveToAbsolute(PropertyModifierEnums base, PropertyModifierEnums toggle);
    // Static and given nothing but toggle values, so it can change the target in place but cannot
    // reach any flag. The caller has to deal with the flags.
    static void applyImplicitProperty(PropertyModifierEnums& target, PropertyModifierEnums source, bool resolve);
    // Resolves this set's toggles that say 128 or 129 against the base.
    void applyImplictProperties(const WrdCharacterProperties& base);
    // Fills what this set leaves open from the base.
    void applyBaseProperties(const WrdCharacterProperties& base);
    // Lays the base's explicit settings over this set.
    void accumulateBaseProperties(const WrdCharacterProperties& base);
    // Drops the settings (their flags, not their values) whose value is the
    // other set's, whatever that one sets: what a set states beyond a
    // reader's defaults when the other is a fresh set. The colours, shading
    // and border are compared too; the revision records stay.
    void clearSettingsEqualTo(const WrdCharacterProperties& other);
    // Drops the settings that the other set makes itself.
    void clearSettingsOf(const WrdCharacterProperties& other);
    // Sets, with its value in values, each property that earlier makes and
    // this set leaves open (revision records aside): what a set applied
    // after earlier states so that nothing of earlier shows through it.
    void restateOver(const WrdCharacterProperties& earlier, const WrdCharacterProperties& values);

private:
    // The flag that decides differs between the two modes. With FontSize 24 explicit here and 28
    // explicit in the base, filling what is open keeps 24, while accumulating gives 28. If the
    // base leaves FontSize open, accumulating keeps 24 as well.
    void applyOrAccumulateBaseProperties(const WrdCharacterProperties& base, bool accumulate);
    // The pointers of the other set must not be taken over: each set owns its sub-objects, so
    // their contents have to be copied.
    void copyValues(const WrdCharacterProperties& other);

    // Members are initialised in the order of declaration, whatever order a constructor's
    // initialiser list has. The colours and the text come first, then the pointers, then the
    // generated values and the flags.
    CsColour m_Color;
    CsColour m_UnderlineColor;
    CsString m_RevisionListNumberText;
    // Owned, like the six pointers after it. The same object must not be given to two sets or to
    // two of these members, or it would be destroyed twice.
    WrdShading* m_pShading;
    WrdBorder* m_pBorder;
    WrdDateTime* m_pRevisionPropertiesDateTime;
    WrdDateTime* m_pConflictDateTime;
    WrdDateTime* m_pRevisionListNumberDateTime;
    WrdDateTime* m_pRevisionEdit;
    WrdDateTime* m_pRevisionDelete;
// The name gets the prefix m_, which the accessor macros paste as well; the two must stay in step.
// The default is not used here.
#define ZV_WRD_CHP_FIELD(kind, type, name, initial) type m_##name;
    // The generated fields have no initialisers, so their values are indeterminate until
    // construction or reset() assigns them. A default changed in the list takes effect only
    // through code that expands it for assignment.
    ZV_WRD_CHP_PROPERTIES(ZV_WRD_CHP_FIELD)
#undef ZV_WRD_CHP_FIELD
    WrdCharacterPropertiesOverridden m_overridden;
    // Not part of either list, so code that goes through the properties by macro passes it over.
    // Copying and resetting have to name it, or it would no longer agree with the object-data
    // offset it describes.
    bool m_OLEObjectDataFromPictureLocation = false;
};
