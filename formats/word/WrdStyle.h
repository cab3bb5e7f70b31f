#pragma once
// One style of a document: its identity (built-in identifier, type, name),
// its links (based-on and next style), its flags, the paragraph, character
// and table property sets it defines (with the previous definition of a
// revised style) and, for table styles, the sets of its twelve table parts.
#include "formats/word/WrdObject.h"
#include "formats/word/WrdShading.h"
#include "foundation/base/CsString.h"

#include <cstdint>
#include <vector>

class WrdCharacterProperties;
class WrdDateTime;
class WrdParagraphProperties;
class WrdTableProperties;

class WrdStyle : public WrdObject
{
public:
    // The parts of a table style: bit n of a table-part mask.
    enum TablePartEnums : int32_t
    {
        eWholeTable = 0,
        eFirstRow = 1,
        eLastRow = 2,
        eFirstColumn = 3,
        eLastColumn = 4,
        eOddRowBand = 5,
        eEvenRowBand = 6,
        eOddColumnBand = 7,
        eEvenColumnBand = 8,
        eTopRightCell = 9,
        eTopLeftCell = 10,
        eBottomRightCell = 11,
    };
    static constexpr int32_t kTableParts = 12;
    // Style types as stored.
    enum StyleTypeEnums : uint32_t { eParagraphStyle = 1, eCharacterStyle = 2, eTableStyle = 3, eNumberingStyle = 4 };
    // The end marker of style indexes and built-in identifiers.
    static constexpr uint16_t kNoStyle = 4095;

    // Owns the six sets (fresh ones for nulls), in this order: primary
    // paragraph, revision paragraph, primary character, revision character,
    // table, revision date.
    WrdStyle(WrdParagraphProperties* paragraph, WrdParagraphProperties* revisionParagraph,
             WrdCharacterProperties* character, WrdCharacterProperties* revisionCharacter, WrdTableProperties* table,
             WrdDateTime* revisionDate);
    ~WrdStyle() override;
    // Clones of the other's sets and table parts, and its name, type, links and flags.
    WrdStyle& operator=(const WrdStyle& other);
    virtual WrdStyle* clone() const;
    // Deletes every set; a reset style has none until it is assigned.
    void reset();

    // The sets in effect: the revision sets of a revised style, else the primary ones.
    const WrdParagraphProperties& getResolvedParaProps() const;
    const WrdCharacterProperties& getResolvedCharProps() const;
    WrdParagraphProperties& getResolvedParaPropsReference();
    WrdCharacterProperties& getResolvedCharPropsReference();
    const WrdParagraphProperties& getPrimaryParaProps() const { return *m_pParagraph; }
    const WrdCharacterProperties& getPrimaryCharProps() const { return *m_pCharacter; }
    WrdParagraphProperties& getPrimaryParaPropsReference() { return *m_pParagraph; }
    WrdCharacterProperties& getPrimaryCharPropsReference() { return *m_pCharacter; }
    const WrdParagraphProperties& getRevisionParaProps() const { return *m_pRevisionParagraph; }
    const WrdCharacterProperties& getRevisionCharProps() const { return *m_pRevisionCharacter; }
    WrdParagraphProperties& getRevisionParaPropsReference() { return *m_pRevisionParagraph; }
    WrdCharacterProperties& getRevisionCharPropsReference() { return *m_pRevisionCharacter; }
    const WrdTableProperties& getTableProps() const { return *m_pTable; }
    WrdTableProperties& getTablePropsReference() { return *m_pTable; }
    const WrdDateTime& getRevisionDate() const { return *m_pRevisionDate; }
    WrdDateTime& getRevisionDateReference() { return *m_pRevisionDate; }

    // The sets of a table style's parts; a style of another type, or a part
    // without a set where one is read, throws 1004.
    const WrdParagraphProperties& getParaProps(TablePartEnums part) const;
    const WrdCharacterProperties& getCharProps(TablePartEnums part) const;
    const WrdTableProperties& getTableProps(TablePartEnums part) const;
    bool isTablePartDefinedForParagraphProperties(TablePartEnums part) const;
    bool isTablePartDefinedForCharacterProperties(TablePartEnums part) const;
    bool isTablePartDefinedForTableProperties(TablePartEnums part) const;
    // Take ownership (deleting a set the part had), except when they throw.
    void takeParaProps(TablePartEnums part, WrdParagraphProperties* set);
    void takeCharProps(TablePartEnums part, WrdCharacterProperties* set);
    void takeTableProps(TablePartEnums part, WrdTableProperties* set);

    CsString name;
    uint32_t styleType;
    uint16_t builtInIdentifier;
    uint16_t basedOn;
    uint16_t nextStyle;
    uint16_t revisionAuthor;
    uint8_t autoRedefine : 1;
    uint8_t hidden : 1;
    uint8_t defined : 1;
    uint8_t revised : 1;
    uint8_t locked : 1;
    // The fixed part of the description this style was read from (after its
    // size word, base size bytes), as read; empty for a style made here. The
    // fields above win over what it holds; its other bits and bytes (bits
    // 12-15 of the identifier word, the flag word's other bits, the link,
    // rsid and priority words that follow) go back to the file unchanged.
    std::vector<uint8_t> fixedPartAsRead;
    // The bytes of that description after the last of its groups, as read
    // (a later format's additions); written back after the groups.
    std::vector<uint8_t> tailAsRead;
    // The fill a table style gives its cells (a .docx style's w:tcPr/w:shd):
    // index 0 its own, 1 + n its part n's. Read from a package to draw the
    // cells; a .doc's style keeps no cell fill.
    struct CellFill
    {
        bool set = false;
        WrdShading shading;
    };
    CellFill cellFills[kTableParts + 1];

private:
    WrdStyle(const WrdStyle&) = delete;
    // The part index of a table style; 1004 for another type or a bad part.
    int32_t tablePart(TablePartEnums part) const;
    void deletePartSets();

    WrdParagraphProperties* m_pParagraph;
    WrdParagraphProperties* m_pRevisionParagraph;
    WrdCharacterProperties* m_pCharacter;
    WrdCharacterProperties* m_pRevisionCharacter;
    WrdTableProperties* m_pTable;
    WrdDateTime* m_pRevisionDate;
    WrdParagraphProperties* m_partParagraph[kTableParts];
    WrdCharacterProperties* m_partCharacter[kTableParts];
    WrdTableProperties* m_partTable[kTableParts];
};
