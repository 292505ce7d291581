// KXRefCall: a completion callback that runs once, when as many MinusRef calls have come as the one reference
// it starts with plus every AddRef. Late AddRef and surplus MinusRef calls are logged and change nothing.
#pragma once
#include <cstdint>
#include <functional>

class KXRefCall {
 public:
  explicit KXRefCall(std::function<void()> aCall) : _refCall(std::move(aCall)) {}
  void AddRef();
  void MinusRef();
  std::int32_t RefCount() const { return _refCount; }

 private:
  std::function<void()> _refCall;
  std::int32_t _refCount = 1;  // -1 once the callback has run
};
