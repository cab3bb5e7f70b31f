/*
 * Carries a legacy form field between its w:ffData element and WrdFormFieldDescription, both ways.
 * Reading walks the element's children once, compares name codes and fills a freshly reset
 * description; writing builds a new node tree from a description. The small Ff helpers turn w:val
 * texts into units, numbers and flags, and build the leaf elements for the way back. Both
 * directions rest on the same conventions: an on/off leaf without w:val is on, a hint without text
 * is left out, and kResultDefault stands for a result the element does not give.
 */
#include "openxml/docx/FormFieldData.h"

#include "formats/word/WrdFormFieldDescription.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"

#include <string>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::XmlName;
using OfficeOpenXML::XmlNode;
typedef std::pair<XmlName, XmlNode> FfElement;

namespace {

// A text box's kinds of text, by their number in the description.
const char* const kFfTextKinds[] = {"regular", "number", "date", "currentDate", "currentTime", "calculated"};

// The two string types differ, so the units are copied one by one through iterators; nothing is
// decoded, and a surrogate pair passes as its two units.
std::u16string FfUnits(const zvstring& text)
{
    return std::u16string(text.begin(), text.end());
}

zvstring FfText(const std::u16string& units)
{
    return zvstring(units.begin(), units.end());
}

// Null when the leaf has no w:val. The pointer leads into the leaf's own attributes, so it must
// not outlive the leaf.
const zvstring* FfVal(const XmlNode& leaf)
{
    static const unsigned int val = LocalNameCode("val");
    return WmlAttribute(leaf, val);
}

std::u16string FfValText(const XmlNode& leaf)
{
    const zvstring* v = FfVal(leaf);
    return v ? FfUnits(*v) : std::u16string();
}

// w:val as a number within 16 bits; fallback without one or for another
// text.
uint16_t FfValNumber(const XmlNode& leaf, uint16_t fallback)
{
    const zvstring* v = FfVal(leaf);
    int64_t n = 0;
    // DecimalValue takes a sign and up to 32 bits, so the narrower range is checked here before
    // the cast: "+12" gives 12 and "65535" gives 65535, while "-1", "65536" and "12pt" give the
    // fallback.
    if (!v || !DecimalValue(*v, n) || n < 0 || n > 0xFFFF)
        return fallback;
    return static_cast<uint16_t>(n);
}

// A leaf without w:val is on; a text OnOffValue does not know leaves the flag at false and counts
// as off.
bool FfOn(const XmlNode& leaf)
{
    bool on = false;
    return OnOffValue(leaf, on) && on;
}

// w:helpText or w:statusText: its own text ("text") or the name of an
// AutoText entry ("autoText"); "none" or no type says nothing.
void FfReadHint(const XmlNode& leaf, bool& own, std::u16string& text)
{
    static const unsigned int type = LocalNameCode("type");
    const zvstring* kind = WmlAttribute(leaf, type);
    // Without w:type the value is taken as the field's own text. For "none" the text is emptied
    // even if a w:val is there, and own becomes false; for "autoText" own is false as well, but
    // the text is the entry's name.
    own = !kind || TextIs(*kind, "text");
    text = kind && TextIs(*kind, "none") ? std::u16string() : FfValText(leaf);
}

// Left without attributes, such a leaf reads back as on, which the writer uses for w:enabled and
// w:checked.
FfElement FfLeaf(const char* local)
{
    return FfElement(WmlName(local), XmlNode());
}

FfElement FfLeaf(const char* local, const zvstring& value)
{
    FfElement out = FfLeaf(local);
    out.second.Attributes().emplace_back(WmlName("val"), value);
    return out;
}

FfElement FfLeaf(const char* local, const char* value)
{
    return FfLeaf(local, TextOf(value));
}

FfElement FfNumberLeaf(const char* local, unsigned int value)
{
    return FfLeaf(local, std::to_string(value).c_str());
}

void FfWriteHint(XmlNode& to, const char* local, bool own, const std::u16string& text)
{
    // An empty text writes no element at all, so a hint read as "none" is not written back as
    // "none" but disappears.
    if (text.empty())
        return;
    FfElement hint = FfLeaf(local);
    hint.second.Attributes().emplace_back(WmlName("type"), TextOf(own ? "text" : "autoText"));
    hint.second.Attributes().emplace_back(WmlName("val"), FfText(text));
    to.Children().push_back(std::move(hint));
}

} // namespace

bool FormFieldFromFfData(const XmlNode& ffData, WrdFormFieldDescription& out)
{
    // The name codes are worked out once, on the first call; after that every name test below is a
    // comparison of integers.
    static const unsigned int name = LocalNameCode("name"), enabled = LocalNameCode("enabled"),
                              calcOnExit = LocalNameCode("calcOnExit"), entryMacro = LocalNameCode("entryMacro"),
                              exitMacro = LocalNameCode("exitMacro"), helpText = LocalNameCode("helpText"),
                              statusText = LocalNameCode("statusText"), checkBox = LocalNameCode("checkBox"),
                              ddList = LocalNameCode("ddList"), textInput = LocalNameCode("textInput"),
                              size = LocalNameCode("size"), sizeAuto = LocalNameCode("sizeAuto"),
                              defaultCode = LocalNameCode("default"), checked = LocalNameCode("checked"),
                              result = LocalNameCode("result"), listEntry = LocalNameCode("listEntry"),
                              type = LocalNameCode("type"), maxLength = LocalNameCode("maxLength"),
                              format = LocalNameCode("format");
    // The reset comes first so that nothing of an earlier field stays in out. It also means that
    // out is overwritten even when the result is false.
    out = WrdFormFieldDescription();
    bool kind = false;
    for (const XmlNode::Child& child : ffData.Children())
    {
        // Elements of other namespaces are passed over, even where their local name is one of
        // those below.
        if (!IsWml(child.first))
            continue;
        const unsigned int local = child.first.GetLocalName();
        const XmlNode& leaf = child.second;
        if (local == name)
            out.name = FfValText(leaf);
        else if (local == enabled)
            out.locked = !FfOn(leaf);
        else if (local == calcOnExit)
            out.calculateOnExit = FfOn(leaf);
        else if (local == entryMacro)
            out.entryMacro = FfValText(leaf);
        else if (local == exitMacro)
            out.exitMacro = FfValText(leaf);
        else if (local == helpText)
            FfReadHint(leaf, out.ownHelp, out.helpText);
        else if (local == statusText)
            FfReadHint(leaf, out.ownStatus, out.statusText);
        else if ((local == checkBox || local == ddList || local == textInput) && !kind)
        {
            // The first of the three kind elements decides. A second one fails the !kind test and
            // is ignored, so its parts cannot mix with those already read.
            kind = true;
            out.kind = local == checkBox ? WrdFormFieldDescription::eCheckBox
                       : local == ddList ? WrdFormFieldDescription::eDropDown
                                         : WrdFormFieldDescription::eText;
            // A box's state and a list's selection default to the default.
            out.result = out.kind == WrdFormFieldDescription::eText ? 0 : WrdFormFieldDescription::kResultDefault;
            for (const XmlNode::Child& part : leaf.Children())
            {
                if (!IsWml(part.first))
                    continue;
                const unsigned int p = part.first.GetLocalName();
                // The same local name means different things by kind: w:default is a flag (0 or 1)
                // in a check box, the number of an entry in a list and plain text in a text box.
                // The kind is therefore tested before the name.
                if (out.kind == WrdFormFieldDescription::eCheckBox)
                {
                    if (p == size)
                    {
                        // Between w:size and w:sizeAuto the later one in the element decides
                        // exactSize. A w:size without a usable number gives 20 half-points, that
                        // is 10 points.
                        out.exactSize = true;
                        out.halfPoints = FfValNumber(part.second, 20);
                    }
                    else if (p == sizeAuto)
                        out.exactSize = false;
                    else if (p == defaultCode)
                        out.defaultValue = FfOn(part.second) ? 1 : 0;
                    else if (p == checked)
                        out.result = FfOn(part.second) ? 1 : 0;
                }
                else if (out.kind == WrdFormFieldDescription::eDropDown)
                {
                    // The number is taken as it stands, since entries may still follow it; it is
                    // checked against them after the loop. With three entries a result of 2 stays,
                    // and 3 becomes kResultDefault.
                    if (p == result)
                        out.result = FfValNumber(part.second, WrdFormFieldDescription::kResultDefault);
                    else if (p == defaultCode)
                        out.defaultValue = FfValNumber(part.second, 0);
                    else if (p == listEntry)
                        out.entries.push_back(FfValText(part.second));
                }
                else if (p == type)
                {
                    // The position in kFfTextKinds is the number stored: "date" gives 2. A missing
                    // or unknown type leaves textKind as the reset set it.
                    const zvstring* v = FfVal(part.second);
                    for (uint16_t k = 0; v && k < sizeof kFfTextKinds / sizeof *kFfTextKinds; ++k)
                        if (TextIs(*v, kFfTextKinds[k]))
                            out.textKind = k;
                }
                else if (p == defaultCode)
                    out.defaultText = FfValText(part.second);
                else if (p == maxLength)
                    out.maxLength = FfValNumber(part.second, 0);
                else if (p == format)
                    out.format = FfValText(part.second);
            }
        }
    }
    // A list's result names one of its entries (the description holds five
    // bits of it).
    if (out.kind == WrdFormFieldDescription::eDropDown && out.result != WrdFormFieldDescription::kResultDefault &&
        (out.result >= out.entries.size() || out.result > 31))
        out.result = WrdFormFieldDescription::kResultDefault;
    // With false the name, macros and hints found are still in out; what is missing is a kind to
    // go with them.
    return kind;
}

FfElement FfDataOfFormField(const WrdFormFieldDescription& form)
{
    FfElement data = FfLeaf("ffData");
    XmlNode& to = data.second;
    to.Children().push_back(FfLeaf("name", FfText(form.name)));
    // The description holds the opposite of the element: a locked field gets w:enabled with "0",
    // an unlocked one the bare leaf, which reads as on.
    to.Children().push_back(form.locked ? FfLeaf("enabled", "0") : FfLeaf("enabled"));
    to.Children().push_back(FfLeaf("calcOnExit", form.calculateOnExit ? "1" : "0"));
    if (!form.entryMacro.empty())
        to.Children().push_back(FfLeaf("entryMacro", FfText(form.entryMacro)));
    if (!form.exitMacro.empty())
        to.Children().push_back(FfLeaf("exitMacro", FfText(form.exitMacro)));
    FfWriteHint(to, "helpText", form.ownHelp, form.helpText);
    FfWriteHint(to, "statusText", form.ownStatus, form.statusText);
    if (form.kind == WrdFormFieldDescription::eCheckBox)
    {
        FfElement box = FfLeaf("checkBox");
        // One of the two sizes is written, never both, so that reading it back does not depend on
        // their order.
        box.second.Children().push_back(form.exactSize ? FfNumberLeaf("size", form.halfPoints) : FfLeaf("sizeAuto"));
        box.second.Children().push_back(FfLeaf("default", form.defaultValue ? "1" : "0"));
        // Any other result, kResultDefault among them, writes no w:checked; FormFieldFromFfData
        // then sets kResultDefault again for the box.
        if (form.result == 0 || form.result == 1)
            box.second.Children().push_back(form.result ? FfLeaf("checked") : FfLeaf("checked", "0"));
        to.Children().push_back(std::move(box));
    }
    else if (form.kind == WrdFormFieldDescription::eDropDown)
    {
        FfElement list = FfLeaf("ddList");
        // A result that names no entry is left out, and a list without w:result is read as
        // kResultDefault. Entries are written in their stored order, because w:result and
        // w:default refer to them by position.
        if (form.result < form.entries.size())
            list.second.Children().push_back(FfNumberLeaf("result", form.result));
        if (form.defaultValue != 0)
            list.second.Children().push_back(FfNumberLeaf("default", form.defaultValue));
        for (const std::u16string& entry : form.entries)
            list.second.Children().push_back(FfLeaf("listEntry", FfText(entry)));
        to.Children().push_back(std::move(list));
    }
    else
    {
        // Every kind other than the two above ends up here, so a description gives exactly one
        // kind element.
        FfElement input = FfLeaf("textInput");
        // Kind 0, "regular", goes without w:type. The upper bound keeps a number outside the table
        // from indexing past its end.
        if (form.textKind != 0 && form.textKind < sizeof kFfTextKinds / sizeof *kFfTextKinds)
            input.second.Children().push_back(FfLeaf("type", kFfTextKinds[form.textKind]));
        if (!form.defaultText.empty())
            input.second.Children().push_back(FfLeaf("default", FfText(form.defaultText)));
        if (form.maxLength != 0)
            input.second.Children().push_back(FfNumberLeaf("maxLength", form.maxLength));
        if (!form.format.empty())
            input.second.Children().push_back(FfLeaf("format", FfText(form.format)));
        to.Children().push_back(std::move(input));
    }
    return data;
}

} } // namespace ORX::ZavOFilter
