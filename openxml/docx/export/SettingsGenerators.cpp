/*
 * Edits the text of a settings part in place by plain string search, without parsing the XML, so
 * an element is recognised only with the prefix w and in the spelling searched for. Each function
 * finds its place first and changes the string as its last step, so a false result leaves the text
 * as it was and a true one means it changed. Nothing is kept between calls. The place comes from a
 * neighbouring element, from w:compat or, in AddSetting, from the schema order listed in
 * kSettingsOrder.
 */
#include "openxml/docx/export/SettingsGenerators.h"

#include <algorithm>
#include <cstring>

namespace ORX { namespace ZavOFilter {

bool SetDefaultTabStop(std::string& settings, uint32_t twips)
{
    // The space that ends kElement closes the name and means the element must carry attributes to
    // be found.
    static const std::string kElement = "<w:defaultTabStop ", kValue = "w:val=\"";
    const size_t element = settings.find(kElement);
    if (element == std::string::npos)
        return false;
    const size_t end = settings.find('>', element);
    const size_t value = settings.find(kValue, element);
    // The search for w:val is not bounded by the element and may run on into a later one; a hit
    // past the closing bracket is therefore refused, or another element's value would be
    // overwritten.
    if (end == std::string::npos || value == std::string::npos || value > end)
        return false;
    // From first up to last is the bare number between the quotes: with w:val="720" and twips
    // 1134, the three characters 720 are replaced by four and the rest of the text moves up by
    // one.
    const size_t first = value + kValue.size();
    const size_t last = settings.find('"', first);
    if (last == std::string::npos || last > end)
        return false;
    const std::string text = std::to_string(twips);
    if (settings.compare(first, last - first, text) == 0)
        return false;
    settings.replace(first, last - first, text);
    return true;
}

bool SetEvenAndOddHeaders(std::string& settings)
{
    // The name is searched for without its end, so the element counts as present in whatever form
    // it has, also with a w:val.
    if (settings.find("<w:evenAndOddHeaders") != std::string::npos)
        return false;
    const size_t element = settings.find("<w:defaultTabStop ");
    // A missing tab stop is passed on as npos, so the one test below covers both a missing element
    // and a missing bracket.
    const size_t end = element == std::string::npos ? element : settings.find('>', element);
    if (end == std::string::npos)
        return false;
    // The element closes itself (the blank package's) or has its end tag.
    size_t after = end + 1;
    if (settings[end - 1] != '/')
    {
        const size_t close = settings.find("</w:defaultTabStop>", end);
        if (close == std::string::npos)
            return false;
        // The new element has to follow the whole end tag; right after the opening tag it would
        // land inside w:defaultTabStop.
        after = close + std::strlen("</w:defaultTabStop>");
    }
    settings.insert(after, "<w:evenAndOddHeaders/>");
    return true;
}

bool SetNoteProperties(std::string& settings, const std::string& elements)
{
    // One of the two elements is enough to refuse, since the given text may hold both and would
    // then write one of them twice.
    if (elements.empty() || settings.find("<w:footnotePr") != std::string::npos ||
        settings.find("<w:endnotePr") != std::string::npos)
        return false;
    // The closing bracket belongs to the search, so that w:compatSetting does not pass for
    // w:compat; the self-closed form is tried separately.
    size_t at = settings.find("<w:compat>");
    if (at == std::string::npos)
        at = settings.find("<w:compat/>");
    if (at == std::string::npos)
        at = settings.rfind("</w:settings>");
    if (at == std::string::npos)
        return false;
    settings.insert(at, elements);
    return true;
}

bool HideRevisions(std::string& settings)
{
    if (settings.find("<w:revisionView") != std::string::npos)
        return false;
    const size_t element = settings.find("<w:defaultTabStop ");
    if (element == std::string::npos)
        return false;
    settings.insert(element, "<w:revisionView w:insDel=\"0\"/>");
    return true;
}

bool AddCompatFlag(std::string& settings, const std::string& name)
{
    const std::string element = "<w:" + name + "/>";
    // Both spellings end the name, with a slash or a space, so a longer flag name that merely
    // begins with this one does not count as present.
    if (settings.find("<w:" + name + "/>") != std::string::npos || settings.find("<w:" + name + " ") != std::string::npos)
        return false;
    const size_t empty = settings.find("<w:compat/>");
    if (empty != std::string::npos)
    {
        // A self-closed w:compat has no inside to insert into, so it is replaced by a pair of tags
        // around the flag.
        settings.replace(empty, std::strlen("<w:compat/>"), "<w:compat>" + element + "</w:compat>");
        return true;
    }
    const size_t compat = settings.find("<w:compat>");
    if (compat == std::string::npos)
    {
        const size_t end = settings.rfind("</w:settings>");
        if (end == std::string::npos)
            return false;
        settings.insert(end, "<w:compat>" + element + "</w:compat>");
        return true;
    }
    const size_t close = settings.find("</w:compat>", compat);
    if (close == std::string::npos)
        return false;
    // When there is no w:compatSetting the search gives npos, the largest size_t, so the
    // comparison below picks the end tag; a hit beyond the end tag loses in the same way.
    const size_t setting = settings.find("<w:compatSetting", compat);
    settings.insert(setting < close ? setting : close, element);
    return true;
}

namespace {

// The children of w:settings in the schema's order.
const char* const kSettingsOrder[] = {
    "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
    "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
    "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts", "saveSubsetFonts",
    "saveFormsData", "mirrorMargins", "alignBordersAndEdges", "bordersDoNotSurroundHeader",
    "bordersDoNotSurroundFooter", "gutterAtTop", "hideSpellingErrors", "hideGrammaticalErrors", "activeWritingStyle",
    "proofState", "formsDesign", "attachedTemplate", "linkStyles", "stylePaneFormatFilter", "stylePaneSortMethod",
    "documentType", "mailMerge", "revisionView", "trackRevisions", "doNotTrackMoves", "doNotTrackFormatting",
    "documentProtection", "autoFormatOverride", "styleLockTheme", "styleLockQFSet", "defaultTabStop",
    "autoHyphenation", "consecutiveHyphenLimit", "hyphenationZone", "doNotHyphenateCaps", "showEnvelope",
    "summaryLength", "clickAndTypeStyle", "defaultTableStyle", "evenAndOddHeaders", "bookFoldRevPrinting",
    "bookFold", "bookFoldPrinting", "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing",
    "displayHorizontalDrawingGridEvery", "displayVerticalDrawingGridEvery", "doNotUseMarginsForDrawingGridOrigin",
    "drawingGridHorizontalOrigin", "drawingGridVerticalOrigin", "doNotShadeFormData", "noPunctuationKerning",
    "characterSpacingControl", "printTwoOnOne", "strictFirstAndLastChars", "noLineBreaksAfter",
    "noLineBreaksBefore", "savePreviewPicture", "doNotValidateAgainstSchema", "saveInvalidXml",
    "ignoreMixedContent", "alwaysShowPlaceholderText", "doNotDemarcateInvalidXml", "saveXmlDataOnly",
    "useXSLTWhenSaving", "saveThroughXslt", "showXMLTags", "alwaysMergeEmptyNamespace", "updateFields",
    "hdrShapeDefaults", "footnotePr", "endnotePr", "compat", "docVars", "rsids", "mathPr", "attachedSchema",
    "themeFontLang", "clrSchemeMapping", "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures",
    "forceUpgrade", "captions", "readModeInkLockDown", "smartTagType", "schemaLibrary", "shapeDefaults",
    "doNotEmbedSmartTags", "decimalSymbol", "listSeparator"};

// Where the first element w:NAME starts (its name whole), else npos.
size_t FindElement(const std::string& settings, const std::string& name)
{
    const std::string open = "<w:" + name;
    // A hit that is only the start of a longer name is passed over and the search goes on one
    // character later: for "compat", w:compatSetting is skipped because an S follows.
    for (size_t at = settings.find(open); at != std::string::npos; at = settings.find(open, at + 1))
    {
        const size_t after = at + open.size();
        if (after < settings.size() && (settings[after] == ' ' || settings[after] == '/' || settings[after] == '>'))
            return at;
    }
    return std::string::npos;
}

} // namespace

bool AddSetting(std::string& settings, const std::string& name, const std::string& element)
{
    if (FindElement(settings, name) != std::string::npos)
        return false;
    size_t at = std::string::npos;
    bool later = false;
    // The entries up to and including the name only switch later on; those after it are looked up
    // and the smallest offset wins. An absent one gives npos, which min ignores. For docVars, with
    // w:rsids at 900 and w:decimalSymbol at 1500, the result is 900. A name not in the list never
    // switches later on, so its element goes before the end tag.
    for (const char* other : kSettingsOrder)
    {
        if (later)
            at = std::min(at, FindElement(settings, other));
        else
            later = name == other;
    }
    if (at == std::string::npos)
        at = settings.rfind("</w:settings>");
    if (at == std::string::npos)
        return false;
    settings.insert(at, element);
    return true;
}

bool SplitPageBreakAndMark(std::string& settings)
{
    return AddCompatFlag(settings, "splitPgBreakAndParaMark");
}

bool AddParagraphSpacing(std::string& settings)
{
    return AddCompatFlag(settings, "doNotUseHTMLParagraphAutoSpacing");
}

} } // namespace ORX::ZavOFilter
