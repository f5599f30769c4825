#pragma once
// Keyfield: the labels a block shows for its function keys with key
// fields, in one or two lines, and whether empty key fields are shown. The
// dialog edits a copy of the key field; OK assigns it back.
//
// Through the dialog registry: the request's object is the key field, its
// number the key whose text takes the focus (-1 for none).

#include <string>

#include "model/blocks/DKeyField.h"
#include "ui/CDiaGeneral.h"

struct DialogRequest;

class CDiaKeyfield : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 390;
  static constexpr int kShown = 6;
  enum : int {
    kSizeGroup = 722, kDisabled = 713, kOneLine = 714, kTwoLines = 715,
    kTextsGroup = 723, kUpperHeading = 724, kLowerHeading = 725, kShowEmpty = 747,
  };
  static constexpr int kLabelIds[kShown] = {726, 727, 728, 729, 730, 731};
  static constexpr int kUpperIds[kShown] = {540, 542, 544, 546, 548, 550};
  static constexpr int kLowerIds[kShown] = {529, 541, 543, 545, 547, 549};

  CDiaKeyfield(DKeyField& keyField, int focusKey, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void PreInitDialog() override;
  void Init() override;
  bool Validate() override;
  void Store() override;

  static int Run(DialogRequest& request);

 private:
  void ApplyEnableRules();
  // Keys with key fields the dialog shows, and the first one's number.
  int count_ = 0;
  int firstKey_ = 0;

  DKeyField& live_;
  DKeyField copy_;
  int focusKey_;
  std::string upper_[kShown], lower_[kShown];
  int32_t size_ = 0;
  int32_t showEmpty_ = 0;
};
