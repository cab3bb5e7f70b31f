#pragma once
#include <cstdint>

// Shape types: the instance of a shape record. Every value 0 to 203 names a
// preset (the preset library knows most of them); the names below are those
// the drawing model tests by value.
enum EshShapeTypeEnums : uint16_t
{
    EshShapeType_notPrimitive = 0,
    EshShapeType_rectangle = 1,
    EshShapeType_ellipse = 3,
    EshShapeType_line = 20,
    EshShapeType_firstCallout = 41, // callouts: 41 to 52 and 178 to 181
    EshShapeType_lastCallout = 52,
    EshShapeType_pictureFrame = 75,
    EshShapeType_firstTextEffect = 136, // WordArt: 136 to 175
    EshShapeType_lastTextEffect = 175,
    EshShapeType_firstBorderCallout = 178,
    EshShapeType_lastBorderCallout = 181,
    EshShapeType_hostControl = 201,
    EshShapeType_textBox = 202,
};
