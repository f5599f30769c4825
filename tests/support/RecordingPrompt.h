#pragma once
// A prompt that records every question a test's code asks.

#include <functional>
#include <string>
#include <vector>

#include "platform/UserPrompt.h"

namespace testsupport {

// Installs itself for its lifetime and answers every question with `answer`,
// or with the question's own default answer when answerWithDefault is set.
class RecordingPrompt : public UserPrompt {
 public:
  RecordingPrompt() { UserPrompt::Install(this); }
  ~RecordingPrompt() override { UserPrompt::Install(nullptr); }
  RecordingPrompt(const RecordingPrompt&) = delete;
  RecordingPrompt& operator=(const RecordingPrompt&) = delete;
  PromptAnswer Ask(const PromptRequest& r) override {
    asked.push_back(r);
    if (whileAsked) whileAsked(r);
    return answerWithDefault ? r.defaultAnswer : answer;
  }
  // The texts of the questions asked so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& r : asked) texts.push_back(r.text);
    return texts;
  }
  std::vector<PromptRequest> asked;
  // Looks at the program while a question is up, before it is answered.
  std::function<void(const PromptRequest&)> whileAsked;
  PromptAnswer answer = PromptAnswer::Yes;
  bool answerWithDefault = false;
};

}  // namespace testsupport
