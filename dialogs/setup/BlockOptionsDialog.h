#pragma once
// Block Options: the option bits of one block's status word, each check box
// enabled where the terminal's rules for the block offer its option (the
// graphic-block rules when asked to, whatever the block is).
//
// Through the dialog registry: the request's object is the block, its
// number non-zero for the graphic-block rules.

#include "model/blocks/BlockStatusOptions.h"
#include "ui/CDiaGeneral.h"

class DBlock;
struct DialogRequest;

class CDiaBlockOptions : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 124;

  CDiaBlockOptions(DBlock& block, bool graphicRules, QWidget* parent = nullptr);

  void PreInitDialog() override;
  void Init() override;
  void Store() override;

  static int Run(DialogRequest& request);

 private:
  DBlock& block_;
  const BlockRules* rules_;
};
