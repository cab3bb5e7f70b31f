/*
 * Sorts the faces of a solid into a binary space partition so that they can be painted far to near
 * without a depth buffer. An inserted face sinks from the root, left when it lies on the higher-z
 * side of a node's plane and right when on the lower, and is cut in two when it straddles. An
 * in-order walk then hands the faces to the painting step, which takes their shade from the owning
 * renderer. Limits on nodes and on plane tests bound the work, and faces beyond them go to an
 * overflow list painted last.
 */
#include "formats/officeart/render/EshBSPTree.h"

#include <cmath>
#include <memory>
#include <utility>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/render/Esh3DRenderer.h"
#include "formats/officeart/render/EshGdiObjectFactory.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsTolerance.h"

namespace {

// The plane is stored as a, b, c, d with ax + by + cz = d, hence the subtraction. Plane (0, 0, 1,
// 5) and a point at z = 3 give -2, the negative side.
double signedDistance(const CsPlane& plane, const CsPoint3D<double>& p)
{
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] - plane[3];
}

} // namespace

EshBSPTree::node::~node()
{
    delete left;
    delete right;
}

void EshBSPTree::node::init(const CsPlanarPolygon<double>& face)
{
    polygon = face;
    plane = face.getPlane();
    // Negating all four coefficients keeps the same plane but swaps its sides, so the positive
    // side is the one towards higher z for every tilted or facing node. The left-before-right
    // painting order depends on this. The stored polygon keeps its own winding.
    if (plane[2] < 0)
        plane = CsPlane(-plane[0], -plane[1], -plane[2], -plane[3]);
    left = nullptr;
    right = nullptr;
}

EshBSPTree::EshBSPTree(const Esh3DRenderer& owner) : m_owner(owner), m_root(nullptr), m_count(0), m_steps(0) {}

EshBSPTree::~EshBSPTree()
{
    clear();
}

void EshBSPTree::clear()
{
    // Children are detached before each delete, so no destructor recurses.
    std::vector<node*> pending;
    if (m_root)
        pending.push_back(m_root);
    m_root = nullptr;
    while (!pending.empty())
    {
        node* n = pending.back();
        pending.pop_back();
        if (n->left)
            pending.push_back(n->left);
        if (n->right)
            pending.push_back(n->right);
        n->left = n->right = nullptr;
        delete n;
    }
    // Both limits count over all insertions since the last clear, so they start afresh here with
    // the empty tree.
    m_count = 0;
    m_steps = 0;
    m_overflow.clear();
}

// False for an empty polygon, a single point or copies of one point. Collinear points still count
// as extent.
bool EshBSPTree::hasExtent(const CsPlanarPolygon<double>& polygon)
{
    for (uint32_t i = 1; i < polygon.m_count; ++i)
        if (polygon.m_vector[i] != polygon.m_vector[0])
            return true;
    return false;
}

void EshBSPTree::insert(const CsPlanarPolygon<double>& polygon)
{
    insertInternal(polygon, m_root);
}

// Uses an explicit work list instead of recursion, so a deep tree cannot exhaust the call stack.
// The slot addresses kept in the list stay valid because nodes are allocated singly and do not
// move.
void EshBSPTree::insertInternal(const CsPlanarPolygon<double>& polygon, node*& slot)
{
    std::vector<std::pair<CsPlanarPolygon<double>, node**> > work;
    work.emplace_back(polygon, &slot);
    while (!work.empty())
    {
        // Copied out, since the entry is destroyed by the pop below.
        CsPlanarPolygon<double> face = work.back().first;
        node** at = work.back().second;
        work.pop_back();
        if (!hasExtent(face))
            continue;
        const CsPlane own = face.getPlane();
        while (*at)
        {
            // Leaves the slot pointing at an occupied node, which the test after the loop
            // recognises and turns into an overflow entry.
            if (m_steps >= MaxSteps)
                break;
            ++m_steps;
            node& n = **at;
            const int16_t side = classify(n.plane, face, own);
            if (side == 1)
                at = &n.right;
            else if (side == -1)
                at = &n.left;
            else
            {
                CsPlanarPolygon<double> front, back;
                split(n.plane, face, front, back);
                // The front piece goes right first, then the back piece left.
                work.emplace_back(back, &n.left);
                work.emplace_back(front, &n.right);
                at = nullptr;
                break;
            }
        }
        if (!at)
            continue;
        if (*at || m_count >= MaxFaces)
        {
            m_overflow.push_back(face);
            continue;
        }
        // Held by a unique_ptr so that the node is freed if copying the face throws; it is linked
        // and counted only once complete.
        std::unique_ptr<node> made(new node());
        made->init(face);
        *at = made.release();
        ++m_count;
    }
}

int16_t EshBSPTree::compare(const CsPlane& plane, const CsPlanarPolygon<double>& polygon)
{
    return classify(plane, polygon, hasExtent(polygon) ? polygon.getPlane() : CsPlane(0, 0, 0, 0));
}

// Returns 1 for the negative side (right), -1 for the positive side (left) and 0 for a straddling
// face. Distances of -2, 0 and 3 give 0; -2 and 0 give 1; all near zero give -1.
int16_t EshBSPTree::classify(const CsPlane& plane, const CsPlanarPolygon<double>& polygon, const CsPlane& own)
{
    // A face with the same plane goes right, so it is painted after the node it coincides with.
    if (own == plane)
        return 1;
    bool negative = false, positive = false;
    for (uint32_t i = 0; i < polygon.m_count; ++i)
    {
        const double s = signedDistance(plane, polygon.m_vector[i]);
        // Points almost on the plane do not vote, so rounding at a cut edge does not cause the
        // piece to be split again.
        if (CsNearZero(s))
            continue;
        if (s < 0)
            negative = true;
        else if (s > 0)
            positive = true;
    }
    if (negative && positive)
        return 0;
    return negative ? 1 : -1;
}

CsPoint3D<double> EshBSPTree::getIntersection(const CsPoint3D<double>& p, const CsPoint3D<double>& q, CsPlane plane)
{
    const CsPoint3D<double> n = plane.getNormal();
    const CsPoint3D<double> e = q - p;
    const double along = n[0] * e[0] + n[1] * e[1] + n[2] * e[2];
    // Solves n·(p + t·e) = d for t. End distances of -1 and 3 give t = 1/4.
    const double t = (plane[3] - (n[0] * p[0] + n[1] * p[1] + n[2] * p[2])) / along;
    if (!std::isfinite(t))
        return p;
    return p + e * t;
}

// Front receives the negative side and back the positive. Only two crossings are sought, as a
// convex outline has, and both pieces keep the winding. With distances -1, -1, 1, 1, front becomes
// v0, v1, p, q and back p, v2, v3, q.
void EshBSPTree::split(const CsPlane& plane, const CsPlanarPolygon<double>& polygon, CsPlanarPolygon<double>& front,
                       CsPlanarPolygon<double>& back)
{
    const uint32_t n = polygon.m_count;
    if (n == 0)
        return;
    const CsPoint3D<double>* v = polygon.m_vector;
    auto sigma = [&](uint32_t i) { return signedDistance(plane, v[i % n]); };

    uint32_t i = 0;
    if (CsNearZero(sigma(0)))
    {
        front.push_back(v[0]);
        back.push_back(v[0]);
        i = 1;
    }
    if (i >= n)
        return;
    const uint32_t start = i;
    const bool startFront = sigma(start) < 0;
    CsPlanarPolygon<double>& first = startFront ? front : back;
    CsPlanarPolygon<double>& other = startFront ? back : front;
    auto onStartSide = [&](double s) { return startFront ? s < 0 : s > 0; };
    auto onOtherSide = [&](double s) { return startFront ? s > 0 : s < 0; };

    while (i < n && onStartSide(sigma(i)))
        first.push_back(v[i++]);
    // The first crossing, on the edge leaving the run.
    const CsPoint3D<double>& runEnd = v[i > start ? i - 1 : start];
    const CsPoint3D<double> p = getIntersection(runEnd, v[i % n], plane);
    first.push_back(p);
    other.push_back(p);
    if (i >= n)
        return;
    const uint32_t otherStart = i;
    while (i < n && onOtherSide(sigma(i)))
        other.push_back(v[i++]);
    // The second crossing, on the edge leaving the other side's run.
    const CsPoint3D<double>& otherEnd = v[i > otherStart ? i - 1 : otherStart];
    const CsPoint3D<double> q = getIntersection(otherEnd, v[i % n], plane);
    other.push_back(q);
    first.push_back(q);
    for (; i < n; ++i)
        first.push_back(v[i]);
}

void EshBSPTree::forEachBackToFront(const std::function<void(const CsPlanarPolygon<double>&)>& f) const
{
    std::vector<const node*> stack;
    const node* n = m_root;
    while (n || !stack.empty())
    {
        // The left subtree holds the higher-z side, so it is visited before the node and the right
        // subtree after.
        while (n)
        {
            stack.push_back(n);
            n = n->left;
        }
        n = stack.back();
        stack.pop_back();
        f(n->polygon);
        n = n->right;
    }
    for (const CsPlanarPolygon<double>& face : m_overflow)
        f(face);
}

void EshBSPTree::render(MfGdiIDeviceDriver& driver, EshRendererContext& ctx)
{
    forEachBackToFront([&](const CsPlanarPolygon<double>& face) { renderNode(face, driver, ctx); });
}

void EshBSPTree::renderNode(const CsPlanarPolygon<double>& polygon, MfGdiIDeviceDriver& driver,
                            EshRendererContext& ctx)
{
    CsColour colour(0u);
    colour.alpha = 255;
    // The normal comes from the face's own winding, not from the node's plane, which may have been
    // flipped. Alpha is set beforehand because getFaceColor leaves it alone.
    m_owner.getFaceColor(polygon.getPlane().getNormal(), colour);
    MfGdiDeviceContext& dc = *ctx.m_dc;
    dc.TakeBrush(EshGdiObjectFactory::makeSolidBrush(driver, colour));
    // A hairline of the face's own colour closes the seam that smoothing
    // leaves between two neighbouring faces (the page showed through it as
    // light stripes across a curved side); the pen goes again after the face.
    ChVector<double> solid(10);
    dc.TakePen(driver.CreatePen(MfGdiPen::PS_SOLID, 0, colour, solid));
    ChVector<CsPoint<double> > points(polygon.m_count ? polygon.m_count : 1);
    get2DPolygon(polygon, points);
    driver.Polygon(dc, points);
    dc.TakePen(EshGdiObjectFactory::makeNullPen(driver));
}

void EshBSPTree::get2DPolygon(const CsPlanarPolygon<double>& polygon, ChVector<CsPoint<double> >& out)
{
    out.resize(polygon.m_count);
    for (uint32_t i = 0; i < polygon.m_count; ++i)
        out.m_vector[i] = CsPoint<double>(polygon.m_vector[i][0], polygon.m_vector[i][1]);
}
