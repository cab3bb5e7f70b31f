#pragma once

#include "formats/officeart/EshVisitor.h"

class EshChildrenIteratorCreator;
class EshRenderer;

// Turns a drawing object into the renderer's render call of its kind; every
// other object answers true so that the walk visits its children.
class EshRenderVisitor : public EshSemanticVisitor
{
public:
    EshRenderVisitor(EshRenderer& renderer, const EshChildrenIteratorCreator& children)
        : m_renderer(renderer), m_children(children)
    {
    }
    ~EshRenderVisitor() override {}

    using EshSemanticVisitor::visit;
    bool visit(EshGroup& object) override;
    bool visit(EshPatriarch& object) override;
    bool visit(EshShape& object) override;
    bool visit(EshShapeDefaults& object) override;

private:
    EshRenderer& m_renderer;
    const EshChildrenIteratorCreator& m_children;
};
