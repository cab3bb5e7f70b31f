#pragma once
#include <cstdint>

#include "platform/ui/PfImage.h"

namespace pg {
class Context;
}

// A 32-bit bitmap context record: premultiplied ARGB32 in our graphics
// layer's native order (blue, green, red, alpha in memory), rows of
// bytesPerRow = 4 x width rounded up to 16 bytes, zero-filled at creation.
// The caller owns the record itself (usually on its stack).
struct ZVBitmapContext
{
    uint32_t width = 0;
    uint32_t height = 0;
    const void* colorSpace = nullptr; // device RGB, the only space we draw in
    uint32_t bytesPerRow = 0;
    uint32_t dataSize = 0;            // set with pixel access only
    unsigned char* data = nullptr;    // set with pixel access only, not owned
    unsigned char* buffer = nullptr;  // owned
    pg::Context* context = nullptr;   // owned; y up from the bottom-left
};

// 0 on success; 1 no colour space, 2 no pixel buffer (also for sizes beyond
// 32-bit byte counts), 3 no context (a side of 0 or above 32767). On
// failure the record is already emptied.
int ZVBitmapContextConstruct(ZVBitmapContext* record, uint32_t width, uint32_t height, bool pixelAccess);
// Frees what the record owns and zeroes it; harmless on an empty or partly
// built record.
void ZVBitmapContextDestruct(ZVBitmapContext* record);
// An upright image of the context's content at the scale; null when there is
// no context. The context stays usable.
pf::ImageRef ZVBitmapContextCreateUIImageWithScale(ZVBitmapContext* record, double scale);
