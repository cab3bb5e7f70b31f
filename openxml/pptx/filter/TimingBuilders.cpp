/*
 * Takes a slide's recorded timing element and flattens its main sequence into a list of effects.
 * FinishChildren works on the finished record: MainSequenceEffects walks from the timing element
 * down to the main sequence, Collect goes through the nested time containers below it, Effect
 * reads one time node, and FirstShapeTarget finds the shape that node acts on. The effects come
 * out in document order. They must be taken from the record before it is moved into the slide,
 * since the walk reads the same node.
 */
#include "openxml/pptx/filter/TimingBuilders.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/xml/XmlName.h"

namespace ORX {
namespace PZX_Filter {

using OfficeOpenXML::XmlNode;
using PZX_Engine::PZX_Animation;

namespace {

// Deeper than the root, the main sequence, a click's group, its
// after-previous groups and an effect nest.
const unsigned int kMaxDepth = 16;

unsigned int Code(const char* local)
{
    return OfficeOpenXML::AsciiNameCode(local);
}

const XmlNode* Child(const XmlNode& node, unsigned int local)
{
    return OfficeOpenXML::ChildByLocalName(node, local);
}

// An unprefixed attribute's value; null when absent.
const zvstring* Attribute(const XmlNode& node, unsigned int local)
{
    return OfficeOpenXML::UnprefixedAttribute(node, local);
}

bool Equals(const zvstring* value, const char* text)
{
    return OfficeOpenXML::ValueEquals(value, text);
}

// A decimal number of at most nine digits; false for anything else
// ("indefinite", a sign, an empty text).
bool Number(const zvstring* value, uint32_t& out)
{
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below can't overflow; a
    // ten-digit text such as 4294967296 would.
    if (!value || value->empty() || value->size() > 9)
        return false;
    uint32_t n = 0;
    for (unsigned short unit : *value)
    {
        if (unit < '0' || unit > '9')
            return false;
        n = n * 10 + (unit - '0');
    }
    // Written only after the whole text has passed, so a refused value leaves the caller's default
    // in place.
    out = n;
    return true;
}

struct Names
{
    unsigned int tnLst = Code("tnLst"), par = Code("par"), seq = Code("seq"), excl = Code("excl"),
                 cTn = Code("cTn"), childTnLst = Code("childTnLst"), stCondLst = Code("stCondLst"),
                 cond = Code("cond"), spTgt = Code("spTgt"), txEl = Code("txEl"), pRg = Code("pRg"),
                 nodeType = Code("nodeType"), presetClass = Code("presetClass"), presetID = Code("presetID"),
                 presetSubtype = Code("presetSubtype"), delay = Code("delay"), spid = Code("spid"), st = Code("st");
};

const Names& N()
{
    // Built on the first call and shared from then on, so the name codes aren't computed again for
    // every node visited.
    static const Names names;
    return names;
}

// The first shape target below the node, depth first.
const XmlNode* FirstShapeTarget(const XmlNode& node, unsigned int depth)
{
    // This depth starts afresh from 0 for each effect's time node, apart from the depth Collect
    // keeps.
    if (depth > kMaxDepth)
        return nullptr;
    for (const XmlNode::Child& c : node.Children())
    {
        if (c.first.GetLocalName() == N().spTgt)
            return &c.second;
        if (const XmlNode* found = FirstShapeTarget(c.second, depth + 1))
            return found;
    }
    return nullptr;
}

bool Effect(const XmlNode& ctn, PZX_Animation& out)
{
    const zvstring* type = Attribute(ctn, N().nodeType);
    const zvstring* cls = Attribute(ctn, N().presetClass);
    const bool click = Equals(type, "clickEffect"), with = Equals(type, "withEffect"),
               after = Equals(type, "afterEffect");
    // A node with neither a preset class nor an effect's node type is a plain container; Collect
    // then looks inside it.
    if (!cls && !click && !with && !after)
        return false;
    out = PZX_Animation();
    // A node with a preset class but none of the three node types counts as starting with the
    // previous effect.
    out.start = click ? PZX_Animation::OnClick : after ? PZX_Animation::AfterPrevious : PZX_Animation::WithPrevious;
    if (Equals(cls, "entr"))
        out.presetClass = PZX_Animation::Entrance;
    else if (Equals(cls, "exit"))
        out.presetClass = PZX_Animation::Exit;
    else if (Equals(cls, "emph"))
        out.presetClass = PZX_Animation::Emphasis;
    else if (Equals(cls, "path"))
        out.presetClass = PZX_Animation::Path;
    // A missing or non-numeric value, such as a delay of "indefinite", keeps the default from the
    // reset above.
    Number(Attribute(ctn, N().presetID), out.preset);
    Number(Attribute(ctn, N().presetSubtype), out.subtype);
    if (const XmlNode* conditions = Child(ctn, N().stCondLst))
        if (const XmlNode* cond = Child(*conditions, N().cond))
            Number(Attribute(*cond, N().delay), out.delay);
    return true;
}

void Collect(const XmlNode& list, unsigned int depth, std::vector<PZX_Animation>& out)
{
    if (depth > kMaxDepth)
        return;
    for (const XmlNode::Child& c : list.Children())
    {
        const unsigned int local = c.first.GetLocalName();
        if (local != N().par && local != N().seq && local != N().excl)
            continue;
        const XmlNode* ctn = Child(c.second, N().cTn);
        if (!ctn)
            continue;
        PZX_Animation effect;
        if (!Effect(*ctn, effect))
        {
            // Only containers are entered; time nodes inside an effect aren't collected as effects
            // of their own.
            if (const XmlNode* children = Child(*ctn, N().childTnLst))
                Collect(*children, depth + 1, out);
            continue;
        }
        const XmlNode* target = FirstShapeTarget(*ctn, 0);
        uint32_t spid = 0;
        if (!target || !Number(Attribute(*target, N().spid), spid))
            continue;
        effect.shapeId = spid;
        if (const XmlNode* text = Child(*target, N().txEl))
            if (const XmlNode* range = Child(*text, N().pRg))
            {
                uint32_t first = 0;
                // The cast can't turn negative, as Number stops at 999999999.
                if (Number(Attribute(*range, N().st), first))
                    effect.paragraph = static_cast<int32_t>(first);
            }
        out.push_back(effect);
    }
}

} // namespace

std::vector<PZX_Animation> MainSequenceEffects(const XmlNode& timing)
{
    std::vector<PZX_Animation> effects;
    // timing / tnLst / par (the root) / cTn / childTnLst / seq of the main
    // sequence / cTn / childTnLst.
    const XmlNode* list = Child(timing, N().tnLst);
    const XmlNode* root = list ? Child(*list, N().par) : nullptr;
    const XmlNode* rootNode = root ? Child(*root, N().cTn) : nullptr;
    const XmlNode* top = rootNode ? Child(*rootNode, N().childTnLst) : nullptr;
    if (!top)
        return effects;
    for (const XmlNode::Child& c : top->Children())
    {
        if (c.first.GetLocalName() != N().seq)
            continue;
        const XmlNode* ctn = Child(c.second, N().cTn);
        if (!ctn || !Equals(Attribute(*ctn, N().nodeType), "mainSeq"))
            continue;
        if (const XmlNode* children = Child(*ctn, N().childTnLst))
            Collect(*children, 0, effects);
        // Later sequences are not looked at once the main one is found, even when it has no
        // childTnLst.
        break;
    }
    return effects;
}

void CT_SlideTiming_Builder::FinishChildren(const OfficeOpenXML::XmlName&)
{
    m_slide.animations = MainSequenceEffects(m_node);
    m_slide.timing.reset(new XmlNode(std::move(m_node)));
    // The moved-from node is replaced with an empty one, so the builder is left holding a node of
    // known state.
    m_node = XmlNode();
}

} // namespace PZX_Filter
} // namespace ORX
