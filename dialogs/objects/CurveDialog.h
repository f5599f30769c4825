#pragma once
// The dialogs of the objects that draw curves (diagram and trend): the
// object dialog with its curve records, "&<" and "&>", the shown curve put
// up by the data exchange and read back by it, the curve checks after the
// fields, and a new object's default size at pre-init and on OK.

#include <QAbstractButton>

#include <initializer_list>
#include <vector>
#include <memory>
#include <span>

#include "dialogs/objects/CurveRecords.h"
#include "dialogs/objects/GraphicDialogSupport.h"
#include "dialogs/objects/ObjectDialog.h"
#include "ui/FieldBinding.h"

template <class Object>
class CurveDialog : public ObjectDialog<Object> {
 public:
  // count: the curves the terminal draws (0 keeps one record); back and
  // forward: the buttons; stepFocus: the control a step puts the focus on.
  CurveDialog(const ObjectDialogDesc& desc, Object& object, QWidget* parent, std::span<const CurveField> fields,
              int count, int back, int forward, int stepFocus)
      : ObjectDialog<Object>(desc, object, parent),
        curves_(std::make_unique<CurveRecords>(this->Copy(), fields, count)),
        stepFocus_(stepFocus) {
    curves_->SetShow([this] { ShowCurve(); });
    curves_->SetReadBack([this] { ReadCurveBack(); });
    for (auto [id, delta] : {std::pair{back, -1}, std::pair{forward, +1}})
      if (auto* b = FindControlAs<QAbstractButton>(*this, id))
        QObject::connect(b, &QAbstractButton::clicked, this, [this, delta = delta] {
          if (curves_->Step(delta)) FocusAndSelect(this->Control(stepFocus_));
        });
  }

  CurveRecords& Curves() { return *curves_; }

  void PreInitDialog() override {
    curves_->SetCurrent(1);
    ObjectDialogBase::PreInitDialog();
    if (this->GetNewObjectFlag()) ApplyNewObjectSize(this->Copy());
  }
  // The records come from and go to the copy's per-curve arrays first.
  void LoadAllFields() override {
    curves_->LoadFrom(this->Copy());
    ObjectDialogBase::LoadAllFields();
  }
  void StoreAllFields() override {
    curves_->StoreInto(this->Copy());
    ObjectDialogBase::StoreAllFields();
  }

 protected:
  virtual void ShowCurve() = 0;
  virtual void ReadCurveBack() = 0;
  // The signal groups of the shown curve, checked before the records.
  virtual std::vector<IOSignalFieldGroup*> CurveSignals() = 0;

  bool ExchangeOwn(bool save) override {
    if (save)
      ReadCurveBack();
    else
      ShowCurve();
    return true;
  }
  bool CheckOwn() override {
    for (IOSignalFieldGroup* group : CurveSignals())
      if (group->Signal() && !group->Validate()) return false;
    if (const int focus = curves_->ValidateAll()) {
      FocusAndSelect(this->Control(focus));
      return false;
    }
    return true;
  }
  void StoreOwn() override {
    if (this->GetNewObjectFlag()) ApplyNewObjectSize(this->Copy());
  }

 private:
  std::unique_ptr<CurveRecords> curves_;
  int stepFocus_;
};
