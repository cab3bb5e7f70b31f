#pragma once
#include <cstdint>

#include "openxml/pptx/model/PZX_Base.h"
#include "openxml/pptx/model/PZX_DrawingTypes.h"

namespace ORX {
namespace PZX_Engine {

// How the authoring application last showed the presentation: the active
// view, the panes of the normal view and the zoom and origin of each view.
// Nothing that shows or presents the slides reads these settings; they are
// kept with the presentation as read.

// One pane of the normal view: its size in thousandths of a percent.
class PZX_NormalViewPortion : public PZX_Base
{
public:
    int32_t sz = 0;
    bool autoAdjust = true;
};

class PZX_NormalViewProps : public PZX_Base
{
public:
    enum SplitterBarState : int32_t { minimized = 0, restored = 1, maximized = 2 };

    bool snapVertSplitter = false;
    SplitterBarState horzBarState = restored;
    SplitterBarState vertBarState = restored;
    bool preferSingleView = false;
    bool showOutlineIcons = true;
    PZX_NormalViewPortion restoredLeft;
    PZX_NormalViewPortion restoredTop;
};

class PZX_CommonViewProps : public PZX_Base
{
public:
    bool varScale = false;
    ST_Point2D origin;
    ST_Scale2D scale;
};

class PZX_CommonSlideViewProps : public PZX_CommonViewProps
{
public:
    bool snapToGrid = true;
    bool snapToObjects = false;
    bool showGuides = false;
};

class PZX_SlideViewProps : public PZX_CommonSlideViewProps
{
};
class PZX_NotesViewProps : public PZX_CommonSlideViewProps
{
};
class PZX_NotesTextViewProps : public PZX_CommonViewProps
{
};
// The outline's slide list is not kept.
class PZX_OutlineViewProps : public PZX_CommonViewProps
{
};
class PZX_SlideSorterViewProps : public PZX_CommonViewProps
{
public:
    bool showFormatting = true;
};

class PZX_PresentationViewProps : public PZX_Base
{
public:
    // The model's numbering, not the schema's.
    enum ViewType : int32_t {
        sldView = 0,
        handoutView = 1,
        sldThumbnailView = 2,
        notesMasterView = 3,
        outlineView = 4,
        sldSorterView = 5,
        notesView = 6,
        sldMasterView = 7
    };

    ViewType lastView = sldView;
    bool showComments = true;
    ST_PositiveSize2D gridSpacing;
    PZX_NormalViewProps normalViewPr;
    PZX_SlideViewProps slideViewPr;
    PZX_NotesViewProps notesViewPr;
    PZX_NotesTextViewProps notesTextViewPr;
    PZX_SlideSorterViewProps sorterViewPr;
    PZX_OutlineViewProps outlineViewPr;
};

} // namespace PZX_Engine
} // namespace ORX
