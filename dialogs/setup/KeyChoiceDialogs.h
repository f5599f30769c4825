#pragma once
// The choices the block manager diagram asks for when a function-key jump
// joins two blocks: a free local key of the source block (and whether a key
// field goes with it), a free global key of the project, and the target
// block's display signal when it has none.

#include <memory>
#include <string>

#include "ui/BlockReferenceDialogs.h"
#include "ui/CDiaGeneral.h"

class DBlock;
class DKeyContainer;
class IOSignalFieldGroup;
struct DialogRequest;

// The buttons "F1" to "F22" (id 735 + key number): free keys of the range
// are offered, the others show the key stored under their number.
class CDiaSelectFunctionKey : public CDiaGeneral {
 public:
  static constexpr int kKeys = 22;
  static constexpr int kFirstButton = 736;
  static int ButtonOf(unsigned key) { return 735 + static_cast<int>(key); }

  void Init() override;
  void Store() override;
  // The first checked key, 0 for none.
  unsigned CheckedKey() const;

 protected:
  CDiaSelectFunctionKey(const struct DialogTemplate* tmpl, FunctionKeyChoice& choice, bool local, QWidget* parent);
  virtual void OnKeyClicked() {}
  FunctionKeyChoice& choice_;

 private:
  DKeyContainer* Keys() const;
  bool local_;
};

class CDiaSelectLocalFunctionKey : public CDiaSelectFunctionKey {
 public:
  static constexpr int kTemplateId = 335;
  enum : int { kInsertKeyField = 784, kKeyFieldLabel = 791, kKeyFieldText = 528 };

  CDiaSelectLocalFunctionKey(FunctionKeyChoice& choice, QWidget* parent = nullptr);
  void Init() override;
  bool DoDataExchange(bool save) override;
  void Store() override;

  static int Run(DialogRequest& request);

 protected:
  void OnKeyClicked() override;

 private:
  bool KeyFieldOffered(unsigned key) const;
};

class CDiaSelectGlobalFunctionKey : public CDiaSelectFunctionKey {
 public:
  static constexpr int kTemplateId = 353;
  CDiaSelectGlobalFunctionKey(FunctionKeyChoice& choice, QWidget* parent = nullptr);
  static int Run(DialogRequest& request);
};

// Through the registry: the request's object is the target block.
class CDiaSelectDisplayIOForBlockReference : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 336;
  CDiaSelectDisplayIOForBlockReference(DBlock& block, QWidget* parent = nullptr);
  ~CDiaSelectDisplayIOForBlockReference() override;
  void Init() override;
  bool Validate() override;
  void Store() override;

  static int Run(DialogRequest& request);

 private:
  DBlock& block_;
  std::unique_ptr<IOSignalFieldGroup> group_;
};
