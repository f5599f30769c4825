#pragma once
// Choose email recipients: moves the mail client's addresses between the
// predefined list and the chosen list of a block (at most eight). The text
// is the block's comma-separated recipient numbers; OK writes it back.
//
// Through the dialog registry: text in, textOut on OK.

#include <string>

#include "model/core/CommaStringList.h"
#include "ui/CDiaGeneral.h"

class DSetupNetServiceSMTPClient;
class FullRowListCtrl;
struct DialogRequest;

class CDiaChooseEmailRecipients : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 527;
  static constexpr int kMaxRecipients = 8;
  enum : int { kChosen = 984, kPredefined = 1372, kAdd = 744, kRemove = 759 };

  CDiaChooseEmailRecipients(std::string& recipients, QWidget* parent = nullptr);

  void Init() override;
  void Store() override;
  bool HasChanged() const { return changed_; }

  static int Run(DialogRequest& request);

 private:
  void Fill();
  void OnAdd();
  void OnRemove();

  std::string& recipients_;
  CCommaStringList list_;
  DSetupNetServiceSMTPClient* service_;
  FullRowListCtrl* chosen_ = nullptr;
  FullRowListCtrl* predefined_ = nullptr;
  bool changed_ = false;
};
