#pragma once
// Controller Communications (112): one serial port of the terminal setup,
// the controller port, the network port or the port of the printer,
// transparent and no-protocol functions, chosen by the mode. The line
// settings are the shared serial-line controls.

#include <string>

#include "ui/SerialLineFields.h"
#include "ui/CDiaGeneral.h"

class DCommPort;
class DNetPort;
class DPLCPort;
class DPTNPort;
class DSetup;
struct DialogRequest;

class CDiaControllerCommunications : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 112;
  enum Mode : int { kController = 0, kNetwork = 1, kPrinter = 2 };
  enum : int {
    kPortLabel = 194, kPort = 188, kStationLabel = 202, kStationChoice = 190, kStation = 191, kUseZ24 = 206,
    kNodeLabel = 208, kNode = 209,
  };
  // The network card whose port is fixed.
  static constexpr int kCard50E = 3;
  static constexpr int kStationLimit = 5;

  CDiaControllerCommunications(DSetup& setup, int mode, int cardKind = 1, QWidget* parent = nullptr);

  // The request's number is the mode; a context, when given, points to the
  // card kind (an int) whose network port it is. Nothing opens without a
  // setup.
  static int Run(DialogRequest& request);

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;

  // The controller port's defaults for the "Use Z24" choice now checked.
  void ApplyZ24Defaults();

 private:
  SerialLineProperties Line() const;
  bool FixedPort() const { return mode_ == kNetwork && cardKind_ == kCard50E; }
  void ShowStationControls();

  DSetup& setup_;
  int mode_;
  int cardKind_;
  DCommPort* port_ = nullptr;
  DPLCPort* plc_ = nullptr;
  DNetPort* net_ = nullptr;
  DPTNPort* ptn_ = nullptr;
  SerialLineFields line_;
  std::string portText_;
  std::string stationText_;
  uint32_t station_ = 0;
  uint32_t node_ = 0;
  int32_t useZ24_ = 0;
};
