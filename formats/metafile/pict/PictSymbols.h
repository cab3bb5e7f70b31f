#pragma once
// The built-in glyphs of the symbol font, generated at build time from
// DejaVu Sans (symbolgen/make_symbol_outlines.py). An outline is a list of
// byte pairs (x, y): (254, 254) closes a contour, (255, 255) ends the glyph.

// The filled outline of a character code on a 120-unit square, or null.
const unsigned char* PictSymbolOutline(unsigned code);

// The strokes of a character code for rotated text on a 12-unit square, or
// null: a stroke starts at the first point and after each (254, 254).
const unsigned char* PictSymbolStrokes(unsigned code);
