/*
 * Turns the timing element of a .pptx slide into the tree of animation records a .ppt keeps.
 * AppendTimeNodeTree walks down from the first p:par of the time node list: groups recurse through
 * their child lists, and behaviours are the leaves that say what changes on which shape. Shape ids
 * go through a map of targets, and a behaviour whose target can't be resolved is dropped before
 * anything is written for it. Records are appended to their parent when created and filled in
 * afterwards through a reference, so the order of calls is the order of records. A build list for
 * paragraph animation follows the tree.
 */
#include "openxml/pptx/convert/TimeNodeConverter.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"

namespace ORX {
namespace PZX_Engine_Conv {

using OfficeOpenXML::XmlNode;
using PZEngine::GenericObject;
using PZEngine::PZ_Object;

namespace {

// Record types of the tree that have no record class of their own: the
// containers.
const uint16_t kExtTimeNode = 0xF144;
const uint16_t kConditionList = 0xF125;
const uint16_t kBehavior = 0xF12A;
const uint16_t kAnimate = 0xF12B;
const uint16_t kColor = 0xF12C;
const uint16_t kEffect = 0xF12D;
const uint16_t kMotion = 0xF12E;
const uint16_t kRotation = 0xF12F;
const uint16_t kScale = 0xF130;
const uint16_t kSet = 0xF131;
const uint16_t kCommand = 0xF132;
const uint16_t kVisualElement = 0xF13C;
const uint16_t kPropertyList = 0xF13D;
const uint16_t kStringList = 0xF13E;
const uint16_t kValueList = 0xF13F;
const uint16_t kBuildList = 0x2B02;
const uint16_t kParaBuild = 0x2B08;

// The properties of a time node, by the instance of their variant.
const int16_t kPropPresetId = 9;
const int16_t kPropPresetSubtype = 10;
const int16_t kPropPresetClass = 11;
const int16_t kPropAfterEffect = 13;
const int16_t kPropGroupId = 19;
const int16_t kPropNodeType = 20;

// Condition lists by instance.
const int16_t kBegin = 1, kEnd = 2, kNext = 3, kPrevious = 4;

// The time node atom's kinds and the flags saying which of its values are set.
const uint32_t kParallel = 0, kSequential = 1, kBehaviorNode = 3;
const uint32_t kFillSet = 1, kRestartSet = 2, kGroupingSet = 8, kDurationSet = 16;

// Deeper than the root, the main sequence, a click's group, its
// after-previous groups, an effect and its behaviours nest.
const unsigned int kMaxDepth = 32;

// Gives an ASCII local name the code that parsed names carry, so that elements and attributes are
// matched by comparing integers.
unsigned int Code(const char* local)
{
    return OfficeOpenXML::AsciiNameCode(local);
}

// The codes are computed at run time and are not constants, so the tests on them must be chains of
// comparisons; they can't be the labels of a switch.
struct Names
{
    unsigned int tnLst = Code("tnLst"), bldLst = Code("bldLst"), par = Code("par"), seq = Code("seq"),
                 excl = Code("excl"), cTn = Code("cTn"), childTnLst = Code("childTnLst"),
                 stCondLst = Code("stCondLst"), endCondLst = Code("endCondLst"), nextCondLst = Code("nextCondLst"),
                 prevCondLst = Code("prevCondLst"), cond = Code("cond"), tgtEl = Code("tgtEl"), spTgt = Code("spTgt"),
                 sldTgt = Code("sldTgt"), tn = Code("tn"), txEl = Code("txEl"), pRg = Code("pRg"),
                 charRg = Code("charRg"), bg = Code("bg"), nodeType = Code("nodeType"),
                 presetClass = Code("presetClass"), presetID = Code("presetID"),
                 presetSubtype = Code("presetSubtype"), afterEffect = Code("afterEffect"), grpId = Code("grpId"),
                 delay = Code("delay"), evt = Code("evt"), spid = Code("spid"), st = Code("st"), end = Code("end"),
                 val = Code("val"), dur = Code("dur"), fill = Code("fill"), restart = Code("restart"),
                 accel = Code("accel"), decel = Code("decel"), autoRev = Code("autoRev"), spd = Code("spd"),
                 repeatCount = Code("repeatCount"), concurrent = Code("concurrent"), nextAc = Code("nextAc"),
                 prevAc = Code("prevAc"), cBhvr = Code("cBhvr"), attrNameLst = Code("attrNameLst"),
                 additive = Code("additive"), accumulate = Code("accumulate"), xfrmType = Code("xfrmType"),
                 set = Code("set"), anim = Code("anim"), animEffect = Code("animEffect"),
                 animMotion = Code("animMotion"), animRot = Code("animRot"), animScale = Code("animScale"),
                 animClr = Code("animClr"), cmd = Code("cmd"), to = Code("to"), from = Code("from"), by = Code("by"),
                 strVal = Code("strVal"), fltVal = Code("fltVal"), intVal = Code("intVal"),
                 boolVal = Code("boolVal"), calcmode = Code("calcmode"), valueType = Code("valueType"),
                 tavLst = Code("tavLst"), tav = Code("tav"), tm = Code("tm"), fmla = Code("fmla"),
                 transition = Code("transition"), filter = Code("filter"), progress = Code("progress"),
                 origin = Code("origin"), path = Code("path"), x = Code("x"), y = Code("y"),
                 zoomContents = Code("zoomContents"), srgbClr = Code("srgbClr"), type = Code("type"),
                 bldP = Code("bldP"), build = Code("build"), bldLvl = Code("bldLvl");
};

const Names& N()
{
    // Built on the first call and kept from then on, so the lookups in the loops below cost no
    // conversion of names.
    static const Names names;
    return names;
}

// Null when there is no such child. The node itself must exist, so a chain of two Child calls
// needs a check between them, while Attribute accepts the null result directly.
const XmlNode* Child(const XmlNode& node, unsigned int local)
{
    return OfficeOpenXML::ChildByLocalName(node, local);
}

// An unprefixed attribute's value; null when absent.
const zvstring* Attribute(const XmlNode* node, unsigned int local)
{
    // Accepting a null node lets callers write Attribute(Child(...)) and treat a missing element
    // just like a missing attribute.
    return node ? OfficeOpenXML::UnprefixedAttribute(*node, local) : nullptr;
}

// The value may be null here: Choice and Time hand on an absent attribute without checking it
// first.
bool Equals(const zvstring* value, const char* text)
{
    return OfficeOpenXML::ValueEquals(value, text);
}

// The position of the value in the names (from 0); -1 when it is none of them.
int Choice(const zvstring* value, std::initializer_list<const char*> names)
{
    // The order of the names is part of the file format, because callers store the position, or
    // the position plus one where 0 stands for "not given". In the fill list of NodeAtom, "freeze"
    // has position 1 and is stored as 2. Names must not be sorted or inserted in the middle.
    int i = 0;
    for (const char* name : names)
    {
        if (Equals(value, name))
            return i;
        ++i;
    }
    return -1;
}

// A decimal integer with an optional sign, at most nine digits; false for
// anything else ("indefinite", an empty text).
bool Integer(const zvstring* value, int32_t& out)
{
    if (!value || value->empty())
        return false;
    size_t i = 0;
    const bool negative = (*value)[0] == '-';
    if (negative || (*value)[0] == '+')
        ++i;
    // The sign is not counted among the nine digits. The largest result is 999999999, which fits
    // int32_t, so the multiplication below can't overflow. A sign with no digit after it fails
    // here.
    if (i == value->size() || value->size() - i > 9)
        return false;
    int32_t n = 0;
    for (; i < value->size(); ++i)
    {
        const unsigned short unit = (*value)[i];
        if (unit < '0' || unit > '9')
            return false;
        n = n * 10 + (unit - '0');
    }
    // Written only once the whole text has been read, so on failure the caller's preset value
    // stays. BuildList relies on this for its default group. "-250" gives 2, 25, 250 and then
    // -250.
    out = negative ? -n : n;
    return true;
}

// A time in milliseconds, -1 for "indefinite"; false when absent or neither.
bool Time(const zvstring* value, int32_t& out)
{
    if (Equals(value, "indefinite"))
    {
        out = -1;
        return true;
    }
    // A negative number returns false, but out has been overwritten by then, so callers may use
    // out only after true or must reset it, as Conditions does.
    return Integer(value, out) && out >= 0;
}

// A decimal number as xsd:float writes it; false for anything else.
bool Real(const zvstring* value, float& out)
{
    // The limit of 40 matches the buffer below, which needs one more place for the terminating
    // zero.
    if (!value || value->empty() || value->size() > 40)
        return false;
    char text[41];
    for (size_t i = 0; i < value->size(); ++i)
    {
        const unsigned short unit = (*value)[i];
        // Limits the text to characters of a plain decimal number, which keeps out other forms
        // strtod would accept, such as "inf", "nan", hexadecimal numbers and leading spaces.
        if (!((unit >= '0' && unit <= '9') || unit == '.' || unit == '-' || unit == '+' || unit == 'e' || unit == 'E'))
            return false;
        text[i] = static_cast<char>(unit);
    }
    text[value->size()] = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod stops at the first character it can't use, so "1.5.2" ends after "1.5" and is refused
    // here. A lone "-" consumes nothing and is refused as well.
    if (end != text + value->size())
        return false;
    out = static_cast<float>(v);
    return true;
}

bool Boolean(const zvstring* value)
{
    return Equals(value, "1") || Equals(value, "true");
}

CsString Units(const zvstring& text)
{
    CsString out;
    for (unsigned short unit : text)
    {
        // A zero unit ends the text; whatever follows it does not reach the record.
        if (unit == 0)
            break;
        out.append(unit);
    }
    return out;
}

// Ownership moves in two steps: the record belongs to the local pointer until the object around it
// exists, and the object belongs to its local pointer until the parent has taken it. An exception
// between the steps therefore leaks neither. The returned reference is to an object the parent
// owns.
PZ_Object& Add(PZ_Object& parent, EshObject* record)
{
    std::unique_ptr<EshObject> owned(record);
    std::unique_ptr<GenericObject> object(new GenericObject(*owned));
    owned.release();
    PZ_Object& added = *object;
    parent.AppendChild(*object);
    object.release();
    return added;
}

// The instance tells apart containers of the same type, such as the begin and end condition lists
// of one node.
PZ_Object& Container(PZ_Object& parent, uint16_t type, int16_t instance = 0)
{
    return Add(parent, new PptContainer(EshHeader(EshHeader::ContainerVersion, instance, type, 0, 0)));
}

template <class T>
T& NewAtom(PZ_Object& parent, int16_t instance = 0)
{
    // The record is put into the tree before its fields are set. The reference stays usable while
    // later siblings are added, and the behaviours depend on that: they set flags in their atom
    // after appending the variants the flags announce.
    T* record = new T(EshHeader(0, instance, T::RecordType, 0, 0));
    Add(parent, record);
    return *record;
}

// The instance gives a variant its role: the property's id in a property list, or which of by,
// from and to it is in an attribute animation.
void StringVariant(PZ_Object& parent, int16_t instance, const zvstring& text)
{
    NewAtom<PptBPTAnimVariantAtom>(parent, instance).setWString(Units(text));
}

void IntegerVariant(PZ_Object& parent, int16_t instance, int32_t value)
{
    NewAtom<PptBPTAnimVariantAtom>(parent, instance).setInteger(value);
}

// A value element (p:val, p:to, ...) holding one of the typed values as a
// variant; false, adding nothing, for a colour or nothing known.
bool ValueVariant(PZ_Object& parent, int16_t instance, const XmlNode& value)
{
    // The typed forms are tried in turn and the first usable one wins. A string element without
    // its value still counts, as an empty string, whereas a number that can't be read falls
    // through to the next form.
    if (const XmlNode* s = Child(value, N().strVal))
    {
        const zvstring* text = Attribute(s, N().val);
        StringVariant(parent, instance, text ? *text : zvstring());
        return true;
    }
    float real = 0;
    if (Real(Attribute(Child(value, N().fltVal), N().val), real))
    {
        NewAtom<PptBPTAnimVariantAtom>(parent, instance).setReal(real);
        return true;
    }
    int32_t integer = 0;
    if (Integer(Attribute(Child(value, N().intVal), N().val), integer))
    {
        IntegerVariant(parent, instance, integer);
        return true;
    }
    if (const XmlNode* b = Child(value, N().boolVal))
    {
        NewAtom<PptBPTAnimVariantAtom>(parent, instance).setBoolean(Boolean(Attribute(b, N().val)));
        return true;
    }
    return false;
}

// Walks the timing elements depth first and writes the records for them. One writer serves one
// call of AppendTimeNodeTree and keeps no state between nodes beyond the target map and the notes.
class TreeWriter
{
public:
    TreeWriter(const PptTimeTargets& targets, std::vector<std::string>* notes) : m_targets(targets), m_notes(notes) {}

    // A time node element of a child list; false when it is left out.
    bool TimeNode(PZ_Object& parent, const XmlNode::Child& element, unsigned int depth);
    void BuildList(PZ_Object& tagData, const XmlNode& list);

private:
    bool Group(PZ_Object& parent, const XmlNode& element, bool sequence, unsigned int depth);
    bool Behavior(PZ_Object& parent, unsigned int kind, const XmlNode& element);
    void NodeAtom(PZ_Object& node, const XmlNode* ctn, uint32_t kind, bool root);
    void Properties(PZ_Object& node, const XmlNode* ctn);
    void Conditions(PZ_Object& node, const XmlNode* list, int16_t instance);
    void Modifiers(PZ_Object& node, const XmlNode* ctn);
    // The target element of a behaviour or condition; false when it names
    // a shape the slide has not.
    bool TargetAtom(const XmlNode& spTgt, PptBPTAnimTargetElementAtom& atom);
    bool ShapeTarget(PZ_Object& parent, const XmlNode* tgtEl);
    void BehaviorContainer(PZ_Object& parent, const XmlNode& cBhvr);
    void LeftOut(const XmlNode& spTgt);

    // Held by reference, so the map must outlive the writer. It is keyed by the .pptx shape id and
    // gives the .ppt shape id and the paragraph starts of the shape's text.
    const PptTimeTargets& m_targets;
    // May be null when the caller wants no notes; it is tested before each use.
    std::vector<std::string>* m_notes;
};

void TreeWriter::LeftOut(const XmlNode& spTgt)
{
    if (!m_notes)
        return;
    // The note names the .pptx id, as the shape may have no .ppt id. An id that can't be read is
    // reported as 0.
    int32_t id = 0;
    Integer(Attribute(&spTgt, N().spid), id);
    m_notes->push_back("animation of shape " + std::to_string(id) + " left out: no such shape");
}

// Writes the atom that opens a time node. The flags tell which values were given, so the defaults
// next to a clear flag carry no meaning. ctn may be null, for a behaviour without a p:cTn, and the
// attributes then count as absent.
void TreeWriter::NodeAtom(PZ_Object& node, const XmlNode* ctn, uint32_t kind, bool root)
{
    PptBPTAnimHeaderAtom& atom = NewAtom<PptBPTAnimHeaderAtom>(node);
    atom.m_reserved1 = atom.m_reserved2 = atom.m_reserved3 = 0;
    atom.m_nodeType = kind;
    atom.m_propertyFlags = kind == kParallel ? 0 : kGroupingSet;
    atom.m_restartMode = 0;
    const int restart = Choice(Attribute(ctn, N().restart), {"always", "whenNotActive", "never"});
    if (restart >= 0)
    {
        // Stored as the position plus one, leaving 0 for no restart mode: "never", at position 2,
        // becomes 3. The fill mode below follows the same rule.
        atom.m_restartMode = static_cast<uint32_t>(restart + 1);
        atom.m_propertyFlags |= kRestartSet;
    }
    atom.m_fillMode = 0;
    const int fill = Choice(Attribute(ctn, N().fill), {"remove", "freeze", "hold", "transition"});
    if (fill >= 0)
    {
        atom.m_fillMode = static_cast<uint32_t>(fill + 1);
        atom.m_propertyFlags |= kFillSet;
    }
    // -1 is both the default and the value of "indefinite"; kDurationSet is what tells the two
    // apart.
    atom.m_duration = -1;
    int32_t duration = 0;
    if (Time(Attribute(ctn, N().dur), duration))
    {
        atom.m_duration = duration;
        atom.m_propertyFlags |= kDurationSet;
    }
    if (root)
        atom.m_propertyFlags &= ~kGroupingSet;
}

// Describes a group to the user interface of animation: its role in the sequence and the preset it
// came from. Each property is a variant whose instance is the property's id, and attributes that
// are absent or not understood add none.
void TreeWriter::Properties(PZ_Object& node, const XmlNode* ctn)
{
    PZ_Object& list = Container(node, kPropertyList);
    const int type = Choice(Attribute(ctn, N().nodeType),
                            {"clickEffect", "withEffect", "afterEffect", "mainSeq", "interactiveSeq", "clickPar",
                             "withGroup", "afterGroup", "tmRoot"});
    // Positions count from 1 in the record, so "clickEffect" is 1, "mainSeq" is 4 and "tmRoot" is
    // 9.
    if (type >= 0)
        IntegerVariant(list, kPropNodeType, type + 1);
    int32_t value = 0;
    if (Integer(Attribute(ctn, N().presetID), value))
        IntegerVariant(list, kPropPresetId, value);
    // A subtype of 0 is left out, while a preset id or a group id of 0 is written.
    if (Integer(Attribute(ctn, N().presetSubtype), value) && value != 0)
        IntegerVariant(list, kPropPresetSubtype, value);
    const int cls = Choice(Attribute(ctn, N().presetClass), {"entr", "exit", "emph", "path", "verb", "mediacall"});
    if (cls >= 0)
        IntegerVariant(list, kPropPresetClass, cls + 1);
    if (const zvstring* after = Attribute(ctn, N().afterEffect))
        NewAtom<PptBPTAnimVariantAtom>(list, kPropAfterEffect).setBoolean(Boolean(after));
    if (Integer(Attribute(ctn, N().grpId), value))
        IntegerVariant(list, kPropGroupId, value);
}

// Writes one container per condition, not one for the whole list. The instance, repeated on each
// of them, says whether it begins or ends the node or moves a sequence on or back. A missing or
// empty list writes nothing.
void TreeWriter::Conditions(PZ_Object& node, const XmlNode* list, int16_t instance)
{
    if (!list)
        return;
    for (const XmlNode::Child& c : list->Children())
    {
        if (c.first.GetLocalName() != N().cond)
            continue;
        const XmlNode& cond = c.second;
        PZ_Object& container = Container(node, kConditionList, instance);
        PptTimeConditionAtom& atom = NewAtom<PptTimeConditionAtom>(container);
        int32_t delay = 0;
        // Time may have left a negative number in delay when it failed, hence the reset.
        // "indefinite" succeeds and keeps -1, which is stored as 0xFFFFFFFF.
        if (!Time(Attribute(&cond, N().delay), delay))
            delay = 0;
        const int event = Choice(Attribute(&cond, N().evt),
                                 {"onBegin", "onEnd", "begin", "end", "onClick", "onDblClick", "onMouseOver",
                                  "onMouseOut", "onNext", "onPrev", "onStopAudio"});
        // The source of the trigger: 0 for none, 1 for a target element, 2 for another time node,
        // whose id is then read. If a condition has both a target and a node, the target wins and
        // the id stays 0.
        uint32_t trigger = 0;
        int32_t id = 0;
        const XmlNode* target = Child(cond, N().tgtEl);
        if (target)
            trigger = 1;
        else if (const XmlNode* node = Child(cond, N().tn))
        {
            trigger = 2;
            Integer(Attribute(node, N().val), id);
        }
        atom.setField(0, trigger);
        // No event, or an unknown one, has position -1 and so becomes 0; "onClick", at position 4,
        // becomes 5.
        atom.setField(1, static_cast<uint32_t>(event + 1));
        atom.setField(2, static_cast<uint32_t>(id));
        atom.setField(3, static_cast<uint32_t>(delay));
        if (target)
        {
            // The target follows the condition atom in a container of its own. The slide as a
            // whole is named by a page atom, a shape by a target element atom.
            if (Child(*target, N().sldTgt))
                NewAtom<PptVisualPageAtom>(Container(container, kVisualElement)).setField(0, 1);
            else
                ShapeTarget(container, target);
        }
    }
}

// Adds one record per timing attribute that is present, so a node with none of them gets no
// modifier at all.
void TreeWriter::Modifiers(PZ_Object& node, const XmlNode* ctn)
{
    auto modifier = [&](uint32_t type, float value) {
        PptBPTAnim61737Atom& atom = NewAtom<PptBPTAnim61737Atom>(node);
        atom.m_modifierType = type;
        atom.m_value = value;
    };
    int32_t value = 0;
    // Repeat counts come in thousandths: 2000 is two runs and is written as 2.0. "indefinite" is
    // not an integer and adds no modifier here.
    if (Integer(Attribute(ctn, N().repeatCount), value))
        modifier(0, value / 1000.0f);
    // Speed, acceleration and deceleration are in thousandths of a percent and become shares of
    // one, so 50000 is written as 0.5.
    if (Integer(Attribute(ctn, N().spd), value))
        modifier(2, value / 100000.0f);
    if (Integer(Attribute(ctn, N().accel), value))
        modifier(3, value / 100000.0f);
    if (Integer(Attribute(ctn, N().decel), value))
        modifier(4, value / 100000.0f);
    // Written whenever the attribute is there, as 0 when it says false.
    if (const zvstring* reverse = Attribute(ctn, N().autoRev))
        modifier(5, Boolean(reverse) ? 1.0f : 0.0f);
}

// Only fills the atom it is given and adds nothing to the tree, so Behavior can use it as a test
// before it writes. It also returns false for a text range that can't be read or runs backwards;
// the atom may be partly filled by then and must not be used.
bool TreeWriter::TargetAtom(const XmlNode& spTgt, PptBPTAnimTargetElementAtom& atom)
{
    int32_t spid = 0;
    if (!Integer(Attribute(&spTgt, N().spid), spid))
        return false;
    const auto found = m_targets.find(static_cast<uint32_t>(spid));
    if (found == m_targets.end())
        return false;
    const PptTimeTarget& target = found->second;
    // A shape (0), its text range (2), its shape without the text (6), all
    // of its text (8); the range's first and end character follow.
    atom.m_elementType = 0;
    atom.m_referenceType = 1;
    atom.m_shapeId = target.shapeId;
    // Both ends at 0xFFFFFFFF mean that no range is given. They stay so for a whole shape, its
    // background and all of its text.
    atom.m_data1 = atom.m_data2 = 0xFFFFFFFFu;
    if (Child(spTgt, N().bg))
        atom.m_elementType = 6;
    else if (const XmlNode* text = Child(spTgt, N().txEl))
    {
        const std::vector<uint32_t>& starts = target.paragraphStarts;
        int32_t first = 0, last = 0;
        if (const XmlNode* range = Child(*text, N().pRg))
        {
            // The starts need two entries at least, as the last one is the end of the text and not
            // the start of a paragraph. Equal first and last indexes are valid and mean a single
            // paragraph.
            if (!Integer(Attribute(range, N().st), first) || !Integer(Attribute(range, N().end), last) ||
                first < 0 || last < first || starts.size() < 2)
                return false;
            // Paragraphs past the text's end take its end.
            const size_t end = static_cast<size_t>(last) + 1;
            // The last paragraph is included in the source range, so the range ends where the next
            // one starts. With starts 0, 6 and 12, paragraphs 1 to 1 give characters 6 to 12;
            // paragraphs 0 to 5 give 0 to 12, because index 6 is past the end.
            atom.m_elementType = 2;
            atom.m_data1 = starts[static_cast<size_t>(first) < starts.size() ? first : starts.size() - 1];
            atom.m_data2 = starts[end < starts.size() ? end : starts.size() - 1];
        }
        else if (const XmlNode* chars = Child(*text, N().charRg))
        {
            if (!Integer(Attribute(chars, N().st), first) || !Integer(Attribute(chars, N().end), last) ||
                first < 0 || last < first)
                return false;
            // Character ranges need no lookup in the paragraph starts; the two numbers are stored
            // as read.
            atom.m_elementType = 2;
            atom.m_data1 = static_cast<uint32_t>(first);
            atom.m_data2 = static_cast<uint32_t>(last);
        }
        else
            atom.m_elementType = 8;
    }
    return true;
}

bool TreeWriter::ShapeTarget(PZ_Object& parent, const XmlNode* tgtEl)
{
    const XmlNode* spTgt = tgtEl ? Child(*tgtEl, N().spTgt) : nullptr;
    if (!spTgt)
        return false;
    // The target is resolved into a local atom first, and the container is made only after that
    // succeeds. Otherwise an unknown shape would leave an empty container in the tree.
    PptBPTAnimTargetElementAtom atom;
    if (!TargetAtom(*spTgt, atom))
        return false;
    PptBPTAnimTargetElementAtom& written = NewAtom<PptBPTAnimTargetElementAtom>(Container(parent, kVisualElement));
    written.m_elementType = atom.m_elementType;
    written.m_referenceType = atom.m_referenceType;
    written.m_shapeId = atom.m_shapeId;
    written.m_data1 = atom.m_data1;
    written.m_data2 = atom.m_data2;
    return true;
}

// Writes the part that the eight kinds of behaviour have in common. They call it last, after their
// own atom and variants, so it closes the behaviour's container.
void TreeWriter::BehaviorContainer(PZ_Object& parent, const XmlNode& cBhvr)
{
    PZ_Object& container = Container(parent, kBehavior);
    PptBPTAnimTargetAtom& atom = NewAtom<PptBPTAnimTargetAtom>(container);
    atom.m_propertyFlags = atom.m_additiveMode = atom.m_accumulateMode = atom.m_transformType = 0;
    // These positions are stored as they are, without adding one. "base" is therefore 0, the same
    // as the default, and only the flag bit shows that it was given.
    const int additive = Choice(Attribute(&cBhvr, N().additive), {"base", "sum", "repl", "mult", "none"});
    if (additive >= 0)
    {
        atom.m_propertyFlags |= 1;
        atom.m_additiveMode = static_cast<uint32_t>(additive);
    }
    const int accumulate = Choice(Attribute(&cBhvr, N().accumulate), {"none", "always"});
    if (accumulate >= 0)
    {
        atom.m_propertyFlags |= 2;
        atom.m_accumulateMode = static_cast<uint32_t>(accumulate);
    }
    const int transform = Choice(Attribute(&cBhvr, N().xfrmType), {"pt", "img"});
    if (transform >= 0)
    {
        atom.m_propertyFlags |= 8;
        atom.m_transformType = static_cast<uint32_t>(transform);
    }
    if (const XmlNode* names = Child(cBhvr, N().attrNameLst))
    {
        atom.m_propertyFlags |= 4;
        PZ_Object& list = Container(container, kStringList, 1);
        // Each child's text is taken as an attribute name, in document order, without a test of
        // the element's own name.
        for (const XmlNode::Child& c : names->Children())
            StringVariant(list, 0, c.second.Text());
    }
    ShapeTarget(container, Child(cBhvr, N().tgtEl));
}

// x and y of a point element in thousandths of a percent, scaled.
bool Point(const XmlNode* point, float scale, float& x, float& y)
{
    // Both coordinates must be readable. If either is not, x and y keep the zeros the caller put
    // there and the caller leaves its flag clear.
    int32_t px = 0, py = 0;
    if (!point || !Integer(Attribute(point, N().x), px) || !Integer(Attribute(point, N().y), py))
        return false;
    // With x at 25000, the scale 1e-5 of a motion gives about 0.25 and the scale 1e-3 of a resize
    // gives about 25.
    x = px * scale;
    y = py * scale;
    return true;
}

// Writes one leaf of the tree. The checks that can refuse it come first, so a false result means
// the parent was not touched. After that the order is the node atom, a property list, the
// container of the given kind, then conditions and modifiers. The kind is the code of the
// element's name, as TimeNode passes it.
bool TreeWriter::Behavior(PZ_Object& parent, unsigned int kind, const XmlNode& element)
{
    const XmlNode* cBhvr = Child(element, N().cBhvr);
    if (!cBhvr)
        return false;
    // A behaviour on a shape the slide has not would animate nothing.
    const XmlNode* tgtEl = Child(*cBhvr, N().tgtEl);
    const XmlNode* spTgt = tgtEl ? Child(*tgtEl, N().spTgt) : nullptr;
    PptBPTAnimTargetElementAtom probe;
    // A target that is not a shape is refused without a note; a shape that can't be resolved is
    // reported.
    if (!spTgt || !TargetAtom(*spTgt, probe))
    {
        if (spTgt)
            LeftOut(*spTgt);
        return false;
    }
    const XmlNode* ctn = Child(*cBhvr, N().cTn);
    PZ_Object& node = Container(parent, kExtTimeNode, 1);
    NodeAtom(node, ctn, kBehaviorNode, false);
    // Behaviours carry the property list too, but it stays empty; the properties are written for
    // groups.
    Container(node, kPropertyList);
    if (kind == N().set)
    {
        PZ_Object& behavior = Container(node, kSet);
        PptBPTAnimSetAttributeAtom& atom = NewAtom<PptBPTAnimSetAttributeAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.m_valueType = 0;
        // The flag is set only if a variant was really added, so the atom never announces a value
        // that does not follow it.
        if (const XmlNode* to = Child(element, N().to))
            if (ValueVariant(behavior, 1, *to))
                atom.m_propertyFlags |= 1;
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().anim)
    {
        PZ_Object& behavior = Container(node, kAnimate);
        PptBPTAnimAttributeAnimationAtom& atom = NewAtom<PptBPTAnimAttributeAnimationAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.setCalcMode(PptBPTAnimCalculationModeType(0));
        atom.setValueType(PptBPTAnimValueType(0));
        // The position is used directly as the enum value, so "lin" is 1, and the flag separates
        // "discrete" from an absent mode. The value type below works the same way.
        const int mode = Choice(Attribute(&element, N().calcmode), {"discrete", "lin", "fmla"});
        if (mode >= 0)
        {
            atom.setCalcMode(PptBPTAnimCalculationModeType(mode));
            atom.m_propertyFlags |= 8;
        }
        const int type = Choice(Attribute(&element, N().valueType), {"str", "num", "clr"});
        if (type >= 0)
        {
            atom.setValueType(PptBPTAnimValueType(type));
            atom.m_propertyFlags |= 32;
        }
        if (const XmlNode* values = Child(element, N().tavLst))
        {
            atom.m_propertyFlags |= 16;
            PZ_Object& list = Container(behavior, kValueList);
            for (const XmlNode::Child& c : values->Children())
            {
                if (c.first.GetLocalName() != N().tav)
                    continue;
                // Times in thousandths of a percent become thousandths.
                int32_t time = -1;
                // A time of 50000, half way, becomes 500, and the end at 100000 becomes 1000.
                // "indefinite" or a negative time becomes -1.
                if (Integer(Attribute(&c.second, N().tm), time) && time >= 0)
                    time /= 100;
                else
                    time = -1;
                NewAtom<PptBPTAnimKeyframeAtom>(list).setKeyframe(time);
                const XmlNode* value = Child(c.second, N().val);
                // A key frame is followed by a value in any case, an empty string when the source
                // has none or gives a colour. Without it the next variant would stand in this
                // one's place.
                if (!value || !ValueVariant(list, 0, *value))
                    StringVariant(list, 0, zvstring());
                if (const zvstring* formula = Attribute(&c.second, N().fmla))
                    StringVariant(list, 1, *formula);
            }
        }
        // The order of this array fixes both the instance and the flag: by is instance 1 and flag
        // 1, from is 2 and 2, to is 3 and 4.
        const unsigned int names[] = {N().by, N().from, N().to};
        for (int16_t i = 0; i < 3; ++i)
            if (const zvstring* value = Attribute(&element, names[i]))
            {
                StringVariant(behavior, static_cast<int16_t>(i + 1), *value);
                atom.m_propertyFlags |= 1u << i;
            }
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().animEffect)
    {
        PZ_Object& behavior = Container(node, kEffect);
        PptBPTAnimFilterAtom& atom = NewAtom<PptBPTAnimFilterAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.m_transition = 0;
        // The position is stored directly, so "in" is 0 and needs the flag to differ from an
        // absent attribute. The filter text goes in as variant 1 and the progress as variant 2,
        // each with a flag of its own.
        const int transition = Choice(Attribute(&element, N().transition), {"in", "out", "none"});
        if (transition >= 0)
        {
            atom.m_transition = static_cast<uint32_t>(transition);
            atom.m_propertyFlags |= 1;
        }
        if (const zvstring* filter = Attribute(&element, N().filter))
        {
            StringVariant(behavior, 1, *filter);
            atom.m_propertyFlags |= 2;
        }
        if (const XmlNode* progress = Child(element, N().progress))
            if (ValueVariant(behavior, 2, *progress))
                atom.m_propertyFlags |= 4;
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().animMotion)
    {
        PZ_Object& behavior = Container(node, kMotion);
        PptBPTAnimPathAtom& atom = NewAtom<PptBPTAnimPathAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.m_byX = atom.m_byY = atom.m_fromX = atom.m_fromY = atom.m_toX = atom.m_toY = 0;
        atom.m_origin = 0;
        // Points in thousandths of a percent of the slide become shares.
        if (Point(Child(element, N().by), 1e-5f, atom.m_byX, atom.m_byY))
            atom.m_propertyFlags |= 1;
        if (Point(Child(element, N().from), 1e-5f, atom.m_fromX, atom.m_fromY))
            atom.m_propertyFlags |= 2;
        if (Point(Child(element, N().to), 1e-5f, atom.m_toX, atom.m_toY))
            atom.m_propertyFlags |= 4;
        // Unlike most choices of the behaviours, this one is stored plus one: "parent" is 1,
        // "layout" is 2, and 0 remains for no origin.
        const int origin = Choice(Attribute(&element, N().origin), {"parent", "layout"});
        if (origin >= 0)
        {
            atom.m_origin = static_cast<uint32_t>(origin + 1);
            atom.m_propertyFlags |= 8;
        }
        if (const zvstring* path = Attribute(&element, N().path))
        {
            StringVariant(behavior, 1, *path);
            atom.m_propertyFlags |= 16;
        }
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().animRot)
    {
        PZ_Object& behavior = Container(node, kRotation);
        PptBPTAnimRotationAtom& atom = NewAtom<PptBPTAnimRotationAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.m_by = atom.m_to = 0;
        atom.m_fromBits = 0;
        atom.m_direction = 0;
        // Angles in 60000ths of a degree become degrees.
        int32_t angle = 0;
        if (Integer(Attribute(&element, N().by), angle))
        {
            atom.m_by = angle / 60000.0f;
            atom.m_propertyFlags |= 1;
        }
        if (Integer(Attribute(&element, N().from), angle))
        {
            const float from = angle / 60000.0f;
            // The atom keeps this angle as the bit pattern of a float in an integer field. An
            // assignment would convert the number instead: 90 degrees must be stored as
            // 0x42B40000, not as 90.
            std::memcpy(&atom.m_fromBits, &from, sizeof from);
            atom.m_propertyFlags |= 2;
        }
        if (Integer(Attribute(&element, N().to), angle))
        {
            atom.m_to = angle / 60000.0f;
            atom.m_propertyFlags |= 4;
        }
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().animScale)
    {
        PZ_Object& behavior = Container(node, kScale);
        PptBPTAnimScaleAtom& atom = NewAtom<PptBPTAnimScaleAtom>(behavior);
        atom.m_propertyFlags = 0;
        atom.m_byX = atom.m_byY = atom.m_fromX = atom.m_fromY = atom.m_toX = atom.m_toY = 0;
        atom.m_zoomContents = 0;
        // Thousandths of a percent become percents.
        if (Point(Child(element, N().by), 1e-3f, atom.m_byX, atom.m_byY))
            atom.m_propertyFlags |= 1;
        if (Point(Child(element, N().from), 1e-3f, atom.m_fromX, atom.m_fromY))
            atom.m_propertyFlags |= 2;
        if (Point(Child(element, N().to), 1e-3f, atom.m_toX, atom.m_toY))
            atom.m_propertyFlags |= 4;
        // The flag says that the attribute was given, so it is set for a false value as well.
        if (const zvstring* zoom = Attribute(&element, N().zoomContents))
        {
            atom.m_zoomContents = Boolean(zoom) ? 1 : 0;
            atom.m_propertyFlags |= 8;
        }
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().animClr)
    {
        PZ_Object& behavior = Container(node, kColor);
        PptBPTAnimColorAtom& atom = NewAtom<PptBPTAnimColorAtom>(behavior);
        // Clearing the array also sets the colour model of each colour to 0, which is RGB, so only
        // the components and flags are filled in below.
        for (uint32_t& v : atom.m_values)
            v = 0;
        // The from and to colours given as RGB (model 0); other colour
        // forms are left unset.
        const unsigned int names[] = {N().from, N().to};
        for (int i = 0; i < 2; ++i)
        {
            const XmlNode* colour = Child(element, names[i]);
            // A colour element without an RGB child ends up null here and is skipped, as is a
            // value that does not have exactly six digits.
            const zvstring* rgb = colour ? Attribute(Child(*colour, N().srgbClr), N().val) : nullptr;
            if (!rgb || rgb->size() != 6)
                continue;
            uint32_t value = 0;
            bool hex = true;
            for (unsigned short unit : *rgb)
            {
                const int digit = unit >= '0' && unit <= '9'   ? unit - '0'
                                  : unit >= 'A' && unit <= 'F' ? unit - 'A' + 10
                                  : unit >= 'a' && unit <= 'f' ? unit - 'a' + 10
                                                               : -1;
                hex = hex && digit >= 0;
                // A character that is no hex digit counts as 0 to keep the loop simple; the whole
                // value is then thrown away because hex is false.
                value = value * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
            }
            if (!hex)
                continue;
            // Entry 0 holds the flags, and the colours follow in blocks of four: the model, then
            // red, green and blue. The from colour starts at 5 with flag 2, the to colour at 9
            // with flag 4. A from value of "FF8000" puts 255, 128 and 0 into entries 6, 7 and 8.
            const uint32_t at = 1 + 4 * static_cast<uint32_t>(i + 1);
            atom.m_values[at + 1] = value >> 16;
            atom.m_values[at + 2] = (value >> 8) & 0xFF;
            atom.m_values[at + 3] = value & 0xFF;
            atom.m_values[0] |= 2u << i;
        }
        BehaviorContainer(behavior, *cBhvr);
    }
    else if (kind == N().cmd)
    {
        PZ_Object& behavior = Container(node, kCommand);
        PptTimeCommandBehaviorAtom& atom = NewAtom<PptTimeCommandBehaviorAtom>(behavior);
        uint32_t flags = 0;
        const int type = Choice(Attribute(&element, N().type), {"evt", "call", "verb"});
        atom.setField(1, type >= 0 ? static_cast<uint32_t>(type) : 0);
        if (type >= 0)
            flags |= 1;
        if (const zvstring* command = Attribute(&element, N().cmd))
        {
            StringVariant(behavior, 1, *command);
            flags |= 2;
        }
        // Set last, when it is known which of the type (1) and the command text (2) were given.
        atom.setField(0, flags);
        BehaviorContainer(behavior, *cBhvr);
    }
    // NodeAtom accepts a missing p:cTn, but the lookups of its lists need the node itself.
    if (ctn)
    {
        Conditions(node, Child(*ctn, N().stCondLst), kBegin);
        Conditions(node, Child(*ctn, N().endCondLst), kEnd);
        Modifiers(node, ctn);
    }
    return true;
}

// Writes a parallel or sequential node and everything below it. An element without p:cTn is
// refused before any record is made. The children come last, after the node's own atoms,
// conditions and modifiers.
bool TreeWriter::Group(PZ_Object& parent, const XmlNode& element, bool sequence, unsigned int depth)
{
    const XmlNode* ctn = Child(element, N().cTn);
    if (!ctn)
        return false;
    PZ_Object& node = Container(parent, kExtTimeNode, 1);
    NodeAtom(node, ctn, sequence ? kSequential : kParallel, depth == 0);
    Properties(node, ctn);
    // A sequence has an extra atom saying how it moves on and back: field 0 is concurrency, 1 the
    // next action, 2 the previous action, and field 4 the flags for which of them were given.
    if (sequence)
    {
        PptTimeSequenceDataAtom& data = NewAtom<PptTimeSequenceDataAtom>(node);
        uint32_t flags = 0;
        if (const zvstring* concurrent = Attribute(&element, N().concurrent))
        {
            data.setField(0, Boolean(concurrent) ? 1 : 0);
            flags |= 1;
        }
        const int next = Choice(Attribute(&element, N().nextAc), {"none", "seek"});
        if (next >= 0)
        {
            data.setField(1, static_cast<uint32_t>(next));
            flags |= 2;
        }
        const int previous = Choice(Attribute(&element, N().prevAc), {"none", "skipTimed"});
        if (previous >= 0)
        {
            data.setField(2, static_cast<uint32_t>(previous));
            flags |= 4;
        }
        data.setField(4, flags);
        // These two lists belong to the p:seq element itself, while the begin and end conditions
        // are found inside its p:cTn.
        Conditions(node, Child(element, N().nextCondLst), kNext);
        Conditions(node, Child(element, N().prevCondLst), kPrevious);
    }
    Conditions(node, Child(*ctn, N().stCondLst), kBegin);
    Conditions(node, Child(*ctn, N().endCondLst), kEnd);
    Modifiers(node, ctn);
    // The result for a child is not looked at: a child that is left out does not remove its group,
    // which may end up with no children.
    if (const XmlNode* children = Child(*ctn, N().childTnLst))
        for (const XmlNode::Child& c : children->Children())
            TimeNode(node, c, depth + 1);
    return true;
}

bool TreeWriter::TimeNode(PZ_Object& parent, const XmlNode::Child& element, unsigned int depth)
{
    // Bounds the recursion for deeply nested input. The root has depth 0, so nodes at depth 32 are
    // still written, and one at 33 is dropped with all that is below it.
    if (depth > kMaxDepth)
    {
        if (m_notes)
            m_notes->push_back("animation time nodes nested deeper than " + std::to_string(kMaxDepth) +
                               " left out");
        return false;
    }
    // p:excl is written as a parallel node, since only p:seq is passed on as a sequence.
    const unsigned int local = element.first.GetLocalName();
    if (local == N().par || local == N().excl)
        return Group(parent, element.second, false, depth);
    if (local == N().seq)
        return Group(parent, element.second, true, depth);
    if (local == N().set || local == N().anim || local == N().animEffect || local == N().animMotion ||
        local == N().animRot || local == N().animScale || local == N().animClr || local == N().cmd)
        return Behavior(parent, local, element.second);
    // Sounds and videos need the media records a .ppt keeps elsewhere.
    return false;
}

void TreeWriter::BuildList(PZ_Object& tagData, const XmlNode& list)
{
    // Made even when the list is empty, so a written tree is always accompanied by a build list
    // container.
    PZ_Object& builds = Container(tagData, kBuildList);
    for (const XmlNode::Child& c : list.Children())
    {
        if (c.first.GetLocalName() != N().bldP)
            continue;
        int32_t spid = 0, group = 0, level = 1;
        // Entries are skipped without a note if their shape id can't be read or the target map
        // does not have it.
        if (!Integer(Attribute(&c.second, N().spid), spid))
            continue;
        const auto target = m_targets.find(static_cast<uint32_t>(spid));
        if (target == m_targets.end())
            continue;
        Integer(Attribute(&c.second, N().grpId), group);
        // The check on the result matters for negative levels, which are read successfully and
        // must still be replaced by 1.
        if (!Integer(Attribute(&c.second, N().bldLvl), level) || level < 0)
            level = 1;
        PZ_Object& build = Container(builds, kParaBuild);
        PptBPTAnimDeliveryDescriptorAtom& atom = NewAtom<PptBPTAnimDeliveryDescriptorAtom>(build);
        atom.m_buildType = 1;
        // The group id is the same number that Properties writes as kPropGroupId, which lets a
        // build be matched with the effects of its group.
        atom.m_buildId = static_cast<uint32_t>(group);
        atom.m_shapeRef = target->second.shapeId;
        atom.m_flags = 1;
        PptBPTAnimTextOptionsAtom& options = NewAtom<PptBPTAnimTextOptionsAtom>(build);
        const int kindOf = Choice(Attribute(&c.second, N().build), {"allAtOnce", "p", "cust", "whole"});
        // A missing or unknown build kind is taken as "whole", position 3; "p" is 1.
        options.m_paragraphBuildType = static_cast<uint32_t>(kindOf < 0 ? 3 : kindOf);
        options.m_buildLevel = static_cast<uint32_t>(level);
        options.m_flags = 0;
        options.m_delayTime = 0;
    }
}

} // namespace

bool AppendTimeNodeTree(PZ_Object& tagData, const XmlNode& timing, const PptTimeTargets& targets,
                        std::vector<std::string>* notes)
{
    const XmlNode* list = Child(timing, N().tnLst);
    if (!list)
        return false;
    TreeWriter writer(targets, notes);
    bool written = false;
    // Only the first p:par is used as the root, and the search stops there even if it can't be
    // written.
    for (const XmlNode::Child& c : list->Children())
        if (c.first.GetLocalName() == N().par)
        {
            written = writer.TimeNode(tagData, c, 0);
            break;
        }
    // Group refuses a root before it adds anything, so on this return tagData is unchanged and no
    // build list stands without a tree.
    if (!written)
        return false;
    if (const XmlNode* builds = Child(timing, N().bldLst))
        writer.BuildList(tagData, *builds);
    else
        writer.BuildList(tagData, XmlNode());
    return true;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
