#pragma once
// The seam through which code below the user interface shows a message or
// asks a question. The program installs a window-backed prompt at start-up;
// tests install a recording one and script the answers.

#include <string>

enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

struct PromptRequest {
  std::string text;     // ANSI text as shown
  std::string caption;  // empty: the program's name
  PromptButtons buttons = PromptButtons::Ok;
  PromptIcon icon = PromptIcon::None;
  // The answer of the default button (also what a prompt without a user
  // answers).
  PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  virtual PromptAnswer Ask(const PromptRequest& request) = 0;

  // The installed prompt. Without one, messages go to standard error and
  // every question takes its default answer.
  static UserPrompt& Get();
  // Installs a prompt (null restores the fallback). Not owned.
  static void Install(UserPrompt* prompt);
};

// Shorthands.
PromptAnswer AskUser(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon, PromptAnswer defaultAnswer);
void ShowMessage(const std::string& text, const std::string& caption, PromptIcon icon);
