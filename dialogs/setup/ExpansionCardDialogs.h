#pragma once
// The settings of the expansion cards that have any: the memory card (400),
// the keyboard and LED card (515), the keyboard card (330) and the fieldbus
// card (325). Each works on a private copy of the card setup it is opened
// on; OK assigns the copy back, Cancel drops it.
//
// Through the dialog registry: the request's object is the card setup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CDiaGeneral.h"

class DSetupObject;
class DSetupCardMemory;
class DSetupCardXQ64E;
class DSetupCardXQ128E;
class DSetupCardPBDP;
class IOProperty;
class IOSignalFieldGroup;

// What the four card dialogs share: the copy, the signal rows, and the
// order of validation and store.
class CDiaExpansionCard : public CDiaGeneral {
 public:
  ~CDiaExpansionCard() override;

  void PreInitDialog() override { LoadAllFields(); }
  void Init() override;
  bool Validate() override;
  void Store() override;

 protected:
  // The controls of one signal: label, address edit, "I/O" button, name.
  struct SignalRow {
    int label, edit, button, name;
    IOProperty* signal;
  };
  // How much of the common sequence a card takes: the fieldbus card checks
  // its fields alone and is assigned back without being marked modified.
  enum class Checks { kFull, kFieldsOnly };

  CDiaExpansionCard(const DialogTemplate& tmpl, DSetupObject& live, std::unique_ptr<DSetupObject> copy,
                    Checks checks, QWidget* parent);
  DSetupObject& CopyObject() const { return *copy_; }
  void AddSignal(const SignalRow& row);

 private:
  void StoreIntoCopy();

  DSetupObject& live_;
  std::unique_ptr<DSetupObject> copy_;
  Checks checks_;
  std::vector<SignalRow> rows_;
  std::vector<std::unique_ptr<IOSignalFieldGroup>> groups_;
};

// "XQB MC": what the memory card is used for, its maker and its size.
class CDiaXQBMC : public CDiaExpansionCard {
 public:
  static constexpr int kTemplateId = 400;
  enum : int {
    kUseGroup = 969, kMemoryExpansion = 702, kBackup = 703,
    kManufacturerLabel = 970, kManufacturer = 892, kSizeLabel = 317, kSize = 971,
  };
  explicit CDiaXQBMC(DSetupCardMemory& card, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void Init() override;

  DSetupCardMemory& Copy() const { return card_; }

 private:
  DSetupCardMemory& card_;
  int32_t use_ = -1;
  std::string manufacturer_, size_;
};

// "XQB 64E": the first input of the keys and the first output of the LEDs.
class CDiaXQB64E : public CDiaExpansionCard {
 public:
  static constexpr int kTemplateId = 515;
  enum : int {
    kKeysLabel = 1333, kKeys = 1329, kKeysButton = 1332, kKeysName = 1337,
    kLedsLabel = 1334, kLeds = 908, kLedsButton = 1331, kLedsName = 1338,
  };
  explicit CDiaXQB64E(DSetupCardXQ64E& card, QWidget* parent = nullptr);

  DSetupCardXQ64E& Copy() const { return card_; }

 private:
  DSetupCardXQ64E& card_;
};

// "XQB 128E": the number of keys, the first input of the keys, and whether
// the terminal's own keys are read from the expansion keyboard too.
class CDiaXQB128E : public CDiaExpansionCard {
 public:
  static constexpr int kTemplateId = 330;
  enum : int {
    kKeysLabel = 702, kKeys = 703, kAllKeys = 706,
    kStartLabel = 701, kStart = 704, kStartButton = 705, kStartName = 528,
  };
  explicit CDiaXQB128E(DSetupCardXQ128E& card, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;
  void Init() override;

  DSetupCardXQ128E& Copy() const { return card_; }

 private:
  DSetupCardXQ128E& card_;
  uint32_t keys_ = 0;
  int32_t allKeys_ = 0;
};

// "XQB-PBDP Settings": the size of the fieldbus card's I/O area.
class CDiaXQBPBDPSettings : public CDiaExpansionCard {
 public:
  static constexpr int kTemplateId = 325;
  enum : int { kSizeLabel = 693, kSize = 528 };
  explicit CDiaXQBPBDPSettings(DSetupCardPBDP& card, QWidget* parent = nullptr);

  bool GetField(int index, FieldDesc& field) override;

  DSetupCardPBDP& Copy() const { return card_; }

 private:
  DSetupCardPBDP& card_;
  uint32_t size_ = 0;
};
