#pragma once
// The property dialogs of the texts and keys of graphic blocks: Digital
// Text (144), Static Text (151), Message (352), Jump to Another Block
// (149), Key Field (315) and Touch Key (350).

#include "dialogs/objects/ObjectDialog.h"
#include "model/blocks/graphic/DigitalObjects.h"
#include "model/blocks/graphic/Keys.h"
#include "model/blocks/graphic/StaticTexts.h"
#include "model/blocks/graphic/TextFields.h"

class NumberNamePair;
class SecurityLevelPair;

class CDiaGrDigitalText : public ObjectDialog<DGrDigText> {
 public:
  static constexpr int kTemplateId = 144;
  CDiaGrDigitalText(DGrDigText& object, QWidget* parent);
};

class CDiaGrStaticText : public ObjectDialog<DGrStaticText> {
 public:
  static constexpr int kTemplateId = 151;
  CDiaGrStaticText(DGrStaticText& object, QWidget* parent);

 protected:
  void AfterInit() override;
};

class CDiaGrMessage : public ObjectDialog<DGrLibText> {
 public:
  static constexpr int kTemplateId = 352;
  CDiaGrMessage(DGrLibText& object, QWidget* parent);

 protected:
  void AfterInit() override;

 private:
  NumberNamePair* tables_ = nullptr;
};

class CDiaGrJumpToAnotherBlock : public ObjectDialog<DGrJump> {
 public:
  static constexpr int kTemplateId = 149;
  CDiaGrJumpToAnotherBlock(DGrJump& object, QWidget* parent);

 protected:
  void BeforeLoad() override;
  void AfterInit() override;
  void StoreOwn() override;
  bool ExchangeOwn(bool save) override;

 private:
  std::string currentBlock_;
  NumberNamePair* blocks_ = nullptr;
};

class CDiaGrKeyField : public ObjectDialog<DGrKeyBox> {
 public:
  static constexpr int kTemplateId = 315;
  CDiaGrKeyField(DGrKeyBox& object, QWidget* parent);
};

class CDiaGrTouchKey : public ObjectDialog<DGrTouchKey> {
 public:
  static constexpr int kTemplateId = 350;
  CDiaGrTouchKey(DGrTouchKey& object, QWidget* parent);

  // The action rule: the signal and IO event for "I/O", the block for the
  // block jump (the block list back on the class's default number).
  void ApplyActionRule();
  bool Validate() override;
  void Store() override;

 protected:
  void AfterInit() override;
  void StoreOwn() override;

 private:
  int32_t ChosenAction() const;
  NumberNamePair* blocks_ = nullptr;
  SecurityLevelPair* levels_ = nullptr;
};
