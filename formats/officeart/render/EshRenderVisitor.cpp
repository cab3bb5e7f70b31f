/*
 * Each visit passes its object and the stored children creator to the matching render overload,
 * whose answer tells renderChildren whether to descend.
 */
#include "formats/officeart/render/EshRenderVisitor.h"

#include "formats/officeart/render/EshRenderer.h"

bool EshRenderVisitor::visit(EshGroup& object)
{
    return m_renderer.render(object, m_children);
}

bool EshRenderVisitor::visit(EshPatriarch& object)
{
    return m_renderer.render(object, m_children);
}

bool EshRenderVisitor::visit(EshShape& object)
{
    return m_renderer.render(object, m_children);
}

bool EshRenderVisitor::visit(EshShapeDefaults& object)
{
    return m_renderer.render(object, m_children);
}
