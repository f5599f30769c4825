#pragma once
// "Select controller system": the PLC driver of a project in three steps,
// brand, protocol and PLC model, offering only what the terminal model the
// dialog was opened for accepts, what its resources allow and whose driver
// interface versions fit it. Every fit test loads the driver library.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drivers/host/DPLCDriver.h"
#include "terminal/models/ControllerOffers.h"
#include "ui/CDiaGeneral.h"

class QListWidget;
class TerminalModel;

class CDiaSelectControllerSystem : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 405;
  enum : int { kBrandList = 979, kProtocolList = 980, kModelList = 981 };

  // The terminal stays the caller's and must live while the dialog runs.
  CDiaSelectControllerSystem(TerminalModel& terminal, const DriverIdentity& identity, QWidget* parent);
  ~CDiaSelectControllerSystem() override;

  // The handed-in identity; after OK the chosen one.
  const DriverIdentity& GetIdentity() const { return identity_; }
  // After OK: the display name of the chosen model.
  const std::string& GetModelText() const { return modelText_; }

  void Init() override;
  void OnOK() override;
  // What OK would take now: false unless the three lists each have a
  // selection.
  bool GetCurrentChoice(DriverIdentity& identity, std::string& modelText) const;

  // Whether a model of a driver fits the terminal; the names of the
  // protocol and the model come back.
  bool ModelFits(DPLCDriver& driver, int16_t protocol, int16_t model, std::string* protocolName = nullptr,
                 std::string* modelName = nullptr);
  bool ProtocolFits(DPLCDriver& driver, int16_t protocol);
  bool DriverFits(DPLCDriver& driver);

 private:
  struct ProtocolRecord {
    std::string path, driverName, protocolName;
    int16_t protocolIndex = 0;
  };
  struct ModelRecord {
    std::string path, driverName, protocolName;
    int16_t protocolIndex = 0;
    std::string modelName;
    int16_t modelIndex = 0;
    std::string modelUiName;
  };

  void OnBrandChanged();
  void OnProtocolChanged();
  void OnModelChanged();
  // Selects the item with the text (any case) and answers whether there
  // was one; without a notification.
  bool SelectText(QListWidget* list, const std::string& text);
  void ClearList(QListWidget* list);
  void SelectRow(QListWidget* list, int row);
  template <class Record>
  const Record* RecordOf(QListWidget* list, const std::vector<std::unique_ptr<Record>>& records) const;

  TerminalModel& terminal_;
  DriverIdentity identity_;
  std::vector<std::string> driverPaths_;
  int32_t preselect_ = 1;
  std::vector<int16_t> resourceCodes_;
  std::string modelText_;

  QListWidget* brands_ = nullptr;
  QListWidget* protocols_ = nullptr;
  QListWidget* models_ = nullptr;
  bool selecting_ = false;
  // The item data of the three lists.
  std::vector<std::vector<std::string>> brandPaths_;
  std::vector<std::unique_ptr<ProtocolRecord>> protocolRecords_;
  std::vector<std::unique_ptr<ModelRecord>> modelRecords_;
};

// Registers the dialog (id 405) with the dialog registry: the request's
// context is the terminal model, its object the DriverIdentity to change;
// on OK the identity is the chosen one and textOut the model's name.
void RegisterControllerSelectionDialog();
