/*
 * Keeps a section's layout as values paired with one-bit flags, so that a property given
 * explicitly can be told from one at its reset value. Three X-macro lists, for plain values, owned
 * records and flags, are expanded below into fields and accessors. WrdSepParser fills a set
 * through the setters and the Reference getters, which raise the flags, and WrdSepSprmWriter tests
 * the flags to decide what to put out. Column widths and gaps sit beside the lists in two maps,
 * each under a single flag. The printer data stands outside this scheme.
 */
#pragma once
// The page and column layout of a section: every property with an
// "overridden" flag, the page borders, the heading numbering, the column
// widths and gaps by column, and the printer data of the section.
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdObject.h"
#include "formats/word/WrdProperty.h"
#include "foundation/containers/ChMap.h"

#include <cstdint>

class WrdBorder;
class WrdDateTime;
class WrdOutlineListData;

// WrdSepParser casts the operand byte straight to this type, and the fixed int32_t base lets it
// hold a value outside 0 to 4 unchanged, so code that switches on it needs a path for such values.
// The reset value 2 in the property list is eBreakNewPage.
enum SectionBreakEnums : int32_t { eBreakContinuous = 0, eBreakNewColumn = 1, eBreakNewPage = 2, eBreakEvenPage = 3, eBreakOddPage = 4 };
// Read from a 16-bit word with the same plain cast, so values above 3 can occur; the reset value 0
// is eGridNone.
enum GridDescriptorEnums : int32_t { eGridNone = 0, eGridLinesAndCharacters = 1, eGridLines = 2, eGridCharacters = 3 };

// The values in declaration order: X(type, name, reset).
#define ZV_WRD_SEP_PROPERTIES(X)                                                                                       \
    X(SectionBreakEnums, Break, 2)                                                                                     \
    X(int32_t, LineNumberingRestart, 0)                                                                                \
    X(int32_t, NumberFormat, 0)                                                                                        \
    X(int32_t, VerticalJustification, 0)                                                                               \
    X(int32_t, PageBorderApplyTo, 0)                                                                                   \
    X(int32_t, PageBorderDepth, 0)                                                                                     \
    X(int32_t, PageBorderOffsetFrom, 0)                                                                                \
    X(GridDescriptorEnums, GridDescriptor, 0)                                                                          \
    X(int32_t, PageOrientation, 1)                                                                                     \
    X(int32_t, TextFlow, 0)                                                                                            \
    X(int32_t, LineNumberDistance, 0)                                                                                  \
    X(int32_t, CharacterGridUnit, 0)                                                                                   \
    X(int32_t, LinePitch, 0)                                                                                           \
    X(int32_t, TopMargin, 1440)                                                                                        \
    X(int32_t, BottomMargin, 1440)                                                                                     \
    X(int32_t, DistanceBetweenColumns, 720)                                                                            \
    X(int32_t, PageWidth, 12240)                                                                                       \
    X(int32_t, PageHeight, 15840)                                                                                      \
    X(int32_t, LeftMargin, 1800)                                                                                       \
    X(int32_t, RightMargin, 1800)                                                                                      \
    X(int32_t, GutterWidth, 0)                                                                                         \
    X(int32_t, TopPositionOfHeader, 720)                                                                               \
    X(int32_t, BottomPositionOfFooter, 720)                                                                            \
    X(uint16_t, LineNumberingCountBy, 0)                                                                               \
    X(uint16_t, FirstPagePaperTray, 0)                                                                                 \
    X(uint16_t, OtherPagesPaperTray, 0)                                                                                \
    X(uint16_t, PaperSizeCode, 0)                                                                                      \
    X(int32_t, PageNumberStart, 0)                                                                                     \
    X(int16_t, PageNumberVerticalPosition, 720)                                                                        \
    X(int16_t, PageNumberHorizontalPosition, 720)                                                                      \
    X(uint16_t, RevisionMark, 0)                                                                                       \
    X(int16_t, IndexToAuthorIDOfRevision, 0)                                                                           \
    X(uint16_t, LineNumberStart, 0)                                                                                    \
    X(int16_t, NumberOfColumnsMinusOne, 0)                                                                             \
    X(uint8_t, AutoPageNumber, 0)                                                                                      \
    X(uint8_t, TitlePage, 0)                                                                                           \
    X(uint8_t, Protected, 0)                                                                                           \
    X(uint8_t, ChapterNumberSeparator, 0)                                                                              \
    X(uint8_t, PageNumberRestart, 0)                                                                                   \
    X(uint8_t, LineBetweenColumns, 0)                                                                                  \
    X(uint8_t, HeadingLevelForPageNumbers, 0)                                                                          \
    X(uint8_t, EvenlySpaced, 1)                                                                                        \
    X(uint8_t, BiDi, 0)                                                                                                \
    X(uint8_t, FacingColumns, 0)                                                                                       \
    X(uint8_t, RightToLeftGutter, 0)                                                                                   \
    X(int32_t, FootnotePosition, 1)                                                                                    \
    X(int32_t, Endnote, 1)                                                                                             \
    X(int32_t, FootnoteNumberFormat, 0)                                                                                \
    X(int32_t, EndnoteNumberFormat, 2)                                                                                 \
    X(int32_t, FootnoteNumberingRestart, 0)                                                                            \
    X(int32_t, EndnoteNumberingRestart, 0)                                                                             \
    X(uint16_t, FootnoteStartNumber, 1)                                                                                \
    X(uint16_t, EndnoteStartNumber, 1)

// The owned records: X(class, name).
#define ZV_WRD_SEP_RECORDS(X)                                                                                          \
    X(WrdBorder, TopBorder)                                                                                            \
    X(WrdBorder, LeftBorder)                                                                                           \
    X(WrdBorder, BottomBorder)                                                                                         \
    X(WrdBorder, RightBorder)                                                                                          \
    X(WrdDateTime, RevisionDateTime)                                                                                   \
    X(WrdOutlineListData, OutlineListData)

// The overridden flags in their stored order; SpareN belong to no property.
#define ZV_WRD_SEP_FLAGS(X)                                                                                            \
    X(TopBorder) X(LeftBorder) X(BottomBorder) X(RightBorder) X(RevisionDateTime) X(OutlineListData) X(Break)         \
    X(LineNumberingRestart) X(NumberFormat) X(VerticalJustification) X(PageBorderApplyTo) X(PageBorderDepth)          \
    X(PageBorderOffsetFrom) X(GridDescriptor) X(PageOrientation) X(TextFlow) X(LineNumberDistance)                    \
    X(CharacterGridUnit) X(LinePitch) X(TopMargin) X(BottomMargin) X(DistanceBetweenColumns) X(PageWidth)             \
    X(PageHeight) X(LeftMargin) X(RightMargin) X(GutterWidth) X(TopPositionOfHeader) X(BottomPositionOfFooter)        \
    X(ColumnGap) X(ColumnWidthSpacing) X(LineNumberingCountBy) X(FirstPagePaperTray) X(OtherPagesPaperTray)           \
    X(PaperSizeCode) X(PageNumberStart) X(PageNumberVerticalPosition) X(PageNumberHorizontalPosition)                 \
    X(RevisionMark) X(IndexToAuthorIDOfRevision) X(LineNumberStart) X(NumberOfColumnsMinusOne) X(AutoPageNumber)      \
    X(TitlePage) X(Protected) X(ChapterNumberSeparator) X(PageNumberRestart) X(LineBetweenColumns)                    \
    X(HeadingLevelForPageNumbers) X(EvenlySpaced) X(BiDi) X(FacingColumns) X(RightToLeftGutter) X(Spare1)             \
    X(FootnotePosition) X(Endnote) X(FootnoteNumberFormat) X(EndnoteNumberFormat) X(FootnoteNumberingRestart)         \
    X(EndnoteNumberingRestart) X(FootnoteStartNumber) X(EndnoteStartNumber) X(Spare2) X(Spare3)

// Invariant: each record pointer is non-null, as the record getters dereference it without a test.
// A new plain property needs an entry in both ZV_WRD_SEP_PROPERTIES and ZV_WRD_SEP_FLAGS, because
// its accessors use a flag of the same name and do not compile without it. The parser and the
// section writer list their opcodes by hand and need a line for it too.
class WrdSectionProperties : public WrdProperty, public WrdObject
{
public:
    // The highest column index the column maps keep.
    static const uint32_t kLastColumn = 88;

    // One bit for each name in ZV_WRD_SEP_FLAGS, in that order. The list holds 53 plain values, 6
    // records, 2 column maps and 3 spares, 64 bits in all, which compilers that pack adjacent
    // bit-fields store in eight bytes. Inserting a name in the middle shifts the bits after it.
    struct WrdSectionPropertiesOverridden
    {
#define ZV_WRD_SEP_FLAG_FIELD(name) uint8_t name : 1;
        ZV_WRD_SEP_FLAGS(ZV_WRD_SEP_FLAG_FIELD)
#undef ZV_WRD_SEP_FLAG_FIELD
        WrdSectionPropertiesOverridden();
        void clear();
        bool isAnythingOverridden() const;
    };

    // Keyed by zero-based column index. The value has 32 bits although the modifiers 0xF203 and
    // 0xF204 carry 16 each.
    typedef ChMap<uint32_t, uint32_t> ColumnMap;

    // Owns the four page borders (top, left, bottom, right), the revision
    // date-time and the outline list data; fresh ones for nulls. Resets.
    WrdSectionProperties(WrdBorder* top, WrdBorder* left, WrdBorder* bottom, WrdBorder* right,
                         WrdDateTime* revisionDateTime, WrdOutlineListData* outline);
    // The six records must exist after this constructor too, since getters such as getTopBorder()
    // dereference their pointers at once.
    WrdSectionProperties();
    // The set owns its records through raw pointers, so a reference obtained from getTopBorder()
    // or getTopBorderReference() must not outlive the set.
    ~WrdSectionProperties() override;
    // Copies flags, values, records, the printer data and the column maps
    // (entries 0 to 88: the maps become the source's).
    WrdSectionProperties& operator=(const WrdSectionProperties& other);
    // The values to return to are the third column of ZV_WRD_SEP_PROPERTIES, for instance 12240
    // for PageWidth and 1 for EvenlySpaced; do not take a reset set for one full of zeros.
    void reset() override;
    // The copy constructor is deleted, so the copy cannot be made with new and *this, the way
    // WrdShading::clone() does it.
    virtual WrdSectionProperties* clone() const;
    // Takes each property that base sets and this set leaves open from
    // base: what a reader shows of a set applied after base.
    void fillOpenFrom(const WrdSectionProperties& base);
    // Sets, at its default value, each property that earlier sets and this
    // set leaves open (the revision mark, its author and date aside): what
    // a set applied after earlier states so that nothing of earlier shows
    // through it.
    void restateOver(const WrdSectionProperties& earlier);

    // Constant access, because a flag is meant to go up together with a stored value, through a
    // setter or a Reference getter. The section writer takes this reference once and tests the
    // bits directly.
    const WrdSectionPropertiesOverridden& getOverridden() const { return m_overridden; }
    bool isAnythingOverridden() const { return m_overridden.isAnythingOverridden(); }
    // Tests the flag and not the value: after setRevisionMark(0) this is true. An author index or
    // a revision date alone does not make it true.
    bool doRevisionsExist() const { return m_overridden.RevisionMark != 0; }

// Generates a getter, a flag test and a setter for each plain value; X(uint16_t, PaperSizeCode, 0)
// yields getPaperSizeCode(), isPaperSizeCodeOverridden() and setPaperSizeCode(). The setter raises
// the flag even when the value equals the reset value, which is how an explicit default is
// recorded. The getter answers either way, so ask the flag test whether the value was given. The
// initial argument is unused here.
#define ZV_WRD_SEP_ACCESS(type, name, initial)                                                                         \
    type get##name() const { return m_##name; }                                                                        \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    void set##name(type value)                                                                                         \
    {                                                                                                                  \
        m_##name = value;                                                                                              \
        m_overridden.name = 1;                                                                                         \
    }
    ZV_WRD_SEP_PROPERTIES(ZV_WRD_SEP_ACCESS)
#undef ZV_WRD_SEP_ACCESS

#define ZV_WRD_SEP_RECORD_ACCESS(type, name)                                                                           \
    const type& get##name() const { return *m_p##name; }                                                               \
    bool is##name##Overridden() const { return m_overridden.name != 0; }                                               \
    type& get##name##Reference()                                                                                       \
    {                                                                                                                  \
        m_overridden.name = 1;                                                                                         \
        return *m_p##name;                                                                                             \
    }
    ZV_WRD_SEP_RECORDS(ZV_WRD_SEP_RECORD_ACCESS)
#undef ZV_WRD_SEP_RECORD_ACCESS

    // The column maps: the flag covers the whole map; a column counts as
    // given when the flag is set and the map holds it.
    bool isColumnGapOverridden() const { return m_overridden.ColumnGap != 0; }
    bool isColumnWidthSpacingOverridden() const { return m_overridden.ColumnWidthSpacing != 0; }
    // Ask this before getColumnGap(column), whose 0 can mean either a stored gap of 0 or no entry.
    // The section writer asks it for each column up to the count.
    bool isColumnGapOverridden(unsigned char column) const;
    // The unsigned char parameter wraps larger indexes, 256 becoming 0, so a caller looping over
    // columns has to stop at 255.
    bool isColumnWidthSpacingOverridden(unsigned char column) const;
    // 0 for a column the map lacks.
    uint32_t getColumnGap(unsigned char column) const;
    uint32_t getColumnWidthSpacing(unsigned char column) const;
    // In contrast to the widths, the parser calls this for a column without comparing it with the
    // column count.
    void setColumnGap(unsigned char column, uint32_t gap);
    // The parser calls this after comparing column with getNumberOfColumnsMinusOne(), so the count
    // has to be set first when both come from one group.
    void setColumnWidthSpacing(unsigned char column, uint32_t width);
    const ColumnMap& getColumnGaps() const { return m_ColumnGap; }
    const ColumnMap& getColumnWidths() const { return m_ColumnWidthSpacing; }

    // The printer data of the section: no flag, kept through reset().
    const OcBinaryData& getPrintData() const { return m_printData; }
    // Changes made through this reference raise no flag, unlike those through the Reference
    // getters of the records, and WrdSepSprmWriter puts out no modifier for them.
    OcBinaryData& getPrintDataReference() { return m_printData; }

    // The footnote and endnote defaults of Word 2002 documents, for what is not set.
    void applyVersion10Defaults();

private:
    // A member-wise copy would leave two sets owning the same six records. Copy by assigning to an
    // existing set or with clone().
    WrdSectionProperties(const WrdSectionProperties&) = delete;

// Each pointer is owned. The Reference getter raises the record's flag at once, before anything is
// changed, so code that just reads must take the const getter; otherwise the section writer treats
// the record as given and puts it out.
#define ZV_WRD_SEP_RECORD_FIELD(type, name) type* m_p##name;
    ZV_WRD_SEP_RECORDS(ZV_WRD_SEP_RECORD_FIELD)
#undef ZV_WRD_SEP_RECORD_FIELD
#define ZV_WRD_SEP_FIELD(type, name, initial) type m_##name;
    ZV_WRD_SEP_PROPERTIES(ZV_WRD_SEP_FIELD)
#undef ZV_WRD_SEP_FIELD
    ColumnMap m_ColumnGap;
    // Neither column map is in a macro list, so an operation that runs over the lists has to treat
    // both maps by hand.
    ColumnMap m_ColumnWidthSpacing;
    // Also outside the lists, and without a flag to show whether it was filled.
    OcBinaryData m_printData;
    // Has to agree with the fields above: a write to a field that bypasses its setter leaves the
    // flag down, and the section writer then leaves the value out.
    WrdSectionPropertiesOverridden m_overridden;
};
