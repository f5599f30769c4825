#pragma once
// Create new block: name, number and kind of a new block of the current
// project, the width of a text block and, on terminals with two text
// sizes, its screen size; "Template" loads the new block from a block
// template file instead. The dialog owns its block until OK hands it to the
// project's block container; Cancel drops it.
//
// Through the dialog registry: a request whose number is kNoEditor leaves
// the new block's editor closed (the block manager places the block
// itself); on OK the request's objectOut is the project's new block and
// textOut its number in decimal.

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/setup/BlockKindControls.h"
#include "ui/CDiaGeneral.h"

class DBase;
class DBlock;
struct DialogRequest;

class CDiaCreateNewBlock : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 398;
  static constexpr int kNoEditor = 1;
  enum : int { kNameLabel = 331, kName = 312, kNumberLabel = 333, kNumber = 313, kTemplateButton = 878 };

  explicit CDiaCreateNewBlock(QWidget* parent = nullptr);
  ~CDiaCreateNewBlock() override;

  void SetOpenEditor(bool open) { openEditor_ = open; }
  // The number chosen (after OK) and the project's block made (null before).
  uint32_t GetBlockNumber() const { return number_; }
  DBase* GetCreatedBlock() const { return created_; }
  // The block the dialog edits now (its own or the template's).
  DBlock* GetBlock() const { return block_.get(); }

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  void OnOK() override;

  // Runs the dialog from a registry request.
  static int Run(DialogRequest& request);

 private:
  void OnGraphic();
  void OnText();
  void OnTemplate();

  std::unique_ptr<DBlock> block_;
  BlockTextScreen screen_;
  BlockKindControls kinds_;
  bool fromTemplate_ = false;
  bool copyAll_ = false;
  bool openEditor_ = true;
  bool graphic_ = false;
  std::string name_;
  uint32_t number_ = 0;
  uint32_t initialNumber_ = 0;
  DBase* created_ = nullptr;
};
