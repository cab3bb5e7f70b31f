#pragma once
// The formatting of a table row: the cell boundaries and one descriptor per
// cell, the table-wide borders, shading, paddings, spacings, positioning,
// widths and flags, each with an "overridden" flag; the cell structure
// operations and the merge with a base set.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdProperty.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdBorder;
class WrdDateTime;
class WrdShading;
class WrdTableAutoformatLookSpecifier;

enum TableAlignmentEnums : int32_t { eTableAlignStart = 0, eTableAlignCenter = 1, eTableAlignEnd = 2 };

// The values in declaration order: X(kind, type, name, reset), kind VAL for
// a value with a setter, BIT for a 1-bit value with a setter, NOSETBIT for a
// 1-bit value without one, CELL for the four units and four paddings of the
// 0xD63E modifier (compared and tested for overrides by no one).
#define ZV_WRD_TAP_PROPERTIES(X)                                                                                       \
    X(VAL, JustificationEnums, Justification, 0)                                                                       \
    X(VAL, UnitEnums, PreferredTableWidthUnit, 0)                                                                      \
    X(VAL, UnitEnums, WidthIndentUnit, 0)                                                                              \
    X(VAL, UnitEnums, WidthOfInvisibleCellBeforeUnit, 0)                                                               \
    X(VAL, UnitEnums, WidthOfInvisibleCellAfterUnit, 0)                                                                \
    X(VAL, UnitEnums, DefaultTableTopCellPaddingUnit, 3)                                                               \
    X(VAL, UnitEnums, DefaultTableLeftCellPaddingUnit, 0)                                                              \
    X(VAL, UnitEnums, DefaultTableBottomCellPaddingUnit, 0)                                                            \
    X(VAL, UnitEnums, DefaultTableRightCellPaddingUnit, 3)                                                             \
    X(CELL, UnitEnums, DefaultCellTopCellPaddingUnit, 0)                                                               \
    X(CELL, UnitEnums, DefaultCellLeftCellPaddingUnit, 0)                                                              \
    X(CELL, UnitEnums, DefaultCellBottomCellPaddingUnit, 0)                                                            \
    X(CELL, UnitEnums, DefaultCellRightCellPaddingUnit, 0)                                                             \
    X(VAL, UnitEnums, DefaultTableTopCellSpacingUnit, 0)                                                               \
    X(VAL, UnitEnums, DefaultTableLeftCellSpacingUnit, 0)                                                              \
    X(VAL, UnitEnums, DefaultTableBottomCellSpacingUnit, 0)                                                            \
    X(VAL, UnitEnums, DefaultTableRightCellSpacingUnit, 0)                                                             \
    X(VAL, UnitEnums, DefaultTableOuterTopCellPaddingUnit, 0)                                                          \
    X(VAL, UnitEnums, DefaultTableOuterLeftCellPaddingUnit, 0)                                                         \
    X(VAL, UnitEnums, DefaultTableOuterBottomCellPaddingUnit, 0)                                                       \
    X(VAL, UnitEnums, DefaultTableOuterRightCellPaddingUnit, 0)                                                        \
    X(VAL, UnitEnums, DefaultTableOuterTopCellSpacingUnit, 0)                                                          \
    X(VAL, UnitEnums, DefaultTableOuterLeftCellSpacingUnit, 0)                                                         \
    X(VAL, UnitEnums, DefaultTableOuterBottomCellSpacingUnit, 0)                                                       \
    X(VAL, UnitEnums, DefaultTableOuterRightCellSpacingUnit, 0)                                                        \
    X(VAL, VerticalPositionEnums, VerticalPosition, 0)                                                                 \
    X(VAL, HorizontalPositionEnums, HorizontalPosition, 0)                                                             \
    X(VAL, VerticalCellAlignmentEnums, VerticalCellAlignment, 0)                                                       \
    X(VAL, TableAlignmentEnums, TableAlignment, 0)                                                                     \
    X(VAL, int32_t, HalfOfGapBetweenTextInAdjColOfTableRow, 0)                                                         \
    X(VAL, int32_t, RowHeight, 0)                                                                                      \
    X(VAL, int32_t, AbsoluteHorizontalPosition, 0)                                                                     \
    X(VAL, int32_t, AbsoluteVerticalPosition, 0)                                                                       \
    X(VAL, int32_t, LeftDistanceFromText, 0)                                                                           \
    X(VAL, int32_t, TopDistanceFromText, 0)                                                                            \
    X(VAL, int32_t, RightDistanceFromText, 0)                                                                          \
    X(VAL, int32_t, BottomDistanceFromText, 0)                                                                         \
    X(VAL, uint16_t, TableStyleIndex, 0)                                                                               \
    X(VAL, uint16_t, AuthorIDForRevision, 0)                                                                           \
    X(BIT, uint16_t, AutoFit, 0)                                                                                       \
    X(BIT, uint16_t, KeepWithFollowing, 0)                                                                             \
    X(BIT, uint16_t, NeverBeenAutoFit, 0)                                                                              \
    X(NOSETBIT, uint16_t, InvalidAutoFit, 0)                                                                           \
    X(NOSETBIT, uint16_t, TableVerticalTextFlow, 0)                                                                    \
    X(BIT, uint16_t, RevisionMark, 0)                                                                                  \
    X(VAL, int16_t, PreferredTableWidth, 0)                                                                            \
    X(VAL, int16_t, WidthIndent, 0)                                                                                    \
    X(VAL, int16_t, WidthOfInvisibleCellBefore, 0)                                                                     \
    X(VAL, int16_t, WidthOfInvisibleCellAfter, 0)                                                                      \
    X(VAL, int16_t, DefaultTableTopCellPadding, 0)                                                                     \
    X(VAL, int16_t, DefaultTableLeftCellPadding, 108)                                                                  \
    X(VAL, int16_t, DefaultTableBottomCellPadding, 0)                                                                  \
    X(VAL, int16_t, DefaultTableRightCellPadding, 108)                                                                 \
    X(CELL, int16_t, DefaultCellTopCellPadding, 0)                                                                     \
    X(CELL, int16_t, DefaultCellLeftCellPadding, 0)                                                                    \
    X(CELL, int16_t, DefaultCellBottomCellPadding, 0)                                                                  \
    X(CELL, int16_t, DefaultCellRightCellPadding, 0)                                                                   \
    X(VAL, int16_t, DefaultTableTopCellSpacing, 0)                                                                     \
    X(VAL, int16_t, DefaultTableLeftCellSpacing, 0)                                                                    \
    X(VAL, int16_t, DefaultTableBottomCellSpacing, 0)                                                                  \
    X(VAL, int16_t, DefaultTableRightCellSpacing, 0)                                                                   \
    X(VAL, int16_t, DefaultTableOuterTopCellPadding, 0)                                                                \
    X(VAL, int16_t, DefaultTableOuterLeftCellPadding, 0)                                                               \
    X(VAL, int16_t, DefaultTableOuterBottomCellPadding, 0)                                                             \
    X(VAL, int16_t, DefaultTableOuterRightCellPadding, 0)                                                              \
    X(VAL, int16_t, DefaultTableOuterTopCellSpacing, 0)                                                                \
    X(VAL, int16_t, DefaultTableOuterLeftCellSpacing, 0)                                                               \
    X(VAL, int16_t, DefaultTableOuterBottomCellSpacing, 0)                                                             \
    X(VAL, int16_t, DefaultTableOuterRightCellSpacing, 0)                                                              \
    X(VAL, uint8_t, CantSplit, 0)                                                                                      \
    X(VAL, uint8_t, CantSplit90, 0)                                                                                    \
    X(VAL, uint8_t, TableHeader, 0)                                                                                    \
    X(VAL, uint8_t, BiDirectional, 0)                                                                                  \
    X(VAL, uint8_t, RightToLeft, 0)                                                                                    \
    X(VAL, uint8_t, DoNotAllowOverlap, 0)                                                                              \
    X(VAL, uint8_t, DoNotWrapText, 0)                                                                                  \
    X(VAL, uint8_t, NumberOfRowsInRowBand, 0)                                                                          \
    X(VAL, uint8_t, NumberOfColumnsInColumnBand, 0)

// The owned records: X(class, name).
#define ZV_WRD_TAP_RECORDS(X)                                                                                          \
    X(WrdTableAutoformatLookSpecifier, TableAutoformatLookSpecifier)                                                   \
    X(WrdShading, Shading)                                                                                             \
    X(WrdBorder, TopBorder)                                                                                            \
    X(WrdBorder, LeftBorder)                                                                                           \
    X(WrdBorder, BottomBorder)                                                                                         \
    X(WrdBorder, RightBorder)                                                                                          \
    X(WrdBorder, InnerHorizontalBorder)                                                                                \
    X(WrdBorder, InnerVerticalBorder)                                                                                  \
    X(WrdBorder, DiagonalDownBorder)                                                                                   \
    X(WrdBorder, DiagonalUpBorder)                                                                                     \
    X(WrdDateTime, DttmRevisionMark)

// The 96 overridden flags by ordinal. Cells stands for the cell
// descriptors, PositionOfCells for the boundaries; Spare51, Spare94 and
// Spare95 belong to no property. CantSplit is a row's "cannot split" of
// 0x3403, CantSplit90 that of 0x3466, which later readers take in its place:
// each is kept as it was read.
#define ZV_WRD_TAP_FLAGS(X)                                                                                            \
    X(RevisionMark) X(AuthorIDForRevision) X(DttmRevisionMark) X(TableAutoformatLookSpecifier) X(Shading)              \
    X(TopBorder) X(LeftBorder) X(BottomBorder) X(RightBorder) X(InnerHorizontalBorder) X(InnerVerticalBorder)         \
    X(DiagonalDownBorder) X(DiagonalUpBorder) X(Cells) X(Justification) X(PreferredTableWidthUnit)                    \
    X(WidthIndentUnit) X(WidthOfInvisibleCellBeforeUnit) X(WidthOfInvisibleCellAfterUnit)                             \
    X(DefaultTableTopCellPaddingUnit) X(DefaultTableLeftCellPaddingUnit) X(DefaultTableBottomCellPaddingUnit)         \
    X(DefaultTableRightCellPaddingUnit) X(DefaultCellTopCellPaddingUnit) X(DefaultCellLeftCellPaddingUnit)            \
    X(DefaultCellBottomCellPaddingUnit) X(DefaultCellRightCellPaddingUnit) X(DefaultTableTopCellSpacingUnit)          \
    X(DefaultTableLeftCellSpacingUnit) X(DefaultTableBottomCellSpacingUnit) X(DefaultTableRightCellSpacingUnit)       \
    X(DefaultTableOuterTopCellPaddingUnit) X(DefaultTableOuterLeftCellPaddingUnit)                                    \
    X(DefaultTableOuterBottomCellPaddingUnit) X(DefaultTableOuterRightCellPaddingUnit)                                \
    X(DefaultTableOuterTopCellSpacingUnit) X(DefaultTableOuterLeftCellSpacingUnit)                                    \
    X(DefaultTableOuterBottomCellSpacingUnit) X(DefaultTableOuterRightCellSpacingUnit) X(VerticalPosition)            \
    X(HorizontalPosition) X(VerticalCellAlignment) X(TableAlignment) X(HalfOfGapBetweenTextInAdjColOfTableRow)        \
    X(RowHeight) X(AbsoluteHorizontalPosition) X(AbsoluteVerticalPosition) X(LeftDistanceFromText)                    \
    X(TopDistanceFromText) X(RightDistanceFromText) X(BottomDistanceFromText) X(Spare51) X(AutoFit)                   \
    X(KeepWithFollowing) X(NeverBeenAutoFit) X(InvalidAutoFit) X(TableVerticalTextFlow) X(PreferredTableWidth)        \
    X(WidthIndent) X(WidthOfInvisibleCellBefore) X(WidthOfInvisibleCellAfter) X(NumberOfCells) X(PositionOfCells)     \
    X(DefaultTableTopCellPadding) X(DefaultTableLeftCellPadding) X(DefaultTableBottomCellPadding)                     \
    X(DefaultTableRightCellPadding) X(DefaultCellTopCellPadding) X(DefaultCellLeftCellPadding)                        \
    X(DefaultCellBottomCellPadding) X(DefaultCellRightCellPadding) X(DefaultTableTopCellSpacing)                      \
    X(DefaultTableLeftCellSpacing) X(DefaultTableBottomCellSpacing) X(DefaultTableRightCellSpacing)                   \
    X(DefaultTableOuterTopCellPadding) X(DefaultTableOuterLeftCellPadding) X(DefaultTableOuterBottomCellPadding)      \
    X(DefaultTableOuterRightCellPadding) X(DefaultTableOuterTopCellSpacing) X(DefaultTableOuterLeftCellSpacing)       \
    X(DefaultTableOuterBottomCellSpacing) X(DefaultTableOuterRightCellSpacing) X(CantSplit) X(TableHeader)            \
    X(BiDirectional) X(RightToLeft) X(DoNotAllowOverlap) X(DoNotWrapText) X(NumberOfRowsInRowBand)                    \
    X(NumberOfColumnsInColumnBand) X(TableBordersGiven) X(TableStyleIndex) X(CantSplit90) X(Spare94) X(Spare95)

class WrdTableProperties : public WrdProperty, public WrdObject
{
public:
    // The most cells a row holds; insertions beyond it are cut short.
    static const int16_t kMaximumNumberOfCells = 4096;

    struct WrdTablePropertiesOverridden
    {
#define ZV_WRD_TAP_FLAG_FIELD(name) uint8_t name : 1;
        ZV_WRD_TAP_FLAGS(ZV_WRD_TAP_FLAG_FIELD)
#undef ZV_WRD_TAP_FLAG_FIELD
        WrdTablePropertiesOverridden();
        void clear();
        // Every flag but the revision date-time and the eight of 0xD63E.
        bool operator==(const WrdTablePropertiesOverridden& other) const;
        bool operator!=(const WrdTablePropertiesOverridden& other) const { return !(*this == other); }
        // Any flag but the eight of 0xD63E.
        bool isAnythingOverridden() const;
    };

    // The cells of a row; owns its descriptors.
    class WrdTableCellDescriptorCollection : public ChVector<WrdTableCellDescriptor*>
    {
    public:
        WrdTableCellDescriptorCollection() : ChVector<WrdTableCellDescriptor*>(10) {}
        ~WrdTableCellDescriptorCollection() override { reset(); }
        // Deletes every descriptor.
        void reset();
        // Clones of the other's descriptors.
        WrdTableCellDescriptorCollection& operator=(const WrdTableCellDescriptorCollection& other);

    private:
        WrdTableCellDescriptorCollection(const WrdTableCellDescriptorCollection&) = delete;
    };

    // Owns the look specifier, the template cell, the shading, the eight
    // borders (top, left, bottom, right, inner horizontal, inner vertical,
    // diagonal down, diagonal up) and the revision date-time; fresh ones for
    // nulls. Resets.
    WrdTableProperties(WrdTableAutoformatLookSpecifier* look, WrdTableCellDescriptor* cellTemplate,
                       WrdShading* shading, WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right,
                       WrdBorder* innerHorizontal, WrdBorder* innerVertical, WrdBorder* diagonalDown,
                       WrdBorder* diagonalUp, WrdDateTime* revisionDateTime);
    WrdTableProperties();
    ~WrdTableProperties() override;
    WrdTableProperties& operator=(const WrdTableProperties& other);
    bool operator==(const WrdTableProperties& other) const;
    bool operator!=(const WrdTableProperties& other) const { return !(*this == other); }
    void reset() override;
    virtual WrdTableProperties* clone() const;

    const WrdTablePropertiesOverridden& getOverridden() const { return m_overridden; }
    bool isAnythingOverridden() const { return m_overridden.isAnythingOverridden(); }
    // Tests the RevisionMark flag, not its value.
    bool doRevisionsExist() const { return m_overridden.RevisionMark != 0; }
    bool isTableBordersGiven() const { return m_overridden.TableBordersGiven != 0; }
    // The table border modifiers were given (a flag without a value).
    void setTableBordersGiven() { m_overridden.TableBordersGiven = 1; }

#define ZV_WRD_TAP_ACCESS_GET(type, name)                                                                              \
    type get##name() const { return m_##name; }                                                                        \
    bool is##name##Overridden() const { return m_overridden.name != 0; }
#define ZV_WRD_TAP_ACCESS_VAL(type, name)                                                                              \
    ZV_WRD_TAP_ACCESS_GET(type, name)                                                                                  \
    void set##name(type value)                                                                                         \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        m_overridden.name = 1;                                                                                         \
    }
#define ZV_WRD_TAP_ACCESS_CELL(type, name) ZV_WRD_TAP_ACCESS_VAL(type, name)
#define ZV_WRD_TAP_ACCESS_BIT(type, name)                                                                              \
    ZV_WRD_TAP_ACCESS_GET(type, name)                                                                                  \
    void set##name(unsigned short value)                                                                               \
    {                                                                                                                  \
        m_##name = static_cast<uint16_t>(value & 1u);                                                                  \
        m_overridden.name = 1;                                                                                         \
    }
#define ZV_WRD_TAP_ACCESS_NOSETBIT(type, name) ZV_WRD_TAP_ACCESS_GET(type, name)
#define ZV_WRD_TAP_ACCESS(kind, type, name, initial) ZV_WRD_TAP_ACCESS_##kind(type, name)
    ZV_WRD_TAP_PROPERTIES(ZV_WRD_TAP_ACCESS)
#undef ZV_WRD_TAP_ACCESS
#undef ZV_WRD_TAP_ACCESS_NOSETBIT
#undef ZV_WRD_TAP_ACCESS_BIT
#undef ZV_WRD_TAP_ACCESS_CELL
#undef ZV_WRD_TAP_ACCESS_VAL
#undef ZV_WRD_TAP_ACCESS_GET

#define ZV_WRD_TAP_RECORD_ACCESS(type, name)                                                                           \
    const type& get##name() const { return *m_p##name; }                                                               \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    type& get##name##Reference()                                                                                       \
    {                                                                                                                  \
        m_overridden.name = 1;                                                                                         \
        return *m_p##name;                                                                                             \
    }
    ZV_WRD_TAP_RECORDS(ZV_WRD_TAP_RECORD_ACCESS)
#undef ZV_WRD_TAP_RECORD_ACCESS

    // The cell structure.
    int16_t getNumberOfCells() const { return m_NumberOfCells; }
    bool isNumberOfCellsOverridden() const { return m_overridden.NumberOfCells != 0; }
    bool isCellsOverridden() const { return m_overridden.Cells != 0; }
    bool isPositionOfCellsOverridden() const { return m_overridden.PositionOfCells != 0; }
    uint32_t getNumberOfBoundaries() const { return m_boundaries.m_count; }
    // The boundary at the index; 0 past the list.
    int16_t getPositionOfCell(uint16_t index) const;
    // Nothing on an empty list; an index past it throws 1005.
    void setPositionOfCell(uint16_t index, int16_t position);
    // The cell at the index, appending cells of width 0 up to it first.
    WrdTableCellDescriptor& getTableCellDescriptorReference(uint16_t index);
    // An existing cell; 1005 past the row.
    const WrdTableCellDescriptor& getTableCellDescriptor(uint16_t index) const;
    const WrdTableCellDescriptorCollection& getTableCellDescriptors() const { return m_cells; }
    const WrdTableCellDescriptor& getTemplateCellDescriptor() const { return *m_pTemplate; }
    // count cells of the given width at the index, copies of the cell before
    // (of the template at 0); an index past the row throws 1005.
    void insertCells(int16_t index, int16_t count, int16_t width);
    void deleteCells(int16_t index, int16_t count);
    // number cells cloned from the template, all boundaries 0.
    void setNumberOfCellsForRow(int16_t number);

    void applyBaseProperties(const WrdTableProperties& base) { applyOrAccumulateBaseProperties(base, false); }
    void accumulateBaseProperties(const WrdTableProperties& base) { applyOrAccumulateBaseProperties(base, true); }
    void applyOrAccumulateBaseProperties(const WrdTableProperties& base, bool accumulate);
    // The form a row of a Word table holds its borders in, for a row whose
    // borders were set as a table's (read from another format, made new):
    // each cell side without a border of its own takes the table's border of
    // its place, the outer one on the table's edge and the inner one inside
    // it (firstRow and lastRow say where the row stands in its table), and
    // each cell without a shading of its own the table's; every border and
    // cell shading whose colour index does not give its colour gets the
    // nearest index; the six table borders count as given.
    void giveCellsTheTableBordersAndShading(bool firstRow, bool lastRow);
    // Fills in what documents before Word 2002 leave implicit: the left and
    // right default paddings from the half gap, the table alignment from the
    // justification.
    void upgradeToVersion10(bool biDiLanguage);

private:
    WrdTableProperties(const WrdTableProperties&) = delete;

#define ZV_WRD_TAP_RECORD_FIELD(type, name) type* m_p##name;
    ZV_WRD_TAP_RECORDS(ZV_WRD_TAP_RECORD_FIELD)
#undef ZV_WRD_TAP_RECORD_FIELD
    WrdTableCellDescriptor* m_pTemplate;
    ChVector<int16_t> m_boundaries;
    WrdTableCellDescriptorCollection m_cells;
    int16_t m_NumberOfCells;
#define ZV_WRD_TAP_FIELD(kind, type, name, initial) type m_##name;
    ZV_WRD_TAP_PROPERTIES(ZV_WRD_TAP_FIELD)
#undef ZV_WRD_TAP_FIELD
    WrdTablePropertiesOverridden m_overridden;
};
