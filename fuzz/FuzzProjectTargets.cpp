// The project's own readers: the two project file kinds, the old text
// project, and the records a terminal sends when the project is received
// from it. What opens is the user's project from then on: it must save,
// open and save again to the same bytes.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "comm/MemoryIO.h"
#include "comm/TransferFrame.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/FuzzTargets.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "model/project/ProjectFile.h"
#include "platform/Clock.h"
#include "platform/FileException.h"
#include "support/GeneratedProject.h"
#include "support/TerminalSimulator.h"
#include "terminal/models/TerminalModel.h"

namespace fuzz {

namespace {

constexpr const char* kImportExportLine = "; Velodan import/export file, format 2\n";
constexpr const char* kOldTextLine = "; Velodan Project file\n";

void OpenAndRoundTrip(const std::string& bytes) {
  std::unique_ptr<DProject> project;
  try {
    project = OpenProjectBytes(bytes, "fuzz");
  } catch (const FileException&) {
  } catch (const UserAbortException&) {
  }
  if (!project) return;
  ExpectProjectRoundTrips(*project);
  RunProjectTestAndPrintout(*project);
}

// Bytes as a file of one kind: another kind's bytes get its first line.
std::string AsKind(const std::string& input, ProjectFileKind kind, const char* firstLine) {
  const auto* data = reinterpret_cast<const uint8_t*>(input.data());
  return DetectProjectFileKind(data, input.size()) == kind ? input : firstLine + input;
}

// A project filled from generated values of each seed terminal type.
template <class Make>
Seeds ProjectSeeds(Make make) {
  Seeds seeds;
  for (int type : SeedTypes()) {
    std::unique_ptr<DProject> project = NewProject(type);
    if (!project || testsupport::FillProject(*project, static_cast<uint32_t>(type)) < 0) continue;
    std::string bytes = make(*project);
    if (!bytes.empty()) seeds.push_back({"filled-" + std::to_string(type), std::move(bytes)});
  }
  return seeds;
}

// ---- the project files ----

void RunProjectArchive(const std::string& input) {
  const auto* data = reinterpret_cast<const uint8_t*>(input.data());
  if (DetectProjectFileKind(data, input.size()) != ProjectFileKind::Binary) return;
  OpenAndRoundTrip(input);
}

void RunProjectText(const std::string& input) {
  OpenAndRoundTrip(AsKind(input, ProjectFileKind::ImportExport, kImportExportLine));
}

void RunOldTextProject(const std::string& input) {
  OpenAndRoundTrip(AsKind(input, ProjectFileKind::OldText, kOldTextLine));
}

Seeds ProjectArchiveSeeds() {
  return ProjectSeeds([](DProject& p) { return BinaryBytes(p); });
}

Seeds ProjectTextSeeds() {
  return ProjectSeeds([](DProject& p) { return TextBytes(p); });
}

// An old text project of each seed terminal's name with a block, the lists,
// the setup and data-log sections and the document header.
Seeds OldTextProjectSeeds() {
  Seeds seeds;
  TerminalListEntry entry;
  for (int i = 0; GetTerminalListEntry(i, entry); ++i)
    if (std::find(SeedTypes().begin(), SeedTypes().end(), entry.typeNumber) != SeedTypes().end())
      seeds.push_back({"old-" + std::to_string(entry.typeNumber),
                     std::string(kOldTextLine) +
                         "[Project]\nProjectName=Demo\nVintaName=names.vin\nQOVType=" + entry.name +
                         "\nPLCType=OLDPLC\nSize=1200\nCreatedBy=Anna\nCreateDate=1997-05-04\nQOVVersion=3.1\n"
                         "[TextBlock]\nBlockNo=3\nBlockName=Start\n[[Text]]\nText=\nHello\n\\e\n"
                         "[TextBlock]\nBlockNo=4\nBlockName=Level\n[[Text]]\nText=\nLevel <M5> %\n\\e\n"
                         "[Alarms]\n[[Alarm]]\nIO=M5\nText=Overheat\n[[Alarm]]\nIO=M6\nText=Low level\n"
                         "[TimeChannels]\n[[TimeChannel]]\nIO=M7\nText=Night\n"
                         "[FunctionKeys]\n[[Key]]\nKeyName=F2\nIO=M20\n"
                         "[LEDs]\n[[LED]]\nNo=4\nIO=M4\n"
                         "[Setup]\nDateFormat=YY-MM-DD\n[Datalog]\nLogSize=12\n[Header]\nDrawNo=D-42\n"});
  return seeds;
}

// ---- the received project ----
//
// The input is what the terminal sends after the project was asked of it:
// its first byte chooses the terminal type, the rest is records, each the
// two letters of its kind, its record number in four digits (0 opens a
// block, the records that continue it count on) and its body, ended by ETX
// (which no body holds).
// A terminal in memory plays the other side: it answers the identity query
// with the terminal's name, acknowledges what the program sends, and after
// the request for its project sends the records, each once the one before
// was acknowledged (again after a refusal), and the end of transmission.

constexpr size_t kMostRecords = 4000;
constexpr size_t kRecordHead = 6;

class MemoryTerminal {
 public:
  MemoryTerminal(TransferFrame& frame, std::string name, int recordNumberWidth)
      : frame_(frame), name_(std::move(name)), builder_(recordNumberWidth),
        numberLimit_(recordNumberWidth == 2 ? 100 : 10000) {}

  void Add(const std::string& kind, int number, const std::string& body) {
    outgoing_.push_back(builder_.BuildRecord(kind, number % numberLimit_, body.substr(0, 999)));
  }

  void OnWrite(MemoryIO& io, const std::vector<uint8_t>& written) {
    if (written.empty()) return;
    if (written[0] == TransferFrame::kAck && playing_) {
      ++next_;
      SendNext(io);
      return;
    }
    if (written[0] == TransferFrame::kNak && playing_) {
      // A refused record comes again, a few times at most.
      if (++refusals_ > 3) ++next_;
      SendNext(io);
      return;
    }
    if (written[0] != TransferFrame::kStx || written.size() != frame_.GetSendFrameLength() ||
        !std::equal(written.begin(), written.end(), frame_.GetSendFrame()))
      return;
    switch (frame_.GetSendKind()) {
      case RecordKind::VQ:
        io.Feed(builder_.BuildRecord("VQ", 0, name_ + "\n4.00.01\n"));
        return;
      case RecordKind::JV:
        io.Feed(kAckFrame, sizeof kAckFrame);
        playing_ = true;
        SendNext(io);
        return;
      default:
        io.Feed(kAckFrame, sizeof kAckFrame);
    }
  }

 private:
  void SendNext(MemoryIO& io) {
    if (next_ < outgoing_.size()) {
      io.Feed(outgoing_[next_]);
    } else if (next_ == outgoing_.size()) {
      static const uint8_t kEotFrame[] = {TransferFrame::kEot, '0', '1', '6', '5', TransferFrame::kEtx};
      io.Feed(kEotFrame, sizeof kEotFrame);
      playing_ = false;
    }
  }

  static constexpr uint8_t kAckFrame[] = {TransferFrame::kAck, '0', '1', '6', '7', TransferFrame::kEtx};
  TransferFrame& frame_;
  std::string name_;
  TerminalSimulator builder_;
  int numberLimit_;
  std::vector<std::string> outgoing_;
  size_t next_ = 0;
  int refusals_ = 0;
  bool playing_ = false;
};

// The frame of the project's terminal over a channel in memory whose other
// end is the terminal; null when the terminal transfers nothing.
struct MemoryLine {
  std::unique_ptr<TransferFrame> frame;
  std::unique_ptr<MemoryTerminal> terminal;
};

MemoryLine OpenMemoryLine(DProject& project) {
  MemoryLine line;
  TerminalModel* model = project.GetTerminal();
  if (!model) return line;
  line.frame = model->CreateTransferFrame();
  if (!line.frame) return line;
  line.terminal = std::make_unique<MemoryTerminal>(*line.frame, model->GetFullName(),
                                                   line.frame->GetRecordNumberWidth());
  auto channel = std::make_unique<MemoryIO>();
  // Everything the terminal sends is there at once: a frame that lacks
  // bytes never gets them, so no read waits for more.
  channel->SetInterCharTimeout(0);
  MemoryTerminal* terminal = line.terminal.get();
  channel->SetResponder([terminal](MemoryIO& io, const std::vector<uint8_t>& written) { terminal->OnWrite(io, written); });
  line.frame->SetIO(std::move(channel));
  line.frame->SetTimeout(0);
  project.PrepareTransfer(nullptr, *line.frame);
  return line;
}

void RunReceivedRecords(const std::string& input) {
  if (input.empty()) return;
  // The line's waits (a refusal's retries, a silent terminal) pass on a
  // clock of the target's own at once: the terminal in memory has sent
  // everything it will before any wait begins.
  ManualClock clock;
  Clock::Install(&clock);
  struct Restore {
    ~Restore() { Clock::Install(nullptr); }
  } restore;
  std::unique_ptr<DProject> project = NewProject(TypeFromByte(static_cast<uint8_t>(input[0])));
  if (!project) return;
  CurrentProjectScope current(project.get());
  MemoryLine line = OpenMemoryLine(*project);
  if (!line.frame) return;
  size_t at = 1, records = 0;
  while (at + kRecordHead <= input.size() && records++ < kMostRecords) {
    size_t end = input.find(static_cast<char>(TransferFrame::kEtx), at + kRecordHead);
    if (end == std::string::npos) end = input.size();
    int number = 0;
    for (size_t i = at + 2; i < at + kRecordHead; ++i)
      number = number * 10 + (input[i] >= '0' && input[i] <= '9' ? input[i] - '0' : 0);
    std::string body = input.substr(at + kRecordHead, end - at - kRecordHead);
    // A frame ends at its first NUL: the terminal sends none.
    body.erase(std::remove(body.begin(), body.end(), '\0'), body.end());
    line.terminal->Add(input.substr(at, 2), number, body);
    at = end + 1;
  }
  const std::string before = BinaryBytes(*project);
  TransferOptions options;
  const bool received = project->TransferFromTerminal(*line.frame, options);
  // A receive that fails leaves the project as it was. (The test driver
  // keeps one configuration for all its handles, where a driver library
  // keeps one per handle: the project's driver gets its own back.)
  if (!received) {
    if (ProjectServices* services = project->GetServices()) services->ApplyDriverConfig();
    ExpectSameBytes(before, BinaryBytes(*project), "a failed receive");
    return;
  }
  ExpectProjectRoundTrips(*project);
  RunProjectTestAndPrintout(*project);
}

// The records a project of each seed terminal type sends, filled from
// generated values, as the terminal keeps them (from the complete send's
// opening on, the deletes apart), behind the project information.
Seeds ReceivedRecordsSeeds() {
  Seeds seeds;
  const std::vector<int>& types = TerminalTypes();
  for (size_t t = 0; t < types.size(); ++t) {
    if (std::find(SeedTypes().begin(), SeedTypes().end(), types[t]) == SeedTypes().end()) continue;
    {
      std::unique_ptr<DProject> project = NewProject(types[t]);
      if (!project) continue;
      testsupport::FillProject(*project, static_cast<uint32_t>(types[t]));
      CurrentProjectScope current(project.get());
      TerminalModel* model = project->GetTerminal();
      std::unique_ptr<TransferFrame> frame = model ? model->CreateTransferFrame() : nullptr;
      if (!frame) continue;
      std::string seed(1, static_cast<char>(t));
      seed += "PR00001000\n0\n0\n0\n0\n\x03";
      bool keeping = false;
      auto channel = std::make_unique<MemoryIO>();
      TransferFrame* sender = frame.get();
      const std::string name = model->GetFullName();
      channel->SetResponder([&, sender](MemoryIO& io, const std::vector<uint8_t>& written) {
        static const uint8_t kAckFrame[] = {TransferFrame::kAck, '0', '1', '6', '7', TransferFrame::kEtx};
        if (written.empty() || written[0] != TransferFrame::kStx || written.size() != sender->GetSendFrameLength())
          return;
        const int32_t kind = sender->GetSendKind();
        if (kind == RecordKind::VQ) {
          io.Feed(TerminalSimulator(sender->GetRecordNumberWidth()).BuildRecord("VQ", 0, name + "\n4.00.01\n"));
          return;
        }
        if (kind == RecordKind::PM) keeping = true;
        if (keeping && kind != RecordKind::ET && kind != RecordKind::ER && kind != RecordKind::PM) {
          char number[8];
          std::snprintf(number, sizeof number, "%04d", sender->GetRecordNumber(TransferFrame::RecordSide::Send) % 10000);
          seed += TransferFrame::GetKindName(kind) + number;
          seed.append(reinterpret_cast<const char*>(sender->GetSendBody()),
                      static_cast<size_t>(sender->GetWritePosition()));
          seed += '\x03';
        }
        io.Feed(kAckFrame, sizeof kAckFrame);
      });
      frame->SetIO(std::move(channel));
      frame->SetTimeout(0);
      project->PrepareTransfer(nullptr, *frame);
      TransferOptions options;
      if (project->TransferToTerminal(*frame, options))
        seeds.push_back({"filled-" + std::to_string(types[t]), seed});
    }
  }
  return seeds;
}

}  // namespace

std::vector<Target> ProjectTargets() {
  return {
      {"project_archive", &RunProjectArchive, &ProjectArchiveSeeds},
      {"project_text", &RunProjectText, &ProjectTextSeeds},
      {"old_text_project", &RunOldTextProject, &OldTextProjectSeeds},
      {"received_records", &RunReceivedRecords, &ReceivedRecordsSeeds},
  };
}

}  // namespace fuzz
