#pragma once
// The user accounts the terminal's network services accept logins from: a
// user name, a password and four access rights (serial connection, terminal
// controller, FTP write, FTP read), in the order the user adds them.

#include "model/core/SecretTextProperty.h"
#include "terminal/setup/SetupProperties.h"
#include "terminal/setup/network/NetSetupItem.h"
#include "terminal/setup/network/NetSetupList.h"

// An access right: active only while the terminal knows its index.
class AccountRightProperty : public BoolProperty {
 public:
  AccountRightProperty(const PropertyDesc& desc, int index) : BoolProperty(desc), index_(index) {}
  bool IsActive() const override;
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<AccountRightProperty>(*this); }
  int GetIndex() const { return index_; }

 private:
  int index_;
};

class DSetupNetAccount : public NetSetupItem {
  JV_DECLARE_DATA_CLASS(DSetupNetAccount)

 public:
  static constexpr int kTypeId = 124;
  static constexpr int kRights = 4;
  enum Right : int { kSerialConnect = 0, kTerminalController = 1, kFTPWrite = 2, kFTPRead = 3 };

  // With the codec's defaults when the terminal has accounts.
  DSetupNetAccount();

  static bool AccountWalker(DBase* object, int index, PropertyWalkerEntry& entry);

  // The codec's check of user name and password.
  bool Validate(Property** failing) override;
  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DSetupNetAccount; }
  PropertyWalker GetPropertyWalker(int level) const override {
    return level == 0 ? &DSetupNetAccount::AccountWalker : nullptr;
  }
  bool PrintBody(PrintContext& ctx, PrintExtent& extent, const PrintOptions& options) override;

  // Whether the right (0-3) is active; when it is and value is not null, its
  // value.
  bool GetRight(int index, bool* value = nullptr) const;
  void SetRight(int index, bool value);

  StringProperty& Username() { return m_Username; }
  SecretTextProperty& Password() { return m_Password; }
  AccountRightProperty& Right(int index) { return rights_[index]; }

  static const PropertyDesc kUsername, kPassword, kSerialConnectDesc, kTerminalControllerDesc, kFTPWriteDesc,
      kFTPReadDesc;

 private:
  AlwaysActive<StringProperty> m_Username{kUsername};
  AlwaysActive<SecretTextProperty> m_Password{kPassword};
  AccountRightProperty rights_[kRights]{{kSerialConnectDesc, kSerialConnect},
                                        {kTerminalControllerDesc, kTerminalController},
                                        {kFTPWriteDesc, kFTPWrite},
                                        {kFTPReadDesc, kFTPRead}};
};

class DSetupNetAccounts : public NetSetupList<DSetupNetAccount, CodecGetter::DSetupNetAccountCodec> {
  JV_DECLARE_DATA_CLASS(DSetupNetAccounts)

 public:
  static constexpr int kTypeId = 123;

  int GetTypeId() const override { return kTypeId; }
  DBase* CreateSameType() const override { return new DSetupNetAccounts; }
  bool AcceptsChildType(int typeId) const override { return typeId == DSetupNetAccount::kTypeId; }

  // The first account whose user name is exactly the text (case counts).
  DSetupNetAccount* FindByUsername(const std::string& name) const;
};
