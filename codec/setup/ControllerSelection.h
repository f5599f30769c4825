#pragma once
// The project's PLC driver selection as the setup codecs see it: the older
// terminals' setup record carries a controller code, which is written from
// the selection and, when a received code names another driver, replaces
// it. The project installs the implementation (it owns the selection and
// asks the user through the asking seam when the new driver cannot be
// loaded); without one there is no selection and nothing is replaced.

class DProject;
class DriverIdentity;

class ControllerSelection {
 public:
  virtual ~ControllerSelection() = default;
  // The project's selection; false when it has none.
  virtual bool GetSelection(DProject* project, DriverIdentity& identity) = 0;
  // Makes the identity the project's selection; false when no driver fits
  // the terminal (the transfer then fails).
  virtual bool ReplaceSelection(DProject* project, const DriverIdentity& identity) = 0;

  // Installs the implementation (null: none). Not owned.
  static void Install(ControllerSelection* selection);
  static ControllerSelection* Installed();
};
