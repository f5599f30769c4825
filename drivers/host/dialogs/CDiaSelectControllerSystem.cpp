/*
 * Lets the user narrow down a driver through three linked lists and hands back the chosen
 * identity. Init fills the brands; from there each handler refills the next list and calls the
 * next handler, so one change runs through to the OK button. Items carry an index into a vector of
 * records, so a list and its records must be emptied and filled together. selecting_ mutes the
 * lists while the code itself changes them, and preselect_ keeps the handed-in identity as the
 * wish until one step fails to find it. The records hold library paths, not open drivers, so each
 * step opens the libraries it needs again.
 */
#include "drivers/host/dialogs/CDiaSelectControllerSystem.h"

#include <QAbstractButton>
#include <QListWidget>

#include "drivers/host/DriverList.h"
#include "platform/CRuntime.h"
#include "terminal/models/TerminalModel.h"
#include "ui/DialogRegistry.h"

namespace {

// The ids 979 to 981 must equal kBrandList, kProtocolList and kModelList, by which the constructor
// finds the lists, and id 1 is the button OnModelChanged switches. The labels share -1, as nothing
// looks them up.
const ControlSpec kControls[] = {
    {-1, ControlKind::Static, "Brand name", 7, 7, 81, 10},
    {-1, ControlKind::Static, "Protocol", 118, 7, 81, 10},
    {-1, ControlKind::Static, "Model", 228, 7, 81, 10},
    {979, ControlKind::ListBox, nullptr, 7, 18, 107, 112, kStyleSorted},
    {980, ControlKind::ListBox, nullptr, 118, 18, 107, 112, kStyleSorted},
    {981, ControlKind::ListBox, nullptr, 228, 18, 107, 112, kStyleSorted},
    {1, ControlKind::DefPushButton, "OK", 117, 138, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 183, 138, 50, 14},
};
const DialogTemplate kTemplate{CDiaSelectControllerSystem::kTemplateId, "Select controller system", 341, 159,
                               kControls, "MS Sans Serif", 8};

// Holds the item's index into the record vector. The lists are declared sorted, so an item's row
// need not be its record's position.
constexpr int kRecordRole = Qt::UserRole;

}  // namespace

CDiaSelectControllerSystem::CDiaSelectControllerSystem(TerminalModel& terminal, const DriverIdentity& identity,
                                                       QWidget* parent)
    : CDiaGeneral(&kTemplate, parent), terminal_(terminal) {
  identity_ = identity;
  resourceCodes_ = TerminalResourceCodes(terminal);
  // Listed once for the life of the dialog; Init works from this copy.
  ListDriverFiles(driverPaths_, terminal.GetTypeNumber());
  brands_ = FindControlAs<QListWidget>(*this, kBrandList);
  protocols_ = FindControlAs<QListWidget>(*this, kProtocolList);
  models_ = FindControlAs<QListWidget>(*this, kModelList);
  // The pointers are used without a null test, so the template has to contain all three lists.
  for (QListWidget* list : {brands_, protocols_, models_}) list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Only the user's selection changes notify; the dialog's own selections
  // do not (selecting_). The selection, not the current row, is what the
  // handlers read: a click moves the current row before it selects, the
  // keys select first.
  connect(brands_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!selecting_) OnBrandChanged();
  });
  connect(protocols_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!selecting_) OnProtocolChanged();
  });
  connect(models_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!selecting_) OnModelChanged();
  });
}

CDiaSelectControllerSystem::~CDiaSelectControllerSystem() = default;

bool CDiaSelectControllerSystem::ModelFits(DPLCDriver& d, int16_t p, int16_t m, std::string* protocolOut,
                                           std::string* modelOut) {
  return ModelFitsTerminal(terminal_, d, p, m, protocolOut, modelOut);
}

// Stops at the first model that fits, to spare further tests. A protocol without models does not
// fit.
bool CDiaSelectControllerSystem::ProtocolFits(DPLCDriver& d, int16_t p) {
  std::string ui, name;
  if (d.GetProtocol(p, ui, name) != 1) return false;
  const int16_t count = d.GetNoOfPLCModels(p);
  for (int16_t m = 0; m < count; ++m)
    if (ModelFits(d, p, m)) return true;
  return false;
}

// Stops at the first protocol that fits; a driver without protocols does not fit.
bool CDiaSelectControllerSystem::DriverFits(DPLCDriver& d) {
  const int16_t count = d.GetNoOfProtocols();
  for (int16_t p = 0; p < count; ++p)
    if (ProtocolFits(d, p)) return true;
  return false;
}

bool CDiaSelectControllerSystem::SelectText(QListWidget* list, const std::string& text) {
  // MatchFixedString compares the whole text and ignores case. The text has to pass through
  // FromAnsi as the items' texts did; of several matches the first is taken.
  const QList<QListWidgetItem*> found = list->findItems(FromAnsi(text), Qt::MatchFixedString);
  if (found.isEmpty()) return false;
  SelectRow(list, list->row(found.front()));
  return true;
}

void CDiaSelectControllerSystem::SelectRow(QListWidget* list, int row) {
  selecting_ = true;
  // Row 0 of an empty list becomes -1, which selects nothing, so callers need not test for an
  // empty list.
  list->setCurrentRow(row < list->count() ? row : -1);
  // Set to false, not back to its former value, so these muted sections must not be nested.
  selecting_ = false;
}

template <class Record>
const Record* CDiaSelectControllerSystem::RecordOf(QListWidget* list,
                                                   const std::vector<std::unique_ptr<Record>>& records) const {
  const QListWidgetItem* item = list->currentItem();
  // An item can be current without being selected; that counts as no choice. The returned pointer
  // belongs to the vector and is invalid once the records are cleared.
  if (!item || !item->isSelected()) return nullptr;
  const size_t i = item->data(kRecordRole).toULongLong();
  return i < records.size() ? records[i].get() : nullptr;
}

void CDiaSelectControllerSystem::Init() {
  // While this is 1, the handlers look for the identity's protocol and model. It has to be set
  // before OnBrandChanged runs below.
  preselect_ = 1;
  std::string wantedBrand;
  brands_->clear();
  brandPaths_.clear();
  for (const std::string& path : driverPaths_) {
    DPLCDriver d(path);
    if (!d.IsValid() || !DriverFits(d)) continue;
    std::string brand;
    d.GetBrandName(brand);
    // Libraries whose brand names differ only in case share one item, which shows the spelling met
    // first; their paths are collected under it.
    const QList<QListWidgetItem*> found = brands_->findItems(FromAnsi(brand), Qt::MatchFixedString);
    if (found.isEmpty()) {
      auto* item = new QListWidgetItem(FromAnsi(brand));
      // The index is the vector's size before the push, so this line must stay ahead of push_back:
      // the first brand gets 0, the second 1.
      item->setData(kRecordRole, static_cast<qulonglong>(brandPaths_.size()));
      brandPaths_.push_back({path});
      brands_->addItem(item);
    } else {
      brandPaths_[found.front()->data(kRecordRole).toULongLong()].push_back(path);
    }
    // The identity names a driver, not a brand, so the brand to select is learned from the driver
    // with that name.
    if (crt::EqualsNoCase(d.GetName(), identity_.GetDriver())) wantedBrand = brand;
  }
  if (wantedBrand.empty() || !SelectText(brands_, wantedBrand)) {
    SelectRow(brands_, 0);
    // Under a brand that was not asked for, a protocol or model of the same name must not be
    // preselected.
    preselect_ = 0;
  }
  // Called by hand, because the selection above was made with notifications muted.
  OnBrandChanged();
  // From here on a choice by the user starts the following lists at their first row.
  preselect_ = 0;
}

void CDiaSelectControllerSystem::ClearList(QListWidget* list) {
  // Clearing a list that has a selection would otherwise run its handler while the records still
  // belong to the old content.
  selecting_ = true;
  list->clear();
  selecting_ = false;
}

void CDiaSelectControllerSystem::OnBrandChanged() {
  ClearList(protocols_);
  protocolRecords_.clear();
  std::string wanted;
  const QListWidgetItem* brand = brands_->currentItem();
  if (brand && brand->isSelected()) {
    const std::vector<std::string> paths = brandPaths_[brand->data(kRecordRole).toULongLong()];
    for (const std::string& path : paths) {
      DPLCDriver d(path);
      if (!d.IsValid()) continue;
      const int16_t count = d.GetNoOfProtocols();
      for (int16_t p = 0; p < count; ++p) {
        std::string ui, name;
        if (d.GetProtocol(p, ui, name) != 1 || !ProtocolFits(d, p)) continue;
        auto* item = new QListWidgetItem(FromAnsi(ui));
        item->setData(kRecordRole, static_cast<qulonglong>(protocolRecords_.size()));
        // The driver closes at the end of this round, so the record keeps the path and index with
        // which OnProtocolChanged opens it again. Equal protocols of two libraries stay separate
        // items.
        protocolRecords_.push_back(std::make_unique<ProtocolRecord>(ProtocolRecord{path, d.GetName(), name, p}));
        protocols_->addItem(item);
        // The identity holds the internal name while the list shows the display text, so the match
        // is made on one and the other is kept for SelectText.
        if (preselect_ == 1 && name == identity_.GetProtocol()) wanted = ui;
      }
    }
  }
  if (wanted.empty() || !SelectText(protocols_, wanted)) {
    // A miss here also ends the search for the identity's model. SelectRow then takes the first
    // protocol, if there is one.
    preselect_ = 0;
    SelectRow(protocols_, 0);
  }
  OnProtocolChanged();
}

void CDiaSelectControllerSystem::OnProtocolChanged() {
  ClearList(models_);
  modelRecords_.clear();
  std::string wanted;
  // Without a selected protocol the model list stays empty, and OnModelChanged then disables OK.
  if (const ProtocolRecord* r = RecordOf(protocols_, protocolRecords_)) {
    const ProtocolRecord record = *r;
    DPLCDriver d(record.path);
    if (d.IsValid()) {
      const int16_t count = d.GetNoOfPLCModels(record.protocolIndex);
      for (int16_t m = 0; m < count; ++m) {
        std::string ui, name;
        if (d.GetPLCModel(record.protocolIndex, m, ui, name) != 1 || !ModelFits(d, record.protocolIndex, m)) continue;
        auto* item = new QListWidgetItem(FromAnsi(ui));
        item->setData(kRecordRole, static_cast<qulonglong>(modelRecords_.size()));
        // Carries the driver and protocol names along, so GetCurrentChoice can build the identity
        // without opening a library.
        modelRecords_.push_back(std::make_unique<ModelRecord>(ModelRecord{
            record.path, record.driverName, record.protocolName, record.protocolIndex, name, m, ui}));
        models_->addItem(item);
        if (preselect_ == 1 && name == identity_.GetModel()) wanted = ui;
      }
    }
  }
  if (wanted.empty() || !SelectText(models_, wanted)) {
    preselect_ = 0;
    SelectRow(models_, 0);
  }
  // OK follows the model now selected, also when a protocol brings a
  // single model that a click cannot select again.
  OnModelChanged();
}

void CDiaSelectControllerSystem::OnModelChanged() {
  const QListWidgetItem* item = models_->currentItem();
  // Both tests are needed: the list may have no current item, or one that is not selected.
  if (auto* ok = FindControlAs<QAbstractButton>(*this, 1)) ok->setEnabled(item && item->isSelected());
}

bool CDiaSelectControllerSystem::GetCurrentChoice(DriverIdentity& identity, std::string& modelText) const {
  const QListWidgetItem* brand = brands_->currentItem();
  if (!brand || !brand->isSelected() || !RecordOf(protocols_, protocolRecords_)) return false;
  const ModelRecord* model = RecordOf(models_, modelRecords_);
  if (!model) return false;
  // The model's record alone supplies the identity; brand and protocol are only checked for a
  // selection. Both outputs stay untouched when the answer is false.
  identity = DriverIdentity(model->driverName, model->protocolName, model->modelName);
  modelText = model->modelUiName;
  return true;
}

void CDiaSelectControllerSystem::OnOK() {
  DriverIdentity chosen;
  std::string text;
  // With an incomplete choice the dialog stays open. identity_ is written only past this point, so
  // cancelling leaves the handed-in one.
  if (!GetCurrentChoice(chosen, text)) return;
  identity_ = chosen;
  modelText_ = text;
  CDiaGeneral::OnOK();
}

void RegisterControllerSelectionDialog() {
  RegisterDialog(CDiaSelectControllerSystem::kTemplateId, [](DialogRequest& r) {
    // The request carries untyped pointers, so the caller must pass exactly a TerminalModel as
    // context and a DriverIdentity as object. The const_cast is there because the dialog takes the
    // terminal by non-const reference.
    auto* terminal = static_cast<TerminalModel*>(const_cast<void*>(r.context));
    auto* identity = static_cast<DriverIdentity*>(r.object);
    if (!terminal || !identity) return static_cast<int>(QDialog::Rejected);
    CDiaSelectControllerSystem dlg(*terminal, *identity, r.parent);
    const int result = dlg.DoModal();
    // The dialog ends with this function, so its results are copied out here. After any other
    // result the caller's identity and textOut stay as they were.
    if (result == QDialog::Accepted) {
      *identity = dlg.GetIdentity();
      r.textOut = dlg.GetModelText();
    }
    return result;
  });
}
