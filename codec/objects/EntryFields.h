#pragma once
// What the object entries of these codecs share: a new object of the class
// as the codec's own model makes it (the reference of the entries that send
// unchanged values as empty fields and of the sparse sizes), a writer of
// such entries, and a reader that stores a field only when it was not empty
// and tells whether every field was there.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "codec/RecordCodec.h"
#include "comm/TransferFrame.h"
#include "model/core/DBase.h"

class TerminalModel;

namespace controlcodecs {

// Defaults that are numbers (choices are set by value, not by keyword) and
// defaults that the model gives.
template <int N>
int Fixed(const TerminalModel&) {
  return N;
}
int DefaultBgColor(const TerminalModel& model);
int DefaultFgColor(const TerminalModel& model);

// A new object of the type with this codec's defaults; null for a type
// without a factory.
std::unique_ptr<DBase> MakeReference(const RecordCodec& codec, int typeId);

// Whether the property of the keyword has the same value in both objects
// (addresses as the driver compares them); true when either lacks it.
bool SameValue(const DBase& object, const DBase* reference, const char* key);

// One term of a sparse record size: what a property adds when it differs
// from the reference's.
enum class Cost : uint8_t {
  Bytes,       // `bytes`
  Coordinate,  // the model's coordinate size + `bytes`
  IOReference, // the model's I/O reference size + `bytes`
  Color,       // the model's colour size + `bytes`
  TextLength,  // the text's length + `bytes`
};
struct SparseTerm {
  const char* key;
  Cost cost = Cost::Bytes;
  int bytes = 0;
  // Whether the term counts on this model; null: always.
  bool (*counted)(const RecordCodec& codec) = nullptr;
};
// `start`, the terms of the properties that differ from a reference object
// of the type, the model's object header and type sizes and 1.
int SparseSize(const RecordCodec& codec, const DBase& object, int typeId, int start,
               std::span<const SparseTerm> terms);
// The model has security-level rules.
bool HasSecurityLevels(const RecordCodec& codec);
bool HasColors(const RecordCodec& codec);

// Writes the fields of an entry; a field whose property equals the
// reference's is sent as an empty field. Every call answers false once a
// field did not fit, and so does every later one.
class DefaultEmptyWriter {
 public:
  DefaultEmptyWriter(TransferFrame& frame, const DBase& object, const DBase* reference)
      : frame_(frame), object_(object), reference_(reference) {}

  // The field of the keyword: empty when unchanged, else what `write` writes.
  template <class Write>
  bool Field(const char* key, Write write) {
    if (!ok_) return false;
    ok_ = SameValue(object_, reference_, key) ? frame_.WriteSeparator() : write(frame_);
    return ok_;
  }
  // A field of a value that is not a property of its own (an edge).
  template <class Write>
  bool FieldIf(bool unchanged, Write write) {
    if (!ok_) return false;
    ok_ = unchanged ? frame_.WriteSeparator() : write(frame_);
    return ok_;
  }
  // A field the terminal takes empty.
  bool Empty() { return ok_ = ok_ && frame_.WriteSeparator(); }
  bool Ok() const { return ok_; }

 private:
  TransferFrame& frame_;
  const DBase& object_;
  const DBase* reference_;
  bool ok_ = true;
};

// Reads the fields of an entry in order. Each reader hands a field that was
// not empty to its store; Complete tells whether every field was there
// (empty ones included).
class StoringReader {
 public:
  explicit StoringReader(TransferFrame& frame) : frame_(frame) {}

  template <class Store>
  void Number(Store store) {
    Field<int32_t>(&TransferFrame::ReadLong, [&](int32_t v) { store(static_cast<int64_t>(v)); });
  }
  template <class Store>
  void Unsigned(Store store) {
    Field<uint32_t>(&TransferFrame::ReadDword, [&](uint32_t v) { store(static_cast<int64_t>(v)); });
  }
  template <class Store>
  void Text(Store store) {
    Field<std::string>(&TransferFrame::ReadText, store);
  }
  bool Complete() const { return complete_; }

 private:
  template <class T, class Store>
  void Field(bool (TransferFrame::*read)(T&), Store store) {
    T value{};
    if (!(frame_.*read)(value)) {
      complete_ = false;
      return;
    }
    if (!frame_.LastFieldEmpty()) store(value);
  }

  TransferFrame& frame_;
  bool complete_ = true;
};

}  // namespace controlcodecs
