#pragma once
#include <cstdint>
#include <vector>

#include "formats/powerpoint/PptTypes.h"

class PptCharProperty;
class PptObjectFactory;
class PptParaProperty;
class PptTxMasterStyleAtom;

namespace ORX {
namespace PZEngine {

class PZ_Presentation;

namespace Renderer {

// The default character and paragraph properties of a text of a given type
// at a given indent level under a given master: the document's default text
// style, then for each master from the outermost main master inwards the
// style of the type's base type and then of the type itself, each over the
// levels 0 to the text's level. A text sets only what differs from that.
//
// The text styles of the last master asked for are cached by text type; a
// master that lacks a type keeps the entry of the master cached before it,
// so a title master falls back to its main master's styles. The entries
// point into the presentation's masters: reset() after the model changed.
class PptTextStyleResolver
{
public:
    enum : uint32_t { TextTypeCount = 9 };

    PptTextStyleResolver(const PZ_Presentation& presentation, PptObjectFactory& factory);

    // The next use reloads the master's styles.
    void reset();

    // Resets the properties and applies the whole chain. A master id of 0
    // gives the document default alone. CsException 1005 for a level past a
    // style's levels and for a text type outside 0 to 8.
    void applyDefaults(PptCharProperty& properties, PptTextType type, uint16_t level, uint32_t masterId);
    void applyDefaults(PptParaProperty& properties, PptTextType type, uint16_t level, uint32_t masterId);

    // The document default style's levels 0 to level.
    void applyDefaultProperty(PptCharProperty& properties, uint16_t level);
    void applyDefaultProperty(PptParaProperty& properties, uint16_t level);
    // The master chain of masterId, outermost master first. A master met a
    // second time (a master naming itself or a loop) ends the chain.
    void applyAllMasterTextProperties(PptCharProperty& properties, PptTextType type, uint16_t level,
                                      uint32_t masterId);
    void applyAllMasterTextProperties(PptParaProperty& properties, PptTextType type, uint16_t level,
                                      uint32_t masterId);
    // One master's style for the type, levels 0 to level; nothing for an id
    // that names no master.
    void applyMasterTextProperties(PptCharProperty& properties, PptTextType type, uint16_t level,
                                   uint32_t masterId);
    void applyMasterTextProperties(PptParaProperty& properties, PptTextType type, uint16_t level,
                                   uint32_t masterId);
    // Fills the entries with the master's styles (once per master in a row).
    void updateMasterStyleCache(uint32_t masterId);

    const PptTxMasterStyleAtom* defaultStyle() const { return m_defaultStyle; }

private:
    template <class P>
    void applyDefaultsOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId);
    template <class P>
    void applyDefaultPropertyOf(P& properties, uint16_t level);
    template <class P>
    void applyAllOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId);
    template <class P>
    void applyMasterOf(P& properties, PptTextType type, uint16_t level, uint32_t masterId);

    const PZ_Presentation& m_presentation;
    PptTxMasterStyleAtom* m_defaultStyle;
    [[maybe_unused]] PptObjectFactory& m_objectFactory;
    std::vector<PptTxMasterStyleAtom*> m_masterStyles;
    uint32_t m_cachedMasterId;
};

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
