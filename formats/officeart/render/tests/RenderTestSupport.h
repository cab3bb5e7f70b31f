#pragma once
// What the renderer tests share: drawing trees built in the test, a renderer
// that records where each shape landed, a provider without pictures and the
// fixtures read from disk.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/officeart/EshIterator.h"
#include "formats/officeart/EshObject.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/render/EshDocumentDrawings.h"
#include "formats/officeart/render/EshDrawingTree.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"

namespace rendertest {

typedef std::vector<unsigned char> Bytes;

inline Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::string sourcePath(const std::string& relative)
{
    return std::string(ZV_SOURCE_DIR) + "/" + relative;
}

// A drawing tree made by a test: each node owns its object.
struct Node
{
    std::unique_ptr<EshObject> object;
    std::vector<std::unique_ptr<Node>> children;

    explicit Node(EshObject* o = nullptr) : object(o) {}
    Node& add(EshObject* o)
    {
        children.emplace_back(new Node(o));
        return *children.back();
    }
};

class NodeWalk : public EshIterator<EshObject>
{
public:
    NodeWalk(const std::vector<std::unique_ptr<Node>>* list, size_t at) : m_list(list), m_at(at) {}
    EshIterator<EshObject>* getChildrenIterator() const override
    {
        if (isAtEnd())
            return new NullEshIterator<EshObject>();
        return new NodeWalk(&(*m_list)[m_at]->children, 0);
    }
    EshObject* getObject() const override { return isAtEnd() ? nullptr : (*m_list)[m_at]->object.get(); }
    void advance() override
    {
        if (!isAtEnd())
            ++m_at;
    }
    bool isAtEnd() const override { return m_at >= m_list->size(); }

private:
    const std::vector<std::unique_ptr<Node>>* m_list;
    size_t m_at;
};

// A walk standing on the given node: keeps a one-element list of it.
class RootWalk
{
public:
    explicit RootWalk(Node& root)
    {
        m_list.emplace_back(&root);
        m_walk.reset(new NodeWalk(&m_list, 0));
    }
    ~RootWalk() { m_list.front().release(); }
    const EshIterator<EshObject>& walk() const { return *m_walk; }

private:
    std::vector<std::unique_ptr<Node>> m_list;
    std::unique_ptr<NodeWalk> m_walk;
};

class NoPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums& type) override
    {
        type = EshBlipType_error;
        return nullptr;
    }
};

// Where a shape went: its anchor, rotation and whether it was drawn.
struct Placed
{
    const EshShape* shape;
    CsRect<int32_t> anchor;
    double rotation;
    bool drawn;
    uint32_t depth;
};

class TestRenderer : public EshRenderer
{
public:
    explicit TestRenderer(EshObjectProvider& provider) : EshRenderer(provider) {}
    EshObject* createObject(uint16_t, uint8_t) const override { return nullptr; }
    bool render(EshShape& shape, const EshChildrenIteratorCreator& children) override
    {
        if (&shape == throwOn)
        {
            // What a failing shape leaves behind: a transform and a pen.
            currentDC().m_transform.SetWorldTransform(CsMatrix2D<double>(2, 0, 0, 2, 5, 5));
            ++throws;
            throw CsException(1009);
        }
        const bool drawn = EshRenderer::render(shape, children);
        placed.push_back({&shape, topContext().m_anchor, topContext().m_rotation, drawn, getContextDepth()});
        return drawn;
    }
    std::vector<Placed> placed;
    const EshShape* throwOn = nullptr;
    int throws = 0;
};

// A device context over the recording driver.
struct Device
{
    ::RecordingDriver driver;
    MfGdiDeviceContext dc;
    Device()
    {
        dc.Init(driver);
        driver.log.clear();
    }
};

// The lines a listing script prints about a source file, split into words
// (run with Debian's python3).
inline std::vector<std::vector<std::string>> listSource(const std::string& script, const std::string& source)
{
    std::vector<std::vector<std::string>> lines;
    FILE* pipe = popen((std::string(ZV_PYTHON) + " " + sourcePath(script) + " " + sourcePath(source)).c_str(), "r");
    if (!pipe)
        return lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
    {
        std::istringstream in(buffer);
        std::vector<std::string> tokens;
        std::string t;
        while (in >> t)
            tokens.push_back(t);
        if (!tokens.empty())
            lines.push_back(tokens);
    }
    pclose(pipe);
    return lines;
}

// Draws every slide drawing of a presentation (given relative to the
// repository) onto the recording device and answers where the shapes of the
// last slide were placed. The drawing trees stay alive in trees.
inline std::vector<Placed> renderSlides(const std::string& ppt, TestRenderer& renderer,
                                        std::vector<std::unique_ptr<EshDrawingTree>>& trees)
{
    const Bytes file = readFile(sourcePath(ppt));
    EshDocumentDrawings drawings;
    drawings.read(file.data(), uint32_t(file.size()));
    std::vector<Placed> placed;
    for (const EshDocumentDrawings::Drawing& d : drawings.drawings)
    {
        if (d.owner != 0x03EE)
            continue;
        trees.emplace_back(new EshDrawingTree());
        trees.back()->read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
        std::unique_ptr<EshIterator<EshObject>> root(trees.back()->getRootIterator());
        Device device;
        renderer.placed.clear();
        renderer.renderRoot(device.driver, device.dc, *root);
        placed = renderer.placed;
    }
    return placed;
}

} // namespace rendertest
