/*
 * Frees the client records that Word shapes, groups and backgrounds own. Each destructor calls its
 * class's cleanup(), which also nulls the pointers so that a second call deletes nothing twice.
 */
#include "formats/word/WrdEshShape.h"

#include "formats/word/WrdEshClientRecords.h"

WrdEshShape::~WrdEshShape()
{
    cleanup();
}

void WrdEshShape::cleanup()
{
    delete clientAnchor;
    clientAnchor = nullptr;
    delete clientData;
    clientData = nullptr;
    delete clientTextBox;
    clientTextBox = nullptr;
}

WrdEshGroup::~WrdEshGroup()
{
    cleanup();
}

void WrdEshGroup::cleanup()
{
    delete clientAnchor;
    clientAnchor = nullptr;
    delete clientData;
    clientData = nullptr;
}

WrdEshBackground::~WrdEshBackground()
{
    cleanup();
}

void WrdEshBackground::cleanup()
{
    delete clientData;
    clientData = nullptr;
}

void WrdEshBackground::takeClientData(WrdEshClientData* data)
{
    // Taking the record already held must not delete it.
    if (data == clientData)
        return;
    delete clientData;
    clientData = data;
}
