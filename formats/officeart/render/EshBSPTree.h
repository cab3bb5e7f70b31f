#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsPlanarPolygon.h"
#include "foundation/geometry/CsPlane.h"
#include "foundation/geometry/CsPoint.h"

class Esh3DRenderer;
class EshRendererContext;
class MfGdiIDeviceDriver;

// Orders the side faces of one extruded shape for painting back to front.
// The viewer looks along +z: smaller z is nearer. Each node keeps its face
// and that face's plane, turned so that its normal never points toward the
// viewer; the left subtree holds what lies behind the plane (painted before
// the node), the right subtree what lies in front of it or in it (painted
// after). A face that straddles a node's plane is split in two.
//
// Work is bounded for faces that come from a file: once the tree holds
// MaxFaces faces, or once insertions have visited MaxSteps nodes, further
// faces are painted after the tree in the order they came. Insertion,
// painting and destruction use explicit stacks, so a chain-shaped tree
// cannot exhaust the call stack.
class EshBSPTree
{
public:
    struct node
    {
        node() : left(nullptr), right(nullptr) {}
        ~node();
        node(const node&) = delete;
        node& operator=(const node&) = delete;
        // Copies the face and derives its plane, negated when c < 0.
        void init(const CsPlanarPolygon<double>& polygon);

        CsPlanarPolygon<double> polygon;
        CsPlane plane;
        node* left;
        node* right;
    };

    enum : uint32_t { MaxFaces = 200000, MaxSteps = 4000000 };

    explicit EshBSPTree(const Esh3DRenderer& owner);
    ~EshBSPTree();
    EshBSPTree(const EshBSPTree&) = delete;
    EshBSPTree& operator=(const EshBSPTree&) = delete;

    // Adds a copy of the face. A face without two distinct vertices covers
    // nothing and is dropped.
    void insert(const CsPlanarPolygon<double>& polygon);
    // Paints every face into the context's device context, each with a solid
    // brush of its shade and the pen the device context holds.
    void render(MfGdiIDeviceDriver& driver, EshRendererContext& ctx);
    // Calls f for every face in painting order.
    void forEachBackToFront(const std::function<void(const CsPlanarPolygon<double>&)>& f) const;
    // Empties the tree.
    void clear();

    uint32_t getFaceCount() const { return m_count + uint32_t(m_overflow.size()); }

    static void get2DPolygon(const CsPlanarPolygon<double>& polygon, ChVector<CsPoint<double> >& out);
    // 1 in front of the plane or in it, -1 behind it, 0 on both sides.
    static int16_t compare(const CsPlane& plane, const CsPlanarPolygon<double>& polygon);
    static void split(const CsPlane& plane, const CsPlanarPolygon<double>& polygon, CsPlanarPolygon<double>& front,
                      CsPlanarPolygon<double>& back);
    // Where the edge from p to q meets the plane; p when the edge runs along
    // the plane.
    static CsPoint3D<double> getIntersection(const CsPoint3D<double>& p, const CsPoint3D<double>& q, CsPlane plane);
    // Whether the polygon has two vertices that differ (so it has a plane).
    static bool hasExtent(const CsPlanarPolygon<double>& polygon);

private:
    // compare, given the polygon's own plane.
    static int16_t classify(const CsPlane& plane, const CsPlanarPolygon<double>& polygon, const CsPlane& own);
    void insertInternal(const CsPlanarPolygon<double>& polygon, node*& slot);
    void renderNode(const CsPlanarPolygon<double>& polygon, MfGdiIDeviceDriver& driver, EshRendererContext& ctx);

    const Esh3DRenderer& m_owner;
    node* m_root;
    uint32_t m_count;
    uint64_t m_steps;
    std::vector<CsPlanarPolygon<double> > m_overflow;
};
