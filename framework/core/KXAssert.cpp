// KXAssert's failure path: the box text, the two-frame throttle and the log hand-off.
#include "framework/core/KXAssert.h"

#include "engine/core/Time.h"
#include "framework/core/KXLog.h"
#include "framework/platform/KXMsg.h"

// Sends each failed check through Fail, which has Break show a message box and then logs the
// message. This field remembers the frame of the last box and throttles boxes only, so a failed
// check whose box is held back is still logged. A direct call to Break does not log.
std::int32_t KXAssert::sLastFrame = -1;

namespace {
const char* const kDefaultMessage = "出错了";
}

void KXAssert::Break(const std::string& msg) {
  std::string text = msg + "，KXAssert 堆栈信息已复制: \n" + GetStackTraceModelName();
  auto frame = static_cast<std::int32_t>(engine::Time::RenderedFrameCount());
  // After a box in frame 100, frame 101 shows none and frame 102 may. The -1 case is needed for a
  // first failure in frame 0, which would fail the frame test.
  if (sLastFrame == -1 || frame >= sLastFrame + 2) {
    sLastFrame = frame;
    KXMsg::msgBox(text);
  }
}

void KXAssert::Break() { Break(kDefaultMessage); }

void KXAssert::Fail(const std::string& msg, const engine::SceneObject* go) {
  Break(msg);
  // A destroyed object is not passed on; its message is logged alone.
  if (go && go->IsLive())
    KXLog::LogError(msg, go);
  else
    KXLog::LogError(msg);
}

void KXAssert::IsTrue(bool b, const engine::SceneObject* go) { if (!b) Fail(kDefaultMessage, go); }
void KXAssert::IsTrue(bool b, const std::string& msg, const engine::SceneObject* go) { if (!b) Fail(msg, go); }
void KXAssert::IsFalse(bool b, const engine::SceneObject* go) { if (b) Fail(kDefaultMessage, go); }
void KXAssert::IsFalse(bool b, const std::string& msg, const engine::SceneObject* go) { if (b) Fail(msg, go); }
void KXAssert::IsNotNull(const void* obj, const engine::SceneObject* go) { if (!obj) Fail(kDefaultMessage, go); }
void KXAssert::IsNotNull(const void* obj, const std::string& msg, const engine::SceneObject* go) {
  if (!obj) Fail(msg, go);
}
void KXAssert::IsNull(const void* obj, const engine::SceneObject* go) { if (obj) Fail(kDefaultMessage, go); }
void KXAssert::IsNull(const void* obj, const std::string& msg, const engine::SceneObject* go) {
  if (obj) Fail(msg, go);
}
