#include "formats/officeart/EshShapeImageData.h"

// The tables belong to the group's owner.
EshShapeDefaultsImageData::~EshShapeDefaultsImageData() {}

EshShapeImageData::~EshShapeImageData() {}
