// What the web module (libvelmora-net.so, libcurl and its TLS and protocol libraries) offers the game, by
// these C names and the two interfaces below. The module uses nothing of the engine: everything it calls back
// goes through WebSink's virtual functions, so any executable may open it. Both sides must come from one build
// tree: the stamp and the sizes of what crosses over say so.
#pragma once
#include <cstddef>
#include <string>

#include "engine/net/Web.h"

namespace engine::net {

// One transfer as the game sees it from the module; called on the thread that drives the transfers.
class WebSink {
 public:
  // A piece of the body; false aborts the transfer (the answer is over the size cap).
  virtual bool Append(const char* data, std::size_t bytes) = 0;
  virtual void SocketOpened() = 0;
  // The transfer has ended: `error` is empty on success, `tooLarge` set when the size cap stopped it.
  virtual void Ended(long status, bool tooLarge, const std::string& error) = 0;

 protected:
  ~WebSink() = default;
};

// The transfers of one Web: started and advanced without blocking; those still running when it goes are
// dropped, their sinks hearing nothing more.
class WebTransfers {
 public:
  virtual ~WebTransfers() = default;
  virtual WebUrlCheck CheckUrl(const std::string& url) = 0;
  // False when no transfer could be made for it.
  virtual bool Start(WebSink* sink, const std::string& url, const WebLimits& limits) = 0;
  // Advances the running transfers; each one that ended is reported to its sink, then forgotten.
  virtual void Perform() = 0;
};

inline std::string ModuleStamp() {
  return std::string(VELMORA_NET_STAMP) + "/" + std::to_string(sizeof(WebLimits)) + "/" +
         std::to_string(sizeof(WebUrlCheck));
}

}  // namespace engine::net

extern "C" {
// The build the module belongs to.
const char* VelmoraNetModuleStamp();
// A new set of transfers (the caller owns it).
engine::net::WebTransfers* VelmoraNetModuleTransfers();
}
