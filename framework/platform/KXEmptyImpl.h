// KXEmptyImpl: the binding with no platform services (--ads empty). Ads succeed silently, events go to the
// framework log, rating and the catalogue show a test message box.
#pragma once
#include "framework/platform/KXEmptyAD.h"
#include "framework/platform/KXImpl.h"
#include "framework/platform/analytics/KXAnalytics.h"

class KXEmptyRATE : public IKXRATE {
 public:
  void Rate() override;
};

class KXEmptyMoreApps : public IKXMoreApps {
 public:
  void Open() override;
};

class KXEmptyImpl : public KXImpl<KXEmptyAD, KXEmptyLog, KXEmptyRATE, KXEmptyMoreApps> {
 public:
  KXEmptyImpl();
};
