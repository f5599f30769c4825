#pragma once
// A settings page with one number: a label (1006), an edit (1004) with the
// number and an up-down control (1005) attached to the edit's right. Many
// protocol classes have this page with their own texts and ranges.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "drivers/skeleton/LdSettingsSheet.h"

struct LdNumberPageSpec {
  uint32_t captionId;      // string table id of the page caption
  const char* label;       // "&Default Station:"
  bool checkRange;         // OK accepts only acceptMin..acceptMax
  uint32_t acceptMin;
  uint32_t acceptMax;
  int spinMin;             // range of the up-down control (it wraps)
  int spinMax;
};

class CLdNumberPage : public CLdSettingsPage {
 public:
  CLdNumberPage(const LdNumberPageSpec& spec, std::function<int32_t()> get,
                std::function<void(int32_t)> set);

  std::string Caption() const override;
  QWidget* CreateWidget(QWidget* parent) override;
  void Load() override;
  bool Validate(QWidget* dialog) override;
  void Store() override;

  // The page's logic without a window.
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Empty when the text is acceptable; otherwise the message to show.
  std::string Check() const;
  // The text after one step of the up-down control (+1 or -1), wrapping in
  // its range.
  std::string Step(int direction) const;

 private:
  void SyncFromWidget();

  LdNumberPageSpec spec_;
  std::function<int32_t()> get_;
  std::function<void(int32_t)> set_;
  std::string text_;
  class QLineEdit* edit_ = nullptr;
};

class CLdTableDriver;

// The page bound to a setting of a table-driven protocol class.
std::unique_ptr<CLdNumberPage> LdSettingNumberPage(const LdNumberPageSpec& spec, CLdTableDriver& driver, int row);
