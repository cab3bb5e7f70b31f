/*
 * Describes one table cell through three macro lists, from which the fields, the flags and the
 * accessors are generated. A list entry is a name, and that name ties a value or record to its
 * flag. Setting a value raises its flag, and so does merely asking for a record through its
 * Reference getter, while the const getters change nothing. The cell owns its records through raw
 * pointers, so copies are made by clone or by assignment between existing cells.
 */
#pragma once
// One cell of a table row (TC): its shading, six borders, width, paddings,
// spacings, merge and text-flow flags, each with an "overridden" flag.
#include "formats/word/WrdObject.h"

#include <cstdint>

// Declarations are enough here, since the class holds these by pointer and returns them by
// reference. The source that clones and deletes them includes the full headers.
class WrdBorder;
class WrdShading;

// The width-unit code (Fts) as stored; the library itself writes twips.
enum UnitEnums : int32_t { eUnitNone = 0, eUnitAuto = 1, eUnitPercent = 2, eUnitTwips = 3 };
// The fixed int32_t base lets a value outside the three names be stored and returned unchanged, so
// a reader should not assume one of them. After reset the value is 0, the top alignment.
enum VerticalCellAlignmentEnums : int32_t { eVerticalCellAlignTop = 0, eVerticalCellAlignCenter = 1, eVerticalCellAlignBottom = 2 };

// The values: X(kind, type, name), kind VAL or BIT (keeps bit 0).
#define ZV_WRD_TC_PROPERTIES(X)                                                                                        \
    X(VAL, VerticalCellAlignmentEnums, VerticalCellAlignment)                                                          \
    X(VAL, UnitEnums, WidthUnit)                                                                                       \
    X(VAL, UnitEnums, LeftPaddingUnit)                                                                                 \
    X(VAL, UnitEnums, TopPaddingUnit)                                                                                  \
    X(VAL, UnitEnums, BottomPaddingUnit)                                                                               \
    X(VAL, UnitEnums, RightPaddingUnit)                                                                                \
    X(VAL, UnitEnums, LeftSpacingUnit)                                                                                 \
    X(VAL, UnitEnums, TopSpacingUnit)                                                                                  \
    X(VAL, UnitEnums, BottomSpacingUnit)                                                                               \
    X(VAL, UnitEnums, RightSpacingUnit)                                                                                \
    X(VAL, int16_t, Width)                                                                                             \
    X(VAL, int16_t, LeftPadding)                                                                                       \
    X(VAL, int16_t, TopPadding)                                                                                        \
    X(VAL, int16_t, BottomPadding)                                                                                     \
    X(VAL, int16_t, RightPadding)                                                                                      \
    X(VAL, int16_t, LeftSpacing)                                                                                       \
    X(VAL, int16_t, TopSpacing)                                                                                        \
    X(VAL, int16_t, BottomSpacing)                                                                                     \
    X(VAL, int16_t, RightSpacing)                                                                                      \
    X(BIT, uint16_t, IsFirstInRangeOfMergedCells)                                                                      \
    X(BIT, uint16_t, IsMergedWithPrecedingCell)                                                                        \
    X(BIT, uint16_t, VerticalTextFlow)                                                                                 \
    X(BIT, uint16_t, BottomToTopTextFlow)                                                                              \
    X(BIT, uint16_t, RotateFont)                                                                                       \
    X(BIT, uint16_t, IsVerticallyMergedCell)                                                                           \
    X(BIT, uint16_t, IsFirstInSetOfVerticallyMergedCells)                                                              \
    X(BIT, uint16_t, FitText)                                                                                          \
    X(BIT, uint16_t, NoWrap)

// The owned records: X(class, name).
#define ZV_WRD_TC_RECORDS(X)                                                                                           \
    X(WrdShading, Shading)                                                                                             \
    X(WrdBorder, TopBorder)                                                                                            \
    X(WrdBorder, LeftBorder)                                                                                           \
    X(WrdBorder, BottomBorder)                                                                                         \
    X(WrdBorder, RightBorder)                                                                                          \
    X(WrdBorder, DiagonalDownBorder)                                                                                   \
    X(WrdBorder, DiagonalUpBorder)

// The 40 overridden flags in their stored order. The colour flags say that a
// border colour modifier gave that side's colour, BorderLineTypes that the
// line-type modifier gave the four line types.
#define ZV_WRD_TC_FLAGS(X)                                                                                             \
    X(Shading) X(TopBorder) X(LeftBorder) X(BottomBorder) X(RightBorder) X(DiagonalDownBorder) X(DiagonalUpBorder)     \
    X(TopBorderColour) X(LeftBorderColour) X(BottomBorderColour) X(RightBorderColour) X(BorderLineTypes)              \
    X(VerticalCellAlignment) X(WidthUnit) X(LeftPaddingUnit) X(TopPaddingUnit) X(BottomPaddingUnit)                   \
    X(RightPaddingUnit) X(LeftSpacingUnit) X(TopSpacingUnit) X(BottomSpacingUnit) X(RightSpacingUnit) X(Width)        \
    X(LeftPadding) X(TopPadding) X(BottomPadding) X(RightPadding) X(LeftSpacing) X(TopSpacing) X(BottomSpacing)       \
    X(RightSpacing) X(IsFirstInRangeOfMergedCells) X(IsMergedWithPrecedingCell) X(VerticalTextFlow)                   \
    X(BottomToTopTextFlow) X(RotateFont) X(IsVerticallyMergedCell) X(IsFirstInSetOfVerticallyMergedCells) X(FitText)  \
    X(NoWrap)

// The seven record pointers are non-null from construction on, because the constructor puts a
// fresh record in place of each null, and the methods dereference them without a check. A getter
// returns the stored content whether or not its flag is up; the flag only tells whether that
// content was given.
class WrdTableCellDescriptor : public WrdObject
{
public:
    // One bit for each of the 28 values and 7 records, plus five that have no accessor of their
    // own here: the four border colours and BorderLineTypes. Together, 28 + 7 + 5 make the 40.
    struct WrdTableCellDescriptorOverridden
    {
// The field takes the list's name unchanged and the accessors below reach it under that name, so a
// value or record without an entry in ZV_WRD_TC_FLAGS would not compile.
#define ZV_WRD_TC_FLAG_FIELD(name) uint8_t name : 1;
        ZV_WRD_TC_FLAGS(ZV_WRD_TC_FLAG_FIELD)
#undef ZV_WRD_TC_FLAG_FIELD
        WrdTableCellDescriptorOverridden();
        // Lowers the flags only; the cell's values stay as they are, unlike with reset.
        void clear();
        // Goes flag by flag and stops at the first difference.
        bool operator==(const WrdTableCellDescriptorOverridden& other) const;
        bool operator!=(const WrdTableCellDescriptorOverridden& other) const { return !(*this == other); }
        // A property the 20-byte cell record carries is overridden: the four
        // side borders, the width and its unit, the nine flags.
        bool isBasicOverridden() const;
        // Also true when a colour or line-type flag stands alone, as those are in the list too.
        bool isAnythingOverridden() const;
    };

    // Owns the shading and the six borders (top, left, bottom, right,
    // diagonal down, diagonal up); fresh ones for nulls. Resets.
    WrdTableCellDescriptor(WrdShading* shading, WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right,
                           WrdBorder* diagonalDown, WrdBorder* diagonalUp);
    // Delegates with seven nulls, so each record is a fresh one.
    WrdTableCellDescriptor();
    // Deletes the seven records. It is defined in the source because their complete types are
    // needed for that.
    ~WrdTableCellDescriptor() override;
    // Copies the content of each record into the one already here, so references handed out
    // earlier by the getters remain valid.
    WrdTableCellDescriptor& operator=(const WrdTableCellDescriptor& other);
    // Compares flags, records and values, so an untouched cell differs from one whose NoWrap was
    // set to 0.
    bool operator==(const WrdTableCellDescriptor& other) const;
    bool operator!=(const WrdTableCellDescriptor& other) const { return !(*this == other); }
    // Returns a separate cell with cloned records, which the caller has to delete.
    virtual WrdTableCellDescriptor* clone() const;
    // Sets the values to 0, resets the records and lowers the flags, but keeps the same record
    // objects.
    void reset();

    // Looking at the flags here has no side effect, whereas getShadingReference and its kin raise
    // one merely by being called. Code that only reads should stay with the const getters, or the
    // cell will count as overridden.
    const WrdTableCellDescriptorOverridden& getOverridden() const { return m_overridden; }
    // For the modifier parser, which sets the colour and line-type flags itself.
    WrdTableCellDescriptorOverridden& getOverriddenReference() { return m_overridden; }
    bool isBasicOverridden() const { return m_overridden.isBasicOverridden(); }

// For Width this makes getWidth, isWidthOverridden and setWidth. The setter raises the flag
// whatever the value, so setWidth(0) counts as given. Lowering a flag again takes reset, an
// assignment or getOverriddenReference.
#define ZV_WRD_TC_ACCESS_VAL(type, name)                                                                               \
    type get##name() const { return m_##name; }                                                                        \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    void set##name(type value)                                                                                         \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        m_overridden.name = 1;                                                                                         \
    }
// Only bit 0 of the argument survives: setNoWrap(3) stores 1 and setNoWrap(2) stores 0, and both
// raise the flag.
#define ZV_WRD_TC_ACCESS_BIT(type, name)                                                                               \
    type get##name() const { return m_##name; }                                                                        \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    void set##name(unsigned short value)                                                                               \
    {                                                                                                                  \
        m_##name = static_cast<uint16_t>(value & 1u);                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
// Pastes the kind onto the macro name, so the entry for NoWrap, of kind BIT, picks
// ZV_WRD_TC_ACCESS_BIT. A kind other than VAL or BIT would need an access macro of its own.
#define ZV_WRD_TC_ACCESS(kind, type, name) ZV_WRD_TC_ACCESS_##kind(type, name)
    // Writes out three accessors for each of the 28 values. The helper macros have to stay defined
    // up to this line, as they are expanded only here.
    ZV_WRD_TC_PROPERTIES(ZV_WRD_TC_ACCESS)
#undef ZV_WRD_TC_ACCESS
#undef ZV_WRD_TC_ACCESS_BIT
#undef ZV_WRD_TC_ACCESS_VAL

#define ZV_WRD_TC_RECORD_ACCESS(type, name)                                                                            \
    const type& get##name() const { return *m_p##name; }                                                               \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    type& get##name##Reference()                                                                                       \
    {                                                                                                                  \
        m_overridden.name = 1;                                                                                         \
        return *m_p##name;                                                                                             \
    }
    ZV_WRD_TC_RECORDS(ZV_WRD_TC_RECORD_ACCESS)
#undef ZV_WRD_TC_RECORD_ACCESS

private:
    // A memberwise copy would leave two cells owning the same records and deleting them twice.
    // This also rules out passing a cell by value.
    WrdTableCellDescriptor(const WrdTableCellDescriptor&) = delete;
// Owning pointers, declared ahead of the values and flags. Their order comes from
// ZV_WRD_TC_RECORDS and matches the constructor's initialiser list, so a change of order in the
// list calls for the same change there.
#define ZV_WRD_TC_RECORD_FIELD(type, name) type* m_p##name;
    ZV_WRD_TC_RECORDS(ZV_WRD_TC_RECORD_FIELD)
#undef ZV_WRD_TC_RECORD_FIELD
#define ZV_WRD_TC_FIELD(kind, type, name) type m_##name;
    ZV_WRD_TC_PROPERTIES(ZV_WRD_TC_FIELD)
#undef ZV_WRD_TC_FIELD
    WrdTableCellDescriptorOverridden m_overridden;
};
