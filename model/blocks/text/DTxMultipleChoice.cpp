/*
 * Implements a text field that shows one of eight texts, chosen either by one signal or by the bit
 * pattern of three. An active security level selects the single-signal form, and signal clearing
 * and printing both test it afresh, so no separate mode is stored. The walker and the old-format
 * key table address the same member arrays, so their element numbers must stay in step. Printing
 * branches first on the form and then on compact or full layout, and gives up with false at the
 * first line that cannot be printed.
 */
#include <cstdio>

#include "print/PrintContext.h"
#include "model/blocks/text/DTxFields.h"
#include "model/core/ErrorText.h"
#include "platform/CRuntime.h"

JV_IMPLEMENT_DATA_CLASS(DTxMultipleChoice)

bool DTxMultipleChoice::OwnPropertyWalker(DBase* object, int index, PropertyWalkerEntry& entry) {
  auto* self = static_cast<DTxMultipleChoice*>(object);
  if (index < 0) return false;
  if (index == 0) {
    entry.property = &self->m_SecurityLevel;
    return true;
  }
  index -= 1;
  if (index < kSignals) {
    entry.property = &self->m_IO[index];
    entry.arrayIndex = index;
    return true;
  }
  index -= kSignals;
  // The valid indexes are 0 to 19: one security level, three signals and eight pairs of text and
  // Man. Index 20 arrives here as 16 and ends the walk.
  if (index >= 2 * kChoices) return false;
  // Even remainders are texts, odd ones Man flags. Index 9, for example, becomes 8, then 5, which
  // gives choice 2 and its Man flag.
  const int choice = index / 2;
  entry.property = index % 2 == 0 ? static_cast<Property*>(&self->m_Text[choice]) : &self->m_Man[choice];
  entry.arrayIndex = choice;
  return true;
}

std::span<const LegacyKey> DTxMultipleChoice::LegacyKeys() {
  using C = DTxMultipleChoice;
  // The old keywords count from 1 but the arrays from 0, so Text1 fills m_Text[0] and Man8 fills
  // m_Man[7]. The table is static because the returned span only refers to it.
  static constexpr LegacyKey keys[] = {
      LegacyOf("Choice", LegacyRead::Section),
      LegacyOf("Handle", LegacyRead::Handle),
      LegacyElement<C, &C::m_IO>("FirstIO", LegacyRead::Text, 0),
      LegacyElement<C, &C::m_IO>("SecondIO", LegacyRead::Text, 1),
      LegacyElement<C, &C::m_IO>("ThirdIO", LegacyRead::Text, 2),
      LegacyElement<C, &C::m_Text>("Text1", LegacyRead::Text, 0),
      LegacyElement<C, &C::m_Text>("Text2", LegacyRead::Text, 1),
      LegacyElement<C, &C::m_Text>("Text3", LegacyRead::Text, 2),
      LegacyElement<C, &C::m_Text>("Text4", LegacyRead::Text, 3),
      LegacyElement<C, &C::m_Text>("Text5", LegacyRead::Text, 4),
      LegacyElement<C, &C::m_Text>("Text6", LegacyRead::Text, 5),
      LegacyElement<C, &C::m_Text>("Text7", LegacyRead::Text, 6),
      LegacyElement<C, &C::m_Text>("Text8", LegacyRead::Text, 7),
      LegacyElement<C, &C::m_Man>("Man1", LegacyRead::Flag, 0),
      LegacyElement<C, &C::m_Man>("Man2", LegacyRead::Flag, 1),
      LegacyElement<C, &C::m_Man>("Man3", LegacyRead::Flag, 2),
      LegacyElement<C, &C::m_Man>("Man4", LegacyRead::Flag, 3),
      LegacyElement<C, &C::m_Man>("Man5", LegacyRead::Flag, 4),
      LegacyElement<C, &C::m_Man>("Man6", LegacyRead::Flag, 5),
      LegacyElement<C, &C::m_Man>("Man7", LegacyRead::Flag, 6),
      LegacyElement<C, &C::m_Man>("Man8", LegacyRead::Flag, 7),
      LegacyElement<C, &C::m_IO>("FirstIOIndex", LegacyRead::SubNumber, 0),
      LegacyElement<C, &C::m_IO>("SecondIOIndex", LegacyRead::SubNumber, 1),
      LegacyElement<C, &C::m_IO>("ThirdIOIndex", LegacyRead::SubNumber, 2),
  };
  return keys;
}

void DTxMultipleChoice::ApplySignalRule() {
  if (!IsSingleSignal()) return;
  // Starts at 1 so that the first signal survives.
  for (int i = 1; i < kSignals; ++i) m_IO[i].FromString("");
}

const IOProperty* DTxMultipleChoice::GetRequiredSignal() const {
  // One filled signal is enough to satisfy the requirement, whichever of the three it is.
  for (const IOProperty& signal : m_IO)
    if (!signal.IsEmpty()) return nullptr;
  return &m_IO[0];
}

uint32_t DTxMultipleChoice::GetLength() const {
  // Starting at 1 keeps the field one cell wide when all the texts are empty.
  size_t longest = 1;
  for (const CodecTextProperty& text : m_Text) longest = std::max(longest, text.Get().size());
  return static_cast<uint32_t>(longest);
}

bool DTxMultipleChoice::PrintBody(PrintContext& ctx, PrintExtent&, const PrintOptions&) {
  return IsSingleSignal() ? PrintSingleSignal(ctx) : PrintThreeSignals(ctx);
}

bool DTxMultipleChoice::PrintSingleSignal(PrintContext& ctx) {
  const std::string name = LoadOemString(kNameId);
  if (ctx.IsCompact()) {
    if (!PrintPositionPropertyLine(ctx, kNameId, txrecipe::SignalText(ctx, *this, m_IO[0]), "", "")) return false;
    for (int i = 0; i < kChoices; ++i) {
      char line[16];
      // The row label is the choice number, 0 to 7, so it stays one digit.
      std::snprintf(line, sizeof line, "\t\t\t\t%1d", i);
      if (!PrintPropertyLine(ctx, line, m_Text[i].Get(), m_Man[i].Get() ? txrecipe::ManText() : "", "")) return false;
    }
    return true;
  }
  if (!PrintLineById(ctx, kNameId) || !PrintIOProperty(ctx, name, m_IO[0], "")) return false;
  for (int i = 0; i < kChoices; ++i) {
    std::string value = m_Text[i].Get() + "\t\t" + (m_Man[i].Get() ? LoadOemString(15423) : "");
    if (!ctx.PrintLabelValue(name + " " + std::to_string(i), value)) return false;
  }
  // Only this form lists the security level, since the three-signal form is the one where it is
  // inactive.
  return ctx.PrintAttributeById(15424, m_SecurityLevel);
}

bool DTxMultipleChoice::PrintThreeSignals(PrintContext& ctx) {
  // The first signal is the highest bit: choice 6 prints as 1 1 0 and choice 1 as 0 0 1. The
  // format must take exactly three ints.
  auto bits = [](int choice, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, (choice >> 2) & 1, (choice >> 1) & 1, choice & 1);
    return std::string(text);
  };
  if (ctx.IsCompact()) {
    if (!PrintPositionPropertyLine(ctx, 15331, "", "", "")) return false;
    // The leading blanks put each signal number in the column of its bit in the choice rows below.
    static const char* const marks[kSignals] = {"1", "  2", "    3"};
    for (int i = 0; i < kSignals; ++i)
      if (!PrintPropertyLine(ctx, "\t", txrecipe::SignalText(ctx, *this, m_IO[i]), marks[i], "")) return false;
    for (int j = 0; j < kChoices; ++j) {
      if (!PrintPropertyLine(ctx, bits(j, "\t\t\t\t%1d %1d %1d"), m_Text[j].Get(),
                             m_Man[j].Get() ? txrecipe::ManText() : "", ""))
        return false;
    }
    return true;
  }
  if (!PrintLineById(ctx, kNameId)) return false;
  const std::string signal = LoadOemString(15421);
  static const char* const numbers[kSignals] = {" 1", " 2", " 3"};
  for (int i = 0; i < kSignals; ++i)
    if (!PrintIOProperty(ctx, signal + numbers[i], m_IO[i], "")) return false;
  std::string heading = crt::ToUpperAscii("\t" + signal + "\t" + LoadOemString(15422) + "\t" + LoadOemString(15423));
  if (!ctx.PrintLine(heading) || !ctx.PrintLine("\t 1 2 3")) return false;
  for (int j = 0; j < kChoices; ++j) {
    // Each row joins the bit pattern, the text and the Man flag with tabs, so choice 5 starts with
    // 1 0 1. Man is written out as yes or no here, where the single-signal listing leaves it blank
    // when unset.
    if (!ctx.PrintLine(bits(j, "\t   %1d %1d %1d\t") + m_Text[j].Get() + "\t" + FormatYesNo(m_Man[j].Get()))) return false;
  }
  return true;
}
