#pragma once
// How the PC reaches the terminal for a transfer (dialog 164): serial or
// TCP/IP, and the serial line settings of the PC's transfer port (DJVPort of
// the root object).

#include <cstdint>
#include <string>

#include "ui/CDiaGeneral.h"
#include "ui/SerialLineFields.h"

class DJVPort;

// "Speed set manually": the user set the terminal's transfer speed by hand,
// so the transfer does not negotiate it. One flag for the program's run,
// never stored, off at start.
bool IsSpeedSetManually();
void SetSpeedSetManually(bool on);

class CDiaCommunicationParameters : public CDiaGeneral {
 public:
  CDiaCommunicationParameters(DJVPort& port, QWidget* parent = nullptr);

  void PreInitDialog() override;
  void Init() override;
  bool Validate() override;
  void Store() override;
  // The transfer port is a setting of the program, not of the project.
  bool EditsProject() const override { return false; }
  bool DoDataExchange(bool save) override;

  // Serial controls enabled exactly when "Use serial transfer" is checked
  // (and their property applies); TCP/IP only where the terminal has
  // TCP/IP connections.
  void ApplyEnableRule();

 private:
  SerialLineProperties Line() const;

  DJVPort& port_;
  // Baud rate and the radios: parity, data bits 8 only, stop bits.
  SerialLineFields line_;
  std::string portText_;
  uint32_t timeout_ = 0;
  uint32_t retries_ = 0;
  int32_t transferIndex_ = 1;   // radios 1064 TCP/IP, 1065 serial
  int32_t speedManual_ = 0;     // check box 752
};

// Runs dialog 164 on the root object's transfer port; true on OK.
bool OpenCommunicationParametersDialog(QWidget* parent = nullptr);
