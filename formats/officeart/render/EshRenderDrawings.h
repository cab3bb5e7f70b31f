#pragma once
#include <cstdint>

#include "foundation/geometry/CsRect.h"

class MfGdiIDeviceDriver;

// Draws every OfficeArt drawing of the input through the driver, each in a
// fresh device context with the given frame and no pictures: the input is a
// compound file (.ppt or .xls) when it starts with the compound-file
// signature, else one OfficeArt record tree. Answers 0, or the code of the
// first CsException (the other drawings are still drawn). The entry shared
// by the tests and the fuzz target.
int32_t EshRenderDrawingsBytes(const unsigned char* data, uint32_t size, MfGdiIDeviceDriver& driver,
                               const CsRect<int32_t>& frame);
