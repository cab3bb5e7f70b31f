#pragma once
// The formatting of a paragraph: every property with an "overridden" flag
// saying whether it was set explicitly, the owned sub-records (shading,
// line spacing, drop cap, six borders, auto-numbering, revision data), the
// tab stops to add and to delete, and the merge with a base set.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdAutoNumberListDescriptor;
class WrdBorder;
class WrdDateTime;
class WrdDropCap;
class WrdLineSpaceDescriptor;
class WrdNumberRevisionMarkData;
class WrdShading;
class WrdTabDescriptor;

// Operand values of the file format, stored unchanged.
enum BorderLineStyleEnums : int32_t { eBorderLineStyleNone = 0 };
enum BorderCodeEnums : int32_t { eBorderCodeNone = 0 };
enum VerticalPositionEnums : int32_t { eVerticalPositionMargin = 0, eVerticalPositionPage = 1, eVerticalPositionText = 2 };
enum HorizontalPositionEnums : int32_t { eHorizontalPositionColumn = 0, eHorizontalPositionMargin = 1, eHorizontalPositionPage = 2 };
enum FontAlignmentEnums : int32_t { eFontAlignmentTop = 0, eFontAlignmentCenter = 1, eFontAlignmentBaseline = 2, eFontAlignmentBottom = 3, eFontAlignmentAuto = 4 };
enum JustificationEnums : int32_t { eJustifyLeft = 0, eJustifyCenter = 1, eJustifyRight = 2, eJustifyBoth = 3, eJustifyDistribute = 4 };

// The scalar properties in declaration order: X(kind, type, name, reset),
// kind VAL for a value with a setter, BIT for a 1-bit flag with a setter,
// NOSET and NOSETBIT for those without one (only copying and merging set them).
#define ZV_WRD_PAP_PROPERTIES(X)                                                                                       \
    X(VAL, uint16_t, ParagraphStyleIndex, 0)                                                                           \
    X(VAL, uint16_t, TableStyleIndex, 0)                                                                               \
    X(VAL, uint16_t, IndexToList, 0)                                                                                   \
    X(VAL, BorderLineStyleEnums, BorderLineStyle, 0)                                                                   \
    X(VAL, BorderCodeEnums, BorderCode, 0)                                                                             \
    X(VAL, VerticalPositionEnums, VerticalPosition, 0)                                                                 \
    X(VAL, HorizontalPositionEnums, HorizontalPosition, 0)                                                             \
    X(NOSET, int32_t, MinimumHeightCode, 0)                                                                            \
    X(VAL, FontAlignmentEnums, FontAlignment, 0)                                                                       \
    X(VAL, JustificationEnums, Justification, 0)                                                                       \
    X(VAL, JustificationEnums, JustificationV8, 0)                                                                     \
    X(VAL, int32_t, HorizontalPlacement, 0)                                                                            \
    X(VAL, int32_t, VerticalPlacement, 0)                                                                              \
    X(VAL, int32_t, Width, 0)                                                                                          \
    X(VAL, int32_t, VerticalDistanceFromText, 0)                                                                       \
    X(VAL, int32_t, HorizontalDistanceFromText, 0)                                                                     \
    X(VAL, int32_t, TableNestingLevel, 0)                                                                              \
    X(VAL, int32_t, TrailingIndent, 0)                                                                                 \
    X(VAL, int32_t, LeadingIndent, 0)                                                                                  \
    X(VAL, int32_t, FirstLineLeadingIndent, 0)                                                                         \
    X(VAL, int32_t, FirstLineLeftIndent, 0)                                                                            \
    X(VAL, int32_t, RightIndent, 0)                                                                                    \
    X(VAL, int32_t, LeftIndent, 0)                                                                                     \
    X(VAL, uint32_t, SpaceBefore, 0)                                                                                   \
    X(VAL, uint32_t, SpaceAfter, 0)                                                                                    \
    X(VAL, int16_t, RightIndentCharacterUnits, 0)                                                                      \
    X(VAL, int16_t, LeftIndentCharacterUnits, 0)                                                                       \
    X(VAL, int16_t, FirstLineIndentCharacterUnits, 0)                                                                  \
    X(VAL, int16_t, LineSpaceBefore, 0)                                                                                \
    X(VAL, int16_t, LineSpaceAfter, 0)                                                                                 \
    X(VAL, uint16_t, AbsoluteHeight, 0)                                                                                \
    X(VAL, uint16_t, AuthorIDForRevision, 0)                                                                           \
    X(BIT, uint16_t, ParagraphInTable, 0)                                                                              \
    X(BIT, uint16_t, TableTrailerParagraph, 0)                                                                         \
    X(BIT, uint16_t, SideBySide, 0)                                                                                    \
    X(BIT, uint16_t, KeepOnOnePage, 0)                                                                                 \
    X(BIT, uint16_t, KeepFollowingParagraph, 0)                                                                        \
    X(BIT, uint16_t, PageBreakBefore, 0)                                                                               \
    X(BIT, uint16_t, NoLineNumbering, 0)                                                                               \
    X(BIT, uint16_t, NoAutoHyphenate, 0)                                                                               \
    X(BIT, uint16_t, Locked, 0)                                                                                        \
    X(BIT, uint16_t, Widowed, 1)                                                                                       \
    X(BIT, uint16_t, Kinsoku, 0)                                                                                       \
    X(BIT, uint16_t, WordWrap, 0)                                                                                      \
    X(BIT, uint16_t, OverflowPunctuation, 0)                                                                           \
    X(BIT, uint16_t, TopLinePunctuationProcessing, 0)                                                                  \
    X(BIT, uint16_t, AutoSpaceEastAsianAndAlphabeticCharacters, 0)                                                     \
    X(BIT, uint16_t, AutoSpaceEastAsianAndNumericCharacters, 0)                                                        \
    X(BIT, uint16_t, BiDi, 0)                                                                                          \
    X(BIT, uint16_t, ParagraphNumberInserted, 0)                                                                       \
    X(BIT, uint16_t, PageSetupLinePitch, 0)                                                                            \
    X(BIT, uint16_t, AdjustRightMargin, 0)                                                                             \
    X(BIT, uint16_t, InnerTableCell, 0)                                                                                \
    X(BIT, uint16_t, InnerTableTrailerParagraph, 0)                                                                    \
    X(NOSETBIT, uint16_t, TableCellCharacterNotZeroHeight, 0)                                                          \
    X(BIT, uint16_t, VerticalSpacingBeforeAutomatic, 0)                                                                \
    X(BIT, uint16_t, VerticalSpacingAfterAutomatic, 0)                                                                 \
    X(BIT, uint16_t, NoOverlapAllowed, 0)                                                                              \
    X(BIT, uint16_t, ContextualSpacing, 0)                                                                             \
    X(BIT, uint16_t, RevisionMark, 0)                                                                                  \
    X(BIT, uint16_t, Vertical, 0)                                                                                      \
    X(BIT, uint16_t, Backward, 0)                                                                                      \
    X(BIT, uint16_t, RotateFont, 0)                                                                                    \
    X(VAL, uint8_t, WrapCode, 0)                                                                                       \
    X(VAL, uint8_t, OutlineLevel, 9)                                                                                   \
    X(VAL, uint8_t, ColumnIndex, 255)                                                                                  \
    X(VAL, uint8_t, TablePart, 0)                                                                                      \
    X(VAL, uint8_t, ListLevel, 9)

// The owned sub-records: X(class, name).
#define ZV_WRD_PAP_RECORDS(X)                                                                                          \
    X(WrdShading, Shading)                                                                                             \
    X(WrdLineSpaceDescriptor, LineSpace)                                                                               \
    X(WrdDropCap, DropCap)                                                                                             \
    X(WrdBorder, BorderTop)                                                                                            \
    X(WrdBorder, BorderLeft)                                                                                           \
    X(WrdBorder, BorderBottom)                                                                                         \
    X(WrdBorder, BorderRight)                                                                                          \
    X(WrdBorder, BorderBetween)                                                                                        \
    X(WrdBorder, BorderBar)                                                                                            \
    X(WrdAutoNumberListDescriptor, AutoNumberListDescriptor)                                                           \
    X(WrdDateTime, DttmRevisionMark)                                                                                   \
    X(WrdNumberRevisionMarkData, NumberRevisionMarkData)

// The 81 overridden flags in their stored order; Tabs stands for every tab field.
#define ZV_WRD_PAP_FLAGS(X)                                                                                            \
    X(ParagraphStyleIndex) X(TableStyleIndex) X(ParagraphInTable) X(TableTrailerParagraph) X(ListLevel)                \
    X(IndexToList) X(Justification) X(JustificationV8) X(Shading) X(Tabs) X(DropCap) X(SideBySide) X(KeepOnOnePage)   \
    X(KeepFollowingParagraph) X(PageBreakBefore) X(BorderLineStyle) X(BorderCode) X(NoLineNumbering) X(LineSpace)     \
    X(SpaceBefore) X(SpaceAfter) X(HorizontalPlacement) X(VerticalPlacement) X(Width) X(VerticalPosition)             \
    X(HorizontalPosition) X(WrapCode) X(NoAutoHyphenate) X(AbsoluteHeight) X(MinimumHeightCode)                       \
    X(VerticalDistanceFromText) X(HorizontalDistanceFromText) X(Locked) X(Widowed) X(Kinsoku) X(WordWrap)            \
    X(OverflowPunctuation) X(TopLinePunctuationProcessing) X(AutoSpaceEastAsianAndAlphabeticCharacters)               \
    X(AutoSpaceEastAsianAndNumericCharacters) X(FontAlignment) X(Vertical) X(Backward) X(RotateFont) X(OutlineLevel)  \
    X(BiDi) X(ParagraphNumberInserted) X(PageSetupLinePitch) X(AdjustRightMargin) X(TableNestingLevel)                \
    X(InnerTableCell) X(InnerTableTrailerParagraph) X(TableCellCharacterNotZeroHeight) X(RightIndentCharacterUnits)   \
    X(LeftIndentCharacterUnits) X(FirstLineIndentCharacterUnits) X(LineSpaceBefore) X(LineSpaceAfter)                 \
    X(VerticalSpacingBeforeAutomatic) X(VerticalSpacingAfterAutomatic) X(TrailingIndent) X(LeadingIndent)             \
    X(RightIndent) X(LeftIndent) X(FirstLineLeadingIndent) X(FirstLineLeftIndent) X(NoOverlapAllowed) X(BorderTop)    \
    X(BorderLeft) X(BorderBottom) X(BorderRight) X(BorderBetween) X(BorderBar) X(AutoNumberListDescriptor)            \
    X(RevisionMark) X(AuthorIDForRevision) X(DttmRevisionMark) X(NumberRevisionMarkData) X(ColumnIndex) X(TablePart)         \
    X(ContextualSpacing)

class WrdParagraphProperties : public WrdProperty, public WrdObject
{
public:
    // The capacity of each tab list.
    static const int16_t s_bMaximumNumberOfTabStops = 64;

    struct WrdParagraphPropertiesOverridden
    {
#define ZV_WRD_PAP_FLAG_FIELD(name) uint8_t name : 1;
        ZV_WRD_PAP_FLAGS(ZV_WRD_PAP_FLAG_FIELD)
#undef ZV_WRD_PAP_FLAG_FIELD
        WrdParagraphPropertiesOverridden();
        void clear();
        bool operator==(const WrdParagraphPropertiesOverridden& other) const;
        bool operator!=(const WrdParagraphPropertiesOverridden& other) const { return !(*this == other); }
        bool isAnythingOverridden() const;
    };

    // Takes ownership of the thirteen sub-objects (fresh ones for nulls), in
    // this order; the tab descriptors wait for init(). Resets.
    WrdParagraphProperties(WrdShading* shading, WrdLineSpaceDescriptor* lineSpace, WrdDropCap* dropCap,
                           WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right, WrdBorder* between,
                           WrdBorder* bar, WrdAutoNumberListDescriptor* autoNumber, WrdDateTime* revisionDateTime,
                           WrdNumberRevisionMarkData* numberRevision, WrdTabDescriptor* tabPrototype);
    // With fresh sub-objects, initialised.
    WrdParagraphProperties();
    ~WrdParagraphProperties() override;
    // Copies every value and flag; both sets must be initialised.
    WrdParagraphProperties& operator=(const WrdParagraphProperties& other);
    bool operator==(const WrdParagraphProperties& other) const;
    bool operator!=(const WrdParagraphProperties& other) const { return !(*this == other); }

    void reset() override;
    virtual WrdParagraphProperties* clone() const;
    // 64 tab descriptors cloned from the prototype; safe to call twice.
    virtual void init();
    // Back to the defaults but for what a paragraph carries outside its style
    // (table membership and revision mark).
    virtual void resetStylableProperties();
    // Clears the tabs, the list, the list level and the nine indents.
    virtual void resetListProperties();

    const WrdParagraphPropertiesOverridden& getOverridden() const { return m_overridden; }
    bool isAnythingOverridden() const { return m_overridden.isAnythingOverridden(); }

#define ZV_WRD_PAP_ACCESS_GET(type, name)                                                                              \
    type get##name() const { return m_##name; }                                                                        \
    bool is##name##Overridden() const { return m_overridden.name != 0; }
#define ZV_WRD_PAP_ACCESS_VAL(type, name)                                                                              \
    ZV_WRD_PAP_ACCESS_GET(type, name)                                                                                  \
    void set##name(type value)                                                                                         \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        m_overridden.name = 1;                                                                                         \
    }
#define ZV_WRD_PAP_ACCESS_BIT(type, name)                                                                              \
    ZV_WRD_PAP_ACCESS_GET(type, name)                                                                                  \
    void set##name(unsigned short value)                                                                               \
    {                                                                                                                  \
        m_##name = static_cast<uint16_t>(value & 1u);                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
#define ZV_WRD_PAP_ACCESS_NOSET(type, name) ZV_WRD_PAP_ACCESS_GET(type, name)
#define ZV_WRD_PAP_ACCESS_NOSETBIT(type, name) ZV_WRD_PAP_ACCESS_GET(type, name)
#define ZV_WRD_PAP_ACCESS(kind, type, name, initial) ZV_WRD_PAP_ACCESS_##kind(type, name)
    ZV_WRD_PAP_PROPERTIES(ZV_WRD_PAP_ACCESS)
#undef ZV_WRD_PAP_ACCESS
#undef ZV_WRD_PAP_ACCESS_NOSETBIT
#undef ZV_WRD_PAP_ACCESS_NOSET
#undef ZV_WRD_PAP_ACCESS_BIT
#undef ZV_WRD_PAP_ACCESS_VAL
#undef ZV_WRD_PAP_ACCESS_GET

    // Each record has a read accessor, an overridden test and a reference
    // accessor that sets the flag and hands back the record to modify.
#define ZV_WRD_PAP_RECORD_ACCESS(type, name)                                                                           \
    const type& get##name() const { return *m_p##name; }                                                               \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    type& get##name##Reference()                                                                                       \
    {                                                                                                                  \
        m_overridden.name = 1;                                                                                         \
        return *m_p##name;                                                                                             \
    }
    ZV_WRD_PAP_RECORDS(ZV_WRD_PAP_RECORD_ACCESS)
#undef ZV_WRD_PAP_RECORD_ACCESS

    // Tab stops. Indexes of the getters are below 64 (unchecked beyond that
    // for the arrays: callers keep them in range).
    bool isTabsOverridden() const { return m_overridden.Tabs != 0; }
    int16_t getNumberOfTabStopsAdded() const { return m_NumberOfTabStopsAdded; }
    int16_t getNumberOfTabStopsDeleted() const { return m_NumberOfTabStopsDeleted; }
    void setNumberOfTabStopsAdded(int16_t count);
    int16_t getTabPositionAdded(int16_t index) const;
    void setTabPositionAdded(int16_t index, int16_t position);
    int16_t getTabPositionDeleted(int16_t index) const;
    int16_t getTabDeletionTolerance(int16_t index) const;
    // Throws 1005 for an index of 64 or more, or before init().
    const WrdTabDescriptor& getTabDescriptorAdded(int16_t index) const;
    WrdTabDescriptor& getTabDescriptorAddedReference(int16_t index);
    // The index at which a position goes (after equal ones), -1 when full.
    int16_t findInsertionIndexForTabsToBeAdded(int16_t position) const;
    int16_t findInsertionIndexForTabsToBeDeleted(int16_t position) const;
    // Nothing happens when the list is full or the index is past the count.
    void insertTabStopInTabsToBeAdded(int16_t index, int16_t position, const WrdTabDescriptor& descriptor);
    void insertTabStopInTabsToBeDeleted(int16_t index, int16_t position, int16_t tolerance);
    // Removes the first added stop within tolerance of the position.
    bool deleteTabStopFromTabsToBeAdded(int16_t position, int16_t tolerance);

    void clearJustification();
    void clearBaseStyleIndex();
    // Both line-spacing values 0 (not the reset values), flag cleared.
    void clearLineSpacing();
    void clearAllRevisionAttributes();
    // Tests the RevisionMark flag, not its value.
    bool doRevisionsExist() const { return m_overridden.RevisionMark != 0; }

    // Lays the base's explicit settings over this set (accumulate) or fills
    // only what this set leaves open; tab stops are merged.
    void applyOrAccumulateBaseProperties(const WrdParagraphProperties& base, bool accumulate);
    void accumulateBaseProperties(const WrdParagraphProperties& base) { applyOrAccumulateBaseProperties(base, true); }
    void applyBaseProperties(const WrdParagraphProperties& base) { applyOrAccumulateBaseProperties(base, false); }
    // Drops the settings (their flags, not their values) whose value is the
    // other set's, whatever that one sets (tab stops stay): what a set
    // states beyond a reader's defaults when the other is a fresh set.
    void clearSettingsEqualTo(const WrdParagraphProperties& other);
    // Drops the settings that the other set makes itself (tab stops too).
    void clearSettingsOf(const WrdParagraphProperties& other);
    // Sets, with its value in values, each property that earlier makes and
    // this set leaves open (revision records, style indexes and tab stops
    // aside): what a set applied after earlier states so that nothing of
    // earlier shows through it.
    void restateOver(const WrdParagraphProperties& earlier, const WrdParagraphProperties& values);

private:
    WrdParagraphProperties(const WrdParagraphProperties&) = delete;
    void zeroTabArrays();
    void makeTabDescriptors();
    // Every descriptor made so far back to the prototype.
    void resetTabDescriptors();
    // The descriptor at an index below 64; a default one before init().
    const WrdTabDescriptor& tabDescriptorAt(int16_t index) const;

#define ZV_WRD_PAP_RECORD_FIELD(type, name) type* m_p##name;
    ZV_WRD_PAP_RECORDS(ZV_WRD_PAP_RECORD_FIELD)
#undef ZV_WRD_PAP_RECORD_FIELD
    WrdTabDescriptor* m_pTabPrototype;
    ChVector<WrdTabDescriptor*> m_tabDescriptors;
    // init() has run: the descriptors are made on demand.
    bool m_initialised = false;
    int16_t m_NumberOfTabStopsAdded;
    int16_t m_NumberOfTabStopsDeleted;
    int16_t m_TabPositionAdded[s_bMaximumNumberOfTabStops];
    int16_t m_TabPositionDeleted[s_bMaximumNumberOfTabStops];
    int16_t m_TabDeletionTolerance[s_bMaximumNumberOfTabStops];
#define ZV_WRD_PAP_FIELD(kind, type, name, initial) type m_##name;
    ZV_WRD_PAP_PROPERTIES(ZV_WRD_PAP_FIELD)
#undef ZV_WRD_PAP_FIELD
    WrdParagraphPropertiesOverridden m_overridden;
};
