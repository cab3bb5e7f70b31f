#pragma once
// Lists: a paragraph names an override by its 1-based position (IndexToList)
// and a level; the override names a list definition by its identifier and may
// replace single levels. A definition holds up to nine level formats.
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"
#include "foundation/containers/CsSimpleHeapVector.h"

#include <cstdint>

class WrdCharacterProperties;
class WrdParagraphProperties;

// One level of a list (LVL): its number and the properties of its paragraphs.
class WrdListLevelFormat : public WrdObject
{
public:
    // Takes ownership of both sets.
    WrdListLevelFormat(WrdParagraphProperties* paragraph, WrdCharacterProperties* character);
    ~WrdListLevelFormat() override;
    virtual WrdListLevelFormat* clone() const;
    WrdListLevelFormat& operator=(const WrdListLevelFormat& other);

    // Every scalar and flag to 0 (the number text is only given length 0).
    void simpleDefaults();
    // simpleDefaults, both sets reset and the number text freed.
    void reset();
    // Room for n units of number text (none for 0); the caller fills them.
    void setNumberTextLength(uint16_t n);
    uint16_t getNumberTextLength() const { return m_numberTextLength; }
    unsigned short* getNumberText() const { return m_pNumberText; }

    const WrdParagraphProperties& getParagraphProperties() const { return *m_pParagraph; }
    WrdParagraphProperties& getParagraphPropertiesReference() { return *m_pParagraph; }
    const WrdCharacterProperties& getCharacterProperties() const { return *m_pCharacter; }
    WrdCharacterProperties& getCharacterPropertiesReference() { return *m_pCharacter; }

    int32_t startAt;
    NumberFormatEnums numberFormat;
    int32_t alignment;
    int32_t followCharacter;
    uint8_t levelNumberPositions[9];
    int32_t indentSaved;
    int32_t space;
    bool legal;
    bool noRestart;
    bool indentSav;
    bool converted;
    bool sixthFlag;
    uint8_t restartLimit;
    uint8_t htmlFlags;

private:
    WrdListLevelFormat(const WrdListLevelFormat&) = delete;

    WrdParagraphProperties* m_pParagraph;
    WrdCharacterProperties* m_pCharacter;
    uint16_t m_numberTextLength;
    unsigned short* m_pNumberText;
};

// A list definition (LSTF) with its levels.
class WrdListFormat : public WrdObject
{
public:
    static const uint8_t s_bMaxNumberOfLevels = 9;

    WrdListFormat();
    ~WrdListFormat() override;
    virtual WrdListFormat* clone() const;
    WrdListFormat& operator=(const WrdListFormat& other);

    // Nine paragraph style indexes of 4095 when there are none yet.
    void init();
    // Takes ownership.
    void append(WrdListLevelFormat* level);
    // A level above 8 means level 0; a level not held throws 1005.
    WrdListLevelFormat* getListLevel(uint8_t level) const;
    bool hasLevel(uint8_t level) const;
    uint32_t getNumberOfLevelsHeld() const { return m_levels.m_count; }
    // Deletes the style indexes and every level.
    void cleanup();

    // 4095 when there are no style indexes.
    uint16_t getParagraphStyleIndex(uint8_t level) const;
    void setParagraphStyleIndex(uint8_t level, uint16_t istd);

    int32_t listID;
    int32_t templateCode;
    uint16_t styleIndex;
    bool simpleList;
    uint8_t listFlags;   // bits 1-4 of the flag byte
    uint8_t htmlFlags;
    uint8_t levelCount;

private:
    WrdListFormat(const WrdListFormat&) = delete;

    ChVector<WrdListLevelFormat*> m_levels;
    uint16_t* m_pParagraphStyleIndexes;
};

// One level override (LFOLVL).
class WrdListLevelFormatOverride : public WrdObject
{
public:
    // Takes ownership of the level format.
    explicit WrdListLevelFormatOverride(WrdListLevelFormat* level);
    ~WrdListLevelFormatOverride() override;
    virtual WrdListLevelFormatOverride* clone() const;
    WrdListLevelFormatOverride& operator=(const WrdListLevelFormatOverride& other);

    // Whether a whole level format follows in the file.
    bool needsListLevel() const { return formatting; }
    const WrdListLevelFormat* getListLevelFormat() const { return m_pLevel; }
    WrdListLevelFormat* getListLevelFormatReference() { return m_pLevel; }
    // A non-zero value resets the level format first; the low bit is kept.
    void setFormatting(unsigned short value);
    bool getFormatting() const { return formatting; }

    int32_t startAt;
    uint8_t level;
    bool startAtFlag;
    uint8_t htmlFlags;

private:
    WrdListLevelFormatOverride(const WrdListLevelFormatOverride&) = delete;

    bool formatting;
    WrdListLevelFormat* m_pLevel;
};

// An override (LFO): the list it names and its level overrides.
class WrdListFormatOverride : public WrdObject
{
public:
    // Takes ownership of the template of new level overrides.
    explicit WrdListFormatOverride(WrdListLevelFormatOverride* prototype);
    ~WrdListFormatOverride() override;
    virtual WrdListFormatOverride* clone() const;
    WrdListFormatOverride& operator=(const WrdListFormatOverride& other);

    // n copies of the template replace the level overrides.
    void setNumberOfLevelsOverridden(uint8_t n);
    uint8_t getNumberOfLevelsOverridden() const { return m_levelsOverridden; }
    uint32_t getLevelOverrideCount() const { return m_levels.m_count; }
    // 1005 past the count.
    const WrdListLevelFormatOverride& getListLevelFormatOverride(uint8_t i) const;
    WrdListLevelFormatOverride& getListLevelFormatOverrideReference(uint8_t i);
    void cleanup();

    int32_t listID;
    uint8_t autoNumberFilter;
    uint8_t htmlFlags;

private:
    WrdListFormatOverride(const WrdListFormatOverride&) = delete;

    WrdListLevelFormatOverride* m_pTemplate;
    ChVector<WrdListLevelFormatOverride*> m_levels;
    uint8_t m_levelsOverridden;
};

class WrdListFormatTable : public WrdObject
{
public:
    WrdListFormatTable();
    ~WrdListFormatTable() override;
    virtual WrdListFormatTable* clone() const;

    void append(WrdListFormat* list);
    void insert(uint32_t i, WrdListFormat* list);
    void clear() { m_lists.clear(); }
    // Deletes the lists from position n on.
    void truncate(uint32_t n)
    {
        while (m_lists.count() > n)
            m_lists.popBack();
    }
    uint32_t count() const { return m_lists.count(); }
    // 1005 past the end.
    WrdListFormat* getList(uint32_t i) const { return m_lists.at(i); }

    // The first list with the identifier (1005 when none) and its simple flag.
    uint32_t getListIndex(int32_t listID, bool& simple) const;
    bool isBulleted(int32_t listID, uint8_t level) const;
    const WrdListLevelFormat& getListLevelFormat(int32_t listID, uint8_t level) const;
    bool hasLevel(int32_t listID, uint8_t level) const;
    int16_t getFirstLineLeadingIndent(int32_t listID, uint8_t level) const;
    int16_t getLeadingIndent(int32_t listID, uint8_t level) const;
    void getNumberingInfo(int32_t listID, uint8_t level, int32_t& start, NumberFormatEnums& format) const;

private:
    WrdListFormatTable(const WrdListFormatTable&) = delete;
    WrdListFormatTable& operator=(const WrdListFormatTable&) = delete;
    const WrdListLevelFormat& level(int32_t listID, uint8_t level) const;

    CsSimpleHeapVector<WrdListFormat> m_lists;
};

class WrdListFormatOverrideTable : public WrdObject
{
public:
    WrdListFormatOverrideTable();
    ~WrdListFormatOverrideTable() override;
    virtual WrdListFormatOverrideTable* clone() const;
    WrdListFormatOverrideTable& operator=(const WrdListFormatOverrideTable& other);

    // Takes ownership; the new entry's position.
    uint32_t append(WrdListFormatOverride* entry);
    void clear();
    uint32_t count() const { return m_overrides.m_count; }
    // 1005 past the end.
    const WrdListFormatOverride& getFormatOverride(uint32_t i) const;
    WrdListFormatOverride& getFormatOverrideReference(uint32_t i);
    // 2001 past the end.
    int32_t getListID(uint32_t i) const;
    // The position of the level override for the level, or 255.
    uint8_t getListLevelFormatOverrideIndex(uint32_t i, uint8_t level) const;

    // Lookups by override position (IndexToList - 1) and level.
    bool isBulleted(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const;
    const WrdListLevelFormat& getListLevelFormat(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const;
    bool hasLevel(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const;
    int16_t getFirstLineLeadingIndent(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const;
    int16_t getLeadingIndent(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const;
    void getNumberingInfo(uint32_t i, uint8_t level, const WrdListFormatTable& lists, int32_t& start,
                          NumberFormatEnums& format) const;

private:
    WrdListFormatOverrideTable(const WrdListFormatOverrideTable&) = delete;
    // The level override that answers for the level, or null.
    const WrdListLevelFormatOverride* formatting(uint32_t i, uint8_t level) const;

    ChVector<WrdListFormatOverride*> m_overrides;
};
