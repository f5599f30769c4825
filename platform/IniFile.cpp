/*
 * Holds an ini file in memory, answers lookups from that copy and writes changes back with
 * comments and line order kept. The first access parses the file. A write first reloads the copy
 * if the file on disk has changed, then edits it and goes through Commit, which saves at once or,
 * inside a Batch, marks the change as pending. If that fails, the write puts the previous copy
 * back. One mutex guards the copy, the pending mark and the batch depth; EnsureLoaded,
 * RefreshIfChangedOnDisk, Commit and Save expect their caller to hold it.
 */
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Folds ASCII letters alone and ignores the locale, so names compare the same way on every
// machine; bytes above 127 must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char kHex[] = "0123456789ABCDEF";

void AppendHexEscape(std::string& out, char c) {
  // Always two digits, because Unescape reads exactly two after the x.
  out += "\\x";
  out += kHex[static_cast<uint8_t>(c) >> 4];
  out += kHex[static_cast<uint8_t>(c) & 0xF];
}

// Escapes what the line syntax cannot hold as it stands: backslashes, line
// ends, blanks at either end (the reader trims unescaped ones) and the given
// special characters.
std::string Escape(std::string_view text, std::string_view special, std::string_view specialFirst) {
  // The key " a=b" becomes "\x20a\x3Db": the blank stands at the edge and '=' is special in keys.
  // A blank or '=' in the middle of a value stays as it is.
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool edge = i == 0 || i + 1 == text.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if ((edge && IsBlank(c)) || special.find(c) != std::string_view::npos ||
               (i == 0 && specialFirst.find(c) != std::string_view::npos)) {
      AppendHexEscape(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

// The inverse of Escape. A backslash that starts no known escape is kept as a plain character, so
// a hand-written "\q" reads as "\q"; it is saved as "\\q", which reads back the same.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char n = text[i + 1];
      if (n == '\\') {
        out += '\\';
        ++i;
        continue;
      }
      if (n == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (n == 'r') {
        out += '\r';
        ++i;
        continue;
      }
      // Needs both digits inside the text: "\x3D" gives 3 << 4 | 13 = 61, which is '=', while
      // "\x3" stays literal.
      if (n == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
        out += static_cast<char>(HexDigit(text[i + 2]) << 4 | HexDigit(text[i + 3]));
        i += 3;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Parse splits an entry at its first '=', so one inside a key must be escaped. '[', ';' and '#'
// matter at the start alone, where they could turn the entry into a header or a comment.
std::string EscapeKey(std::string_view key) { return Escape(key, "=", "[;#"); }
std::string EscapeValue(std::string_view value) { return Escape(value, {}, {}); }
std::string EscapeSection(std::string_view name) { return Escape(name, "]", {}); }

// Tells whether the file on disk is still the one that was loaded or saved. A replaced file
// differs in its inode, one edited in place in its size or modification time. The default value
// stands for a missing file, so two missing files compare equal.
struct FileIdentity {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};

  static FileIdentity Of(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime = st.st_mtim;
    return id;
  }
  bool operator==(const FileIdentity& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileIdentity StatPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return FileIdentity::Of(st);
}

// write may take just a part of the data or be interrupted by a signal, so it is repeated until
// nothing is left.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// "/a/b.ini" gives "/a", "/b.ini" gives "/" and a bare "b.ini" gives ".", so the result can always
// be opened as a folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// The parsed file as sections of lines, in file order. Lines that are not entries are kept raw so
// that Serialize can give them back. Pointers to sections and lines point into vectors and become
// invalid when one is added or the document is replaced.
struct IniFile::Document {
  struct Line {
    bool entry = false;
    std::string key;    // entries
    std::string value;  // entries
    std::string raw;    // comments, blank and malformed lines, kept as read
  };
  struct Section {
    bool header = true;  // false only for the lines before the first header
    std::string name;
    std::vector<Line> lines;
  };
  std::vector<Section> sections;
  // Set when the file may exist but could not be read. Save then refuses, as it would replace
  // contents that were never loaded.
  bool unreadable = false;
  FileIdentity identity;

  Section* FindSection(std::string_view name) {
    // The first match wins. The headerless section is skipped, so an empty name does not find it.
    for (Section& s : sections)
      if (s.header && SameName(s.name, name)) return &s;
    return nullptr;
  }
  const Section* FindSection(std::string_view name) const { return const_cast<Document*>(this)->FindSection(name); }

  static Line* FindEntry(Section& s, std::string_view key) {
    for (Line& l : s.lines)
      if (l.entry && SameName(l.key, key)) return &l;
    return nullptr;
  }

  void Parse(std::string_view text) {
    Section* current = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      // A line ends at its line feed; every carriage return before it
      // belongs to the line end, so that a line means the same once the
      // file is rewritten with plain line feeds.
      while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::string_view trimmed = Trim(line);
      if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
        // Trimming comes before unescaping, so blanks written as \x20 survive as part of the name.
        const std::string name = Unescape(Trim(trimmed.substr(1, trimmed.size() - 2)));
        current = FindSection(name);  // a repeated section joins the first
        if (!current) {
          sections.push_back(Section{true, name, {}});
          current = &sections.back();
        }
        continue;
      }
      // Lines before the first header get a section of their own, which Serialize writes without a
      // header. They stay raw even if they contain '='.
      if (!current) {
        sections.push_back(Section{false, {}, {}});
        current = &sections.back();
      }
      Line l;
      const size_t eq = trimmed.find('=');
      const bool comment = !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
      // The first '=' separates key and value: "a = b=c" gives the key "a" and the value "b=c". A
      // line that starts with '=' has no key and is kept raw.
      if (!comment && eq != std::string_view::npos && eq > 0 && current->header) {
        l.entry = true;
        l.key = Unescape(Trim(trimmed.substr(0, eq)));
        l.value = Unescape(Trim(trimmed.substr(eq + 1)));
      } else {
        l.raw = std::string(line);
      }
      current->lines.push_back(std::move(l));
    }
  }

  // Entries are written in normal form, so "a = 1" comes back as "a=1", while raw lines keep their
  // text. Escaping here must match what Parse undoes.
  std::string Serialize() const {
    std::string out;
    for (const Section& s : sections) {
      if (s.header) out += "[" + EscapeSection(s.name) + "]\n";
      for (const Line& l : s.lines) {
        if (l.entry)
          out += EscapeKey(l.key) + "=" + EscapeValue(l.value) + "\n";
        else
          out += l.raw + "\n";
      }
    }
    return out;
  }
};

// Creates missing parents first, by recursion, each open to the owner alone. Folders that already
// exist keep their mode. EEXIST counts as success because another process may create the folder
// between the stat and the mkdir.
bool MakePrivateFolders(const std::string& folder) {
  if (folder.empty()) return true;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

IniFile::IniFile(std::string path, Access access) : path_(std::move(path)), access_(access) {}

IniFile::~IniFile() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (pending_) Save();
}

void IniFile::EnsureLoaded() const {
  // Loads once; after that, lookups do not notice changes made on disk until a write or Reload
  // drops the copy.
  if (doc_) return;
  auto doc = std::make_unique<Document>();
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is simply an empty document that a save may create. Any other error marks it
    // unreadable.
    doc->unreadable = errno != ENOENT;
  } else {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
      doc->unreadable = true;
    } else {
      std::string text(static_cast<size_t>(st.st_size), '\0');
      size_t done = 0;
      bool ok = true;
      while (done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          ok = false;
          break;
        }
        // The file became shorter after fstat; the text is cut to what was read.
        if (n == 0) break;
        done += static_cast<size_t>(n);
      }
      text.resize(done);
      if (ok) {
        doc->Parse(text);
        // Taken before the reading, so a change made during it shows up as a difference at the
        // next write.
        doc->identity = FileIdentity::Of(st);
      } else {
        doc->unreadable = true;
      }
    }
    close(fd);
  }
  doc_ = std::move(doc);
}

void IniFile::RefreshIfChangedOnDisk() {
  EnsureLoaded();
  // Reloading now would lose them.
  if (pending_) return;  // a batch holds changes of ours that are not on disk yet
  // An unreadable document keeps the identity of a missing file, so if the path exists, each write
  // tries to load it again.
  if (StatPath(path_) == doc_->identity) return;
  doc_.reset();
  EnsureLoaded();
}

// Writes the document to a temporary file and renames it over the old one, so readers see either
// the old or the new contents in full. Needs a loaded document.
bool IniFile::Save() {
  // Cleared before anything can fail, so a failed save is not repeated by the end of a batch or by
  // the destructor.
  pending_ = false;
  if (doc_->unreadable) return false;
  const std::string folder = FolderOf(path_);
  if (access_ == Access::Private && !MakePrivateFolders(folder)) return false;

  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The temporary file lies in the same folder because rename cannot cross file systems. Process
    // id and counter keep names apart; O_EXCL refuses a name already in use, and the loop tries
    // the next.
    temp = path_ + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access_ == Access::Private ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  if (access_ == Access::Private) {
    // The umask may have taken bits away from the mode given to open; this sets it exactly.
    ok = fchmod(fd, 0600) == 0;
  } else {
    struct stat st;
    // The rename puts a new file in place, so the old one's permissions are carried over. A first
    // save keeps 0666 less the umask.
    if (stat(path_.c_str(), &st) == 0) fchmod(fd, st.st_mode & 07777);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && WriteAll(fd, doc_->Serialize()) && fsync(fd) == 0;
  // close runs even after a failure, and its own error counts too, since it can report a late
  // write error.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last through a crash. The new file is already in
  // place, so a failure here does not fail the save.
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  // Without this, the next write would take our own save for a change from outside and reload.
  doc_->identity = StatPath(path_);
  return true;
}

bool IniFile::Commit(bool changed) {
  if (!changed) return true;
  // Inside a batch, success means that the change is held in memory; whether it reaches the disk
  // is known after Flush. The depth belongs to the file, so writes from other threads are held
  // back as well.
  if (batchDepth_ > 0) {
    pending_ = true;
    return !doc_->unreadable;
  }
  return Save();
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  Document::Section* s = doc_->FindSection(section);
  if (!s) return std::nullopt;
  const Document::Line* l = Document::FindEntry(*s, key);
  if (!l) return std::nullopt;
  return l->value;
}

// The default replaces a missing entry; one that is present but empty returns the empty string.
std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  std::optional<std::string> v = Find(section, key);
  return v ? *v : std::string(defaultValue);
}

// Reads a leading number and ignores what follows: " -12px" gives -12. Text without a digit after
// the optional sign gives the default.
int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string> v = Find(section, key);
  if (!v) return defaultValue;
  size_t i = 0;
  while (i < v->size() && ((*v)[i] == ' ' || ((*v)[i] >= '\t' && (*v)[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < v->size() && ((*v)[i] == '+' || (*v)[i] == '-')) negative = (*v)[i++] == '-';
  if (i >= v->size() || (*v)[i] < '0' || (*v)[i] > '9') return defaultValue;
  long long n = 0;
  for (; i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9'; ++i) {
    n = n * 10 + ((*v)[i] - '0');
    // Capping at INT_MAX + 1 in each round keeps n from overflowing however many digits follow,
    // and still lets a negative number reach INT_MIN. "99999999999" gives INT_MAX.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-n);
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// Decodes pairs of hex digits, so "0AFF" gives the bytes 10 and 255. out is filled after the whole
// value has proved valid and is empty on failure. An empty value succeeds with no bytes.
bool IniFile::GetBinary(std::string_view section, std::string_view key, std::vector<uint8_t>& out) const {
  out.clear();
  const std::optional<std::string> v = Find(section, key);
  if (!v || v->size() % 2 != 0) return false;
  std::vector<uint8_t> bytes;
  bytes.reserve(v->size() / 2);
  for (size_t i = 0; i < v->size(); i += 2) {
    const int hi = HexDigit((*v)[i]);
    const int lo = HexDigit((*v)[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  out = std::move(bytes);
  return true;
}

bool IniFile::HasSection(std::string_view section) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  return doc_->FindSection(section) != nullptr;
}

std::vector<std::string> IniFile::GetSectionNames() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  std::vector<std::string> names;
  for (const Document::Section& s : doc_->sections)
    if (s.header) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::GetKeyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (auto& [key, value] : GetSection(section)) names.push_back(key);
  return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::GetSection(std::string_view section) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  EnsureLoaded();
  std::vector<std::pair<std::string, std::string>> entries;
  const Document::Section* s = doc_->FindSection(section);
  if (!s) return entries;
  for (const Document::Line& l : s->lines) {
    if (!l.entry) continue;
    bool seen = false;  // a repeated key is answered by its first line
    for (const auto& e : entries) seen = seen || SameName(e.first, l.key);
    if (!seen) entries.emplace_back(l.key, l.value);
  }
  return entries;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  RefreshIfChangedOnDisk();
  if (doc_->unreadable) return false;
  // A full copy for undoing the edit, so that a failed save does not leave a value in memory that
  // the file lacks.
  Document before = *doc_;
  Document::Section* s = doc_->FindSection(section);
  if (!s) {
    Document::Section* last = doc_->sections.empty() ? nullptr : &doc_->sections.back();
    // Puts a blank line before the new header unless the last section already ends with one or has
    // no lines.
    if (last && !last->lines.empty() && (last->lines.back().entry || !last->lines.back().raw.empty()))
      last->lines.push_back(Document::Line{});
    doc_->sections.push_back(Document::Section{true, std::string(section), {}});
    s = &doc_->sections.back();
  }
  Document::Line* l = Document::FindEntry(*s, key);
  // An equal value causes no save. The comparison is exact, while section and key names ignore
  // case.
  if (l && l->value == value) return Commit(false);
  if (l) {
    l->value = std::string(value);
  } else {
    // New keys go after the section's last entry, before trailing blank lines.
    size_t at = s->lines.size();
    while (at > 0 && !s->lines[at - 1].entry && s->lines[at - 1].raw.empty()) --at;
    Document::Line entry;
    entry.entry = true;
    entry.key = std::string(key);
    entry.value = std::string(value);
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  }
  if (Commit(true)) return true;
  *doc_ = std::move(before);
  return false;
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

// Writes two uppercase digits per byte, the form GetBinary reads. With size 0 the data is not
// touched and the entry is empty.
bool IniFile::WriteBinary(std::string_view section, std::string_view key, const void* data, size_t size) {
  std::string hex;
  hex.reserve(size * 2);
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) {
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 0xF];
  }
  return WriteString(section, key, hex);
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  RefreshIfChangedOnDisk();
  Document::Section* s = doc_->FindSection(section);
  if (!s || !Document::FindEntry(*s, key)) return true;
  if (doc_->unreadable) return false;
  Document before = *doc_;
  // Removes each line with this key, since a repeated one left behind would become the answer to
  // the next lookup.
  std::erase_if(s->lines, [&](const Document::Line& l) { return l.entry && SameName(l.key, key); });
  if (Commit(true)) return true;
  *doc_ = std::move(before);
  return false;
}

bool IniFile::DeleteSection(std::string_view section) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  RefreshIfChangedOnDisk();
  if (!doc_->FindSection(section)) return true;
  if (doc_->unreadable) return false;
  Document before = *doc_;
  // The section's raw lines go with it, including comments placed just above the next header,
  // because Parse counts them to the section before.
  std::erase_if(doc_->sections, [&](const Document::Section& s) { return s.header && SameName(s.name, section); });
  if (Commit(true)) return true;
  *doc_ = std::move(before);
  return false;
}

// Drops the copy along with changes not yet saved; the next access reads the file again.
void IniFile::Reload() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  doc_.reset();
  pending_ = false;
}

IniFile::Batch::Batch(IniFile& file) : file_(file) {
  std::lock_guard<std::recursive_mutex> lock(file_.mutex_);
  ++file_.batchDepth_;
}

IniFile::Batch::~Batch() {
  std::lock_guard<std::recursive_mutex> lock(file_.mutex_);
  // Batches may nest, and the outermost one saves. The result is lost here, so callers who need it
  // must call Flush first.
  if (--file_.batchDepth_ == 0 && file_.pending_) file_.Save();
}

// Saves at once, even inside an outer batch. Later writes are held back again until the next Flush
// or the end of the batch.
bool IniFile::Batch::Flush() {
  std::lock_guard<std::recursive_mutex> lock(file_.mutex_);
  if (!file_.pending_) return true;
  file_.EnsureLoaded();
  return file_.Save();
}
