#pragma once
// The symbol manager's small dialogs: "Symbol name" (384) asks for the
// name of a new symbol and refuses one that is taken; "Symbol Information"
// (185) shows where a symbol came from and edits its comment.

#include <string>

#include "ui/CDiaGeneral.h"

class DSymbol;

class CDiaSymbolName : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 384;
  static constexpr int kNameEdit = 328;
  explicit CDiaSymbolName(QWidget* parent = nullptr);

  // After OK the name taken (OEM).
  const std::string& GetName() const { return name_; }

  void Init() override;
  void OnOK() override;
  void OnCancel() override { done(QDialog::Rejected); }

 private:
  std::string name_;
};

class CDiaSymbolInformation : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 185;
  static constexpr int kFileName = 492;
  static constexpr int kDateCreated = 494;
  static constexpr int kComment = 496;
  static constexpr int kSource = 498;
  CDiaSymbolInformation(DSymbol& symbol, QWidget* parent = nullptr);

  void Init() override;
  void OnOK() override;
  void OnCancel() override { done(QDialog::Rejected); }

 private:
  DSymbol& symbol_;
};

// Registers 384 (DialogRequest::textOut: the name) and 185
// (DialogRequest::object: the DSymbol).
void RegisterSymbolManagerDialogs();
