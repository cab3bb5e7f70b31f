#pragma once
#include "formats/officeart/render/EshRendererContext.h"

class EshShape;

// The rectangle a shape's text is laid out in, as shares of the shape's box:
// the first of the shape's own text rectangles, else its preset type's (an
// ellipse's text keeps inside the ellipse, a rounded rectangle's clear of
// its corners). The whole box for a shape without one, or whose guides do
// not evaluate; a preset shape whose own rectangle has next to no extent
// takes its type's. A flipped shape's rectangle is mirrored with it.
EshTextFrame textFrameOf(const EshShape& shape);
