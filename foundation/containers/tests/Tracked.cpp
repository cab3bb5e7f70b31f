#include "foundation/containers/tests/Tracked.h"

Counts Inst::counts;
