// KXImpl: a binding that names one implementation class per platform service and creates each service object
// only when it is first asked for, then keeps it for the life of the binding.
#pragma once
#include <memory>
#include <type_traits>

#include "framework/platform/KXInterface.h"

// Builds a platform binding from four service classes given as template arguments. Each accessor
// checks its own pointer, creates the object on the first call and returns the same one
// afterwards, so a service nobody asks for is never constructed. The binding owns the objects:
// callers must not delete them or use them after the binding is gone. Nothing locks the check and
// the creation, so calls must stay on one thread.
template <class ADCLASS, class EVENTCLASS, class RATECLASS, class MOREAPPSCLASS>
class KXImpl : public KXInterface {
  // The base class lets the member pointer hold the object, and make_unique below needs the
  // parameterless constructor.
  static_assert(std::is_base_of_v<IKXAD, ADCLASS> && std::is_default_constructible_v<ADCLASS>,
                "ADCLASS must implement IKXAD and have a parameterless constructor");
  static_assert(std::is_base_of_v<IKXEVENT, EVENTCLASS> && std::is_default_constructible_v<EVENTCLASS>,
                "EVENTCLASS must implement IKXEVENT and have a parameterless constructor");
  static_assert(std::is_base_of_v<IKXRATE, RATECLASS> && std::is_default_constructible_v<RATECLASS>,
                "RATECLASS must implement IKXRATE and have a parameterless constructor");
  static_assert(std::is_base_of_v<IKXMoreApps, MOREAPPSCLASS> && std::is_default_constructible_v<MOREAPPSCLASS>,
                "MOREAPPSCLASS must implement IKXMoreApps and have a parameterless constructor");

 public:
  IKXAD* ad() override {
    if (!mAdImpl) mAdImpl = std::make_unique<ADCLASS>();
    return mAdImpl.get();
  }
  IKXEVENT* log() override {
    if (!mLogImpl) mLogImpl = std::make_unique<EVENTCLASS>();
    return mLogImpl.get();
  }
  IKXRATE* rate() override {
    if (!mRateImpl) mRateImpl = std::make_unique<RATECLASS>();
    return mRateImpl.get();
  }
  IKXMoreApps* moreapps() override {
    if (!mMoreappsImpl) mMoreappsImpl = std::make_unique<MOREAPPSCLASS>();
    return mMoreappsImpl.get();
  }

 protected:
  // Null until first asked for; the interfaces' virtual destructors make deletion through these
  // types correct.
  std::unique_ptr<IKXAD> mAdImpl;
  std::unique_ptr<IKXEVENT> mLogImpl;
  std::unique_ptr<IKXRATE> mRateImpl;
  std::unique_ptr<IKXMoreApps> mMoreappsImpl;
};
