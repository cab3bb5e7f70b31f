#pragma once
// The Word forms of the OfficeArt shape, group and background: they own the
// client records read with them.
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshShape.h"

class WrdEshClientAnchor;
class WrdEshClientData;
class WrdEshClientTextBox;

class WrdEshShape : public EshShape
{
public:
    WrdEshShape() : clientAnchor(nullptr), clientData(nullptr), clientTextBox(nullptr) {}
    ~WrdEshShape() override;
    // Deletes the client records and forgets them.
    void cleanup();

    WrdEshClientAnchor* clientAnchor;
    WrdEshClientData* clientData;
    WrdEshClientTextBox* clientTextBox;

private:
    WrdEshShape(const WrdEshShape&) = delete;
    WrdEshShape& operator=(const WrdEshShape&) = delete;
};

class WrdEshGroup : public EshGroup
{
public:
    WrdEshGroup() : clientAnchor(nullptr), clientData(nullptr) {}
    ~WrdEshGroup() override;
    void cleanup();

    WrdEshClientAnchor* clientAnchor;
    WrdEshClientData* clientData;

private:
    WrdEshGroup(const WrdEshGroup&) = delete;
    WrdEshGroup& operator=(const WrdEshGroup&) = delete;
};

class WrdEshBackground : public EshBackground
{
public:
    WrdEshBackground() : clientData(nullptr) {}
    ~WrdEshBackground() override;
    void cleanup();

    WrdEshClientData* getClientData() const { return clientData; }
    // Owns the record from now on (the one held before is deleted).
    void takeClientData(WrdEshClientData* data);

    WrdEshClientData* clientData;

private:
    WrdEshBackground(const WrdEshBackground&) = delete;
    WrdEshBackground& operator=(const WrdEshBackground&) = delete;
};
