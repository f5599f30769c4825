#pragma once
// Block Header: everything of a block that is not its objects (number,
// name, kind, the display, print and mail signals, recipients and
// attachment, password or security level, background block, cursor, width
// and screen size of a text block). On an existing block OK writes the
// header back, and a new number moves every reference to the block with
// it; without a block the dialog makes a new one with the first free
// number, which OK adds to the project and opens in its editor.
//
// Through the dialog registry: the request's object is the block (none for
// a new block); on OK a new block is handed back in objectOut.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/setup/BlockKindControls.h"
#include "ui/CDiaGeneral.h"
#include "ui/FieldDesc.h"

class DBase;
class DBlock;
class DKeyField;
class IOSignalFieldGroup;
class QListWidget;
struct DialogRequest;

class CDiaBlockHeader : public CDiaGeneral {
 public:
  static constexpr int kTemplateId = 123;
  enum : int {
    kNumber = 313, kName = 312, kPrReset = 310, kMailReset = 329, kRecipients = 984, kChooseRecipients = 890,
    kAttach = 1365, kAttachLabel = 319, kMailLabel = 318, kPassword = 223, kPasswordLabel = 311,
    kLevelLabel = 573, kLevels = 608, kLevelNames = 609, kPreload = 706, kPreloadNo = 528, kPreloadNames = 871,
    kCursorColorLabel = 334, kCursorColor = 889, kThicknessLabel = 335, kThickness = 315, kThicknessSpin = 1042,
    kStatus = 322, kFkeys = 220, kKeyfield = 221, kTemplateButton = 878,
  };
  // The signal groups in the order they are offered commands and checked:
  // label, edit, browse button, comment.
  struct SignalRow {
    int label, edit, browse, comment;
  };
  static constexpr std::array<SignalRow, 5> kSignals = {{
      {150, 159, 162, 141},  // display
      {152, 160, 134, 143},  // print
      {307, 303, 308, 309},  // completion
      {314, 304, 316, 317},  // send mail
      {326, 305, 327, 328},  // mail completion
  }};
  static constexpr uint32_t kHighestNumber = 999;
  static constexpr size_t kPasswordLength = 6;
  static constexpr size_t kAttachLength = 8;

  // block: the block to edit, or null for a new block.
  explicit CDiaBlockHeader(DBase* block, QWidget* parent = nullptr);
  ~CDiaBlockHeader() override;

  DBlock* GetBlock() const { return block_; }
  bool IsNewBlock() const { return newBlock_; }
  // The project's block made by OK on a new block (null before).
  DBase* GetCreatedBlock() const { return created_; }

  void PreInitDialog() override;
  void Init() override;
  bool DoDataExchange(bool save) override;
  bool Validate() override;
  void Store() override;
  void AfterStore() override;
  void OnOK() override;

  static int Run(DialogRequest& request);

 private:
  void OnGraphic();
  void OnText();
  void OnPreload();
  void OnPreloadNumber();
  void OnPreloadName();
  void OnStatus();
  void OnFkeys();
  void OnKeyfield();
  void OnChooseRecipients();
  void OnTemplate();
  void ApplyRules(bool graphic);
  void FillRecipients();
  void FillPreloadNames();
  bool MailAvailable() const;
  bool HidesPrintSignals() const;
  void Enable(int id, bool on);
  void Show(int id, bool on);

  DBlock* block_ = nullptr;
  std::unique_ptr<DBlock> ownBlock_;
  DKeyField* keyField_ = nullptr;
  std::unique_ptr<DKeyField> ownKeyField_;
  bool existing_ = false;
  bool newBlock_ = false;
  bool fromTemplate_ = false;
  bool openEditor_ = true;
  bool graphic_ = false;
  uint32_t startNumber_ = 0;
  int32_t savedScreenSize_ = 0;
  BlockTextScreen screen_;
  BlockKindControls kinds_;
  std::array<std::unique_ptr<IOSignalFieldGroup>, 5> groups_;

  uint32_t number_ = 0;
  std::string name_, password_, attach_, mailTo_, level_, levelName_, preloadNo_;
  int32_t prReset_ = 0, mailReset_ = 0;
  uint32_t statusWord_ = 0, thickness_ = 0;
  WordPair cursorColor_;
  DBase* created_ = nullptr;
};
