#pragma once
// Reads the first child of a record type from a parent record: the binary
// reader is moved to that child and the child is read into a new record the
// caller owns. A missing child ends with CsException 23554.
#include <cstdint>
#include <memory>

#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptContainer.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

// The containers read through readContainer: each names its record type;
// the record made is always a PptContainer of that type.
#define PPT_READ_CONTAINER(Name, Type)                                                                                \
    struct Name                                                                                                       \
    {                                                                                                                 \
        enum : uint16_t { RecordType = Type };                                                                        \
    };
PPT_READ_CONTAINER(PptDocument, 1000)
PPT_READ_CONTAINER(PptDrawingGroupContainer, 0xF002)
PPT_READ_CONTAINER(PptShapeGroupContainer, 0xF003)
PPT_READ_CONTAINER(PptEnvironment, 1010)
PPT_READ_CONTAINER(PptFontCollection, 2005)
PPT_READ_CONTAINER(PptExObjList, 1033)
PPT_READ_CONTAINER(PptSoundCollection, 2020)
PPT_READ_CONTAINER(PptSlideListWithText, 4080)
PPT_READ_CONTAINER(PptPPDrawing, 1036)
PPT_READ_CONTAINER(PptPPDrawingGroup, 1035)
#undef PPT_READ_CONTAINER

// The policy of the templates below: a missing child is a missing record.
struct throw_when_not_found
{
    static void notFound() { throw CsException(23554); }
};

namespace detail {

template <class Policy>
uint32_t childIndex(const EshObject& parent, uint16_t type, int16_t instance)
{
    const uint32_t index = parent.getChildIndex(0, type, instance);
    if (index == EshObject::NoIndex)
        Policy::notFound();
    return index;
}

inline void seekChild(PptBinaryReader& reader, const EshContainer& parent, uint32_t index)
{
    reader.seek(parent, index);
}

inline void seekChild(PptBinaryReader& reader, const EshRoot& parent, uint32_t index)
{
    reader.seek(parent, index);
}

} // namespace detail

template <class Record, class Parent, class Policy>
std::unique_ptr<PptContainer> readContainerT(PptBinaryReader& reader, const Parent& parent, short instance)
{
    const uint32_t index = detail::childIndex<Policy>(parent, Record::RecordType, instance);
    std::unique_ptr<PptContainer> made(new PptContainer(static_cast<uint16_t>(Record::RecordType)));
    detail::seekChild(reader, parent, index);
    reader.read(static_cast<EshObject&>(*made));
    return made;
}

template <class Record, class Parent, class Policy>
std::unique_ptr<Record> readAtomT(PptBinaryReader& reader, const Parent& parent, short instance)
{
    const uint32_t index = detail::childIndex<Policy>(parent, Record::RecordType, instance);
    std::unique_ptr<Record> made(new Record());
    detail::seekChild(reader, parent, index);
    reader.read(static_cast<EshObject&>(*made));
    return made;
}

// The OfficeArt record standing in a PowerPoint container (child type 1),
// read as the root of its drawing tree; any instance.
template <class Root, class Parent, class Policy>
std::unique_ptr<EshRoot> readRootT(PptBinaryReader& reader, const Parent& parent)
{
    const uint32_t index = detail::childIndex<Policy>(parent, EshRoot::Type, -1);
    std::unique_ptr<EshRoot> made(new EshRoot());
    detail::seekChild(reader, parent, index);
    reader.read(*made);
    return made;
}

template <class Record, class Parent>
std::unique_ptr<PptContainer> readContainer(PptBinaryReader& reader, const Parent& parent, short instance = -1)
{
    return readContainerT<Record, Parent, throw_when_not_found>(reader, parent, instance);
}

template <class Record, class Parent>
std::unique_ptr<Record> readAtom(PptBinaryReader& reader, const Parent& parent, short instance = -1)
{
    return readAtomT<Record, Parent, throw_when_not_found>(reader, parent, instance);
}

template <class Root, class Parent>
std::unique_ptr<EshRoot> readRoot(PptBinaryReader& reader, const Parent& parent)
{
    return readRootT<Root, Parent, throw_when_not_found>(reader, parent);
}

} // namespace PptFilter
} // namespace ORX
