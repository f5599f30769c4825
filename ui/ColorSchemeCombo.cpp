#include "ui/ColorSchemeCombo.h"

#include <algorithm>

#include <QComboBox>

#include <filesystem>

#include "model/core/TerminalFolderPath.h"
#include "platform/CRuntime.h"
#include "ui/DialogTemplate.h"

namespace fs = std::filesystem;

int FillColorSchemeCombo(QComboBox& combo, TerminalModel* terminal) {
  combo.clear();
  TerminalFolderPath folder;
  const int length = terminal ? folder.BuildColorFolder(terminal) : 0;
  int result = 1;
  // The folder, a separator and "*.clr" must stay below the path limit.
  if (length > 0 && folder.GetPath().size() + 1 + 5 >= 260) {
    result = 0;
  } else if (length > 0) {
    std::error_code ec;
    QStringList names;
    for (fs::directory_iterator it(folder.GetPath(), ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      const std::string name = p.filename().string();
      // Hidden and temporary files and folders are no schemes.
      if (!it->is_regular_file(ec) || name.empty() || name[0] == '.' || name.back() == '~') continue;
      if (!crt::EqualsNoCase(p.extension().string(), ".clr")) continue;
      names << FromAnsi(p.stem().string());
    }
    // In name order, letter case aside: a folder lists its files in no
    // order of its own, and a list in name order is where a user looks.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      const int c = a.compare(b, Qt::CaseInsensitive);
      return c != 0 ? c < 0 : a < b;
    });
    combo.addItems(names);
  }
  combo.insertItem(0, FromAnsi(kCurrentDefaultScheme));
  combo.setCurrentIndex(-1);
  return result;
}
