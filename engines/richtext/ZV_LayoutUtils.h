#pragma once
// The layout queries and the tree functions of the layout utilities.
#include "engines/richtext/ZV_LayoutUtilsTree.h"
