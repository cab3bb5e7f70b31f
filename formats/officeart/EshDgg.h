#pragma once
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "foundation/containers/ChVector.h"

// The drawing group record: shape-id bookkeeping of all drawings of a
// document. Body: maximum shape id, cluster count field, saved shape count,
// saved drawing count, then one (drawing id, current shape id) pair per
// cluster. The cluster count field is kept as stored (in well-formed files one
// more than the number of clusters) and never compared with the list.
class EshDgg : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF006 };
    enum : uint8_t { DefaultVersion = 0 };

    struct EshIdCluster
    {
        uint32_t m_drawingId;
        uint32_t m_currentShapeId;
    };

    EshDgg() : EshAtom(RecordType, DefaultVersion) {}
    explicit EshDgg(const EshHeader& header) : EshAtom(header) {}

    bool accept(EshVisitor& visitor) override;

    uint32_t getMaxShapeId() const { return m_maxShapeId; }
    void setMaxShapeId(uint32_t id) { m_maxShapeId = id; }
    uint32_t getClusterCount() const { return m_clusterCount; }
    void setClusterCount(uint32_t count) { m_clusterCount = count; }
    uint32_t getSavedShapeCount() const { return m_savedShapeCount; }
    void setSavedShapeCount(uint32_t count) { m_savedShapeCount = count; }
    uint32_t getSavedDrawingCount() const { return m_savedDrawingCount; }
    void setSavedDrawingCount(uint32_t count) { m_savedDrawingCount = count; }

    ChVector<EshIdCluster>& getClusters() { return m_clusters; }
    const ChVector<EshIdCluster>& getClusters() const { return m_clusters; }
    void addCluster(uint32_t drawingId, uint32_t currentShapeId) { m_clusters.push_back({drawingId, currentShapeId}); }

private:
    uint32_t m_maxShapeId = 0;
    uint32_t m_clusterCount = 0;
    uint32_t m_savedShapeCount = 0;
    uint32_t m_savedDrawingCount = 0;
    ChVector<EshIdCluster> m_clusters{10};
};
