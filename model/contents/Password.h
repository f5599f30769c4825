#pragma once
// The project's password object: the passwords of the terminal's eight
// security levels with their names and confirmation texts, the login, logout
// and current-level signals, the automatic logout time and the password that
// switches the terminal from RUN to PROG mode. The terminal checks the
// passwords itself, so they are kept as the terminal record needs them;
// printouts mask them and verify lines never show them.

#include <cstdint>
#include <string>

#include "model/contents/ListItemRules.h"
#include "model/core/DataLevel.h"
#include "model/core/IOProperty.h"

namespace passwordprops {
extern const PropertyDesc kIOLogin;
extern const PropertyDesc kIOLogout;
extern const PropertyDesc kPassword;
extern const PropertyDesc kName;
extern const PropertyDesc kTimeoutLimit;
extern const PropertyDesc kConfirmText;
extern const PropertyDesc kIOCurrentLevel;
extern const PropertyDesc kPasswordRunProg;
}  // namespace passwordprops

// A password text: listings show it masked, verify lines leave it out.
class PasswordTextProperty : public CodecLimitedStringProperty {
 public:
  using CodecLimitedStringProperty::CodecLimitedStringProperty;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<PasswordTextProperty>(*this); }
  // Eight '*' for a set password, empty for none.
  std::string Masked() const { return IsEmpty() ? std::string() : std::string(8, '*'); }
};

// A confirmation text: a line of its own index, and also the older form
// without an index (or with index 0), so that plain lines fill the levels
// in order.
class ConfirmTextProperty : public CodecLimitedStringProperty {
 public:
  using CodecLimitedStringProperty::CodecLimitedStringProperty;
  bool ImportText(TextFileContext& ctx, int arrayIndex) override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<ConfirmTextProperty>(*this); }
};

class DPassword : public DataLevel<DPassword, DBase> {
  JV_DECLARE_DATA_CLASS(DPassword)

 public:
  static constexpr int kLevels = 8;
  static constexpr uint32_t kMaxNameLength = 40;

  DPassword();
  DPassword(const DPassword& other);

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  void Reset() override;
  DBase* CopyFrom(const DBase& other) override;
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return 10; }
  bool Compare(const DBase& other) override;
  DBase* CreateSameType() const override { return new DPassword; }
  bool RemoveUnsupported(bool apply) override;
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;
  bool IsPrinted(PrintContext& ctx, const PrintOptions& options) override;

  DPassword* Assign(const DPassword& source);
  // The codec's number of security levels; 0 without one.
  int GetLevelCount() const;

  IOProperty& IOLogin() { return m_IOLogin; }
  IOProperty& IOLogout() { return m_IOLogout; }
  PasswordTextProperty& Password(int level) { return m_Password[level]; }
  StringProperty& Name(int level) { return m_Name[level]; }
  UIntProperty& TimeoutLimit() { return m_TimeoutLimit; }
  ConfirmTextProperty& ConfirmText(int level) { return m_ConfirmText[level]; }
  IOProperty& IOCurrentLevel() { return m_IOCurrentLevel; }
  PasswordTextProperty& PasswordRunProg() { return m_PasswordRunProg; }

 private:
  IOProperty m_IOLogin{passwordprops::kIOLogin};
  IOProperty m_IOLogout{passwordprops::kIOLogout};
  PasswordTextProperty m_Password[kLevels];
  StringProperty m_Name[kLevels];
  UIntProperty m_TimeoutLimit{passwordprops::kTimeoutLimit};
  ConfirmTextProperty m_ConfirmText[kLevels];
  IOProperty m_IOCurrentLevel{passwordprops::kIOCurrentLevel};
  PasswordTextProperty m_PasswordRunProg;
};
