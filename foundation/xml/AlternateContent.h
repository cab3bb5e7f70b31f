#pragma once
// Markup compatibility: an mc:AlternateContent block among the children of
// an element is recorded whole; at its end tag the element's builder gets
// BeginFallback with the block, the children of the block's mc:Fallback are
// handed to the element's state as if they stood in the block's place (an
// mc:Choice is never read), and the builder gets EndFallback. A block inside
// a replayed fallback follows the same rule, up to kMaxFallbackDepth blocks
// deep; a deeper one is skipped. The replay walks the recorded elements with
// a stack of its own, never by recursion.
#include "foundation/xml/ParsingState.h"

namespace ORX { namespace OfficeOpenXML {

// How many blocks may stand inside one another's fallbacks and be replayed.
const int kMaxFallbackDepth = 8;

// True for mc:AlternateContent in the markup-compatibility namespace,
// whatever its prefix.
bool IsAlternateContent(const XmlName& name);

// Pushes on the parent the state that records the block for the builder
// (which it does not own and which must outlive the replay: the parent's),
// or a skip state when the block stands too deep; then initialises it.
void EnterAlternateContent(ParsingState& parent, Builder* builder, const XmlName& name,
                           const AttributeList& attributes);

// An element whose content is read in its place as well as kept (a content
// control around blocks): a state, constructed with handler and parent (so
// current at once), that records the element whole as a block is recorded;
// at its end tag `builder` (the parent's, which must outlive the replay) gets
// BeginFallback with the element, the children of the element's first child
// of its namespace whose local-name code is `content` are handed to the
// parent's state as if they stood in the element's place, then EndFallback.
// Deeper than kMaxFallbackDepth blocks inside replays, no child is handed
// on (the builder still gets both calls). Once made, the state owns `owned`
// (may be null: the builder that asked for the state) and deletes it.
ParsingState* NewContentReplayState(ParsingHandler* handler, ParsingState* parent, Builder* builder,
                                    unsigned int content, Builder* owned);

// The namespace prefixes an attribute of the element names in its value
// rather than in a name, appended to out: those of a markup-compatibility
// choice's Requires, and of the mc:Ignorable, mc:MustUnderstand and
// mc:ProcessContent (the prefix of each "prefix:name") lists. A writer that
// keeps the attribute must keep each of them declared.
void AppendPrefixesNamedInValue(const XmlName& element, const Attribute& attribute, std::vector<ORX::zvstring>& out);

} } // namespace ORX::OfficeOpenXML
