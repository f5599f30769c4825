#pragma once
// The bases of the codec classes: text objects (ObjectRecordCodec), graphic
// objects (HookedRecordCodec), setup parts (PlainRecordCodec) and
// communication ports (PortRecordCodec). All are described codecs; what
// differs between the kinds of object is here.

#include "codec/framework/CodeMap.h"
#include "codec/framework/DescribedCodec.h"

// Text objects: the codec is handed the object's row and column and writes
// them as fields of its entry (FieldKind::Row, FieldKind::Column); reading
// gives them back, and they are stored when the entry was read.
class ObjectRecordCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;
  bool Write(TransferFrame& frame, DBase& object) const override;
  bool Read(TransferFrame& frame, DBase& object) const override;
  virtual bool WriteObject(TransferFrame& frame, DBase& object, int row, int column) const;
  virtual bool ReadObject(TransferFrame& frame, DBase& object, int& row, int& column) const;
};

// Graphic objects: a new object's size for the model.
class HookedRecordCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;
  // Sets a new object's width and height for the model; nothing in the base.
  virtual void ApplyDefaultSize(DBase& object) const {}
};

// Setup parts: the base operations only.
class PlainRecordCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;
};

// Communication ports (properties Port, Baudrate, Parity, StopBits,
// DataBits): the shared checks, defaults and the codes of their choices.
class PortRecordCodec : public DescribedCodec {
 public:
  using DescribedCodec::DescribedCodec;

  // 7 or 8 data bits, else 1005.
  virtual int ValidateDataBits(const Property& dataBits) const;
  // 1 or 2 stop bits, else 1005.
  virtual int ValidateStopBits(const Property& stopBits) const;
  // A choice of 1 to 3, else 1005.
  virtual int ValidateChoice(const Property& choice) const;
  // Every baud rate (the port codecs check their own sets).
  virtual int ValidateBaudrate(const Property& baudrate) const { return 0; }
  // A second choice of 1 to 3, else 1005.
  virtual int ValidateSecondChoice(const Property& choice) const;
  // Port choice 1, 9600 baud, parity choice 1, 1 stop bit, 8 data bits.
  virtual void ApplyPortDefaults(DBase& port) const;
  // 1 for choice 2, else 0.
  virtual int FlagFromChoice(int64_t choice) const;
  // Choice 2 becomes terminal code 1, choice 3 code 0, any other 255.
  virtual int TerminalCodeFromChoice(int64_t choice) const;
  // Choice 2 for flag 1, else 1; answers the stored value.
  virtual int ChoiceFromFlag(int64_t flag, Property& choice) const;
  // Choice 3 for code 1, 2 for code 2, 1 for any other; answers the stored value.
  virtual int ChoiceFromCode(int64_t code, Property& choice) const;
  // Choice 3 for code 0, 2 for code 1, 1 for any other.
  virtual bool ChoiceFromTerminalCode(int64_t code, Property& choice) const;

  // The maps behind these operations.
  static const CodeMap kFlagMap;          // choice 2 <-> flag 1
  static const CodeMap kTerminalCodeMap;  // choice 2 <-> 1, 3 <-> 0
  static const CodeMap kChoiceOfCodeMap;  // code 1 -> choice 3, 2 -> 2
};
