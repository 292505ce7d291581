// KXMsg: the native system dialogs of the framework: a one-button information box for developer warnings and a
// two-button confirmation that answers a callback with true (positive button) or false (negative button).
#pragma once
#include <functional>
#include <string>

class KXMsg {
 public:
  static void msgBox(const std::string& message);
  static void msgBox(const std::string& message, const std::string& title);
  // The callback runs once, on the main thread, when one of the two buttons is pressed; it must not be null.
  static void confirmBox(const std::string& message, const std::string& title, std::function<void(bool)> callback,
                         const std::string& positiveButton, const std::string& negativeButton);
};
