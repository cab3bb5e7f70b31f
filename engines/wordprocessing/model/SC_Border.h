#pragma once
#include <cstdint>

#include "engines/wordprocessing/model/SC_Color.h"
#include "foundation/engine/Smart_ptr.h"

class WrdBorder;

namespace ORX {
namespace SCEngine {

// 0 none, 1 single, 253 the nil border of a file.
typedef uint32_t BorderStyle_t;

// One border line of a table row or cell, holding its own copy of the Word
// border record. Shared through ORX::Smart_ptr.
class SC_Border : public ORX::RefCount
{
public:
    explicit SC_Border(const WrdBorder& border);
    ~SC_Border();
    SC_Border(const SC_Border&) = delete;
    SC_Border& operator=(const SC_Border&) = delete;

    const WrdBorder& getVeltrixObject() const { return *m_border; }

    // 0 none, 253 nil, 1 (single) for every other Word line style.
    BorderStyle_t GetStyle() const;
    // Stores the Word line style code given (one beyond 255 single).
    void SetStyle(BorderStyle_t style);
    // Whole twips, from the Word width in eighths of a point (11 eighths are
    // 27 twips and a half, 27), and back to the nearest eighth (27 twips are
    // 11 eighths again).
    uint32_t GetWidth() const;
    void SetWidth(uint32_t twips);
    // The width as the record holds it, in eighths of a point (at most 255).
    uint32_t GetWidthInEighths() const;
    void SetWidthInEighths(uint32_t eighths);
    ORX::Smart_ptr<SC_Color> GetColor() const;
    // Sets the colour and the nearest colour index (automatic for a colour
    // of no opacity).
    void SetColor(const SC_Color& color);

private:
    WrdBorder* m_border;
};

} // namespace SCEngine
} // namespace ORX
