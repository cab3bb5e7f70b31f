// A slide's timing as the .ppt's time-node tree: the nodes, their atoms and
// properties, the behaviours with their targets (paragraph ranges as
// character ranges of the .ppt text), behaviours on shapes the slide has not
// and nesting past the limit left out, and the build list.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshHeader.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "foundation/xml/XmlName.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/pptx/convert/TimeNodeConverter.h"

namespace time_node_converter_test {

using namespace ORX;
using namespace ORX::PZX_Engine_Conv;
using ORX::OfficeOpenXML::XmlName;
using ORX::OfficeOpenXML::XmlNode;
using ORX::PZEngine::GenericObject;
using ORX::PZEngine::PZ_Object;

unsigned int code(const char* text)
{
    std::vector<unsigned short> units(text, text + std::strlen(text));
    return OfficeOpenXML::NameCode(units.data(), units.size());
}

zvstring units(const char* text)
{
    return zvstring(std::basic_string<unsigned short>(text, text + std::strlen(text)));
}

// A node with its attributes; add() appends a child and gives it back.
struct Node
{
    XmlNode node;
    explicit Node(std::initializer_list<std::pair<const char*, const char*>> attributes = {})
    {
        for (const auto& a : attributes)
            node.Attributes().push_back(OfficeOpenXML::Attribute(XmlName(0, code(a.first), 0), units(a.second)));
    }
};

XmlNode& add(XmlNode& parent, const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes = {})
{
    // Room for every child a test gives a node, so that references to
    // earlier children stay valid.
    if (parent.Children().empty())
        parent.Children().reserve(16);
    parent.Children().push_back(XmlNode::Child(XmlName(0, code(name), code("p-ns")), Node(attributes).node));
    return parent.Children().back().second;
}

// A cTn's behaviour element targeting the shape (and paragraphs first..last
// when given).
XmlNode& behaviour(XmlNode& childTnLst, const char* kind, const char* spid, const char* duration,
                   const char* first = nullptr, const char* last = nullptr)
{
    XmlNode& element = add(childTnLst, kind);
    XmlNode& cBhvr = add(element, "cBhvr");
    add(cBhvr, "cTn", {{"dur", duration}, {"fill", "hold"}});
    XmlNode& spTgt = add(add(cBhvr, "tgtEl"), "spTgt", {{"spid", spid}});
    if (first)
        add(add(spTgt, "txEl"), "pRg", {{"st", first}, {"end", last}});
    return element;
}

// root / mainSeq / click par / group par with a delay / effect par of the
// class and preset; gives the effect's childTnLst.
XmlNode& mainSequenceEffect(XmlNode& timing, const char* cls, const char* preset, const char* subtype)
{
    XmlNode& root = add(add(add(timing, "tnLst"), "par"), "cTn", {{"dur", "indefinite"}, {"restart", "never"},
                                                                  {"nodeType", "tmRoot"}});
    XmlNode& seq = add(add(root, "childTnLst"), "seq", {{"concurrent", "1"}, {"nextAc", "seek"}});
    XmlNode& main = add(seq, "cTn", {{"dur", "indefinite"}, {"nodeType", "mainSeq"}});
    add(add(add(add(seq, "nextCondLst"), "cond", {{"evt", "onNext"}, {"delay", "0"}}), "tgtEl"), "sldTgt");
    add(add(add(add(seq, "prevCondLst"), "cond", {{"evt", "onPrev"}, {"delay", "0"}}), "tgtEl"), "sldTgt");
    XmlNode& click = add(add(add(main, "childTnLst"), "par"), "cTn", {{"fill", "hold"}});
    add(add(click, "stCondLst"), "cond", {{"delay", "indefinite"}});
    XmlNode& group = add(add(add(click, "childTnLst"), "par"), "cTn", {{"fill", "hold"}});
    add(add(group, "stCondLst"), "cond", {{"delay", "500"}});
    XmlNode& effect = add(add(add(group, "childTnLst"), "par"), "cTn",
                          {{"presetID", preset}, {"presetClass", cls}, {"presetSubtype", subtype},
                           {"fill", "hold"}, {"grpId", "0"}, {"nodeType", "afterEffect"}});
    add(add(effect, "stCondLst"), "cond", {{"delay", "0"}});
    return add(effect, "childTnLst");
}

EshRecord& recordOf(PZ_Object& object)
{
    return dynamic_cast<EshRecord&>(*object.getEshObject());
}

// The children of the object whose record has the type (and instance, -1
// for any).
std::vector<PZ_Object*> children(PZ_Object& object, uint16_t type, int instance = -1)
{
    std::vector<PZ_Object*> found;
    for (uint32_t i = 0; i < object.NumChildren(); ++i)
    {
        PZ_Object* child = object.GetChild(i);
        const EshRecord& record = recordOf(*child);
        if (record.getType() == type && (instance < 0 || record.getInstance() == instance))
            found.push_back(child);
    }
    return found;
}

template <class T>
T& atom(PZ_Object& object, uint16_t type = T::RecordType, int instance = -1)
{
    const std::vector<PZ_Object*> found = children(object, type, instance);
    if (found.empty())
        throw std::string("no record of type ") + std::to_string(type);
    return dynamic_cast<T&>(*found.front()->getEshObject());
}

// The integer property of the node's property list; -1000 when absent.
int32_t property(PZ_Object& node, int instance)
{
    PZ_Object& list = *children(node, 0xF13D).at(0);
    const std::vector<PZ_Object*> found = children(list, 0xF142, instance);
    return found.empty() ? -1000 : dynamic_cast<PptBPTAnimVariantAtom&>(*found[0]->getEshObject()).getInteger();
}

struct Converted
{
    GenericObject data;
    std::vector<std::string> notes;
    bool written;
    Converted(const XmlNode& timing, const PptTimeTargets& targets)
        : data(*new PptContainer(EshHeader(0, 0, 0x138B, 0, 0)))
    {
        written = AppendTimeNodeTree(data, timing, targets, &notes);
    }
};

PptTimeTargets shapeFive()
{
    // Shape 5 of the .pptx is shape 2050 of the .ppt; its text "One\rTwo\rThree".
    PptTimeTargets targets;
    targets[5].shapeId = 2050;
    targets[5].paragraphStarts = {0, 4, 8, 14};
    return targets;
}

TEST(TimeNodeConverter, TheTreeOfAnEffectInTheMainSequence)
{
    XmlNode timing;
    XmlNode& effect = mainSequenceEffect(timing, "entr", "10", "0");
    XmlNode& set = behaviour(effect, "set", "5", "1");
    add(add(set, "to"), "strVal", {{"val", "visible"}});
    add(add(set.Children().front().second, "attrNameLst"), "attrName").Text() = units("style.visibility");
    behaviour(effect, "animEffect", "5", "500")
        .Attributes()
        .push_back(OfficeOpenXML::Attribute(XmlName(0, code("filter"), 0), units("fade")));
    Converted out(timing, shapeFive());
    ASSERT_TRUE(out.written);

    // The root, then the main sequence with its sequence data and next
    // condition, a click's group, the delayed group and the effect.
    ASSERT_EQ(1u, children(out.data, 0xF144).size());
    PZ_Object& root = *children(out.data, 0xF144, 1).at(0);
    const PptBPTAnimHeaderAtom& rootAtom = atom<PptBPTAnimHeaderAtom>(root);
    EXPECT_EQ(0u, rootAtom.m_nodeType);
    EXPECT_EQ(3u, rootAtom.m_restartMode);
    EXPECT_EQ(-1, rootAtom.m_duration);
    EXPECT_EQ(2u | 16u, rootAtom.m_propertyFlags);
    EXPECT_EQ(9, property(root, 20));
    PZ_Object& main = *children(root, 0xF144).at(0);
    EXPECT_EQ(1u, atom<PptBPTAnimHeaderAtom>(main).m_nodeType);
    EXPECT_EQ(4, property(main, 20));
    PptTimeSequenceDataAtom& sequence = atom<PptTimeSequenceDataAtom>(main);
    EXPECT_EQ(1u, sequence.getField(0));
    EXPECT_EQ(1u, sequence.getField(1));
    EXPECT_EQ(3u, sequence.getField(4));
    PZ_Object& next = *children(main, 0xF125, 3).at(0);
    EXPECT_EQ(1u, atom<PptTimeConditionAtom>(next).getField(0)); // on the slide
    EXPECT_EQ(9u, atom<PptTimeConditionAtom>(next).getField(1));
    EXPECT_EQ(1u, atom<PptVisualPageAtom>(*children(next, 0xF13C).at(0)).getField(0));
    EXPECT_EQ(10u, atom<PptTimeConditionAtom>(*children(main, 0xF125, 4).at(0)).getField(1));
    PZ_Object& click = *children(main, 0xF144).at(0);
    EXPECT_EQ(0xFFFFFFFFu, atom<PptTimeConditionAtom>(*children(click, 0xF125, 1).at(0)).getField(3));
    PZ_Object& group = *children(click, 0xF144).at(0);
    EXPECT_EQ(500u, atom<PptTimeConditionAtom>(*children(group, 0xF125, 1).at(0)).getField(3));
    PZ_Object& node = *children(group, 0xF144).at(0);
    EXPECT_EQ(3, property(node, 20));  // after the previous one
    EXPECT_EQ(10, property(node, 9));  // the preset
    EXPECT_EQ(-1000, property(node, 10)); // subtype 0 is not written
    EXPECT_EQ(1, property(node, 11));  // an entrance
    EXPECT_EQ(0, property(node, 19));  // its group
    EXPECT_EQ(3u, atom<PptBPTAnimHeaderAtom>(node).m_fillMode);

    // The set: a behaviour node of duration 1 holding the set behaviour, its
    // value, attribute name and target.
    ASSERT_EQ(2u, children(node, 0xF144).size());
    PZ_Object& setNode = *children(node, 0xF144).at(0);
    const PptBPTAnimHeaderAtom& setAtom = atom<PptBPTAnimHeaderAtom>(setNode);
    EXPECT_EQ(3u, setAtom.m_nodeType);
    EXPECT_EQ(1, setAtom.m_duration);
    EXPECT_EQ(1u | 8u | 16u, setAtom.m_propertyFlags);
    PZ_Object& setBehaviour = *children(setNode, 0xF131).at(0);
    EXPECT_EQ(units("visible"), zvstring(std::basic_string<unsigned short>(
                                    atom<PptBPTAnimVariantAtom>(setBehaviour, 0xF142, 1).getWString().m_pBuffer,
                                    atom<PptBPTAnimVariantAtom>(setBehaviour, 0xF142, 1).getWString().m_ulCount)));
    PZ_Object& common = *children(setBehaviour, 0xF12A).at(0);
    EXPECT_EQ(4u, atom<PptBPTAnimTargetAtom>(common).m_propertyFlags); // attribute names
    ASSERT_EQ(1u, children(*children(common, 0xF13E, 1).at(0), 0xF142, 0).size());
    const PptBPTAnimTargetElementAtom& target =
        atom<PptBPTAnimTargetElementAtom>(*children(common, 0xF13C).at(0));
    EXPECT_EQ(0u, target.m_elementType);
    EXPECT_EQ(1u, target.m_referenceType);
    EXPECT_EQ(2050u, target.m_shapeId);
    EXPECT_EQ(0xFFFFFFFFu, target.m_data1);
    PZ_Object& effectNode = *children(node, 0xF144).at(1);
    PZ_Object& filter = *children(effectNode, 0xF12D).at(0);
    EXPECT_EQ(2u, atom<PptBPTAnimFilterAtom>(filter).m_propertyFlags);
    EXPECT_EQ(500, atom<PptBPTAnimHeaderAtom>(effectNode).m_duration);

    // An empty build list follows the tree.
    ASSERT_EQ(1u, children(out.data, 0x2B02).size());
    EXPECT_EQ(0u, children(out.data, 0x2B02).at(0)->NumChildren());
    EXPECT_TRUE(out.notes.empty());
}

// Paragraph ranges become the character ranges of the .ppt text, each
// paragraph with its end mark; ranges past the text end at its end.
TEST(TimeNodeConverter, ParagraphRangesAsCharacterRanges)
{
    const struct
    {
        const char *first, *last;
        uint32_t start, end;
    } rows[] = {
        {"0", "0", 0, 4}, {"1", "1", 4, 8}, {"2", "2", 8, 14}, {"0", "2", 0, 14}, {"1", "7", 4, 14}, {"9", "9", 14, 14},
    };
    for (const auto& row : rows)
    {
        XmlNode timing;
        behaviour(mainSequenceEffect(timing, "entr", "10", "0"), "set", "5", "1", row.first, row.last);
        Converted out(timing, shapeFive());
        PZ_Object* node = &out.data;
        for (int i = 0; i < 6; ++i)
            node = children(*node, 0xF144).at(0);
        PZ_Object& common = *children(*children(*node, 0xF131).at(0), 0xF12A).at(0);
        const PptBPTAnimTargetElementAtom& target =
            atom<PptBPTAnimTargetElementAtom>(*children(common, 0xF13C).at(0));
        EXPECT_EQ(2u, target.m_elementType) << row.first;
        EXPECT_EQ(row.start, target.m_data1) << row.first << ".." << row.last;
        EXPECT_EQ(row.end, target.m_data2) << row.first << ".." << row.last;
    }
}

// A behaviour on a shape the slide has not is left out with a note; the
// effect stays. Time nodes nested past the limit are left out; a timing
// without a root writes nothing.
TEST(TimeNodeConverter, WhatIsLeftOut)
{
    XmlNode timing;
    XmlNode& effect = mainSequenceEffect(timing, "exit", "10", "0");
    behaviour(effect, "animEffect", "77", "500");
    behaviour(effect, "animEffect", "5", "500");
    Converted out(timing, shapeFive());
    ASSERT_TRUE(out.written);
    PZ_Object* node = &out.data;
    for (int i = 0; i < 5; ++i)
        node = children(*node, 0xF144).at(0);
    EXPECT_EQ(2, property(*node, 11));
    EXPECT_EQ(1u, children(*node, 0xF144).size());
    ASSERT_EQ(1u, out.notes.size());
    EXPECT_EQ("animation of shape 77 left out: no such shape", out.notes[0]);

    XmlNode deep;
    XmlNode* list = &add(deep, "tnLst");
    for (int i = 0; i < 200; ++i)
        list = &add(add(add(*list, "par"), "cTn"), "childTnLst");
    Converted nested(deep, shapeFive());
    ASSERT_TRUE(nested.written);
    uint32_t depth = 0;
    for (PZ_Object* n = &nested.data; !children(*n, 0xF144).empty(); n = children(*n, 0xF144).at(0))
        ++depth;
    EXPECT_EQ(33u, depth);
    EXPECT_FALSE(nested.notes.empty());

    XmlNode empty;
    add(empty, "bldLst");
    Converted none(empty, shapeFive());
    EXPECT_FALSE(none.written);
    EXPECT_EQ(0u, none.data.NumChildren());
}

// The build list: a paragraph build per shape the slide has, with its group,
// the shape's .ppt id, its kind and level.
TEST(TimeNodeConverter, BuildList)
{
    XmlNode timing;
    mainSequenceEffect(timing, "entr", "1", "0");
    XmlNode& list = add(timing, "bldLst");
    add(list, "bldP", {{"spid", "5"}, {"grpId", "3"}, {"build", "p"}});
    add(list, "bldP", {{"spid", "77"}, {"grpId", "0"}});
    Converted out(timing, shapeFive());
    PZ_Object& builds = *children(out.data, 0x2B02).at(0);
    ASSERT_EQ(1u, builds.NumChildren());
    PZ_Object& build = *children(builds, 0x2B08).at(0);
    const PptBPTAnimDeliveryDescriptorAtom& atom0 = atom<PptBPTAnimDeliveryDescriptorAtom>(build);
    EXPECT_EQ(1u, atom0.m_buildType);
    EXPECT_EQ(3u, atom0.m_buildId);
    EXPECT_EQ(2050u, atom0.m_shapeRef);
    const PptBPTAnimTextOptionsAtom& options = atom<PptBPTAnimTextOptionsAtom>(build);
    EXPECT_EQ(1u, options.m_paragraphBuildType);
    EXPECT_EQ(1u, options.m_buildLevel);
}

} // namespace time_node_converter_test
