/*
 * Owns a sheet's styles and turns the partial settings of a run, paragraph, table or cell into
 * full ones. The resolve methods follow the basedOn links through walkChain, collect the sets they
 * meet with the strongest first, then lay them from the back over a clone of the default style's
 * set. tableStyleSets delivers its sets the other way round, weakest first, so resolve appends
 * them reversed while cellFill takes the last. An index that names no style falls back on the
 * default style. tableSettingsUnderFold has to run before foldDefaultsIntoRootStyles, which writes
 * the defaults into the styles.
 */
#include "formats/word/WrdStyleSheet.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <memory>
#include <vector>

// Takes over defaultStyle, so the caller must not delete it. A null gives a fresh style, which
// lets the other methods dereference m_pDefaultStyle without a check.
WrdStyleSheet::WrdStyleSheet(WrdStyle* defaultStyle)
    : defaultAsciiFont(0), defaultEastAsianFont(0), defaultOtherFont(0), defaultComplexScriptFont(0), baseSize(0),
      m_pDefaultStyle(defaultStyle ? defaultStyle
                                   : new WrdStyle(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)),
      m_styles(10)
{
    // The array has no initialiser of its own, so without this loop its bytes would be
    // indeterminate until assigned.
    for (uint8_t& info : m_predefinedStyleInfo)
        info = 1;
}

WrdStyleSheet::~WrdStyleSheet()
{
    // The slots hold clones or factory-made styles, never the default style itself, so the two
    // deletes cannot hit the same object.
    deleteStyles();
    delete m_pDefaultStyle;
}

void WrdStyleSheet::deleteStyles()
{
    for (uint32_t i = 0; i < m_styles.m_count; ++i)
        delete m_styles.m_vector[i];
    // Drops the pointers just deleted, so that no later lookup or second call reaches them.
    m_styles.resize(0);
}

WrdStyleSheet& WrdStyleSheet::operator=(const WrdStyleSheet& other)
{
    // Without this check a self-assignment would delete the styles before copying from them.
    if (this == &other)
        return *this;
    defaultAsciiFont = other.defaultAsciiFont;
    defaultEastAsianFont = other.defaultEastAsianFont;
    defaultOtherFont = other.defaultOtherFont;
    defaultComplexScriptFont = other.defaultComplexScriptFont;
    // Rebuilds the slots first, so that the assignments below have a style to write into. A slot
    // that is empty in other keeps the clone of this sheet's own default style. References to the
    // old styles go stale here.
    setNumberOfStyles(static_cast<uint16_t>(other.m_styles.m_count));
    for (uint32_t i = 0; i < other.m_styles.m_count; ++i)
        if (other.m_styles.m_vector[i])
            *m_styles.m_vector[i] = *other.m_styles.m_vector[i];
    for (int32_t i = 0; i < eNumberOfPredefinedStyles; ++i)
        m_predefinedStyleInfo[i] = other.m_predefinedStyleInfo[i];
    baseSize = other.baseSize;
    headerAsRead = other.headerAsRead;
    return *this;
}

// Assignment leaves the default style alone, so a clone of it has to go in through the constructor
// before the assignment fills in the rest.
WrdStyleSheet* WrdStyleSheet::clone() const
{
    std::unique_ptr<WrdStyle> defaultStyle(m_pDefaultStyle->clone());
    std::unique_ptr<WrdStyleSheet> copy(new WrdStyleSheet(defaultStyle.get()));
    // Released only once the constructor has returned: had it thrown, the guard would still free
    // the style.
    defaultStyle.release();
    *copy = *this;
    return copy.release();
}

const WrdStyle& WrdStyleSheet::getStyle(uint16_t index) const
{
    if (index < m_styles.m_count && m_styles.m_vector[index])
        return *m_styles.m_vector[index];
    return *m_pDefaultStyle;
}

// Falls back as getStyle does, so a write through the result for an index without a style changes
// the default style, and with it the other lookups that fall back on it.
WrdStyle& WrdStyleSheet::getStyleReference(uint16_t index)
{
    if (index < m_styles.m_count && m_styles.m_vector[index])
        return *m_styles.m_vector[index];
    return *m_pDefaultStyle;
}

// Discards the present styles, so references to them go stale. Should a clone throw part way, the
// sheet is left with the slots made so far.
void WrdStyleSheet::setNumberOfStyles(uint16_t count)
{
    deleteStyles();
    m_styles.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<WrdStyle> style(m_pDefaultStyle->clone());
        m_styles.push_back(style.get());
        // Let go only after push_back has stored the pointer, so that a throw there does not leak
        // the clone.
        style.release();
    }
}

// The vector holds pointers, so the returned reference stays good when later additions make it
// grow. The new style's index is the number of styles before the call.
WrdStyle& WrdStyleSheet::addStyle()
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdStyle> style(static_cast<WrdStyle*>(factory.createObject(eWrdStyle)));
    if (!style)
        throw CsException(1004);
    m_styles.push_back(style.get());
    return *style.release();
}

WrdStyle& WrdStyleSheet::renewStyle(uint16_t index)
{
    if (index >= m_styles.m_count)
        throw CsException(1005);
    WrdObjectFactory factory;
    std::unique_ptr<WrdStyle> style(static_cast<WrdStyle*>(factory.createObject(eWrdStyle)));
    if (!style)
        throw CsException(1004);
    // The old style goes only after the new one exists, so a failed creation leaves the slot as it
    // was.
    delete m_styles.m_vector[index];
    m_styles.m_vector[index] = style.get();
    return *style.release();
}

uint8_t WrdStyleSheet::getPredefinedStyleInfo(PredefinedStylesEnums style) const
{
    // The enum is backed by int32_t and can carry a value cast from an integer, so both ends are
    // checked: 155 passes, 156 and -1 throw.
    if (style < 0 || style >= eNumberOfPredefinedStyles)
        throw CsException(1005);
    return m_predefinedStyleInfo[style];
}

uint8_t& WrdStyleSheet::getPredefinedStyleInfoReference(PredefinedStylesEnums style)
{
    if (style < 0 || style >= eNumberOfPredefinedStyles)
        throw CsException(1005);
    return m_predefinedStyleInfo[style];
}

void WrdStyleSheet::xpDefaults(const CsString& normal, const CsString& defaultParagraphFont,
                               const CsString& tableNormal, const CsString& noList)
{
    // Replaces whatever the sheet held. Slots 1 to 9, 13 and 14 stay plain clones of the default
    // style; only 0, 10, 11 and 12 are filled in below.
    setNumberOfStyles(15);
    WrdStyle& n = *m_styles[0];
    n.builtInIdentifier = ePredefinedNormal;
    // Each of the four styles names its own slot as the next style: 0, 10, 11 and 12.
    n.nextStyle = 0;
    n.defined = 1;
    n.name = normal;
    n.getPrimaryParaPropsReference().setParagraphStyleIndex(0);
    WrdCharacterProperties& c = n.getPrimaryCharPropsReference();
    c.setFontSize(24);
    c.setLanguageIDForDefaultText(static_cast<LanguageIDEnums>(1033));
    c.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(1033));
    c.setLanguageIDForBiText(static_cast<LanguageIDEnums>(1025));
    c.setFontSizeForBiText(24);

    WrdStyle& font = *m_styles[10];
    font.styleType = WrdStyle::eCharacterStyle;
    font.builtInIdentifier = ePredefinedDefaultParagraphFont;
    font.nextStyle = 10;
    font.hidden = 1;
    font.defined = 1;
    font.name = defaultParagraphFont;

    WrdStyle& table = *m_styles[11];
    table.styleType = WrdStyle::eTableStyle;
    table.builtInIdentifier = ePredefinedTableNormal;
    table.nextStyle = 11;
    table.hidden = 1;
    table.defined = 1;
    table.name = tableNormal;
    table.getPrimaryParaPropsReference().setParagraphStyleIndex(11);
    WrdTableProperties& t = table.getTablePropsReference();
    t.setWidthIndentUnit(eUnitTwips);
    t.setWidthIndent(0);
    t.setWidthOfInvisibleCellBeforeUnit(eUnitTwips);
    t.setWidthOfInvisibleCellBefore(0);
    t.setDefaultTableTopCellPaddingUnit(eUnitTwips);
    t.setDefaultTableTopCellPadding(0);
    t.setDefaultTableBottomCellPaddingUnit(eUnitTwips);
    t.setDefaultTableBottomCellPadding(0);
    t.setDefaultTableLeftCellPaddingUnit(eUnitTwips);
    t.setDefaultTableRightCellPaddingUnit(eUnitTwips);
    // 108 twips at 1440 to the inch make 0.075 inch on the left and right, while the top and
    // bottom padding are 0.
    t.setDefaultTableLeftCellPadding(108);
    t.setDefaultTableRightCellPadding(108);

    WrdStyle& list = *m_styles[12];
    list.styleType = WrdStyle::eNumberingStyle;
    list.builtInIdentifier = ePredefinedNoList;
    list.nextStyle = 12;
    list.hidden = 1;
    list.defined = 1;
    list.name = noList;
    list.getPrimaryParaPropsReference().setParagraphStyleIndex(0);
}

// With two slots linked 0 to 1 and 1 to 0 this visits 0, 1, 0 and stops, so a visitor must cope
// with seeing a style twice. It runs at least once, since getStyle supplies the default style for
// an index without one.
template <class Visit> void WrdStyleSheet::walkChain(uint16_t start, Visit visit) const
{
    uint16_t index = start;
    for (uint32_t steps = 0; steps <= m_styles.m_count; ++steps) {
        const WrdStyle& style = getStyle(index);
        visit(style);
        const uint16_t next = style.basedOn;
        // A style based on itself ends the chain just as a root does.
        if (next == WrdStyle::kNoStyle || next == index)
            return;
        index = next;
    }
}

// The callbacks own and part return a pointer into a style, or null when it has no such set, and a
// null is skipped. The result therefore stays usable only while the styles live.
template <class Set, class Own, class Part>
std::vector<const Set*> WrdStyleSheet::tableStyleSets(uint16_t tableStyle, uint16_t parts, Own own, Part part) const
{
    std::vector<const Set*> sets;
    if (tableStyle == WrdStyle::kNoStyle || tableStyle >= m_styles.m_count ||
        getStyle(tableStyle).styleType != WrdStyle::eTableStyle)
        return sets;
    // Nearest style first, as walked. A style of another kind on the way is left out, but the walk
    // continues through it.
    std::vector<const WrdStyle*> chain;
    walkChain(tableStyle, [&](const WrdStyle& style) {
        if (style.styleType == WrdStyle::eTableStyle)
            chain.push_back(&style);
    });
    // Read backwards, so a base style's set comes before that of the style built on it and the
    // later one wins.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const Set* set = own(**it))
            sets.push_back(set);
    // Word's order: the whole table, the bands, the first and last columns,
    // the first and last rows, the corner cells.
    static const WrdStyle::TablePartEnums kOrder[] = {
        WrdStyle::eWholeTable,   WrdStyle::eOddColumnBand, WrdStyle::eEvenColumnBand, WrdStyle::eOddRowBand,
        WrdStyle::eEvenRowBand,  WrdStyle::eFirstColumn,   WrdStyle::eLastColumn,     WrdStyle::eFirstRow,
        WrdStyle::eLastRow,      WrdStyle::eTopRightCell,  WrdStyle::eTopLeftCell,    WrdStyle::eBottomRightCell};
    // Parts form the outer loop and the chain the inner one, so a later part's set in a base style
    // still beats an earlier part's set in the nearest style. With the bits of first column and
    // first row both set, the first row's sets come last and win.
    for (WrdStyle::TablePartEnums p : kOrder)
    {
        if (!(parts & (1u << p)))
            continue;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            if (const Set* set = part(**it, p))
                sets.push_back(set);
    }
    return sets;
}

bool WrdStyleSheet::cellFill(uint16_t tableStyle, uint16_t parts, WrdShading& fill) const
{
    const std::vector<const WrdShading*> sets = tableStyleSets<WrdShading>(
        tableStyle, parts,
        [](const WrdStyle& style) { return style.cellFills[0].set ? &style.cellFills[0].shading : nullptr; },
        [](const WrdStyle& style, WrdStyle::TablePartEnums p) {
            // Entry 0 is the style's own fill, so part p sits at 1 + p.
            const WrdStyle::CellFill& f = style.cellFills[1 + p];
            return f.set ? &f.shading : nullptr;
        });
    if (sets.empty())
        return false;
    // Fills are not merged: the last one set replaces the others whole. When the answer is false,
    // fill keeps what the caller had in it.
    fill = *sets.back();
    return true;
}

void WrdStyleSheet::resolve(WrdCharacterProperties& run, uint16_t paragraphStyle) const
{
    // With kNoStyle, tableStyleSets returns an empty list, so no table set takes part.
    resolve(run, paragraphStyle, WrdStyle::kNoStyle);
}

void WrdStyleSheet::resolve(WrdCharacterProperties& run, uint16_t paragraphStyle, uint16_t tableStyle,
                            uint16_t parts) const
{
    // Strongest set first. Take a character style C based on B, a paragraph style P based on N,
    // and table sets T then F: the list becomes C, B, P, N, F, T. Read from the back over the
    // defaults, that applies T, F, N, P, B, C, and last the run itself.
    std::vector<const WrdCharacterProperties*> sets;
    if (run.getOverridden().StyleIndex)
        walkChain(run.getStyleIndex(), [&](const WrdStyle& style) {
            const WrdCharacterProperties& set = style.getResolvedCharProps();
            // The test runs on each visit, against the run as an earlier visit may have replaced
            // it.
            if (run.getUseParagraphStylesProperties()) {
                // The run becomes the style's set, but for its special character.
                const unsigned short special = run.getSpecialCharacter();
                run = set;
                run.setSpecialCharacter(special);
            } else if (set.isAnythingOverridden()) {
                sets.push_back(&set);
            }
        });
    walkChain(paragraphStyle, [&](const WrdStyle& style) {
        if (style.getPrimaryCharProps().isAnythingOverridden())
            sets.push_back(&style.getPrimaryCharProps());
    });
    // Only a table style's own character sets count, as for paragraphs;
    // they apply first, so they go last here.
    const std::vector<const WrdCharacterProperties*> table = tableStyleSets<WrdCharacterProperties>(
        tableStyle, parts,
        [](const WrdStyle& style) {
            return style.getPrimaryCharProps().isAnythingOverridden() ? &style.getPrimaryCharProps() : nullptr;
        },
        [](const WrdStyle& style, WrdStyle::TablePartEnums p) {
            return style.isTablePartDefinedForCharacterProperties(p) ? &style.getCharProps(p) : nullptr;
        });
    sets.insert(sets.end(), table.rbegin(), table.rend());
    // Works on a clone, so the default style stays untouched and run can still be read as the last
    // layer.
    std::unique_ptr<WrdCharacterProperties> result(m_pDefaultStyle->getPrimaryCharProps().clone());
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        result->accumulateBaseProperties(**it);
    result->accumulateBaseProperties(run);
    run = *result;
}

void WrdStyleSheet::resolve(WrdParagraphProperties& paragraph) const
{
    resolve(paragraph, WrdStyle::kNoStyle);
}

void WrdStyleSheet::resolve(WrdParagraphProperties& paragraph, uint16_t tableStyle, uint16_t parts) const
{
    // This index is the paragraph's own and separate from the tableStyle argument, whose sets are
    // added further down.
    const uint16_t start = paragraph.isTableStyleIndexOverridden() ? paragraph.getTableStyleIndex()
                                                                   : paragraph.getParagraphStyleIndex();
    std::vector<const WrdParagraphProperties*> sets;
    walkChain(start, [&](const WrdStyle& style) { sets.push_back(&style.getResolvedParaProps()); });
    // Only a table style's own paragraph sets count: an index that names a
    // style of another kind (or none) adds nothing.
    const std::vector<const WrdParagraphProperties*> table = tableStyleSets<WrdParagraphProperties>(
        tableStyle, parts, [](const WrdStyle& style) { return &style.getResolvedParaProps(); },
        [](const WrdStyle& style, WrdStyle::TablePartEnums p) {
            return style.isTablePartDefinedForParagraphProperties(p) ? &style.getParaProps(p) : nullptr;
        });
    // tableStyleSets gives the weakest set first and this list runs strongest first, hence the
    // reversed range.
    sets.insert(sets.end(), table.rbegin(), table.rend());
    std::unique_ptr<WrdParagraphProperties> result(m_pDefaultStyle->getPrimaryParaProps().clone());
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        result->accumulateBaseProperties(**it);
    result->accumulateBaseProperties(paragraph);
    paragraph = *result;
}

void WrdStyleSheet::resolve(WrdTableProperties& table) const
{
    std::vector<const WrdTableProperties*> sets;
    walkChain(table.getTableStyleIndex(), [&](const WrdStyle& style) { sets.push_back(&style.getTableProps()); });
    std::unique_ptr<WrdTableProperties> result(m_pDefaultStyle->getTableProps().clone());
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        result->accumulateBaseProperties(**it);
    // Here the gathered values go beneath the table's own, where the other resolve methods lay the
    // run or paragraph on top and assign the result back.
    table.applyBaseProperties(*result);
}

namespace {

// A style the fold gives the defaults to: a defined paragraph style whose
// chain ends with itself.
bool takesDefaults(const WrdStyle& style, uint16_t index)
{
    // A style based on its own index counts as a root because walkChain stops there as well.
    return style.defined && style.styleType == WrdStyle::eParagraphStyle &&
           (style.basedOn == WrdStyle::kNoStyle || style.basedOn == index);
}

} // namespace

void WrdStyleSheet::foldDefaultsIntoRootStyles()
{
    // Clones, because the clearing below would otherwise strip the default style itself.
    std::unique_ptr<WrdParagraphProperties> paragraph(m_pDefaultStyle->getPrimaryParaProps().clone());
    std::unique_ptr<WrdCharacterProperties> run(m_pDefaultStyle->getPrimaryCharProps().clone());
    // Leaves only what differs from a fresh set: where a fresh set holds 0, a default of 5 stays
    // and a default of 0 is dropped.
    paragraph->clearSettingsEqualTo(WrdParagraphProperties());
    run->clearSettingsEqualTo(WrdCharacterProperties());
    if (!paragraph->isAnythingOverridden() && !run->isAnythingOverridden())
        return;
    for (uint32_t i = 0; i < m_styles.m_count; ++i) {
        WrdStyle* style = m_styles.m_vector[i];
        // Styles based on another are passed over, since they receive the values from their root
        // when the chain is resolved.
        if (!style || !takesDefaults(*style, static_cast<uint16_t>(i)))
            continue;
        style->getResolvedParaPropsReference().applyBaseProperties(*paragraph);
        style->getResolvedCharPropsReference().applyBaseProperties(*run);
    }
}

// Once the fold has run, the root sets the defaults itself, so nothing would remain in added and
// the answer would be false. The early returns leave out untouched; the last step writes it even
// when the answer is false.
bool WrdStyleSheet::tableSettingsUnderFold(const WrdParagraphProperties& paragraph, uint16_t tableStyle,
                                           WrdParagraphProperties& out) const
{
    if (tableStyle == WrdStyle::kNoStyle || tableStyle >= m_styles.m_count ||
        getStyle(tableStyle).styleType != WrdStyle::eTableStyle)
        return false;
    // What the fold adds to the root of the paragraph's chain: the defaults
    // beyond fresh values, less what any style of the chain sets.
    std::unique_ptr<WrdParagraphProperties> added(m_pDefaultStyle->getPrimaryParaProps().clone());
    added->clearSettingsEqualTo(WrdParagraphProperties());
    const uint16_t start = paragraph.isTableStyleIndexOverridden() ? paragraph.getTableStyleIndex()
                                                                   : paragraph.getParagraphStyleIndex();
    const WrdStyle* root = nullptr;
    // walkChain passes no index to the visitor, so it is tracked here. For style 3 based on 1
    // based on none, rootIndex becomes 3 and then 1, while index runs ahead to kNoStyle.
    uint16_t rootIndex = start, index = start;
    walkChain(start, [&](const WrdStyle& style) {
        added->clearSettingsOf(style.getResolvedParaProps());
        root = &style;
        rootIndex = index;
        index = style.basedOn;
    });
    // In a cycle the last style visited still has a base other than itself, so takesDefaults turns
    // it down.
    if (!root || !takesDefaults(*root, rootIndex) || !added->isAnythingOverridden())
        return false;
    // The table style chain's own settings, nearest last.
    std::vector<const WrdParagraphProperties*> sets;
    walkChain(tableStyle, [&](const WrdStyle& style) {
        if (style.styleType == WrdStyle::eTableStyle)
            sets.push_back(&style.getResolvedParaProps());
    });
    WrdParagraphProperties table;
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        table.accumulateBaseProperties(**it);
    // Only those among the added ones.
    WrdParagraphProperties others;
    // Builds an intersection out of two subtractions. If the table chain sets a, b and c while
    // added holds b and d, others becomes a and c, and out is left with b alone.
    others = table;
    others.clearSettingsOf(*added);
    out = table;
    out.clearSettingsOf(others);
    return out.isAnythingOverridden();
}

// For a paragraph of style 5 based on 2 based on none, the result is 1 when the test holds in
// style 5, 2 when it first holds in style 2 and 65535 when it holds in neither.
uint16_t WrdStyleSheet::resolutionLevel(const WrdParagraphProperties& paragraph,
                                        bool (WrdParagraphProperties::*test)() const) const
{
    if ((paragraph.*test)())
        return 0;
    uint16_t index = paragraph.isTableStyleIndexOverridden() ? paragraph.getTableStyleIndex()
                                                             : paragraph.getParagraphStyleIndex();
    uint16_t level = 0;
    // Same bound as in walkChain, written out because the search stops at the first style that
    // passes the test.
    for (uint32_t steps = 0; steps <= m_styles.m_count; ++steps) {
        ++level;
        const WrdStyle& style = getStyle(index);
        if ((style.getResolvedParaProps().*test)())
            return level;
        if (style.basedOn == WrdStyle::kNoStyle || style.basedOn == index)
            return 0xFFFF;
        index = style.basedOn;
    }
    // Reached only when the based-on links form a cycle.
    return 0xFFFF;
}
