#pragma once
#include <cstdint>
#include <functional>

class MfGdiIDeviceDriver;

// Draws every OfficeArt drawing of a .ppt or .xls file, each onto a driver
// of its own, background first when the drawing has one. A presentation's
// drawings are laid out on its slide size (master units of 1/576 inch)
// scaled to the given width, with the main master's first colour scheme;
// a workbook's shapes are placed from their cell anchors on a grid of 64 ×
// 20 units per cell, in a 960 × 540 frame scaled to the width.
//
// makeDriver gets the pixel size and returns a new driver (or null to skip
// the drawing); done receives each drawing's number (from 1, in stream
// order), its driver and 0 or the CsException code that ended it. The
// answer is 0, or the code of a file that cannot be read as a whole (then
// nothing is drawn). Pictures come from the document's blip store.
typedef std::function<MfGdiIDeviceDriver*(double width, double height)> EshDriverMaker;
typedef std::function<void(uint32_t number, MfGdiIDeviceDriver& driver, int32_t code)> EshDrawingDone;

int32_t EshRenderDocument(const unsigned char* data, uint32_t size, double width, const EshDriverMaker& makeDriver,
                          const EshDrawingDone& done);
