#pragma once

// What a popup bar tells its owner (the toolbar, or the outer bar of a
// nested one) when it is to close.
class PopupBarProtocol
{
public:
    virtual ~PopupBarProtocol() = default;
    virtual void submenuWillBeClosed() = 0;
};
