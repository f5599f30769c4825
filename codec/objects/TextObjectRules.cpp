// The text-object rules (type id 38): how large a text-like graphic object
// is on the terminal screen, which font sizes it may take and how a drawn
// rectangle becomes a font and a position. They write no record.

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "codec/objects/TextFieldRules.h"
#include "model/blocks/BlockServices.h"
#include "model/blocks/DGrBases.h"
#include "model/core/CurrentContext.h"
#include "render/RendererA.h"
#include "render/RendererB.h"
#include "terminal/models/TerminalModel.h"

void KeepDrawnOnScreen(DGrObject& object, const TerminalModel& model) {
  TerminalScreenInfo* screen = const_cast<TerminalModel&>(model).GetScreenInfo();
  if (!screen) return;
  const int32_t w = screen->GetWidth(), h = screen->GetHeight();
  const DRect drawn = object.GetDrawRect();
  // The far edge first, then the near one: a drawing larger than the screen
  // starts at the screen's start, where placing it again leaves it (with
  // either edge alone it would move back and forth at every placement).
  auto keep = [](int32_t position, int32_t near, int32_t far, int32_t extent, int32_t screen) {
    int32_t moved = far >= screen ? screen - extent : position;
    const int32_t nearAfter = near + (moved - position);
    return nearAfter < 0 ? moved - nearAfter : moved;
  };
  object.SetRowOrX(keep(object.GetRowOrX(), drawn.Left(), drawn.Right(), drawn.Width(), w));
  object.SetColOrY(keep(object.GetColOrY(), drawn.Top(), drawn.Bottom(), drawn.Height(), h));
}

bool TryFontSizes(const TerminalModel& model, FontProperty& font, const std::function<bool()>& fits) {
  // Each size is tried on a copy of the font as it stands: one copy, which
  // takes the font's name again only where an assignment changed it (a name
  // its text form cuts).
  FontProperty candidate(font);
  for (const char* size : kFitFontSizes) {
    candidate.SetSizeText(size);
    if (model.ValidateFont(candidate) != 0) continue;
    font.Assign(candidate);
    if (fits()) return true;
    if (font.GetFontName() != candidate.GetFontName()) candidate.FromString(font.ToString());
  }
  return false;
}

namespace {

struct TextRulesVariant {
  GraphicGeneration generation = GraphicGeneration::QOV90;
};

class TextRulesCodec : public HookedRecordCodec, public TextObjectRules {
 public:
  using HookedRecordCodec::HookedRecordCodec;

  GraphicGeneration Generation() const { return GetFamily<TextRulesVariant>().generation; }

  bool Write(TransferFrame&, DBase&) const override { return true; }
  bool Read(TransferFrame&, DBase&) const override { return true; }

  int32_t GetTextWidth(const DGrDynText& object) const override {
    const FontProperty& font = object.Font();
    const int32_t count = object.GetCharCount();
    if (Generation() == GraphicGeneration::QOV90)
      return FrameWidth(object, font) + count * static_cast<int32_t>(font.GetWidth());
    int right = 0, bottom = 0;
    FramedExtent(object, right, bottom);
    return object.GetFrameType() != 0 ? right : right - 10;
  }

  int32_t GetTextHeight(const DGrDynText& object) const override {
    const FontProperty& font = object.Font();
    if (Generation() == GraphicGeneration::QOV90) {
      const int32_t frame = object.GetFrameType() != 0 ? 12 - static_cast<int32_t>(font.GetHeightClass()) : 0;
      return frame + static_cast<int32_t>(font.GetHeight());
    }
    int right = 0, bottom = 0;
    FramedExtent(object, right, bottom);
    return object.GetFrameType() != 0 ? bottom : bottom - 10;
  }

  bool IsWherePlacingPutsIt(const DGrDynText& object) const override {
    // The placing as read: the rectangle of the object's own extent,
    // fitted with a font (the reading keeps each fit), kept on the screen.
    TerminalScreenInfo* screen = GetOwner().GetScreenInfo();
    if (!screen) return false;
    const int32_t sw = screen->GetWidth(), sh = screen->GetHeight();
    if (sw != CurrentScreenWidth() || sh != CurrentScreenHeight()) return false;
    int32_t w = 0, h = 0;
    Extent(object, w, h);
    const int32_t x = object.GetRowOrX(), y = object.GetColOrY();
    // Inside the screen, neither keeping moves it.
    if (w < 1 || h < 1 || x < 0 || y < 0 || x > sw - w || y > sh - h) return false;
    const FontProperty& font = object.Font();
    const FitQuestion question{font.GetFontName(), font.GetSizeText(), object.GetCharCount(),
                               object.GetFrameType() != 0, w, h, sw};
    return RecallsFitOf(question, font);
  }

  void PlaceObject(DGrDynText& object, const DRect& rect) const override {
    TerminalModel& model = GetOwner();
    object.SetRowOrX(rect.Left());
    object.SetColOrY(rect.Top());
    TerminalScreenInfo* screen = model.GetScreenInfo();
    const int32_t screenWidth = screen ? screen->GetWidth() : 0;
    const int32_t count = object.GetCharCount();
    const bool framed = object.GetFrameType() != 0;
    // The font a rectangle fits asks only the font, the count of
    // characters, the frame, the rectangle's size and the screen's width:
    // a project's reading places thousands of objects of a few such
    // questions, so the reading keeps each answer.
    const FitQuestion question{object.Font().GetFontName(), object.Font().GetSizeText(), count, framed,
                               rect.Width(), rect.Height(), screenWidth};
    if (!RecallFit(question, object.Font())) {
      FitFont(object, rect, count, framed, screenWidth);
      KeepFit(question, object.Font());
    }
    KeepDrawnOnScreen(object, model);
  }

 private:
  struct FitQuestion {
    std::string name, size;
    int32_t count;
    bool framed;
    int32_t width, height, screenWidth;
    bool operator==(const FitQuestion&) const = default;
  };
  struct FitQuestionHash {
    size_t operator()(const FitQuestion& q) const {
      size_t h = std::hash<std::string>()(q.name) * 31 + std::hash<std::string>()(q.size);
      for (const int32_t v : {q.count, static_cast<int32_t>(q.framed), q.width, q.height, q.screenWidth})
        h = h * 1000003u + static_cast<uint32_t>(v);
      return h;
    }
  };

  // The font fitted to the question in the project reading under way, if
  // any; outside a reading nothing is kept.
  bool RecallFit(const FitQuestion& question, FontProperty& font) const {
    const uint32_t reading = CurrentProjectReading();
    if (reading == 0) return false;
    std::lock_guard lock(fitsLock_);
    if (fitsReading_ != reading) return false;
    const auto found = fits_.find(question);
    if (found == fits_.end()) return false;
    font.TakeParts(found->second);
    return true;
  }

  // The fit kept for the question in the reading under way is the font.
  bool RecallsFitOf(const FitQuestion& question, const FontProperty& font) const {
    const uint32_t reading = CurrentProjectReading();
    if (reading == 0) return false;
    std::lock_guard lock(fitsLock_);
    if (fitsReading_ != reading) return false;
    const auto found = fits_.find(question);
    return found != fits_.end() && found->second.HasPartsOf(font);
  }

  void KeepFit(const FitQuestion& question, const FontProperty& font) const {
    const uint32_t reading = CurrentProjectReading();
    if (reading == 0) return;
    std::lock_guard lock(fitsLock_);
    if (fitsReading_ != reading) {
      fits_.clear();
      fitsReading_ = reading;
    }
    fits_.emplace(question, font);
  }

  void FitFont(DGrDynText& object, const DRect& rect, int32_t count, bool framed, int32_t screenWidth) const {
    TerminalModel& model = GetOwner();
    if (Generation() == GraphicGeneration::QOV90) {
      bool found = false;
      for (const char* size : kFitFontSizes) {
        FontProperty candidate(object.Font());
        candidate.SetSizeText(size);
        if (model.ValidateFont(candidate) != 0) continue;
        const int32_t cw = static_cast<int32_t>(candidate.GetWidth()), ch = static_cast<int32_t>(candidate.GetHeight());
        int32_t w = rect.Width(), h = rect.Height();
        if (framed) {
          w += static_cast<int32_t>(candidate.GetWidthClass()) - 12;
          h += static_cast<int32_t>(candidate.GetHeightClass()) - 12;
        }
        if (w > 0 && h > 0 && count * cw <= w && ch <= h && FrameWidth(object, candidate) + count * cw <= screenWidth) {
          object.Font().Assign(candidate);
          found = true;
          break;
        }
      }
      if (!found) object.Font().SetSizeText("5x5");
      return;
    }
    // The last accepted size stays when none fits: the smallest valid one.
    // The width and height of one renderer extent (as GetTextWidth and
    // GetTextHeight each work it out).
    TryFontSizes(model, object.Font(), [&] {
      int right = 0, bottom = 0;
      FramedExtent(object, right, bottom);
      const int32_t w = framed ? right : right - 10, h = framed ? bottom : bottom - 10;
      return rect.Width() > 0 && rect.Height() > 0 && w <= rect.Width() && h <= rect.Height() && w <= screenWidth;
    });
  }

  mutable std::mutex fitsLock_;
  mutable uint32_t fitsReading_ = 0;
  mutable std::unordered_map<FitQuestion, FontProperty, FitQuestionHash> fits_;

  static int32_t FrameWidth(const DGrDynText& object, const FontProperty& font) {
    return object.GetFrameType() != 0 ? 12 - static_cast<int32_t>(font.GetWidthClass()) : 0;
  }

  // GetTextWidth and GetTextHeight at once (one renderer extent).
  void Extent(const DGrDynText& object, int32_t& width, int32_t& height) const {
    const FontProperty& font = object.Font();
    const bool framed = object.GetFrameType() != 0;
    if (Generation() == GraphicGeneration::QOV90) {
      width = FrameWidth(object, font) + object.GetCharCount() * static_cast<int32_t>(font.GetWidth());
      height = (framed ? 12 - static_cast<int32_t>(font.GetHeightClass()) : 0) + static_cast<int32_t>(font.GetHeight());
      return;
    }
    int right = 0, bottom = 0;
    FramedExtent(object, right, bottom);
    width = framed ? right : right - 10;
    height = framed ? bottom : bottom - 10;
  }

  // The renderer's extent of the object's field, framed, placed at 1,1.
  void FramedExtent(const DGrDynText& object, int& right, int& bottom) const {
    const int font = GetOwner().GetFontCode(object.Font());
    const int count = object.GetCharCount();
    int x = 1, y = 1;
    if (Generation() == GraphicGeneration::R700)
      termB::TermFieldRectFramed(x, y, right, bottom, font, count, 1, 1);
    else
      termA::TermFieldRectFramed(x, y, right, bottom, font, count, 1);
  }
};

const PropertyRule kRules[] = {{.key = "Font", .check = ValueCheck::Font}};

constexpr TextRulesVariant kQOV90{.generation = GraphicGeneration::QOV90};
constexpr TextRulesVariant kR700{.generation = GraphicGeneration::R700};
constexpr TextRulesVariant kR300{.generation = GraphicGeneration::R300};

const CodecDescription kObjectType38CodecQOV90_100{.rules = kRules, .family = &kQOV90};
const CodecDescription kObjectType38CodecR700V1{.base = &kObjectType38CodecQOV90_100, .family = &kR700};
const CodecDescription kObjectType38CodecR300V1{.base = &kObjectType38CodecQOV90_100, .family = &kR300};

constexpr BuiltCodecFamily kFamilies[] = {
    {"ObjectType38CodecQOV90_100", &MakeDescribedCodec<kObjectType38CodecQOV90_100, TextRulesCodec>},
    {"ObjectType38CodecR700V1", &MakeDescribedCodec<kObjectType38CodecR700V1, TextRulesCodec>},
    {"ObjectType38CodecR300V1", &MakeDescribedCodec<kObjectType38CodecR300V1, TextRulesCodec>},
};

}  // namespace

std::span<const BuiltCodecFamily> TextObjectRulesFamilies() { return kFamilies; }
