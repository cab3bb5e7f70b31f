#pragma once
#include <string>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"

namespace pg {
class Context;
}
namespace pf {
class View;
}

// What the toolbox offers its pages and full-size items.
class ToolboxProtocol
{
public:
    virtual ~ToolboxProtocol() = default;
    virtual bool fillableSelectionAvailable() = 0;
    virtual bool textableSelectionAvailable() = 0;
    virtual void drawTopSeparatorInRect(pg::Context& context, const pg::Rect& rect) = 0;
    virtual void exitFullSizeMode(bool animated = true) = 0;
    // False (nothing done) while another item is open.
    virtual bool displayFullSizeItem(const pf::Ref<pf::View>& item) = 0;
    virtual bool isLandscape() = 0;
};

// What the toolbox asks of a page or a full-size item (a view that also
// derives from this). The optional calls are made only when responds()
// names them: "fullSize", "documentSelectionChanged",
// "fullSizeItemWillHide", "fullSizeItemHidden".
class ToolboxItemProtocol
{
public:
    virtual ~ToolboxItemProtocol() = default;
    // The toolbox, not owned (null: forgotten).
    virtual void setDelegate(ToolboxProtocol* toolbox) = 0;
    virtual std::u16string title() = 0;
    virtual double contentHeightForOrientation(bool portrait) = 0;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual bool fullSize() { return false; }
    virtual void documentSelectionChanged() {}
    virtual void fullSizeItemWillHide() {}
    virtual void fullSizeItemHidden() {}
};

// What the toolbox tells the editor's view controller. The optional calls
// are made only when responds() names them: "toolboxShowFullSizeItemWillStart:",
// "toolboxShowFullSizeItemDidFinish", "toolboxHideFullSizeItemWillStart",
// "toolboxHideFullSizeItemDidFinish", "toolboxControlWillChange:",
// "toolboxControlDidChange", "fillableSelectionAvailable",
// "textableSelectionAvailable".
class ToolboxDelegateProtocol
{
public:
    virtual ~ToolboxDelegateProtocol() = default;
    virtual void toolboxShowFullSizeItem(pf::View& item) = 0;
    virtual void toolboxHideFullSizeItem() = 0;
    virtual bool responds(const char* /*selector*/) const { return false; }
    virtual void toolboxShowFullSizeItemWillStart(const pg::Rect& /*frame*/) {}
    virtual void toolboxShowFullSizeItemDidFinish() {}
    virtual void toolboxHideFullSizeItemWillStart() {}
    virtual void toolboxHideFullSizeItemDidFinish() {}
    virtual void toolboxControlWillChange(const pg::Rect& /*frame*/) {}
    virtual void toolboxControlDidChange() {}
    virtual bool fillableSelectionAvailable() { return false; }
    virtual bool textableSelectionAvailable() { return false; }
};
