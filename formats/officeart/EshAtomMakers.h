#pragma once
#include <cstdint>

class EshAtom;

// The make functions of the factory table rows for the drawing atoms, rule
// atoms, blip store entries, pictures and raw atoms. Each returns a new object
// of its class with that class's default version; only the raw atom keeps the
// type and version it is asked for, and the pictures keep their type.
EshAtom* makeDgg(uint16_t type, uint8_t version);
EshAtom* makeBSE(uint16_t type, uint8_t version);
EshAtom* makeDg(uint16_t type, uint8_t version);
EshAtom* makeConnectorRule(uint16_t type, uint8_t version);
EshAtom* makeAlignRule(uint16_t type, uint8_t version);
EshAtom* makeArcRule(uint16_t type, uint8_t version);
EshAtom* makeCalloutRule(uint16_t type, uint8_t version);
EshAtom* makeMetafileBlip(uint16_t type, uint8_t version);
EshAtom* makeBitmapBlip(uint16_t type, uint8_t version);
EshAtom* makeDibBlip(uint16_t type, uint8_t version);
EshAtom* makeSelection(uint16_t type, uint8_t version);
EshAtom* makeColorMRU(uint16_t type, uint8_t version);
EshAtom* makeDeletedPspl(uint16_t type, uint8_t version);
EshAtom* makeSplitMenuColors(uint16_t type, uint8_t version);
EshAtom* makeQuickTimeData(uint16_t type, uint8_t version);
EshAtom* makeSpgr(uint16_t type, uint8_t version);
EshAtom* makeSp(uint16_t type, uint8_t version);
EshAtom* makeChildAnchor(uint16_t type, uint8_t version);
EshAtom* makeRegroupItems(uint16_t type, uint8_t version);
EshAtom* makeRawAtom(uint16_t type, uint8_t version);
