#pragma once
#include "apps/shell/helpers/ZVErrors.h"

// An error shown to the user: an alert with the error's description as its
// title, its failure reason as its message and one button "OK".
class NSErrorPresentation
{
public:
    static void showAlertForNSError(const ZVError* error);
    NSErrorPresentation() = delete;
};
