#pragma once
#include <cstdint>

#include "formats/officeart/EshVisitor.h"

class OcBinaryData;
class PptAtom;
#define PPT_RECORD(Class, Kind, Default) class Class;
#include "formats/powerpoint/PptRecordClasses.def"

// The parameters of a record's own visit: the record, and for the Mac
// character-style records also the offset at which their style list starts.
#define PPT_VISIT_PARAMS_Atom(Class) Class& record
#define PPT_VISIT_PARAMS_Container(Class) Class& record
#define PPT_VISIT_PARAMS_EshAtom(Class) Class& record
#define PPT_VISIT_PARAMS_AtomAt(Class) Class& record, uint32_t offset

// The visitor over the PowerPoint record model: one operation per record
// class, each forwarding by default to the operation of the nearest more
// general kind, down to visit(EshObject&), which answers true. A subclass
// overrides what it cares about (and says `using PptDataModelVisitor::visit;`
// so the other operations stay visible).
class PptDataModelVisitor : public EshClientDataModelVisitor
{
public:
    using EshClientDataModelVisitor::visit;

    // Every PowerPoint atom with an operation of its own ends here unless
    // overridden; calls visit(EshAtom&).
    virtual bool visit(PptAtom& record);

#define PPT_RECORD(Class, Kind, Default) virtual bool visit(PPT_VISIT_PARAMS_##Kind(Class));
#include "formats/powerpoint/PptRecordClasses.def"

    // A binary payload the writer stores; answers true and calls nothing.
    virtual bool visit(OcBinaryData& data);
};

// Whether the record's own visit takes the offset argument.
template <class T>
struct PptVisitTakesOffset
{
    static constexpr bool value = false;
};
#define PPT_OFFSET_TRAIT_Atom(Class)
#define PPT_OFFSET_TRAIT_Container(Class)
#define PPT_OFFSET_TRAIT_EshAtom(Class)
#define PPT_OFFSET_TRAIT_AtomAt(Class)                                                                                \
    template <>                                                                                                       \
    struct PptVisitTakesOffset<Class>                                                                                 \
    {                                                                                                                 \
        static constexpr bool value = true;                                                                           \
    };
#define PPT_RECORD(Class, Kind, Default) PPT_OFFSET_TRAIT_##Kind(Class)
#include "formats/powerpoint/PptRecordClasses.def"
