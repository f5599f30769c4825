#pragma once
// Two small setup parts: the terminal's language and character set
// (DSetupCountry), and its keyboard, screen and trend options (DSetupUI).

#include "model/core/EnumProperty.h"
#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

class DSetupCountry : public SetupPart<DSetupCountry, CodecGetter::DSetupCountryCodec> {
  JV_DECLARE_DATA_CLASS(DSetupCountry)

 public:
  static constexpr int kTypeId = 69;
  DSetupCountry() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  EnumProperty& Language() { return m_Language; }
  EnumProperty& CharacterSet() { return m_CharacterSet; }

  static const EnumChoiceTable kLanguages, kCharacterSets;
  static const PropertyDesc kLanguage, kCharacterSet;

 private:
  EnumProperty m_Language{kLanguage, 3};
  EnumProperty m_CharacterSet{kCharacterSet, 1};
};

class DSetupUI : public SetupPart<DSetupUI, CodecGetter::DSetupUICodec> {
  JV_DECLARE_DATA_CLASS(DSetupUI)

 public:
  static constexpr int kTypeId = 80;
  DSetupUI() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();
  // From a two-colour to a colour terminal the project's default object
  // colours become those of a fresh analog VU meter; then the property-wise
  // fix-up.
  bool RemoveUnsupported(bool remove) override;

  BoolProperty& Beep() { return m_Beep; }
  BoolProperty& Repeat() { return m_Repeat; }
  UIntProperty& Luminance() { return m_Luminance; }
  UIntProperty& Speed() { return m_Speed; }
  BoolProperty& Reverse() { return m_Reverse; }
  UIntProperty& ScreenSaveTime() { return m_ScreenSaveTime; }
  ColorProperty& BgColor() { return m_BgColor; }
  ColorProperty& FgColor() { return m_FgColor; }
  ColorProperty& WindowColor() { return m_WindowColor; }
  UIntProperty& KeyDelayTime() { return m_KeyDelayTime; }
  EnumProperty& TrendStorage() { return m_TrendStorage; }

  // The type id of the object whose colours a colour terminal's new objects
  // take by default (the analog VU meter).
  static constexpr int kDefaultColorsTypeId = 29;

  static const EnumChoiceTable kTrendStorages;
  static const PropertyDesc kBeep, kRepeat, kLuminance, kSpeed, kReverse, kScreenSaveTime, kBgColor, kFgColor,
      kWindowColor, kKeyDelayTime, kTrendStorage;
  static constexpr const char* kLuminanceTexts[] = {"0", "25", "50", "75", "100"};

 private:
  // Step 1 of the terminal change.
  void TakeColorTerminalDefaults();

  BoolProperty m_Beep{kBeep};
  BoolProperty m_Repeat{kRepeat};
  ListedNumberProperty<UIntProperty> m_Luminance{kLuminance, kLuminanceTexts};
  UIntProperty m_Speed{kSpeed};
  BoolProperty m_Reverse{kReverse};
  UIntProperty m_ScreenSaveTime{kScreenSaveTime};
  ColorProperty m_BgColor{kBgColor};
  ColorProperty m_FgColor{kFgColor};
  ColorProperty m_WindowColor{kWindowColor};
  UIntProperty m_KeyDelayTime{kKeyDelayTime};
  EnumProperty m_TrendStorage{kTrendStorage, 1};
};
