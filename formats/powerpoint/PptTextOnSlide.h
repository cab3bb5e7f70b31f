#pragma once

#include "formats/officeart/EshObject.h"
#include "foundation/containers/ChVector.h"

// The text records of one slide in file order: atoms, and a
// PptObjectContainer for each container met among them. The list owns its
// elements (null entries allowed) and cannot be copied.
class PptTextOnSlide : public ChVector<EshObject*>
{
public:
    PptTextOnSlide() : ChVector<EshObject*>(10) {}
    ~PptTextOnSlide() override;
    PptTextOnSlide(const PptTextOnSlide&) = delete;
    PptTextOnSlide& operator=(const PptTextOnSlide&) = delete;
};
