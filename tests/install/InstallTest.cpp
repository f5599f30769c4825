// The installed program: installed under a prefix of its own, started with a
// clean environment, it finds its drivers, modules and data relative to
// where it lies, also after the whole prefix is moved; the install carries
// the shared MIME package that defines the project types its desktop entry
// opens.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) {
  const char* tmp = std::getenv("JV_TEST_TMP");
  const fs::path folder = fs::path(tmp ? tmp : "/tmp") / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

QString Read(const fs::path& path) {
  QFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Outcome {
  int exitCode = -1;
  QString output;
};

Outcome Start(const QString& program, const QStringList& args, const QProcessEnvironment& env, const fs::path& cwd,
          int timeoutMs) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(QString::fromStdString(cwd.string()));
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, args);
  Outcome run;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    run.output = "(did not end) " + QString::fromUtf8(process.readAll());
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = QString::fromUtf8(process.readAll());
  return run;
}

QStringList DriverFiles(const fs::path& folder) {
  QStringList names = QDir(QString::fromStdString(folder.string())).entryList({"*_drv.so"}, QDir::Files);
  names.sort();
  return names;
}

// The libraries the dynamic loader initialised, from its trace files.
QSet<QString> LoadedLibraries(const fs::path& traceFolder) {
  QSet<QString> loaded;
  static const QRegularExpression init("calling init: (\\S+)");
  for (const auto& entry : fs::directory_iterator(traceFolder)) {
    const QString text = Read(entry.path());
    for (auto it = init.globalMatch(text); it.hasNext();) loaded.insert(it.next().captured(1));
  }
  return loaded;
}

class Install : public testing::Test {
 protected:
  void SetUp() override {
    root = Scratch("install");
    prefix = root / "prefix";
    const Outcome install = Start(JV_CMAKE_COMMAND, {"--install", JV_BUILD_DIR, "--prefix",
                                                 QString::fromStdString(prefix.string())},
                              QProcessEnvironment::systemEnvironment(), root, 300000);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
  }

  // The installed program printing the small project to a PDF file, in a
  // clean environment (no registration variable, no config folders but
  // the defaults), in a folder without any of its files; the loader traces
  // which libraries it loads.
  void PrintWithTheInstalledProgram(const fs::path& installed, const std::string& name) {
    SCOPED_TRACE(name);
    const fs::path work = Scratch("install-" + name);
    const fs::path home = work / "home", trace = work / "trace";
    fs::create_directories(home);
    fs::create_directories(trace);
    QProcessEnvironment env;
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LD_DEBUG", "files");
    env.insert("LD_DEBUG_OUTPUT", QString::fromStdString((trace / "ld").string()));
    const std::string project = std::string(std::getenv("JV_TEST_DATA") ? std::getenv("JV_TEST_DATA") : "tests/data") +
                                "/app/r100.jva";
    const fs::path pdf = work / "r100.pdf";
    const Outcome run = Start(QString::fromStdString((installed / "bin" / "JVQ").string()),
                          {"-pt", QString::fromStdString(project), QString::fromStdString(pdf.string())}, env, work,
                          120000);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("Can't find any HMI drivers")) << run.output.toStdString();
    ASSERT_TRUE(fs::exists(pdf)) << run.output.toStdString();
    EXPECT_GT(fs::file_size(pdf), 1000u);

    // Every driver of the install is found and loaded, every module too,
    // and nothing of the build tree.
    const QStringList drivers = DriverFiles(installed / "lib" / "jvq" / "drivers");
    EXPECT_EQ(drivers.size(), 39);
    const QSet<QString> loaded = LoadedLibraries(trace);
    for (const QString& driver : drivers) {
      const QString path = QString::fromStdString((installed / "lib" / "jvq" / "drivers").string()) + "/" + driver;
      EXPECT_TRUE(loaded.contains(path)) << path.toStdString();
    }
    for (const char* module : {"jvtgr.so", "JVION.so"}) {
      const QString path = QString::fromStdString((installed / "lib" / "jvq" / "modules" / module).string());
      EXPECT_TRUE(loaded.contains(path)) << path.toStdString();
    }
    for (const QString& library : loaded)
      EXPECT_FALSE(library.startsWith(JV_BUILD_DIR "/lib/")) << library.toStdString();
  }

  fs::path root, prefix;
};

TEST_F(Install, TheInstalledProgramFindsEveryDriverFromWhereItLies) {
  // Its files, each where the program looks for it from its own folder.
  for (const char* file : {"bin/JVQ", "etc/xdg/Vornaks/SharedFiles.ini", "share/jvq/tips.txt",
                           "share/jvq/fonts/6x8_437.fnt", "share/applications/jvq.desktop",
                           "share/mime/packages/jvq.xml", "share/icons/hicolor/scalable/apps/jvq.svg"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  // The registration names the drivers relative to itself, never by the
  // prefix the build was configured for.
  const QString registration = Read(prefix / "etc/xdg/Vornaks/SharedFiles.ini");
  EXPECT_TRUE(registration.contains("Dir=../../../lib/jvq/drivers")) << registration.toStdString();

  PrintWithTheInstalledProgram(prefix, "installed");
  // The whole prefix moved elsewhere works as well.
  const fs::path moved = root / "moved";
  fs::rename(prefix, moved);
  PrintWithTheInstalledProgram(moved, "moved");
}

// The desktop entry opens only types that the MIME package defines, and the
// package tells the project kinds by extension and by their first bytes.
TEST_F(Install, TheMimePackageDefinesTheTypesTheDesktopEntryOpens) {
  const QString desktop = Read(prefix / "share/applications/jvq.desktop");
  static const QRegularExpression mimeLine("^MimeType=(.*)$", QRegularExpression::MultilineOption);
  const QRegularExpressionMatch line = mimeLine.match(desktop);
  ASSERT_TRUE(line.hasMatch()) << desktop.toStdString();
  const QStringList opened = line.captured(1).split(';', Qt::SkipEmptyParts);
  EXPECT_EQ(opened.size(), 3);

  struct Type {
    QStringList globs, magic;
  };
  QMap<QString, Type> defined;
  QXmlStreamReader xml(Read(prefix / "share/mime/packages/jvq.xml"));
  QString current;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type") current = xml.attributes().value("type").toString();
    if (xml.name() == u"glob") defined[current].globs << xml.attributes().value("pattern").toString();
    if (xml.name() == u"match") defined[current].magic << xml.attributes().value("value").toString();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  for (const QString& type : opened) EXPECT_TRUE(defined.contains(type)) << type.toStdString();
  struct Kind {
    const char* type;
    const char* glob;
    const char* firstBytes;
  };
  for (const Kind& kind : {Kind{"application/x-jvq-project", "*.jvb", "\\xff\\xff\\x00\\x00\\x08\\x00DProject"},
                           Kind{"application/x-jvq-project-text", "*.jva", "; Velodan import/export file"},
                           Kind{"application/x-jvq-old-project", "*.jv", "; Velodan Project file"}}) {
    SCOPED_TRACE(kind.type);
    ASSERT_TRUE(defined.contains(kind.type));
    EXPECT_EQ(defined[kind.type].globs, QStringList{kind.glob});
    EXPECT_EQ(defined[kind.type].magic, QStringList{kind.firstBytes});
  }

  // The system's own tool takes the package and knows the types by both.
  const QString tool = QStandardPaths::findExecutable("update-mime-database");
  if (tool.isEmpty()) GTEST_SKIP() << "no update-mime-database here";
  const Outcome update = Start(tool, {QString::fromStdString((prefix / "share/mime").string())},
                               QProcessEnvironment::systemEnvironment(), root, 60000);
  ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
  const QString globs = Read(prefix / "share/mime/globs2");
  for (const char* glob : {":application/x-jvq-project:*.jvb", ":application/x-jvq-project-text:*.jva",
                           ":application/x-jvq-old-project:*.jv"})
    EXPECT_TRUE(globs.contains(glob)) << glob;
  const QByteArray magic = [&] {
    QFile file(QString::fromStdString((prefix / "share/mime/magic").string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  EXPECT_TRUE(magic.contains(QByteArray("\xff\xff\x00\x00\x08\x00" "DProject", 14)));
  EXPECT_TRUE(magic.contains("; Velodan import/export file"));
  EXPECT_TRUE(magic.contains("; Velodan Project file"));
}

}  // namespace
