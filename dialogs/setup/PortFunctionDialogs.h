#pragma once
// What a port does once a function is on it: No protocol mode (417), the
// two controller signals, edited in place; Setup Transparent Mode (533) on
// a copy of the transparent-mode network service; the station number (514)
// of the transparent mode port; Modem Setting (401) on a copy of the
// modem setup. Each is its template and field tables over the field-row
// dialog, plus the station's up-down.

#include "dialogs/setup/FieldRowDialog.h"

class DPTNPort;
class DSetupModem;
class DSetupNetServiceTranspMode;
class DSetupNoProt;

class CDiaNoProtocolMode : public CDiaFieldRows {
 public:
  static constexpr int kTemplateId = 417;
  enum : int { kControlEdit = 139, kOnEdit = 991 };

  explicit CDiaNoProtocolMode(DSetupNoProt& noProt, QWidget* parent = nullptr);
  static DSetupNoProt* Current();
  // The views hear of the stored signals: hint 19 with the setup part.
  void AfterStore() override;

 private:
  DSetupNoProt& noProt_;
};

class CDiaSetupTransparentMode : public CDiaFieldRows {
 public:
  static constexpr int kTemplateId = 533;
  enum : int { kPort = 1375, kUDP = 1373, kTCP = 1374 };

  explicit CDiaSetupTransparentMode(DSetupNetServiceTranspMode& service, QWidget* parent = nullptr);
};

class CDiaStationNumber : public CDiaFieldRows {
 public:
  static constexpr int kTemplateId = 514;
  enum : int { kStation = 191, kUpDown = 1328 };
  static constexpr int kMaxStation = 32;

  explicit CDiaStationNumber(DPTNPort& port, QWidget* parent = nullptr);
  static DPTNPort* Current();
  // The up-down: the edit's number plus the step, wrapping from 32 to 0
  // and from 0 to 32.
  void Step(int delta);
};

class CDiaModemSetting : public CDiaFieldRows {
 public:
  static constexpr int kTemplateId = 401;
  enum : int {
    kControlEdit = 973, kInit = 913, kTimeOut = 526, kFirstPhone = 925, kFirstPhoneLabel = 915, kDialGroup = 909,
    kPulse = 910, kTone = 911,
  };
  static constexpr int kMinTimeOut = 15;
  static constexpr int kMaxTimeOut = 600;

  explicit CDiaModemSetting(DSetupModem& modem, QWidget* parent = nullptr);
  static DSetupModem* Current();
  void Init() override;
};
