#pragma once
// The terminal front around a block's screen, answered from the current
// project: its LEDs, the block's own and the project's function keys and
// its blocks; a double click on an LED or key goes to where it is edited.

#include "terminal/models/panels/FrontPanel.h"

class DBlock;
class QWidget;

class ProjectPanelHost : public FrontPanelHost {
 public:
  // The block whose local keys the panel shows (null: none).
  explicit ProjectPanelHost(DBlock* block = nullptr) : block_(block) {}
  void SetBlock(DBlock* block) { block_ = block; }

  std::optional<std::string> FindLED(int led) override;
  std::optional<KeyInfo> FindLocalKey(int key) override;
  std::optional<KeyInfo> FindGlobalKey(int key) override;
  std::optional<BlockInfo> FindBlock(uint32_t number) override;
  // No key of these panels stands on the screen itself.
  bool IsOnScreenKey(int) override { return false; }

  void OpenLED(int led) override;
  void CreateLED(int led) override;
  void OpenLocalKey(int key) override;
  void OpenGlobalKey(int key) override;
  void CreateGlobalKey(int key) override;
  void OpenTextStrip(int number) override;
  // The question what to edit (dialog 376); without it the global key.
  KeyChoice ChooseKeyEditor(int key, bool offerTextStrip) override;

  static constexpr int kChooseKeyDialog = 376;
  static constexpr int kTextStripDialog = 377;

 private:
  DBlock* block_;
};
