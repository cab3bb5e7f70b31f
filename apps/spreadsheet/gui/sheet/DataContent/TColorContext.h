#pragma once
// Sets a context's fill or stroke colour from a model colour 0x00BBGGRR
// (red in the low byte) with the given alpha.
namespace pg {
class Context;
}

void CGContextSetTColorFillColor(pg::Context* context, unsigned int color, float alpha);
void CGContextSetTColorStrokeColor(pg::Context* context, unsigned int color, float alpha);
