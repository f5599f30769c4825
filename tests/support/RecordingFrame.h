#pragma once
// The transfer frame of the codec tests: a real TransferFrame over an
// in-memory channel that captures every record frame it sends, answers each
// with a scripted answer (ACK unless the script says otherwise), can have a
// smaller room than its variant, and loads records for the readers to read.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "comm/MemoryIO.h"
#include "comm/TransferFrame.h"

class RecordingFrame : public TransferFrame {
 public:
  enum class Answer { Ack, Nak, Silent, Record };

  // One record frame as it was sent; a write that is no record frame (a
  // driver image block or raw frame) has kind 0 and its bytes in `raw`.
  struct Record {
    int32_t kind = 0;
    int32_t number = 0;
    std::string body;
    std::string raw;
    // The body's fields (split at the separator; list bytes and markers
    // stay inside the field they end).
    std::vector<std::string> Fields() const;
  };

  explicit RecordingFrame(FrameVariantId variant = FrameVariantId::Large);

  // The largest frame in bytes; the room of a record follows from it.
  void SetMaxFrame(int maxFrame);
  // The answers to the next sends, in order; after them every send is
  // acknowledged. A silent answer times out at once (time-out 0).
  void ScriptAnswers(std::initializer_list<Answer> answers);
  // More answers after the ones scripted so far.
  void AppendAnswers(std::initializer_list<Answer> answers);
  // The next scripted answer is a data record of this kind and body.
  void ScriptRecord(int32_t kind, std::string_view body);
  // The two-letter names of the records sent, in order ("EOT" for the end
  // of transmission, "raw" for image blocks).
  std::vector<std::string> KindNames() const;
  // The loader answers a wrong CRC after the end block.
  bool corruptImageCrc = false;

  // Every record frame sent, retries included, in order.
  const std::vector<Record>& GetRecords() const { return records_; }
  void ClearRecords() { records_.clear(); }
  MemoryIO& GetChannel() { return *channel_; }

  // Puts a record into the receive side: the readers read its body next.
  bool LoadRecord(int32_t kind, std::string_view body, int32_t number = 0);
  bool LoadRecord(const Record& record) { return LoadRecord(record.kind, record.body, record.number); }

  // A body made of fields, each followed by the separator.
  static std::string Body(std::initializer_list<std::string_view> fields);

 private:
  void OnWrite(MemoryIO& io, const std::vector<uint8_t>& written);

  struct Scripted {
    Answer answer = Answer::Ack;
    std::string frame;  // Answer::Record: the bytes of the record
  };
  // The loader's answers: one byte per image block, and after the end
  // block the CRC of every block's data (high byte first).
  void AnswerImageBlock(MemoryIO& io, const std::vector<uint8_t>& written);

  FrameVariant variant_;
  MemoryIO* channel_ = nullptr;
  std::deque<Scripted> script_;
  uint16_t imageCrc_ = 0;
  std::vector<Record> records_;
};
