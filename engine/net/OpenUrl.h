// Opening an address with the desktop's URL handler (xdg-open): a web page in the browser, a mailto: address
// in the mail program. Only http, https and mailto addresses are opened, and the address travels as the one
// argument of the handler, never through a shell. Tests replace the handler.
#pragma once
#include <functional>
#include <string>

namespace engine {

// True when the handler was started; false with one log line when the address is refused or it could not be.
bool OpenUrl(const std::string& url);
// Why an address would be refused; empty when it would be opened.
std::string CheckOpenUrl(const std::string& url);

// Tests: a program to run in place of xdg-open (given the address as its only argument), or a hook that takes
// the address instead of any program; empty / null restores xdg-open.
void SetUrlHandlerProgram(std::string program);
void SetUrlHook(std::function<void(const std::string&)> hook);

}  // namespace engine
