/*
 * Plays the terminal's side of a transfer while the real frame code does the sending. Each write
 * reaches OnWrite, which sorts it into end of transmission, record frame or image block, notes it
 * and feeds the reply into the same channel. Record frames use up the script one answer at a time,
 * while image blocks get computed replies and leave the script alone. LoadRecord bypasses the
 * channel and fills the receive buffer directly.
 */
#include "tests/support/RecordingFrame.h"

#include <algorithm>
#include <memory>

#include "support/TerminalSimulator.h"

namespace {

// A frame of a given variant that builds the bytes of a record to load.
class RecordBuilder : public TransferFrame {
 public:
  explicit RecordBuilder(const FrameVariant& variant) : TransferFrame(variant) {}
};

}  // namespace

// Empty fields between separators are kept, and text after the last separator becomes a final
// field. An empty body gives no fields.
std::vector<std::string> RecordingFrame::Record::Fields() const {
  std::vector<std::string> fields;
  std::string field;
  for (char c : body) {
    if (static_cast<uint8_t>(c) == TransferFrame::kFieldSeparator) {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

RecordingFrame::RecordingFrame(FrameVariantId variant) : variant_(GetFrameVariant(variant)) {
  SetVariant(variant_);
  auto channel = std::make_unique<MemoryIO>();
  // The raw pointer is taken before the move below hands the channel to the frame, which owns it
  // from then on.
  channel_ = channel.get();
  channel->SetResponder([this](MemoryIO& io, const std::vector<uint8_t>& written) { OnWrite(io, written); });
  SetIO(std::move(channel));
  SetTimeout(0);
}

void RecordingFrame::SetMaxFrame(int maxFrame) {
  // Changing the stored copy as well matters because ScriptRecord and LoadRecord build their
  // frames from it.
  variant_.maxFrame = maxFrame;
  SetVariant(variant_);
}

void RecordingFrame::ScriptAnswers(std::initializer_list<Answer> answers) {
  script_.clear();
  // Answer::Record given this way carries no bytes, so it feeds nothing; ScriptRecord queues one
  // with its frame.
  for (Answer a : answers) script_.push_back({a, {}});
}

void RecordingFrame::AppendAnswers(std::initializer_list<Answer> answers) {
  for (Answer a : answers) script_.push_back({a, {}});
}

void RecordingFrame::ScriptRecord(int32_t kind, std::string_view body) {
  // A separate frame builds the bytes, so the send buffer that OnWrite compares against stays
  // untouched.
  RecordBuilder builder(variant_);
  builder.BeginRecord(kind);
  if (!body.empty()) builder.WriteBytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  builder.BuildFrame();
  script_.push_back({Answer::Record, std::string(reinterpret_cast<const char*>(builder.GetSendFrame()),
                                                 builder.GetSendFrameLength())});
}

std::vector<std::string> RecordingFrame::KindNames() const {
  std::vector<std::string> names;
  for (const Record& r : records_)
    names.push_back(r.kind == RecordKind::EOT ? "EOT" : r.kind ? GetKindName(r.kind) : "raw");
  return names;
}

void RecordingFrame::AnswerImageBlock(MemoryIO& io, const std::vector<uint8_t>& written) {
  Record record;
  record.raw.assign(written.begin(), written.end());
  records_.push_back(std::move(record));
  // A binary block has five bytes before its data and three after it, with the data length in byte
  // 4: 16 data bytes make 24 in all. The size test comes first so that byte 4 exists when it is
  // read.
  const bool binary = written.size() >= 8 && written.size() == static_cast<size_t>(written[4]) + 8u;
  if (!binary) {
    // A raw frame of a text image: an answer frame.
    static const uint8_t kAckFrame[] = {kAck, '0', '1', '6', '7', kEtx};
    io.Feed(kAckFrame, sizeof kAckFrame);
    return;
  }
  const uint32_t address = (uint32_t{written[1]} << 16) | (uint32_t{written[2]} << 8) | written[3];
  std::vector<uint8_t> answer{kAck};
  if (address == 0xFFFFFF) {
    // The XOR flips the lowest bit of both bytes, so 0x1234 is sent as 0x1335 and can't match.
    const uint16_t crc = corruptImageCrc ? static_cast<uint16_t>(imageCrc_ ^ 0x0101) : imageCrc_;
    answer.push_back(static_cast<uint8_t>(crc >> 8));
    answer.push_back(static_cast<uint8_t>(crc));
    // The next image starts its sum from zero again.
    imageCrc_ = 0;
  } else {
    imageCrc_ = TerminalSimulator::Crc16Arc(
        imageCrc_, std::string(reinterpret_cast<const char*>(written.data() + 5), written[4]));
  }
  io.Feed(answer.data(), answer.size());
}

void RecordingFrame::OnWrite(MemoryIO& io, const std::vector<uint8_t>& written) {
  if (!written.empty() && written[0] == kEot) {
    Record eot;
    eot.kind = RecordKind::EOT;
    records_.push_back(std::move(eot));
    return;
  }
  // Writes that don't start with STX are neither recorded nor answered.
  if (written.empty() || written[0] != kStx) return;
  // Image blocks start with STX too, so a record frame is told by being identical to the send
  // buffer. Comparing sizes first keeps std::equal inside that buffer.
  if (written.size() != GetSendFrameLength() ||
      !std::equal(written.begin(), written.end(), GetSendFrame())) {
    AnswerImageBlock(io, written);
    return;
  }
  Record record;
  record.kind = GetSendKind();
  record.number = GetRecordNumber(RecordSide::Send);
  record.body.assign(reinterpret_cast<const char*>(GetSendBody()), static_cast<size_t>(GetWritePosition()));
  records_.push_back(std::move(record));

  // A default entry means Ack, which is what an exhausted script gives. Silent matches none of the
  // tests below and feeds nothing.
  Scripted next;
  if (!script_.empty()) {
    next = script_.front();
    script_.pop_front();
  }
  const Answer answer = next.answer;
  if (answer == Answer::Record) io.Feed(next.frame);
  static const uint8_t kAckFrame[] = {kAck, '0', '1', '6', '7', kEtx};
  static const uint8_t kNakFrame[] = {kNak, '0', '1', '7', '6', kEtx};
  if (answer == Answer::Ack) io.Feed(kAckFrame, sizeof kAckFrame);
  if (answer == Answer::Nak) io.Feed(kNakFrame, sizeof kNakFrame);
}

bool RecordingFrame::LoadRecord(int32_t kind, std::string_view body, int32_t number) {
  RecordBuilder builder(variant_);
  builder.BeginRecord(kind);
  builder.SetRecordNumber(number);
  // A body that doesn't fit returns before the receive buffer is replaced.
  if (!body.empty() && !builder.WriteBytes(reinterpret_cast<const uint8_t*>(body.data()), body.size()))
    return false;
  builder.BuildFrame();
  LoadReceiveBuffer(builder.GetSendFrame(), builder.GetSendFrameLength());
  return ParseFrame();
}

std::string RecordingFrame::Body(std::initializer_list<std::string_view> fields) {
  std::string body;
  for (std::string_view f : fields) {
    body.append(f);
    body += static_cast<char>(kFieldSeparator);
  }
  return body;
}
