/*
 * Declares three dialogs that each keep a reference to one part of the setup and edit member
 * copies of its values, writing them back in Store. CDiaCountrySettings handles its two texts step
 * by step, while the other two supply GetField and pass loading, preparing, checking and storing
 * on to the base class.
 */
#pragma once
// The option-like parts of the terminal setup: Country Settings (103),
// Online Settings (102) and Terminal Options (105), each on the live part
// of the current project.

#include <array>
#include <string>

#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DSetupCountry;
class DSetupOnline;
class DSetupUI;

class CDiaCountrySettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 103;
  enum : int { kLanguageLabel = 102, kLanguage = 106, kCharsetLabel = 103, kCharset = 107 };
  // The views' hint after a change of country settings.
  static constexpr int kCountryHint = 30;

  explicit CDiaCountrySettings(DSetupCountry& country, QWidget* parent = nullptr);

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;

 private:
  // Defined in the source file. An incomplete type is enough to declare Fields(), but code that
  // calls it needs the definition.
  struct Field;
  std::array<Field, 2> Fields();

  // Not owned: the setup part must live longer than the dialog, as Store writes to it. The same
  // holds for online_ and ui_ below.
  DSetupCountry& country_;
  std::string language_;
  std::string charset_;
};

class CDiaOnlineSettings : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 102;
  enum : int { kObjects = 103, kFKeys = 164, kTimeChannels = 101, kLEDs = 104 };

  explicit CDiaOnlineSettings(DSetupOnline& online, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override { PrepareAllFields(); }
  bool Validate() override;
  void Store() override { StoreAllFields(); }

 private:
  DSetupOnline& online_;
  // Indexed like the rows in GetField: objects, function keys, time channels, LEDs.
  int32_t flags_[4] = {};
};

class CDiaTerminalOptions : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 105;
  enum : int {
    kLuminanceLabel = 114, kLuminance = 110, kBlinkLabel = 115, kBlink = 111, kSaveLabel = 116, kSave = 117,
    kKeyDelayLabel = 677, kKeyDelay = 528, kBeep = 112, kRepeat = 113, kDisplayGroup = 502, kNormal = 503,
    kReverse = 504, kBgColor = 570, kFgColor = 567, kWindowColor = 572, kTrendGroup = 1386, kChangedSamples = 1384,
    kAllSamples = 1387,
  };

  explicit CDiaTerminalOptions(DSetupUI& ui, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override { StoreAllFields(); }

 private:
  DSetupUI& ui_;
  std::string luminance_;
  uint32_t speed_ = 0, saveTime_ = 0, keyDelay_ = 0;
  // trend_ starts at -1, which stands for no radio button checked.
  int32_t beep_ = 0, repeat_ = 0, reverse_ = 0, trend_ = -1;
  WordPair window_, fg_, bg_;
};
