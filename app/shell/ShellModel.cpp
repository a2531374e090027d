#include "app/shell/ShellModel.h"
