/*
 * Holds list definitions and their overrides, and answers which number format, indents and start
 * value apply to a list level. A query enters the override table with a position and a level; an
 * override that has its formatting flag set and holds a level format answers it, otherwise the
 * entry's listID is looked up in the list table passed in. Children are owned through pointers, so
 * copies are deep: clone builds an object and runs operator=, except in the list table, which
 * clones list by list. A unique_ptr guards a new child until a raw pointer vector has taken it.
 */
#include "formats/word/WrdListFormat.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

namespace {

// The numberFormat value that isBulleted looks for in both tables.
const uint8_t kBullet = 23;

// For vectors that own their elements through raw pointers. The objects must be deleted before the
// resize, which would only drop the pointers; an empty vector stays empty, so cleaning up twice
// does no harm.
template <class T> void deleteAll(ChVector<T*>& v)
{
    for (uint32_t i = 0; i < v.m_count; ++i) {
        delete v[i];
        v[i] = nullptr;
    }
    v.resize(0);
}

// A level's indents as the leading ones; a level that states them only by
// side (left, as Word 97 writes its lists) has its left ones lead.
int32_t listLevelLeadingIndent(const WrdParagraphProperties& p)
{
    // Left is used only when it is overridden and leading is not: with only left overridden, to
    // 720, the result is 720. With both or neither overridden, leading is returned.
    return p.isLeadingIndentOverridden() || !p.isLeftIndentOverridden() ? p.getLeadingIndent() : p.getLeftIndent();
}

int32_t listLevelFirstLineIndent(const WrdParagraphProperties& p)
{
    // Decided apart from the leading indent, so one level can take its leading indent from one
    // pair and its first line indent from the other.
    return p.isFirstLineLeadingIndentOverridden() || !p.isFirstLineLeftIndentOverridden()
               ? p.getFirstLineLeadingIndent()
               : p.getFirstLineLeftIndent();
}

} // namespace

// --- level format -----------------------------------------------------------

WrdListLevelFormat::WrdListLevelFormat(WrdParagraphProperties* paragraph, WrdCharacterProperties* character)
    : m_pParagraph(paragraph ? paragraph : new WrdParagraphProperties()),
      m_pCharacter(character ? character : new WrdCharacterProperties()), m_numberTextLength(0),
      m_pNumberText(nullptr)
{
    simpleDefaults();
}

// The level owns both property sets, including ones passed to the constructor. The text is freed
// by pointer, whatever length is recorded, because simpleDefaults can set the length to 0 while
// the buffer still exists.
WrdListLevelFormat::~WrdListLevelFormat()
{
    delete[] m_pNumberText;
    delete m_pParagraph;
    delete m_pCharacter;
}

void WrdListLevelFormat::simpleDefaults()
{
    startAt = 0;
    numberFormat = eNumberFormatArabic;
    alignment = 0;
    followCharacter = 0;
    std::memset(levelNumberPositions, 0, sizeof levelNumberPositions);
    indentSaved = 0;
    space = 0;
    legal = noRestart = indentSav = converted = sixthFlag = false;
    restartLimit = 0;
    htmlFlags = 0;
    m_numberTextLength = 0;
}

void WrdListLevelFormat::reset()
{
    simpleDefaults();
    m_pParagraph->reset();
    m_pCharacter->reset();
    // simpleDefaults has already zeroed the length but left the buffer allocated; this call
    // releases it.
    setNumberTextLength(0);
}

void WrdListLevelFormat::setNumberTextLength(uint16_t n)
{
    delete[] m_pNumberText;
    // Cleared before allocating: if new throws, the object is left with no text instead of a freed
    // pointer that the destructor would delete again.
    m_pNumberText = nullptr;
    m_numberTextLength = 0;
    if (n) {
        // The parentheses zero the units, so text read before the caller fills it holds zeros.
        m_pNumberText = new unsigned short[n]();
        m_numberTextLength = n;
    }
}

// The two property sets are assigned in place, so references to them stay valid. The number text
// buffer is replaced, so pointers obtained earlier from getNumberText must not be used afterwards.
WrdListLevelFormat& WrdListLevelFormat::operator=(const WrdListLevelFormat& other)
{
    // Without this test, setNumberTextLength would free the very text that is copied next.
    if (this == &other)
        return *this;
    *m_pParagraph = *other.m_pParagraph;
    *m_pCharacter = *other.m_pCharacter;
    startAt = other.startAt;
    numberFormat = other.numberFormat;
    alignment = other.alignment;
    followCharacter = other.followCharacter;
    std::memcpy(levelNumberPositions, other.levelNumberPositions, sizeof levelNumberPositions);
    indentSaved = other.indentSaved;
    space = other.space;
    legal = other.legal;
    noRestart = other.noRestart;
    indentSav = other.indentSav;
    converted = other.converted;
    sixthFlag = other.sixthFlag;
    restartLimit = other.restartLimit;
    htmlFlags = other.htmlFlags;
    setNumberTextLength(other.m_numberTextLength);
    // For length 0 the buffer is null and nothing is copied. memcpy counts bytes, so 3 units are 6
    // bytes where a short has 16 bits.
    if (m_numberTextLength)
        std::memcpy(m_pNumberText, other.m_pNumberText, m_numberTextLength * sizeof(unsigned short));
    return *this;
}

WrdListLevelFormat* WrdListLevelFormat::clone() const
{
    // The constructor takes raw pointers, so these guards keep both sets until the new level
    // exists. Releasing earlier would leak them if the allocation threw; not releasing would
    // delete them twice. The assignment then brings over the scalars and the number text.
    std::unique_ptr<WrdParagraphProperties> paragraph(m_pParagraph->clone());
    std::unique_ptr<WrdCharacterProperties> character(m_pCharacter->clone());
    std::unique_ptr<WrdListLevelFormat> copy(new WrdListLevelFormat(paragraph.get(), character.get()));
    paragraph.release();
    character.release();
    *copy = *this;
    return copy.release();
}

// --- list definition --------------------------------------------------------

WrdListFormat::WrdListFormat()
    : listID(0), templateCode(0), styleIndex(12), simpleList(false), listFlags(0), htmlFlags(0), levelCount(0),
      m_levels(10), m_pParagraphStyleIndexes(nullptr)
{
}

WrdListFormat::~WrdListFormat() { cleanup(); }

void WrdListFormat::init()
{
    // An existing array is kept, so init can precede every write without losing indexes already
    // set.
    if (m_pParagraphStyleIndexes)
        return;
    m_pParagraphStyleIndexes = new uint16_t[s_bMaxNumberOfLevels];
    for (uint8_t i = 0; i < s_bMaxNumberOfLevels; ++i)
        m_pParagraphStyleIndexes[i] = 4095;
}

// The scalars, levelCount among them, keep their values. The array pointer must become null,
// because init allocates only when it is.
void WrdListFormat::cleanup()
{
    delete[] m_pParagraphStyleIndexes;
    m_pParagraphStyleIndexes = nullptr;
    deleteAll(m_levels);
}

// Ownership passes once push_back has returned; if it throws, the caller still owns the level.
// levelCount is not changed here and has to be set separately, since hasLevel depends on it.
void WrdListFormat::append(WrdListLevelFormat* level)
{
    if (!level)
        throw CsException(1004);
    m_levels.push_back(level);
}

WrdListLevelFormat* WrdListFormat::getListLevel(uint8_t level) const
{
    if (level > 8)
        level = 0;
    return m_levels.at(level);
}

bool WrdListFormat::hasLevel(uint8_t level) const
{
    if (level > 8)
        level = 0;
    // The level must lie within levelCount and also be held. With levelCount 1 and nine levels
    // held, level 3 is reported absent although getListLevel(3) returns it, while level 9 is
    // folded to 0 and reported present.
    return level < levelCount && level < m_levels.m_count;
}

uint16_t WrdListFormat::getParagraphStyleIndex(uint8_t level) const
{
    // Levels above 8 are not folded to 0 here as in getListLevel: they read as 4095, and the
    // setter throws 1005 for them.
    if (!m_pParagraphStyleIndexes || level >= s_bMaxNumberOfLevels)
        return 4095;
    return m_pParagraphStyleIndexes[level];
}

void WrdListFormat::setParagraphStyleIndex(uint8_t level, uint16_t istd)
{
    if (level >= s_bMaxNumberOfLevels)
        throw CsException(1005);
    // The first write creates the array, so levels not set yet go on reading as 4095.
    init();
    m_pParagraphStyleIndexes[level] = istd;
}

WrdListFormat& WrdListFormat::operator=(const WrdListFormat& other)
{
    // On self-assignment, cleanup would delete the levels about to be cloned.
    if (this == &other)
        return *this;
    cleanup();
    listID = other.listID;
    templateCode = other.templateCode;
    styleIndex = other.styleIndex;
    simpleList = other.simpleList;
    listFlags = other.listFlags;
    htmlFlags = other.htmlFlags;
    levelCount = other.levelCount;
    // Has to come after cleanup, which nulled the array, and before the loop writes to it. A
    // source without an array reads as 4095 for each level, so the copy gets nine such entries and
    // answers the same.
    init();
    for (uint8_t i = 0; i < s_bMaxNumberOfLevels; ++i)
        m_pParagraphStyleIndexes[i] = other.getParagraphStyleIndex(i);
    for (uint32_t i = 0; i < other.m_levels.m_count; ++i) {
        std::unique_ptr<WrdListLevelFormat> level(other.m_levels[i]->clone());
        append(level.get());
        level.release();
    }
    return *this;
}

WrdListFormat* WrdListFormat::clone() const
{
    std::unique_ptr<WrdListFormat> copy(new WrdListFormat());
    copy->init();
    *copy = *this;
    return copy.release();
}

// --- level override ---------------------------------------------------------

WrdListLevelFormatOverride::WrdListLevelFormatOverride(WrdListLevelFormat* level)
    : startAt(0), level(0), startAtFlag(false), htmlFlags(0), formatting(false), m_pLevel(level)
{
}

WrdListLevelFormatOverride::~WrdListLevelFormatOverride() { delete m_pLevel; }

// Fill in the level format after this call, not before, as a non-zero value discards its contents.
// A value of 2 resets it yet leaves formatting false; 0 clears the flag and leaves the level
// format alone.
void WrdListLevelFormatOverride::setFormatting(unsigned short value)
{
    if (value && m_pLevel)
        m_pLevel->reset();
    formatting = (value & 1u) != 0;
}

WrdListLevelFormatOverride& WrdListLevelFormatOverride::operator=(const WrdListLevelFormatOverride& other)
{
    if (this == &other)
        return *this;
    // Cloned before the old level is deleted, so a clone that throws leaves this object unchanged.
    WrdListLevelFormat* copy = other.m_pLevel ? other.m_pLevel->clone() : nullptr;
    delete m_pLevel;
    m_pLevel = copy;
    startAt = other.startAt;
    level = other.level;
    startAtFlag = other.startAtFlag;
    formatting = other.formatting;
    htmlFlags = other.htmlFlags;
    return *this;
}

WrdListLevelFormatOverride* WrdListLevelFormatOverride::clone() const
{
    // An override may hold no level format; its copy then holds none either.
    std::unique_ptr<WrdListLevelFormat> level(m_pLevel ? m_pLevel->clone() : nullptr);
    std::unique_ptr<WrdListLevelFormatOverride> copy(new WrdListLevelFormatOverride(level.get()));
    level.release();
    *copy = *this;
    return copy.release();
}

// --- override ---------------------------------------------------------------

WrdListFormatOverride::WrdListFormatOverride(WrdListLevelFormatOverride* prototype)
    : listID(-1), autoNumberFilter(0), htmlFlags(0), m_pTemplate(prototype), m_levels(10), m_levelsOverridden(0)
{
}

WrdListFormatOverride::~WrdListFormatOverride()
{
    cleanup();
    // cleanup spares the template, because setNumberOfLevelsOverridden still needs it after
    // cleaning up.
    delete m_pTemplate;
}

void WrdListFormatOverride::cleanup() { deleteAll(m_levels); }

void WrdListFormatOverride::setNumberOfLevelsOverridden(uint8_t n)
{
    cleanup();
    m_levelsOverridden = n;
    for (uint8_t i = 0; i < n; ++i) {
        // Without a template, the entry gets a default level format. Its level field comes from
        // the template, or is 0, and never from i; the caller must set it, because lookups match
        // that field and not the position.
        std::unique_ptr<WrdListLevelFormatOverride> level(
            m_pTemplate ? m_pTemplate->clone() : new WrdListLevelFormatOverride(new WrdListLevelFormat(nullptr, nullptr)));
        m_levels.push_back(level.get());
        level.release();
    }
}

// i is a position among the overrides, not a list level; getListLevelFormatOverrideIndex turns a
// level into such a position.
const WrdListLevelFormatOverride& WrdListFormatOverride::getListLevelFormatOverride(uint8_t i) const
{
    return *m_levels.at(i);
}

WrdListLevelFormatOverride& WrdListFormatOverride::getListLevelFormatOverrideReference(uint8_t i)
{
    return *m_levels.at(i);
}

// m_pTemplate is not assigned: the target keeps making new entries from its own template. Only
// clone carries the source's template over.
WrdListFormatOverride& WrdListFormatOverride::operator=(const WrdListFormatOverride& other)
{
    if (this == &other)
        return *this;
    cleanup();
    listID = other.listID;
    autoNumberFilter = other.autoNumberFilter;
    htmlFlags = other.htmlFlags;
    m_levelsOverridden = other.m_levelsOverridden;
    for (uint32_t i = 0; i < other.m_levels.m_count; ++i) {
        std::unique_ptr<WrdListLevelFormatOverride> level(other.m_levels[i]->clone());
        m_levels.push_back(level.get());
        level.release();
    }
    return *this;
}

WrdListFormatOverride* WrdListFormatOverride::clone() const
{
    // The copy always gets a template, a default one when the source has none.
    std::unique_ptr<WrdListLevelFormatOverride> prototype(
        m_pTemplate ? m_pTemplate->clone() : new WrdListLevelFormatOverride(new WrdListLevelFormat(nullptr, nullptr)));
    std::unique_ptr<WrdListFormatOverride> copy(new WrdListFormatOverride(prototype.get()));
    prototype.release();
    *copy = *this;
    return copy.release();
}

// --- list table -------------------------------------------------------------

WrdListFormatTable::WrdListFormatTable() : m_lists(10) {}
WrdListFormatTable::~WrdListFormatTable() {}

void WrdListFormatTable::append(WrdListFormat* list) { m_lists.pushBack(ChAutoPtr<WrdListFormat>(list)); }

void WrdListFormatTable::insert(uint32_t i, WrdListFormat* list)
{
    m_lists.insert(i, ChAutoPtr<WrdListFormat>(list));
}

// Lists are cloned in order, so a position from getListIndex means the same list in both tables.
WrdListFormatTable* WrdListFormatTable::clone() const
{
    std::unique_ptr<WrdListFormatTable> copy(new WrdListFormatTable());
    for (uint32_t i = 0; i < m_lists.count(); ++i)
        copy->append(m_lists.at(i)->clone());
    return copy.release();
}

// Searches from the front: with listIDs 7, 3, 3, looking for 3 gives position 1. simple is written
// only on a match, so it keeps its value when this throws.
uint32_t WrdListFormatTable::getListIndex(int32_t listID, bool& simple) const
{
    for (uint32_t i = 0; i < m_lists.count(); ++i) {
        if (m_lists.at(i)->listID == listID) {
            simple = m_lists.at(i)->simpleList;
            return i;
        }
    }
    throw CsException(1005);
}

// The other per-level getters, apart from hasLevel, go through here and so share its errors: 1005
// for an unknown listID or a level not held. The reference points into the table and lasts only as
// long as the list stays there.
const WrdListLevelFormat& WrdListFormatTable::level(int32_t listID, uint8_t level) const
{
    bool simple = false;
    return *m_lists.at(getListIndex(listID, simple))->getListLevel(level);
}

bool WrdListFormatTable::isBulleted(int32_t listID, uint8_t lvl) const
{
    return level(listID, lvl).numberFormat == kBullet;
}

const WrdListLevelFormat& WrdListFormatTable::getListLevelFormat(int32_t listID, uint8_t lvl) const
{
    return level(listID, lvl);
}

// A level that is not there gives false, but an unknown listID still throws 1005.
bool WrdListFormatTable::hasLevel(int32_t listID, uint8_t lvl) const
{
    bool simple = false;
    return m_lists.at(getListIndex(listID, simple))->hasLevel(lvl);
}

int16_t WrdListFormatTable::getFirstLineLeadingIndent(int32_t listID, uint8_t lvl) const
{
    // The indent is narrowed to 16 bits and is expected to fit.
    return static_cast<int16_t>(listLevelFirstLineIndent(level(listID, lvl).getParagraphProperties()));
}

int16_t WrdListFormatTable::getLeadingIndent(int32_t listID, uint8_t lvl) const
{
    return static_cast<int16_t>(listLevelLeadingIndent(level(listID, lvl).getParagraphProperties()));
}

void WrdListFormatTable::getNumberingInfo(int32_t listID, uint8_t lvl, int32_t& start,
                                          NumberFormatEnums& format) const
{
    const WrdListLevelFormat& l = level(listID, lvl);
    start = l.startAt;
    format = l.numberFormat;
}

// --- override table ---------------------------------------------------------

WrdListFormatOverrideTable::WrdListFormatOverrideTable() : m_overrides(10) {}
WrdListFormatOverrideTable::~WrdListFormatOverrideTable() { clear(); }

void WrdListFormatOverrideTable::clear() { deleteAll(m_overrides); }

uint32_t WrdListFormatOverrideTable::append(WrdListFormatOverride* entry)
{
    // Null is refused because the lookups dereference entries without testing them.
    if (!entry)
        throw CsException(1004);
    m_overrides.push_back(entry);
    return m_overrides.m_count - 1u;
}

const WrdListFormatOverride& WrdListFormatOverrideTable::getFormatOverride(uint32_t i) const
{
    return *m_overrides.at(i);
}

WrdListFormatOverride& WrdListFormatOverrideTable::getFormatOverrideReference(uint32_t i)
{
    return *m_overrides.at(i);
}

int32_t WrdListFormatOverrideTable::getListID(uint32_t i) const
{
    // The lookups by position call formatting first, whose at(i) fails with 1005, so 2001 arises
    // only when getListID is called directly.
    if (i >= m_overrides.m_count)
        throw CsException(2001);
    return m_overrides[i]->listID;
}

uint8_t WrdListFormatOverrideTable::getListLevelFormatOverrideIndex(uint32_t i, uint8_t level) const
{
    const WrdListFormatOverride& entry = *m_overrides.at(i);
    const uint32_t n = entry.getLevelOverrideCount();
    // 255 means not found, so the search ends at position 254 and the cast cannot wrap. With
    // overrides for levels 2 and 0, in that order, level 0 gives position 1.
    for (uint32_t k = 0; k < n && k < 255; ++k)
        if (entry.getListLevelFormatOverride(static_cast<uint8_t>(k)).level == level)
            return static_cast<uint8_t>(k);
    return 255;
}

// The first override for the level decides: if it lacks the flag or a level format the result is
// null, and later entries for the same level are not tried.
const WrdListLevelFormatOverride* WrdListFormatOverrideTable::formatting(uint32_t i, uint8_t level) const
{
    const uint8_t k = getListLevelFormatOverrideIndex(i, level);
    if (k == 255)
        return nullptr;
    // Unchecked indexing is enough for i, which the index lookup has already passed through at.
    const WrdListLevelFormatOverride& found = m_overrides[i]->getListLevelFormatOverride(k);
    return found.getFormatting() && found.getListLevelFormat() ? &found : nullptr;
}

bool WrdListFormatOverrideTable::isBulleted(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const
{
    if (const WrdListLevelFormatOverride* o = formatting(i, level))
        return o->getListLevelFormat()->numberFormat == kBullet;
    return lists.isBulleted(getListID(i), level);
}

// The reference points into this table or into lists, so both must outlive its use.
const WrdListLevelFormat& WrdListFormatOverrideTable::getListLevelFormat(uint32_t i, uint8_t level,
                                                                         const WrdListFormatTable& lists) const
{
    if (const WrdListLevelFormatOverride* o = formatting(i, level))
        return *o->getListLevelFormat();
    return lists.getListLevelFormat(getListID(i), level);
}

bool WrdListFormatOverrideTable::hasLevel(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const
{
    // The list is not consulted in this case, so a level that the definition lacks still counts as
    // present.
    if (formatting(i, level))
        return true;
    return lists.hasLevel(getListID(i), level);
}

int16_t WrdListFormatOverrideTable::getFirstLineLeadingIndent(uint32_t i, uint8_t level,
                                                              const WrdListFormatTable& lists) const
{
    if (const WrdListLevelFormatOverride* o = formatting(i, level))
        return static_cast<int16_t>(listLevelFirstLineIndent(o->getListLevelFormat()->getParagraphProperties()));
    return lists.getFirstLineLeadingIndent(getListID(i), level);
}

int16_t WrdListFormatOverrideTable::getLeadingIndent(uint32_t i, uint8_t level, const WrdListFormatTable& lists) const
{
    if (const WrdListLevelFormatOverride* o = formatting(i, level))
        return static_cast<int16_t>(listLevelLeadingIndent(o->getListLevelFormat()->getParagraphProperties()));
    return lists.getLeadingIndent(getListID(i), level);
}

void WrdListFormatOverrideTable::getNumberingInfo(uint32_t i, uint8_t level, const WrdListFormatTable& lists,
                                                  int32_t& start, NumberFormatEnums& format) const
{
    if (const WrdListLevelFormatOverride* o = formatting(i, level)) {
        // With startAt 5 here and 1 in the level format, the start is 5 when startAtFlag is set
        // and 1 when it is clear.
        start = o->startAtFlag ? o->startAt : o->getListLevelFormat()->startAt;
        format = o->getListLevelFormat()->numberFormat;
        return;
    }
    lists.getNumberingInfo(getListID(i), level, start, format);
}

WrdListFormatOverrideTable& WrdListFormatOverrideTable::operator=(const WrdListFormatOverrideTable& other)
{
    if (this == &other)
        return *this;
    // The self-assignment test must come first, as this deletes the entries. The clones are then
    // appended in source order, which keeps the positions that paragraphs refer to.
    clear();
    for (uint32_t i = 0; i < other.m_overrides.m_count; ++i) {
        std::unique_ptr<WrdListFormatOverride> copy(other.m_overrides[i]->clone());
        append(copy.get());
        copy.release();
    }
    return *this;
}

WrdListFormatOverrideTable* WrdListFormatOverrideTable::clone() const
{
    std::unique_ptr<WrdListFormatOverrideTable> copy(new WrdListFormatOverrideTable());
    *copy = *this;
    return copy.release();
}
