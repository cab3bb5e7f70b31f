/*
 * Manages the property sets a style owns through raw pointers and chooses which of them callers
 * see. Six sets belong to the style itself, and three arrays hold optional sets per table part,
 * where null means the part defines none. Every access to a part goes through tablePart(), which
 * rejects styles that are not table styles; copying and deletion work on the arrays directly,
 * whatever the type. Copying clones all sets first, then calls reset() and moves the clones in.
 */
#include "formats/word/WrdStyle.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"

#include <memory>

// A new style is a paragraph style with no links, so styleType must be set to eTableStyle before
// sets can be given to its table parts.
WrdStyle::WrdStyle(WrdParagraphProperties* paragraph, WrdParagraphProperties* revisionParagraph,
                   WrdCharacterProperties* character, WrdCharacterProperties* revisionCharacter,
                   WrdTableProperties* table, WrdDateTime* revisionDate)
    : styleType(eParagraphStyle), builtInIdentifier(kNoStyle), basedOn(kNoStyle), nextStyle(kNoStyle),
      revisionAuthor(0), autoRedefine(0), hidden(0), defined(0), revised(0), locked(0),
      m_pParagraph(paragraph ? paragraph : new WrdParagraphProperties()),
      m_pRevisionParagraph(revisionParagraph ? revisionParagraph : new WrdParagraphProperties()),
      m_pCharacter(character ? character : new WrdCharacterProperties()),
      m_pRevisionCharacter(revisionCharacter ? revisionCharacter : new WrdCharacterProperties()),
      m_pTable(table ? table : new WrdTableProperties()),
      m_pRevisionDate(revisionDate ? revisionDate : new WrdDateTime())
{
    // The arrays must start as null, because deletePartSets() deletes every slot and the
    // isTablePartDefined methods read null as no set.
    for (int32_t i = 0; i < kTableParts; ++i) {
        m_partParagraph[i] = nullptr;
        m_partCharacter[i] = nullptr;
        m_partTable[i] = nullptr;
    }
}

WrdStyle::~WrdStyle()
{
    reset();
}

void WrdStyle::deletePartSets()
{
    for (int32_t i = 0; i < kTableParts; ++i) {
        delete m_partParagraph[i];
        delete m_partCharacter[i];
        delete m_partTable[i];
        m_partParagraph[i] = nullptr;
        m_partCharacter[i] = nullptr;
        m_partTable[i] = nullptr;
    }
}

// Only the sets and the cell fills go; the name, type, links and flags keep their values. The
// getters that dereference the six main pointers must not be called again until an assignment has
// supplied sets.
void WrdStyle::reset()
{
    deletePartSets();
    delete m_pParagraph;
    delete m_pRevisionParagraph;
    delete m_pCharacter;
    delete m_pRevisionCharacter;
    delete m_pTable;
    delete m_pRevisionDate;
    // Nulling the pointers makes a second reset() harmless, such as the one the destructor runs
    // after an explicit call.
    m_pParagraph = m_pRevisionParagraph = nullptr;
    m_pCharacter = m_pRevisionCharacter = nullptr;
    m_pTable = nullptr;
    m_pRevisionDate = nullptr;
    for (CellFill& fill : cellFills)
        fill = CellFill();
}

WrdStyle& WrdStyle::operator=(const WrdStyle& other)
{
    if (this == &other)
        return *this;
    // The clones are made before anything of this style goes, so that a
    // failure leaves it as it was.
    std::unique_ptr<WrdParagraphProperties> paragraph(other.m_pParagraph ? other.m_pParagraph->clone() : nullptr);
    // A set missing in the source stays null here, so copying a reset style gives a style without
    // sets, not one with fresh defaults.
    std::unique_ptr<WrdParagraphProperties> revisionParagraph(
        other.m_pRevisionParagraph ? other.m_pRevisionParagraph->clone() : nullptr);
    std::unique_ptr<WrdCharacterProperties> character(other.m_pCharacter ? other.m_pCharacter->clone() : nullptr);
    std::unique_ptr<WrdCharacterProperties> revisionCharacter(
        other.m_pRevisionCharacter ? other.m_pRevisionCharacter->clone() : nullptr);
    std::unique_ptr<WrdTableProperties> table(other.m_pTable ? other.m_pTable->clone() : nullptr);
    std::unique_ptr<WrdDateTime> date(other.m_pRevisionDate ? other.m_pRevisionDate->clone() : nullptr);
    std::unique_ptr<WrdParagraphProperties> partParagraph[kTableParts];
    std::unique_ptr<WrdCharacterProperties> partCharacter[kTableParts];
    std::unique_ptr<WrdTableProperties> partTable[kTableParts];
    for (int32_t i = 0; i < kTableParts; ++i) {
        if (other.m_partParagraph[i])
            partParagraph[i].reset(other.m_partParagraph[i]->clone());
        if (other.m_partCharacter[i])
            partCharacter[i].reset(other.m_partCharacter[i]->clone());
        if (other.m_partTable[i])
            partTable[i].reset(other.m_partTable[i]->clone());
    }
    // Has to come before the pointers below are filled, since it deletes whatever they hold, and
    // before the cell fills are copied, since it blanks them.
    reset();
    m_pParagraph = paragraph.release();
    m_pRevisionParagraph = revisionParagraph.release();
    m_pCharacter = character.release();
    m_pRevisionCharacter = revisionCharacter.release();
    m_pTable = table.release();
    m_pRevisionDate = date.release();
    // Writes the slots directly, because the take methods would throw for a style that is not a
    // table style.
    for (int32_t i = 0; i < kTableParts; ++i) {
        m_partParagraph[i] = partParagraph[i].release();
        m_partCharacter[i] = partCharacter[i].release();
        m_partTable[i] = partTable[i].release();
    }
    name = other.name;
    styleType = other.styleType;
    builtInIdentifier = other.builtInIdentifier;
    basedOn = other.basedOn;
    nextStyle = other.nextStyle;
    revisionAuthor = other.revisionAuthor;
    autoRedefine = other.autoRedefine;
    hidden = other.hidden;
    defined = other.defined;
    revised = other.revised;
    locked = other.locked;
    fixedPartAsRead = other.fixedPartAsRead;
    tailAsRead = other.tailAsRead;
    // Runs up to and including kTableParts: there are 13 fills, index 0 for the style itself and 1
    // to 12 for its parts.
    for (int32_t i = 0; i <= kTableParts; ++i)
        cellFills[i] = other.cellFills[i];
    return *this;
}

WrdStyle* WrdStyle::clone() const
{
    // The six nulls make the constructor allocate default sets, which the assignment then replaces
    // with clones.
    std::unique_ptr<WrdStyle> copy(new WrdStyle(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    *copy = *this;
    return copy.release();
}

// The choice is made on every call, so a reference obtained earlier does not follow a later change
// of the revised flag.
const WrdParagraphProperties& WrdStyle::getResolvedParaProps() const
{
    return revised ? *m_pRevisionParagraph : *m_pParagraph;
}

const WrdCharacterProperties& WrdStyle::getResolvedCharProps() const
{
    return revised ? *m_pRevisionCharacter : *m_pCharacter;
}

WrdParagraphProperties& WrdStyle::getResolvedParaPropsReference()
{
    return revised ? *m_pRevisionParagraph : *m_pParagraph;
}

WrdCharacterProperties& WrdStyle::getResolvedCharPropsReference()
{
    return revised ? *m_pRevisionCharacter : *m_pCharacter;
}

// The enum has a fixed int32_t base, so a cast can bring in any number, hence both range checks.
// On a table style 11 passes and 12 throws; on a paragraph style even eWholeTable throws.
int32_t WrdStyle::tablePart(TablePartEnums part) const
{
    if (styleType != eTableStyle || part < 0 || part >= kTableParts)
        throw CsException(1004);
    return part;
}

// A part without a set throws, so callers should ask isTablePartDefinedForParagraphProperties()
// first if the set is optional.
const WrdParagraphProperties& WrdStyle::getParaProps(TablePartEnums part) const
{
    const WrdParagraphProperties* set = m_partParagraph[tablePart(part)];
    if (!set)
        throw CsException(1004);
    return *set;
}

const WrdCharacterProperties& WrdStyle::getCharProps(TablePartEnums part) const
{
    const WrdCharacterProperties* set = m_partCharacter[tablePart(part)];
    if (!set)
        throw CsException(1004);
    return *set;
}

const WrdTableProperties& WrdStyle::getTableProps(TablePartEnums part) const
{
    const WrdTableProperties* set = m_partTable[tablePart(part)];
    if (!set)
        throw CsException(1004);
    return *set;
}

// Answers false only for a valid part of a table style; other styles throw 1004 here too.
bool WrdStyle::isTablePartDefinedForParagraphProperties(TablePartEnums part) const
{
    return m_partParagraph[tablePart(part)] != nullptr;
}

bool WrdStyle::isTablePartDefinedForCharacterProperties(TablePartEnums part) const
{
    return m_partCharacter[tablePart(part)] != nullptr;
}

bool WrdStyle::isTablePartDefinedForTableProperties(TablePartEnums part) const
{
    return m_partTable[tablePart(part)] != nullptr;
}

// The index is checked before anything changes, so on a throw the caller still owns the set.
// Passing null removes the part's set, and the part then counts as undefined.
void WrdStyle::takeParaProps(TablePartEnums part, WrdParagraphProperties* set)
{
    const int32_t i = tablePart(part);
    // Giving back the set already stored must do nothing, or the delete below would leave the slot
    // pointing to freed memory.
    if (set == m_partParagraph[i])
        return;
    delete m_partParagraph[i];
    m_partParagraph[i] = set;
}

void WrdStyle::takeCharProps(TablePartEnums part, WrdCharacterProperties* set)
{
    const int32_t i = tablePart(part);
    if (set == m_partCharacter[i])
        return;
    delete m_partCharacter[i];
    m_partCharacter[i] = set;
}

// The set becomes the style's own and is deleted by reset(), by the destructor or when another one
// replaces it, so it must come from new and not be shared between parts.
void WrdStyle::takeTableProps(TablePartEnums part, WrdTableProperties* set)
{
    const int32_t i = tablePart(part);
    if (set == m_partTable[i])
        return;
    delete m_partTable[i];
    m_partTable[i] = set;
}
