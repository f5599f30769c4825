#pragma once
// The device entry dialog of the compact-series libraries ("KZ-device"): a
// choice of data register, timer, counter or file register, a number with
// an up-down control, and the reference it makes. The logic is a plain
// class; the dialog only shows it. Controls carry their dialog ids as object
// names.

#include <cstdint>
#include <string>

class CKzDeviceEntry {
 public:
  struct Choice {
    int id;       // the radio's dialog id
    char device;  // the letter the reference starts with
    const char* text;
  };
  // In the order of the group "Type"; the first is the default.
  static const Choice kChoices[4];

  // Starts on the device's button when it has one (else on D), with the
  // number; the reference starts as the given text.
  CKzDeviceEntry(std::string reference, char device, uint16_t number);

  int Chosen() const { return chosen_; }
  // A click on a device button; the reference follows.
  void Choose(int id);
  const std::string& NumberText() const { return number_; }
  // Typing into the number does not change the reference.
  void SetNumberText(std::string text) { number_ = std::move(text); }
  // A step of the up-down control (+1 or -1, in 0 to 65535); the reference
  // follows.
  void Step(int direction);
  const std::string& Reference() const { return reference_; }
  void SetReference(std::string text) { reference_ = std::move(text); }

 private:
  // The letter of the chosen device and the number, "%c%d".
  void Follow();

  int chosen_;
  std::string number_;
  std::string reference_;
};

// Shows the dialog modally; true for OK. False at once when no window can
// be shown.
bool RunKzDeviceEntry(CKzDeviceEntry& entry);
