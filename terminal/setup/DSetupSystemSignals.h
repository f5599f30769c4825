/*
 * Declares the part that holds the system signals, along with the string property for its command
 * text. The signals are stored either as IOProperty or as RegisterIOProperty, but the accessors
 * give out all of them as IOProperty. The command text is likewise handed out as a StringProperty,
 * and the virtual GetMaxLength still leads callers to the codec's limit.
 */
#pragma once
// The PLC signals through which the terminal and the controller exchange
// system-level commands and states (screen shown, printer busy, buzzer,
// luminance, no-protocol control, reverse screen, backlight, cursor, recipe,
// library index), and a free command text.

#include "terminal/setup/SetupPart.h"
#include "terminal/setup/SetupProperties.h"

// The command text: its longest length is the codec's.
class CommandsProperty : public StringProperty {
 public:
  using StringProperty::StringProperty;
  // Replaces a fixed limit in the descriptor, so kCommands sets no maxLength.
  uint32_t GetMaxLength() const override;
  // Copies as this class, so that the probe keeps the codec's length limit. A copy made as a plain
  // StringProperty would lose the override.
  std::unique_ptr<Property> MakeProbe() const override { return std::make_unique<CommandsProperty>(*this); }
};

// One property for each signal plus the command text. A new signal needs a descriptor, a member
// and a walker row, and a listing row if it is to be shown.
class DSetupSystemSignals
    : public SetupPart<DSetupSystemSignals, CodecGetter::DSetupSystemSignalsCodec> {
  JV_DECLARE_DATA_CLASS(DSetupSystemSignals)

 public:
  static constexpr int kTypeId = 79;
  DSetupSystemSignals() { FinishConstruction(); }

  static bool OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry);
  static std::span<const SetupListItem> ListingItems();

  IOProperty& IODisplay() { return m_IODisplay; }
  IOProperty& IONewDisplay() { return m_IONewDisplay; }
  IOProperty& IOPrinter() { return m_IOPrinter; }
  IOProperty& IOBeep() { return m_IOBeep; }
  IOProperty& IOVFLum() { return m_IOVFLum; }
  IOProperty& IONoProtCtrl() { return m_IONoProtCtrl; }
  IOProperty& IOReverse() { return m_IOReverse; }
  IOProperty& IOBacklight() { return m_IOBacklight; }
  IOProperty& IOCursorCtrl() { return m_IOCursorCtrl; }
  IOProperty& IORecipeCtrl() { return m_IORecipeCtrl; }
  IOProperty& IOCurrentRecipe() { return m_IOCurrentRecipe; }
  IOProperty& IOLibraryIndex() { return m_IOLibraryIndex; }
  // Returned by reference to the base: the object behind it stays a CommandsProperty, so its
  // overrides apply.
  StringProperty& Commands() { return m_Commands; }

  static const PropertyDesc kIODisplay, kIONewDisplay, kIOPrinter, kIOBeep, kIOVFLum, kIONoProtCtrl, kIOReverse,
      kIOBacklight, kIOCursorCtrl, kIORecipeCtrl, kIOCurrentRecipe, kIOLibraryIndex, kCommands;

 private:
  // The choice of class is made here for each signal and does not show in the accessors: printer,
  // luminance, reverse and backlight are plain IOProperty, the others RegisterIOProperty.
  RegisterIOProperty m_IODisplay{kIODisplay};
  RegisterIOProperty m_IONewDisplay{kIONewDisplay};
  IOProperty m_IOPrinter{kIOPrinter};
  RegisterIOProperty m_IOBeep{kIOBeep};
  IOProperty m_IOVFLum{kIOVFLum};
  RegisterIOProperty m_IONoProtCtrl{kIONoProtCtrl};
  IOProperty m_IOReverse{kIOReverse};
  IOProperty m_IOBacklight{kIOBacklight};
  RegisterIOProperty m_IOCursorCtrl{kIOCursorCtrl};
  RegisterIOProperty m_IORecipeCtrl{kIORecipeCtrl};
  RegisterIOProperty m_IOCurrentRecipe{kIOCurrentRecipe};
  RegisterIOProperty m_IOLibraryIndex{kIOLibraryIndex};
  CommandsProperty m_Commands{kCommands};
};
