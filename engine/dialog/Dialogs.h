// Native dialogs: one- and two-button boxes drawn by the engine over everything and answered by pointer or
// keyboard. Headless runs answer from a script and keep a log of every dialog shown. The answer callback runs
// once, on the main thread.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DialogContent {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // one or two; index 0 is the positive button
};

class Dialogs {
 public:
  using Answer = std::function<void(int button)>;
  struct Open {
    int id;
    DialogContent content;
    Answer answer;
  };

  int Show(DialogContent content, Answer answer = nullptr);
  // Answers an open dialog: runs its callback once and closes it. False when it is not open.
  bool AnswerDialog(int id, int button);
  bool AnswerTop(int button);
  const std::vector<Open>& OpenDialogs() const { return open_; }
  const std::vector<DialogContent>& ShownLog() const { return shown_; }
  void ClearLog() { shown_.clear(); }
  // Headless: the answers given to the next dialogs, oldest first, one per frame.
  void ScriptAnswers(std::vector<int> buttons);
  void ApplyScript();  // engine: once per frame

 private:
  std::vector<Open> open_;
  std::vector<DialogContent> shown_;
  std::deque<int> script_;
  int nextId_ = 1;
};

}  // namespace engine
