#pragma once
#include <cstdint>

#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptEshClientContainer.h"

// The OfficeArt shape, group and background of a .ppt drawing, each with the
// headers of its PowerPoint client records. Their children, as OfficeArt
// objects, are those client records: an object without any is an atom. The
// child instance is not answered (CsException 1005), so a child is found by
// type with instance -1. Visitors see them as the OfficeArt objects they are.

#define PPT_CLIENT_CHILDREN                                                                                           \
    uint32_t getNumChildren() const override { return getClientCount(); }                                             \
    uint16_t getChildType(uint32_t index) const override { return getClientType(index); }                             \
    uint8_t getChildVersion(uint32_t index) const override { return getClientVersion(index); }                        \
    bool isAtom() const override { return getClientCount() == 0; }

class PptEshShape : public EshShape, public PptEshClientContainer
{
public:
    PptEshShape() {}
    PPT_CLIENT_CHILDREN

    // The source's OfficeArt content, then copies of its client headers after
    // the ones held. Copied from itself, only the content is copied.
    virtual void copy(const PptEshShape& source);
    using EshShape::copy;
};

class PptEshGroup : public EshGroup, public PptEshClientContainer
{
public:
    PptEshGroup() {}
    PPT_CLIENT_CHILDREN
};

class PptEshBackground : public EshBackground, public PptEshClientContainer
{
public:
    PptEshBackground() {}
    PPT_CLIENT_CHILDREN
};

#undef PPT_CLIENT_CHILDREN
