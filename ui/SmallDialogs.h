#pragma once
// The small dialogs the views share: "New name" (378) asks for a name of at
// most 8 characters, "Block No" (265) for the number of a new block.

#include <cstdint>
#include <string>

#include "ui/CDiaGeneral.h"

class CDiaNewName : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 378;
  static constexpr int kGroupBox = 868;
  static constexpr int kEdit = 528;
  explicit CDiaNewName(QWidget* parent = nullptr);

  void SetName(const std::string& name) { name_ = name; }
  // The dialog's caption and the group box's label.
  void SetTexts(const std::string& caption, const std::string& label);
  // After OK the name typed; after Cancel the name it started with.
  const std::string& GetName() const { return name_; }

  // Empty when the name is good, else the message that refuses it.
  static std::string CheckName(const std::string& name);

  void Init() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;
  // A plain dialog: a name typed is no change of the project, and its
  // caption carries no change mark.
  bool EditsProject() const override { return false; }

 private:
  std::string name_;
  std::string initialName_;
  std::string caption_ = "New name";
  std::string label_ = "New name";
};

class CDiaBlockNo : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 265;
  static constexpr int kCurrentEdit = 332;
  static constexpr int kNewEdit = 333;
  CDiaBlockNo(uint32_t currentBlock, QWidget* parent = nullptr);

  uint32_t GetNewBlock() const { return newBlock_; }

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void OnOK() override;

 private:
  uint32_t currentBlock_ = 0;
  uint32_t newBlock_ = 0;
  uint32_t given_;
};

// Registers 265 (DialogRequest::number: the current block in, the new
// number out), 268 and 378 (DialogRequest::text: the name in, textOut the
// new name; DialogRequest::context, when set, a const char* [2] of caption
// and label).
void RegisterSharedDialogs();
