#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/objects/PZ_ObjectContainer.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class EshContainer;
class EshDg;
class EshPatriarch;
class EshRoot;
class PptAtom;
class PptColorSchemeAtom;
class PptContainer;
class PptSlidePersistAtom;
class PptTxMasterStyleAtom;

namespace ORX {
namespace PZEngine {

// What slides, masters and notes pages share: the objects shown on the page
// (back to front), the page's records kept for writing it back, its drawing
// with the shape-id counter, its colour schemes and master text styles.
// Shared through Smart_ptr. Every record member may be empty; a setter takes
// ownership and deletes the record it replaces.
class PZ_SlideBase : public ChAutoPointable, public RefCount, public PZ_ObjectContainer
{
public:
    PZ_SlideBase();
    // Deletes the record members, then the children in drawing order, the
    // slide objects, the colour schemes and the text styles.
    ~PZ_SlideBase() override;
    PZ_SlideBase(const PZ_SlideBase&) = delete;
    PZ_SlideBase& operator=(const PZ_SlideBase&) = delete;

    // The SlideAtom or NotesAtom; a former one is deleted.
    virtual void SetSlideAtom(PptAtom* atom);
    PptAtom* GetSlideAtom() const { return m_slideAtom; }

    using PZ_ObjectContainer::DeleteChild;
    using PZ_ObjectContainer::GetChild;
    // The index operations throw CsException 1005 for an index past the
    // list (an insertion may use the count).
    uint32_t NumChildren() const override;
    void InsertChild(PZ_Object& object, uint32_t index) override;
    void DeleteChild(uint32_t index) override;
    PZ_Object* GiveUpChildOwnership(uint32_t index) override;
    PZ_Object* GetChild(uint32_t index) override;
    const PZ_Object* GetChild(uint32_t index) const override;

    // The other records of the page container, each as an object.
    virtual uint32_t NumSlideObjects() const;
    virtual void AppendSlideObject(PZ_Object* object);
    virtual PZ_Object* GetSlideObject(uint32_t index);
    virtual const PZ_Object* GetSlideObject(uint32_t index) const;

    uint32_t GetColorSchemeCount() const { return static_cast<uint32_t>(m_colorSchemes.size()); }
    PptColorSchemeAtom* GetColorScheme(uint32_t index) const;
    void AppendColorScheme(PptColorSchemeAtom* scheme);
    uint32_t GetTxStyleCount() const { return static_cast<uint32_t>(m_txStyles.size()); }
    PptTxMasterStyleAtom* GetTxStyle(uint32_t index) const;
    void AppendTxStyle(PptTxMasterStyleAtom* style);

    // The first child, back to front, that can be referenced and has the
    // id; objects without an id (comments, record objects) are skipped.
    const PZ_Object* GetObjectById(uint32_t id) const;
    // The drawing record's last shape id plus 1, stored and answered.
    // CsException 23553 without a drawing record, 1004 when no id is left.
    uint32_t reserveShapeId();
    // Rebuilds the group container's child headers from the children: the
    // top group, then every child that is not a comment; the drawing
    // record's shape count follows. CsException 23553 when the group
    // container, the top group or the drawing record is missing.
    void SetChildrenHeaders();

    uint32_t GetSlideId() const { return m_slideId; }
    void SetSlideId(uint32_t id) { m_slideId = id; }
    uint32_t GetPersistRef() const { return m_persistRef; }
    void SetPersistRef(uint32_t ref) { m_persistRef = ref; }

    PptContainer* GetSlideContainer() const { return m_slideContainer; }
    void SetSlideContainer(PptContainer* record);
    PptContainer* GetDrawingContainer() const { return m_drawingContainer; }
    void SetDrawingContainer(PptContainer* record);
    EshRoot* GetDrawingRoot() const { return m_drawingRoot; }
    void SetDrawingRoot(EshRoot* root);
    EshContainer* GetEshDrawingContainer() const { return m_eshDrawingContainer; }
    void SetEshDrawingContainer(EshContainer* record);
    EshDg* GetEshDg() const { return m_dg; }
    void SetEshDg(EshDg* record);
    EshContainer* GetGroupContainer() const { return m_groupContainer; }
    void SetGroupContainer(EshContainer* record);
    EshPatriarch* GetTopGroup() const { return m_topGroup; }
    void SetTopGroup(EshPatriarch* record);
    // The object members are owned like children (a holder's Smart_ptr
    // keeps one alive); CsException 1004 for an object another list owns.
    PZ_Object* GetBackground() const { return m_background; }
    void SetBackground(PZ_Object* object);
    PZ_Object* GetSolver() const { return m_solver; }
    void SetSolver(PZ_Object* object);
    PZ_Object* GetProgTags() const { return m_progTags; }
    void SetProgTags(PZ_Object* object);
    PZ_Object* GetHeadersFooters() const { return m_headersFooters; }
    void SetHeadersFooters(PZ_Object* object);

    // The page's entry of its slide list; who owns it is the subclass's
    // matter (notes pages delete it, slides do not).
    PptSlidePersistAtom* GetPersistAtom() const { return m_persistAtom; }
    void SetPersistAtom(PptSlidePersistAtom* atom) { m_persistAtom = atom; }

protected:
    PptSlidePersistAtom* m_persistAtom;

private:
    void replaceObject(PZ_Object*& member, PZ_Object* object);

    uint32_t m_slideId;
    uint32_t m_persistRef;
    std::vector<PZ_Object*> m_children;
    std::vector<PZ_Object*> m_slideObjects;
    PptContainer* m_slideContainer;
    PptAtom* m_slideAtom;
    PptContainer* m_drawingContainer;
    EshRoot* m_drawingRoot;
    EshContainer* m_eshDrawingContainer;
    EshDg* m_dg;
    PZ_Object* m_background;
    EshContainer* m_groupContainer;
    PZ_Object* m_solver;
    PZ_Object* m_progTags;
    PZ_Object* m_headersFooters;
    EshPatriarch* m_topGroup;
    std::vector<PptColorSchemeAtom*> m_colorSchemes;
    std::vector<PptTxMasterStyleAtom*> m_txStyles;
};

} // namespace PZEngine
} // namespace ORX
