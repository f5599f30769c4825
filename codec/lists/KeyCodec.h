#pragma once
// The function key codecs: one key as an entry of the FK and EK records and
// of the block records, and the key rules of each terminal generation (the
// actions a model offers, the key numbers, the properties it uses).
//
// Every codec class is a CodecDescription; what the key entry needs beyond
// the described rules is the variant's KeyVariant (family data).

#include <cstdint>
#include <string>
#include <string_view>

#include "codec/framework/DescribedCodec.h"
#include "codec/framework/MnemonicMatcher.h"
#include "model/contents/Key.h"

// The fields of a key entry after its number and action text.
struct KeyEntryForm {
  bool securityLevel = false;    // B-E: the security level follows the action
  bool eventInAction = false;    // C, D: an I/O key's text carries ";" and the event code
  bool valueInAction = false;    // D: and for grouped and analog events ";" and the value
  bool eventCodeField = false;   // E: the event code as a field of its own
};

struct KeyVariant {
  KeyEntryForm form;
  // Actions 1-33 as bits (bit n for action n), then those refused on touch
  // and on second-brand models.
  uint64_t actions = 0;
  uint64_t notOnTouch = 0;
  uint64_t notOnSecondBrand = 0;
  bool usesBlockNo = false;
  bool usesValue = false;       // Value and IOEventType
  bool usesEventValue = false;
  bool analogSignals = false;   // the I/O check is only the reference check
  int highestEventType = 0;     // 0: every event type; else 1..highest
  bool fixedKeys = false;       // keys 14-18 have fixed actions by default
};

class KeyCodec : public DescribedCodec, public KeyNumberDefaults {
 public:
  using DescribedCodec::DescribedCodec;

  const KeyVariant& Variant() const { return GetFamily<KeyVariant>(); }

  bool Write(TransferFrame& frame, DBase& key) const override { return WriteEntry(frame, key); }
  bool Read(TransferFrame& frame, DBase& key) const override { return ReadEntry(frame, key); }
  int ValidateObject(DBase& key, Property** failing) const override;

  bool WriteEntry(TransferFrame& frame, DBase& key) const;
  bool ReadEntry(TransferFrame& frame, DBase& key) const;
  // The defaults of a key of that number (keys 14-18 of some models have
  // fixed actions).
  void SetDefaultsForNumber(uint32_t number, DBase& key) const override;

  // Whether the model offers the action.
  bool OffersAction(int action) const;
  // The action text of a key (the address of an I/O key, "BL" and the block,
  // the mnemonic with its value where the model uses one).
  std::string ActionText(DBase& key) const;
  // Sets Type (and Value, where used) from a received action text; answers
  // the action.
  int MnemonicToAction(std::string_view text, DBase& key) const;

  static int EventTypeToCode(int64_t eventType);
  static int CodeToEventType(int64_t code);
};

// One row of the action table.
using KeyAction = MnemonicAction;
// In the order a received text is tested.
extern const KeyAction kKeyActions[33];
