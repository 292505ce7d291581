// KXWWW: one asynchronous web request with a completion callback, on a persistent object of its own so that a
// scene change does not cut it off. The object issues the request before its first frame, calls the completion
// once when the request has ended (also when it failed: the request then carries its error text) and removes
// itself in the next frame. Main thread only.
#pragma once
#include <any>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/net/Web.h"

class KXWWW : public engine::Behaviour {
 public:
  using OnDone = std::function<void(engine::WebRequest& www, const std::any& aUserData)>;

  // Starts one request; aOnDone may be null. Returns the request's behaviour (gone after its completion).
  static KXWWW* StartWWW(const std::string& aUrl, OnDone aOnDone, std::any aUserData = {});

  std::string mUrl;
  std::function<void(engine::WebRequest&)> mOnDone;

  void Start() override;
  // The request, once issued.
  const engine::WebRequestRef& Request() const { return mRequest; }

 private:
  engine::WebRequestRef mRequest;
};
