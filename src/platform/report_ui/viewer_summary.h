#pragma once
// The summaries are part of the report model; the viewer includes them from here.
#include "platform/report/summary.h"
