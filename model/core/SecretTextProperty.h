#pragma once
// A secret the user entered (a block's password, a network connection's or
// account's password).

#include <memory>
#include <string>

#include "model/core/Property.h"

// A password the user entered. In memory it is the clear text (Get(); the
// record codec sends it to the terminal as it is); in the project file and
// in the import/export text file it is stored protected, and files that hold
// it in the clear are still read. Its text form (ToString, which listings,
// the verify log and the conversion report show) is a mask, never the
// secret.
//
// A stored text that cannot be decrypted (another user's file, or a damaged
// one) is reported to the user and kept as it was read, so that saving the
// project again does not lose it; the property is then locked: its clear
// text is empty until the user sets a new password.
class SecretTextProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;

  bool Equals(const Property& other) const override;
  void Assign(const Property& other) override;
  std::string ToString() const override;
  void FromString(std::string_view text) override;
  void Serialize(Archive& ar) override;
  bool ExportText(TextFileContext& ctx, int arrayIndex) const override;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<SecretTextProperty>(*this); }

  bool IsLocked() const { return !sealed_.empty(); }
  static constexpr const char* kMask = "********";

 private:
  // The stored form; empty (and false) when it cannot be made.
  bool StoredForm(std::string& out) const;
  void TakeStoredForm(const std::string& stored);

  std::string sealed_;  // a stored form that could not be decrypted
  // The protected form last read or made, and the clear text it holds: a
  // secret that has not changed is stored again as it was, so a project
  // saved and opened again gives the same bytes.
  mutable std::string protected_;
  mutable std::string protectedClear_;
};

// The text a rule measures and a record carries: a secret's own text, never
// its mask; any other property's text form.
std::string ValueText(const Property& property);
