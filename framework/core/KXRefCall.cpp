// The reference-counted completion callback.
#include "framework/core/KXRefCall.h"

#include "framework/core/KXLog.h"

void KXRefCall::AddRef() {
  if (_refCount < 0) {
    KXLog::Log("出错，AddRef迟了，已经被调用");
    return;
  }
  ++_refCount;
}

void KXRefCall::MinusRef() {
  if (_refCount <= 0) {
    KXLog::Log("出错，没有预先调用AddRef，故不能调用Call(), _refCount=" + std::to_string(_refCount));
    return;
  }
  if (--_refCount == 0) {
    // Marked as finished before the callback runs, so an AddRef or MinusRef made inside it is
    // refused and cannot start it again.
    _refCount = -1;
    if (_refCall) _refCall();
  }
}
