/*
 * Routes messages and questions to one installed prompt, or to a fallback that prints the text and
 * answers at once with the request's default. AskUser and ShowMessage both end in the Ask of
 * whichever prompt is installed at that moment.
 */
#include "platform/UserPrompt.h"

#include <cstdio>

namespace {

class FallbackPrompt : public UserPrompt {
 public:
  PromptAnswer Ask(const PromptRequest& r) override {
    std::fprintf(stderr, "%s%s%s\n", r.caption.c_str(), r.caption.empty() ? "" : ": ", r.text.c_str());
    return r.defaultAnswer;
  }
};

FallbackPrompt g_fallback;
// Never null: Install puts the fallback in place of a null, so Get can dereference it unchecked.
UserPrompt* g_prompt = &g_fallback;

}  // namespace

UserPrompt& UserPrompt::Get() { return *g_prompt; }

void UserPrompt::Install(UserPrompt* prompt) { g_prompt = prompt ? prompt : &g_fallback; }

PromptAnswer AskUser(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon, PromptAnswer defaultAnswer) {
  PromptRequest r;
  r.text = text;
  r.caption = caption;
  r.buttons = buttons;
  r.icon = icon;
  r.defaultAnswer = defaultAnswer;
  return UserPrompt::Get().Ask(r);
}

void ShowMessage(const std::string& text, const std::string& caption, PromptIcon icon) {
  AskUser(text, caption, PromptButtons::Ok, icon, PromptAnswer::Ok);
}
