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

class CDiaTxDigitalText : public ObjectDialog<DTxDigText> {
 public:
  static constexpr int kTemplateId = 128;
  CDiaTxDigitalText(DTxDigText& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;
};

class CDiaTxDateAndTime : public ObjectDialog<DTxDateTime> {
 public:
  static constexpr int kTemplateId = 130;
  CDiaTxDateAndTime(DTxDateTime& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override { UpdateManoeuverable(); }

 private:
  // "&Manoeuverable" only with the date or the time shown.
  void UpdateManoeuverable();
};

class NumberNamePair;

class CDiaTxJumpToAnotherBlock : public ObjectDialog<DTxJump> {
 public:
  static constexpr int kTemplateId = 129;
  CDiaTxJumpToAnotherBlock(DTxJump& object, QWidget* parent = nullptr);

 protected:
  void BeforeLoad() override;
  void AfterInit() override;
  bool ExchangeOwn(bool save) override;

 private:
  uint32_t currentBlock_ = 0;
  NumberNamePair* pair_ = nullptr;
};

class CDiaTxMultipleChoiceDigital : public ObjectDialog<DTxMultipleChoice> {
 public:
  static constexpr int kTemplateId = 132;
  CDiaTxMultipleChoiceDigital(DTxMultipleChoice& object, QWidget* parent = nullptr);
};

class CDiaTxMultipleChoiceAnalog : public ObjectDialog<DTxMultipleChoice> {
 public:
  static constexpr int kTemplateId = 358;
  CDiaTxMultipleChoiceAnalog(DTxMultipleChoice& object, QWidget* parent = nullptr);
};

// The multiple choice's launcher: 132 on a terminal whose choice texts hold
// fewer than 20 characters, else 358; 0 without a multiple-choice codec.
int OpenDTxMultipleChoiceDialog(DBase& object, int flag);

class CDiaTxText : public ObjectDialog<DTxText> {
 public:
  static constexpr int kTemplateId = 136;
  CDiaTxText(DTxText& object, QWidget* parent = nullptr);
};

class CDiaTxMessage : public ObjectDialog<DTxLibText> {
 public:
  static constexpr int kTemplateId = 399;
  CDiaTxMessage(DTxLibText& object, QWidget* parent = nullptr);

 protected:
  void AfterInit() override;

 private:
  NumberNamePair* pair_ = nullptr;
};
