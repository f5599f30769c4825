#pragma once
// The property dialogs of the text objects of text blocks and alarm texts:
// bar graph (346), analog numeric (127), digital text (128), date and time
// (130), jump (129), multiple choice (132 with three digital signals, 358
// with one analog signal), text (136) and message (399). Each is its
// description on the object-dialog base and the hooks its table cannot say.

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/text/DTxFields.h"

class CDiaTxBarGraph : public ObjectDialog<DTxAnaBar> {
 public:
  static constexpr int kTemplateId = 346;
  CDiaTxBarGraph(DTxAnaBar& object, QWidget* parent = nullptr);
};

class CDiaTxAnalogNumeric : public ObjectDialog<DTxAnaNumeric> {
 public:
  static constexpr int kTemplateId = 127;
  CDiaTxAnalogNumeric(DTxAnaNumeric& object, QWidget* parent = nullptr);

 protected:
  bool IsExchanged(int row) const override;
  void PrepareSignal(int index, IOSignalFieldGroup& group) override;
  void AfterInit() override;

 private:
  // The field stands in an alarm text, which orders by it and has no range.
  bool InAlarm() const;
};
