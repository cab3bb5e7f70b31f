#include "apps/shell/neighbours/FileManagerScreens.h"
#include "apps/shell/neighbours/StorageServices.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

#include <algorithm>

