// KXMsg over the engine's dialogs.
#include "framework/platform/KXMsg.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "framework/core/KXLog.h"

namespace {
// Shows message and confirmation boxes through the engine's dialogs, or writes the text to the log
// when there is no engine. In that case the answer callback is dropped without being called, so a
// caller must not depend on getting a reply.
void ShowDialog(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                engine::Dialogs::Answer answer) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) {
    // No engine (a tool run or an early failure): the text still reaches the developer.
    engine::Log::Warning(title + ": " + message);
    return;
  }
  e->Dialog().Show(engine::DialogContent{title, message, std::move(buttons)}, std::move(answer));
}
}  // namespace

void KXMsg::msgBox(const std::string& message) {
  KXLog::Log("INFO, " + message);
  ShowDialog("INFO", message, {"OK"}, nullptr);
}

void KXMsg::msgBox(const std::string& message, const std::string& title) {
  KXLog::Log(title + message);
  ShowDialog(title, message, {"OK"}, nullptr);
}

void KXMsg::confirmBox(const std::string& message, const std::string& title, std::function<void(bool)> callback,
                       const std::string& positiveButton, const std::string& negativeButton) {
  // Refused at the call, since an empty function would otherwise throw only once a button is
  // pressed.
  if (!callback) throw std::invalid_argument("KXMsg::confirmBox: the callback must not be null");
  // Button order decides the answer: index 0, the positive button, gives true and any other index
  // false.
  ShowDialog(title, message, {positiveButton, negativeButton},
             [cb = std::move(callback)](int button) { cb(button == 0); });
}
