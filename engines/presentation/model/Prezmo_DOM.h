#pragma once
#include <cstdint>

#include "engines/presentation/model/CommandVisitor.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/UndoManager.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/geometry/CsMatrix2D.h"

class EshObject;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

namespace ORX {
namespace PZEngine {

class PZ_Object;
class PZ_PptObjectProvider;
class PZ_PptRenderer;
class PZ_Slide;

// The engine document of one open presentation: the presentation model, the
// picture provider with its bitmap cache, the slide renderer (made on the
// first draw) and the undo manager every edit runs through.
class Prezmo_DOM : public ChAutoPointable
{
public:
    typedef UndoManager<CommandVisitor> Undo;
    enum : uint32_t { UndoLimit = 15 };

    // A new, empty document the caller owns; nothing is left behind when its
    // construction fails.
    static Prezmo_DOM* NewL();
    ~Prezmo_DOM() override;
    Prezmo_DOM(const Prezmo_DOM&) = delete;
    Prezmo_DOM& operator=(const Prezmo_DOM&) = delete;

    // Runs every slide's post-construction steps once the model is filled.
    void Postconstruct(MfGdiIDeviceDriver& driver);

    int GetDocSlideCount() const;
    void GetDocNativeSlideSize(int& width, int& height) const;

    // Draws the slide at index (CsException 23555 outside the slides).
    void GetDocSlide(int index, MfGdiIDeviceDriver& driver, bool showComments);
    // Draws the layer beneath (below set) or above the object at partIndex.
    void GetDocSlidePart(int index, MfGdiIDeviceDriver& driver, bool showComments, uint32_t partIndex, bool below);
    // Draws one object of the slide alone (or only its client text box).
    void GetObjectOnSlide(MfGdiIDeviceDriver& driver, int index, PZ_Object& object, bool textBoxOnly);

    // Keeps decoded pictures across draws, up to size entries.
    void EnableCacheBuffer(int32_t size);
    void EmptyCaches();
    void ResetRenderer();
    void DeleteRenderer();
    // What a field record (slide number, date, header or footer) shows on
    // the slide, with the slide's number given.
    void GetFieldText(PZ_Slide& slide, const EshObject& record, int slideNumber, CsString& out);

    // The view transform every draw's device context starts with: identity
    // for a device whose y axis points down; a device whose y axis points up
    // (the platform's bitmap driver) is given the turn that makes it point
    // down.
    void SetViewTransform(const CsMatrix2D<double>& view) { m_view = view; }

    PZ_Presentation& GetPresentation() { return m_presentation; }
    const PZ_Presentation& GetPresentation() const { return m_presentation; }
    PZ_PptObjectProvider& GetObjectProvider() { return *m_provider; }
    PZ_PptRenderer* GetRenderer() { return m_renderer; }
    Undo& GetUndoManager() { return m_undo; }
    bool IsCacheBufferEnabled() const { return m_cacheBuffer; }

private:
    Prezmo_DOM();
    void ConstructL();
    void ensureRenderer();
    void checkIndex(int index) const;
    void prepare(MfGdiDeviceContext& dc, MfGdiIDeviceDriver& driver) const;
    void setFrame(MfGdiDeviceContext& dc, MfGdiIDeviceDriver& driver);
    void trimCache();

    PZ_Presentation m_presentation;
    PZ_PptObjectProvider* m_provider;
    PZ_PptRenderer* m_renderer;
    Undo m_undo;
    bool m_cacheBuffer;
    CsMatrix2D<double> m_view;
};

} // namespace PZEngine
} // namespace ORX
