// The code page the editor canvas draws a block's texts with, chosen from
// the country setup's character set when a drawing scope opens: 1 and 2
// the 437 page, 9 (Russian) the 866 page, 10 (Slavic) the 852 page, every
// other set (Cyrillic 7 and Katakana 8 among them) the 850 page.

#include "editors/GraphEditorFixture.h"

#include <map>

#include "model/blocks/graphic/StaticTexts.h"
#include "model/contents/ProjectAccess.h"
#include "render/Dib.h"
#include "terminal/setup/DSetupCountry.h"

namespace editortest {
namespace {

class CanvasCodePage : public GraphEditorTest {
 protected:
  // The pixels of the text drawn with the character set in force.
  std::vector<uint8_t> TextPicture(int characterSet) {
    GetCurrentSetupCountry()->CharacterSet().SetValue(characterSet);
    std::unique_ptr<Dib> picture = canvas.RenderArea(0, 0, 100, 40, false);
    EXPECT_NE(picture, nullptr);
    return picture ? std::vector<uint8_t>(picture->GetBits(), picture->GetBits() + picture->GetBitsSize())
                   : std::vector<uint8_t>();
  }
};

TEST_F(CanvasCodePage, CharacterSetsDrawWithTheirCodePages) {
  auto* text = new DGrStaticText;
  // Upper-half characters whose glyphs differ on each of the four pages.
  text->m_Text.Set("\x80\x9B\xA5\xE0\xE6\xF0");
  text->SetRect(DRect(10, 10, 60, 17));
  block->AddTail(text);

  // The page of each reference set, one picture per page.
  const std::map<int, int> reference = {{437, 1}, {850, 3}, {852, 10}, {866, 9}};
  std::map<int, std::vector<uint8_t>> pages;
  for (const auto& [page, set] : reference) pages[page] = TextPicture(set);
  for (const auto& [a, pa] : pages) {
    for (const auto& [b, pb] : pages) {
      if (a < b) {
        EXPECT_NE(pa, pb) << "pages " << a << " and " << b << " draw the text alike";
      }
    }
  }

  const struct {
    int characterSet;
    int page;
  } cases[] = {{1, 437}, {2, 437}, {3, 850}, {4, 850}, {5, 850}, {6, 850}, {7, 850}, {8, 850}, {9, 866}, {10, 852}};
  for (const auto& c : cases) EXPECT_EQ(TextPicture(c.characterSet), pages[c.page]) << "set " << c.characterSet;
}

}  // namespace
}  // namespace editortest
