#include "game/ui/CycleEndReportData.h"
