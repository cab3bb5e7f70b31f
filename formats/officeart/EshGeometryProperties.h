#pragma once
#include <cstdint>

#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class EshPropVal;
class EshPathParamTable;
class EshPathCommand;
class EshComputedPoint;
class EshComputedRect;
class EshFormula;
struct EshHandle;
template <class T>
class EshTablePropVal;

// A typed copy of one block of 64 property ids.
class EshPropertySet
{
public:
    explicit EshPropertySet(uint16_t block) : m_block(block) {}

    virtual void init() = 0;
    virtual void cleanup() = 0;
    virtual bool setSimpleProperty(uint16_t id, uint32_t value) = 0;
    // Takes ownership of the value when it answers true.
    virtual bool setComplexProperty(uint16_t id, EshPropVal* value) = 0;
    virtual bool setFlag(uint16_t id, bool value) = 0;
    virtual ~EshPropertySet() {}

    uint16_t getBlock() const { return m_block; }

protected:
    uint16_t m_block;
};

// The complete geometry of one shape (property ids 320 to 383), owning its
// tables: filled from a preset of the shape library, then overridden by the
// shape's own properties. Supplies the implied segment list of a shape that
// has vertices but no segments.
class EshGeometryProperties : public EshPropertySet
{
public:
    enum : uint16_t
    {
        Block = 5,
        GeoLeft = 320,
        GeoTop = 321,
        GeoRight = 322,
        GeoBottom = 323,
        ShapePath = 324,
        Vertices = 325,
        SegmentInfo = 326,
        AdjustValue = 327, // to 336
        ConnectionSites = 337,
        ConnectionSiteDirections = 338,
        LimoX = 339,
        LimoY = 340,
        AdjustHandles = 341,
        Guides = 342,
        Inscribe = 343,
        FirstFlag = 378, // to 383
    };
    enum : int32_t
    {
        AdjustCount = 10,
        FlagCount = 6,
        LimoNotSet = INT32_MIN, // 0x80000000
        ComplexShapePath = 4,
    };

    EshGeometryProperties();
    ~EshGeometryProperties() override;

    // The values of a new geometry; frees nothing.
    void init() override;
    // Deletes the owned tables and leaves their pointers null.
    void cleanup() override;
    bool setSimpleProperty(uint16_t id, uint32_t value) override;
    // Ids 325, 326, 337, 338, 341, 342 and 343: the table held so far is
    // deleted and the new one (which may be null) owned from then on. A value
    // of another class than the id calls for is refused (false, not taken).
    bool setComplexProperty(uint16_t id, EshPropVal* value) override;
    bool setFlag(uint16_t id, bool value) override;

    const CsRect<int32_t>& getGeometryRect() const { return m_geoRect; }
    int32_t getShapePath() const { return m_shapePath; }
    int32_t getAdjustValue(unsigned i) const { return m_adjust[i % AdjustCount]; }
    const int32_t* getAdjustValues() const { return m_adjust; }
    const CsPoint<int32_t>& getLimo() const { return m_limo; }
    bool getFlag(uint16_t id) const;
    bool getSeventhFlag() const { return m_seventhFlag; }

    EshPathParamTable* getVertices() const { return m_vertices; }
    EshTablePropVal<EshPathCommand>* getSegments() const { return m_segments; }
    EshTablePropVal<EshFormula>* getFormulas() const { return m_formulas; }
    EshTablePropVal<EshComputedPoint>* getConnectionSites() const { return m_connectionSites; }
    EshTablePropVal<float>* getConnectionSiteDirections() const { return m_connectionDirections; }
    EshTablePropVal<EshHandle>* getHandles() const { return m_handles; }
    EshTablePropVal<EshComputedRect>* getInscribe() const { return m_inscribe; }

    // The segments; the implied ones are made first when none are stored.
    // Null when there are none and no vertices either.
    EshTablePropVal<EshPathCommand>* getSegmentsReference();
    // Without stored segments and with vertices: the implied segment list
    // of the shape path; CsException 7007 for a complex shape path.
    void addImpliedSegments();

    // Fills the table with the commands implied by a vertex value count
    // (two per point) and a shape path: move, lines or curves, close for
    // the closed paths, end. Fewer than two values, or a shape path other
    // than 0 to 3, give no commands.
    static void generateImpliedPath(uint32_t valueCount, int32_t shapePath,
                                    EshTablePropVal<EshPathCommand>& commands);

private:
    EshGeometryProperties(const EshGeometryProperties&) = delete;
    EshGeometryProperties& operator=(const EshGeometryProperties&) = delete;

    CsRect<int32_t> m_geoRect;
    int32_t m_shapePath;
    EshPathParamTable* m_vertices;
    EshTablePropVal<EshPathCommand>* m_segments;
    int32_t m_adjust[AdjustCount];
    EshTablePropVal<EshComputedPoint>* m_connectionSites;
    EshTablePropVal<float>* m_connectionDirections;
    CsPoint<int32_t> m_limo;
    EshTablePropVal<EshHandle>* m_handles;
    EshTablePropVal<EshFormula>* m_formulas;
    EshTablePropVal<EshComputedRect>* m_inscribe;
    bool m_flags[FlagCount];
    bool m_seventhFlag;
};
