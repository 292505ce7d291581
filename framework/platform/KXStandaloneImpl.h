// KXStandaloneImpl: the desktop binding. Ads are simulated on screen (KXStandaloneAD) so that rewarded flows
// can be played through; events go to the framework log; rating and the catalogue show a message box.
#pragma once
#include "framework/platform/KXImpl.h"
#include "framework/platform/KXStandaloneAD.h"
#include "framework/platform/analytics/KXAnalytics.h"

class KXStandaloneRATE : public IKXRATE {
 public:
  void Rate() override;
};

class KXStandaloneMoreApps : public IKXMoreApps {
 public:
  void Open() override;
};

class KXStandaloneImpl : public KXImpl<KXStandaloneAD, KXStandaloneLog, KXStandaloneRATE, KXStandaloneMoreApps> {
 public:
  KXStandaloneImpl();
};
