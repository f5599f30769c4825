// The "TextBlock" section of the old text project file: the block's keys,
// its function keys, its fields (each read by its own class and kept under
// its reference number) and its text, in which "#" and up to five digits
// place the field of that number.

#include <map>
#include <memory>

#include "model/blocks/DTextBlock.h"
#include "model/blocks/LegacyProjectReader.h"
#include "model/blocks/text/DTxFields.h"
#include "model/blocks/text/DTxStaticText.h"
#include "model/contents/KeyContainer.h"
#include "platform/CRuntime.h"

namespace {

enum LegacyKey {
  kSection = 0,
  kBlockNo,
  kBlockName,
  kDisplayIO,
  kPrinterIO,
  kBlockType,
  kDummyField,
  kComplIO,
  kComplIOReset,
  kStatusWord,
  kPassword,
  kTxtFKeys,
  kText,
  kAnalog,
  kBarGraph,
  kDigital,
  kJump,
  kChoice,
  kAsciiNum,
  kDateTime,
  kString,
};

constexpr KeywordRow kKeys[] = {
    {"TextBlock", kSection}, {"BlockNo", kBlockNo},     {"BlockName", kBlockName},   {"DisplayIO", kDisplayIO},
    {"PrinterIO", kPrinterIO}, {"BlockType", kBlockType}, {"DummyField", kDummyField}, {"ComplIO", kComplIO},
    {"ComplIOReset", kComplIOReset}, {"StatusWord", kStatusWord}, {"Password", kPassword},
    {"TxtFKeys", kTxtFKeys}, {"Text", kText},           {"Analog", kAnalog},         {"Bar graph", kBarGraph},
    {"Digital", kDigital},   {"Jump", kJump},           {"Choice", kChoice},         {"ASCIINum", kAsciiNum},
    {"Date/Time", kDateTime}, {"String", kString},
};

std::unique_ptr<DTxObject> MakeField(int id) {
  switch (id) {
    case kAnalog: return std::make_unique<DTxAnaNumeric>();
    case kBarGraph: return std::make_unique<DTxAnaBar>();
    case kDigital: return std::make_unique<DTxDigText>();
    case kJump: return std::make_unique<DTxJump>();
    case kChoice: return std::make_unique<DTxMultipleChoice>();
    case kDateTime: return std::make_unique<DTxDateTime>();
    case kString: return std::make_unique<DTxText>();
    default: return nullptr;
  }
}

// "\\" stands for a backslash and "\r" for a carriage return; a backslash
// before any other character is dropped.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
    } else if (i + 1 < text.size()) {
      char next = text[++i];
      out += next == 'r' ? '\r' : next;
    }
  }
  return out;
}

bool IsBlankText(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

int DTextBlock::ReadLegacy(LegacyProjectReader& reader) {
  if (!reader.IsSection() || !crt::EqualsNoCase(reader.GetSection(), "TextBlock")) return 1;
  int answer = 1;
  {
    // The strings are many and small: their sizes are computed once, at
    // the end, whichever way the reading ends.
    StringSizeSwitchOff sizesLater;
    answer = ReadLegacySection(reader);
  }
  RecomputeSize();
  return answer;
}

int DTextBlock::ReadLegacySection(LegacyProjectReader& reader) {
  KeywordTable table(kKeys);
  const int depth = reader.GetDepth();
  std::vector<std::string> lines;
  // Fields wait here for the text that places them; what no reference
  // places goes with the map.
  std::map<int, std::unique_ptr<DTxObject>> pending;
  bool more = reader.ReadLine();
  while (more) {
    if (reader.IsSection()) {
      if (reader.GetDepth() < depth) break;
      const int id = table.Find(reader.GetSection());
      if (id == kTxtFKeys) {
        more = reader.ReadLine();
        while (more && reader.IsSection() && crt::EqualsNoCase(reader.GetSection(), "Key")) {
          DKey key;
          more = key.ReadLegacy(reader);
          if (GetKeys()) GetKeys()->SetKey(key.No().Get(), key);
        }
      } else if (id == kText) {
        while ((more = reader.ReadLine()) && !(reader.HasKey() && crt::EqualsNoCase(reader.GetKey(), "Text"))) {
        }
        const size_t indent = depth > 1 ? static_cast<size_t>(2 * depth - 2) : 0;
        while (more && (more = reader.ReadRawText())) {
          std::string_view line = reader.GetValue();
          size_t cut = 0;
          while (cut < indent && cut < line.size() && (line[cut] == ' ' || line[cut] == '\t')) ++cut;
          line.remove_prefix(cut);
          if (line == "\\e") break;
          lines.emplace_back(line);
        }
        if (more) more = reader.ReadLine();
        if (IsReservedNumber()) return 1;
      } else if (id == kAsciiNum) {
        while ((more = reader.ReadLine()) && !reader.IsSection()) {
        }
      } else if (std::unique_ptr<DTxObject> field = MakeField(id)) {
        int handle = 0;
        auto* legacy = dynamic_cast<LegacyTextField*>(field.get());
        more = legacy->ReadLegacy(reader, handle) != 0;
        if (handle != 0) {
          field->NotifyUpdate();
          pending[handle] = std::move(field);
        }
      } else {
        break;  // another section: the block ends
      }
      continue;
    }
    if (reader.HasKey()) {
      std::string_view value = reader.GetValue();
      switch (table.Find(reader.GetKey())) {
        case kBlockNo: SetNumber(static_cast<uint32_t>(reader.GetInt())); break;
        case kBlockName: Name().FromString(value); break;
        case kDisplayIO: IODisplay().FromString(value); break;
        case kPrinterIO: IOPrinter().FromString(value); break;
        case kBlockType: m_Blockwidth.Set(static_cast<uint32_t>(reader.GetInt())); break;
        case kComplIO: IOPrCompl().FromString(value); break;
        case kComplIOReset: PrComplIOReset().Set(reader.GetUInt() != 0); break;
        case kStatusWord: StatusWord().Set(static_cast<uint32_t>(reader.GetInt())); break;
        case kPassword: Password().FromString(value); break;
        default: break;  // "DummyField" and keys of no meaning here
      }
      more = reader.ReadLine();
      continue;
    }
    if (!reader.IsBlank()) break;
    more = reader.ReadLine();
  }

  // The text, cell by cell from (0, 0), the fields where it refers to them.
  const uint32_t width = GetLineWidth();
  uint32_t row = 0, col = 0;
  auto place = [&](std::unique_ptr<DTxObject> object) {
    object->Row().Set(row);
    object->Col().Set(col);
    row = object->GetEndRowFor(width);
    col = object->GetEndColFor(width);
    return object;
  };
  for (const std::string& line : lines) {
    for (size_t i = 0; i < line.size();) {
      size_t mark = line.find('#', i);
      size_t digits = mark == std::string::npos ? 0 : mark + 1;
      while (digits < line.size() && digits - mark <= 5 && line[digits] >= '0' && line[digits] <= '9') ++digits;
      // A "#" without a digit refers to nothing: it is text.
      const bool reference = mark != std::string::npos && digits > mark + 1;
      size_t textEnd = mark == std::string::npos ? line.size() : (reference ? mark : digits);
      std::string text = Unescape(std::string_view(line).substr(i, textEnd - i));
      if (!text.empty()) {
        auto string = place(std::make_unique<DTxStaticString>(text, 0, 0));
        if (!IsBlankText(text)) AddTail(string.release());
      }
      if (!reference) {
        i = textEnd;
        continue;
      }
      const int number = crt::Atoi(std::string_view(line).substr(mark + 1, digits - mark - 1));
      if (auto it = pending.find(number); it != pending.end()) {
        AddTail(place(std::move(it->second)).release());
        pending.erase(it);
      }
      i = digits;
    }
  }
  pending.clear();
  if (!IsReservedNumber()) AdjustAllText();
  return more ? 1 : 0;
}
