// Native dialogs: the open list, the log of every dialog shown, and scripted answers for headless runs.
#include "engine/dialog/Dialogs.h"

#include "engine/log/Log.h"

namespace engine {

// Keeps the open dialogs in a list and hands the chosen button to the callback stored with the
// dialog. Each way of answering ends in AnswerDialog: by id, for the newest dialog, or from the
// script queue for the oldest.
int Dialogs::Show(DialogContent content, Answer answer) {
  if (content.buttons.empty()) content.buttons.push_back("OK");
  Log::Info("dialog: " + content.title + ": " + content.message);
  shown_.push_back(content);
  int id = nextId_++;
  open_.push_back({id, std::move(content), std::move(answer)});
  return id;
}

bool Dialogs::AnswerDialog(int id, int button) {
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (it->id == id) {
      // The callback is moved out and the entry erased first, because the callback may itself show
      // or answer dialogs and change open_.
      Answer cb = std::move(it->answer);
      open_.erase(it);
      if (cb) cb(button);
      return true;
    }
  return false;
}

bool Dialogs::AnswerTop(int button) {
  if (open_.empty()) return false;
  return AnswerDialog(open_.back().id, button);
}

void Dialogs::ScriptAnswers(std::vector<int> buttons) {
  for (int b : buttons) script_.push_back(b);
}

void Dialogs::ApplyScript() {
  if (script_.empty() || open_.empty()) return;
  int b = script_.front();
  script_.pop_front();
  AnswerDialog(open_.front().id, b);
}

}  // namespace engine
