/*
 * Moves a secret between its clear text in memory and its protected form in files. The archive and
 * the text file share one path: StoredForm on writing, TakeStoredForm on reading. Each method here
 * that fills value_ or sealed_ from a text clears the other, so a non-empty sealed_ marks a secret
 * that could not be decrypted.
 */
#include "model/core/SecretTextProperty.h"

#include <optional>

#include "model/core/TextFileContext.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/ProtectedSecret.h"
#include "platform/UserPrompt.h"

std::string ValueText(const Property& property) {
  if (auto* secret = dynamic_cast<const SecretTextProperty*>(&property)) return secret->Get();
  return property.GetText();
}

// Comparing value_ alone would make a locked secret equal to an empty one, since both have no
// clear text.
bool SecretTextProperty::Equals(const Property& other) const {
  if (auto* o = dynamic_cast<const SecretTextProperty*>(&other)) return value_ == o->value_ && sealed_ == o->sealed_;
  return false;
}

void SecretTextProperty::Assign(const Property& other) {
  if (auto* o = dynamic_cast<const SecretTextProperty*>(&other)) {
    value_ = o->value_;
    sealed_ = o->sealed_;
    return;
  }
  FromString(other.ToString());
}

// A locked secret shows the mask too, so it does not look unset.
std::string SecretTextProperty::ToString() const { return value_.empty() && sealed_.empty() ? "" : kMask; }

void SecretTextProperty::FromString(std::string_view text) {
  value_.assign(text);
  sealed_.clear();
}

bool SecretTextProperty::StoredForm(std::string& out) const {
  // This comes first because value_ is empty while locked: protecting it would replace the kept
  // text with an empty password.
  if (!sealed_.empty()) {
    out = sealed_;
    return true;
  }
  // Comparing the clear text is what retires the kept form: after "a" was protected and "b"
  // entered, the texts differ and a new form is made.
  if (!protected_.empty() && protectedClear_ == value_) {
    out = protected_;
    return true;
  }
  std::optional<std::string> sealed = ProtectedSecret::Protect(value_);
  if (!sealed) return false;
  out = *sealed;
  protected_ = *sealed;
  protectedClear_ = value_;
  return true;
}

void SecretTextProperty::TakeStoredForm(const std::string& stored) {
  std::string clear;
  ProtectedSecret::Status status = ProtectedSecret::Unprotect(stored, clear);
  if (ProtectedSecret::Succeeded(status)) {
    value_ = clear;
    sealed_.clear();
    // After any other successful status the stored text is not kept for reuse, so the next write
    // protects the value afresh unless an earlier form already holds it.
    if (status == ProtectedSecret::Status::Ok) {
      protected_ = stored;
      protectedClear_ = clear;
    }
    return;
  }
  value_.clear();
  sealed_ = stored;
  ShowMessage("The " + std::string(GetKey()) + " cannot be read: " + ProtectedSecret::StatusMessage(status) +
                  " It is kept unchanged; enter it again to replace it.",
              "", PromptIcon::Warning);
}

void SecretTextProperty::Serialize(Archive& ar) {
  if (ar.IsLoading()) {
    TakeStoredForm(ar.ReadString());
    return;
  }
  std::string stored;
  if (!StoredForm(stored))
    throw FileException(FileException::Cause::Generic, ar.GetFileName(),
                        "a password cannot be stored protected: " +
                            ProtectedSecret::StatusMessage(ProtectedSecret::Status::NoKey));
  ar.WriteString(stored);
}

bool SecretTextProperty::ExportText(TextFileContext& ctx, int arrayIndex) const {
  std::string stored;
  if (!StoredForm(stored)) {
    ShowMessage("A password cannot be written protected: " +
                    ProtectedSecret::StatusMessage(ProtectedSecret::Status::NoKey),
                "", PromptIcon::Error);
    return false;
  }
  return ctx.WriteKeyValue(GetKey(), stored, arrayIndex);
}

// False leaves the property untouched; true also covers a text that could not be decrypted, which
// is then held in sealed_.
bool SecretTextProperty::ImportText(TextFileContext& ctx, int arrayIndex) {
  if (!KeyMatchesLine(ctx, arrayIndex)) return false;
  TakeStoredForm(std::string(ctx.GetValue()));
  return true;
}
