#include "tests/support/RecordingFrame.h"

#include <memory>

namespace {

// A frame of a given variant that builds the bytes of a record to load.
class RecordBuilder : public TransferFrame {
 public:
  explicit RecordBuilder(const FrameVariant& variant) : TransferFrame(variant) {}
};

}  // namespace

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
  channel_ = channel.get();
  channel->SetResponder([this](MemoryIO& io, const std::vector<uint8_t>& written) { OnWrite(io, written); });
  SetIO(std::move(channel));
  SetTimeout(0);
}

void RecordingFrame::SetMaxFrame(int maxFrame) {
  variant_.maxFrame = maxFrame;
  SetVariant(variant_);
}

void RecordingFrame::ScriptAnswers(std::initializer_list<Answer> answers) {
  script_.assign(answers.begin(), answers.end());
}

void RecordingFrame::OnWrite(MemoryIO& io, const std::vector<uint8_t>& written) {
  if (written.empty() || written[0] != kStx) return;
  Record record;
  record.kind = GetSendKind();
  record.number = GetRecordNumber(RecordSide::Send);
  record.body.assign(reinterpret_cast<const char*>(GetSendBody()), static_cast<size_t>(GetWritePosition()));
  records_.push_back(std::move(record));

  Answer answer = Answer::Ack;
  if (!script_.empty()) {
    answer = script_.front();
    script_.pop_front();
  }
  static const uint8_t kAckFrame[] = {kAck, '0', '1', '6', '7', kEtx};
  static const uint8_t kNakFrame[] = {kNak, '0', '1', '7', '6', kEtx};
  if (answer == Answer::Ack) io.Feed(kAckFrame, sizeof kAckFrame);
  if (answer == Answer::Nak) io.Feed(kNakFrame, sizeof kNakFrame);
}

bool RecordingFrame::LoadRecord(int32_t kind, std::string_view body, int32_t number) {
  RecordBuilder builder(variant_);
  builder.BeginRecord(kind);
  builder.SetRecordNumber(number);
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
