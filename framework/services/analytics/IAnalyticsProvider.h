#pragma once
// The analytics facade's interface lives beside the event records, so the kernel can
// report through it; this header stays for the services that include it here.
#include "framework/kernel/data/IAnalyticsProvider.h"  // IWYU pragma: export
