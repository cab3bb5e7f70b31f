#pragma once
#include <cstdint>

#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class EshGeometryProperties;
class EshPathParamTable;
class EshPathCommand;
class EshRendererContext;
class MfGdiDeviceContext;
struct EshFormulaArgument;
template <class T>
class EshBasicTablePropVal;

// The geometry of one shape evaluated for one drawing pass: the guide
// formulas solved once, then the vertex values handed out in order and
// mapped from the geometry's coordinate space into the shape rectangle.
//
// Arithmetic is 32-bit two's complement: sums and products are formed in
// 64 bits and keep their low 32 bits; real results truncate toward zero, NaN
// becomes 0 and values beyond the range the nearest limit.
class EshPathRendererData
{
public:
    EshPathRendererData(EshGeometryProperties& geometry, EshRendererContext& ctx);

    // Widens the geometry rectangle for the limo point, solves the formulas
    // and fetches the vertex table. CsException 7007 for an argument out of
    // range.
    void init();
    void solveFormulas();
    int32_t getArg(const EshFormulaArgument& arg) const;

    // The next vertex value; CsException 1005 past the table's end.
    int32_t getParam(bool coordinate);
    int32_t getParam() { return getParam(false); }
    // The next value as a device coordinate (x or y by the cursor's parity).
    int32_t getCoord();
    void getPoint(CsPoint<double>& out);
    CsPoint<double> getPointF8();
    void getBox(CsRect<int32_t>& out);
    // The bounds of the vertex table in geometry coordinates (x from the
    // even values, y from the odd ones, guides solved): false without a
    // point. Leaves the cursor at the table's start; call after init().
    bool getVertexBounds(CsRect<int32_t>& out);

    EshBasicTablePropVal<EshPathCommand>* getPathCommandsReference();

    void getQuadrantArcBounds(CsPoint<double>& from, CsPoint<double>& to, bool horizontalFirst,
                              CsRect<int32_t>& box) const;
    // Sets the device context's arc direction; true for clockwise.
    bool setQuadrantRotation(CsPoint<double>& from, CsPoint<double>& to, bool horizontalFirst);

    const ChVector<int32_t>& getResults() const { return m_results; }
    const CsRect<int32_t>& getGeometryRect() const { return m_geoRect; }
    const CsRect<int32_t>& getShapeRect() const { return m_shapeRect; }
    uint32_t getCursor() const { return m_cursor; }
    // Values the vertex table holds (0 without a table).
    uint32_t getVertexCount() const;

    // Formulas beyond this count are not evaluated: a 16-bit argument
    // cannot name them.
    enum : uint32_t { MaxFormulas = 65536 };

private:
    EshGeometryProperties& m_geometry;
    MfGdiDeviceContext* m_dc;
    CsRect<int32_t> m_shapeRect;
    CsRect<int32_t> m_geoRect;
    EshPathParamTable* m_vertices;
    uint32_t m_cursor;
    ChVector<int32_t> m_results;
    int32_t m_xStretch;
    int32_t m_yStretch;
};
