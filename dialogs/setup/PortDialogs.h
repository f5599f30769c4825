#pragma once
// The terminal's serial ports: Port parameters (408) sets the line of port 1
// (RS-232C) or port 2 (RS-422); Port selections (409) puts each port
// function on a port, on a copy of the port selection that OK assigns back.

#include <memory>
#include <string>

#include "ui/SerialLineFields.h"
#include "ui/CDiaGeneral.h"

class DPortConfig;
class DPortSel;
class DSetup;
class PortFunctionProperty;
struct DialogRequest;

class CDiaPortParameters : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 408;

  // port 1 or 2; another number leaves the dialog without a port.
  CDiaPortParameters(DSetup& setup, int port, QWidget* parent = nullptr);
  static int Run(DialogRequest& request);

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;

 private:
  SerialLineProperties Line() const;

  int port_;
  DPortConfig* config_ = nullptr;
  SerialLineFields line_;
};

class CDiaPortSelections : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 409;
  // One row per function: label, combo.
  struct Row {
    int function;
    int label;
    int combo;
    const char* text;
  };
  // In the order of the checks.
  static const Row kRows[9];
  static constexpr int kToolsLabel = 993;
  static constexpr int kToolsCombo = 994;

  explicit CDiaPortSelections(DPortSel& live, QWidget* parent = nullptr);
  ~CDiaPortSelections() override;

  void Init() override;
  bool Validate() override;
  void Store() override;

  // A port chosen for a function: the copy resolves the collisions and
  // every combo shows the result.
  void ExchangePort(int function);
  DPortSel& Copy() const { return *copy_; }

 private:
  void ReadCombos();
  void ShowCombos();

  DPortSel& live_;
  std::unique_ptr<DPortSel> copy_;
};
