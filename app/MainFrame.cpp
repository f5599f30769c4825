/*
 * Builds the main window around an MDI area, with menus, toolbar, status bar and floating
 * palettes, and keeps one action per command id. Commands and questions about their state take the
 * same route: active view, its document, the frame, then the application, ending at the first that
 * answers. A timer, opening menus and shortcut keys refresh the states over that route, and a
 * second timer polls the projects' tag links. OnCreate loads the options from the profile into a
 * map, the commands change them there, and SaveState writes them back when the window closes.
 */
#include "app/MainFrame.h"

#include "ui/ProjectPrintDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <string_view>

#include "app/Application.h"
#include "app/ChildFrame.h"
#include "app/Document.h"
#include "app/GraphicPalettes.h"
#include "app/ShellIcons.h"
#include "drivers/update/DriverUpdateCommands.h"
#include "model/contents/Main.h"
#include "model/core/CurrentContext.h"
#include "model/core/DProject.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserPrompt.h"
#include "ui/DialogTemplate.h"
#include "ui/CViewBlockEditor.h"
#include "ui/ColorButton.h"
#include "ui/OemControls.h"
#include "ui/PalettePlacement.h"
#include "ui/ToolBarEx.h"
#include "ui/ToolWindows.h"

namespace {

constexpr const char* kGeneral = "General";

// The display options of "General" with their defaults.
struct OptionRow {
  const char* key;
  int defaultValue;
};
// OnCreate loads and SaveState stores by walking this table, so a row added here is both read and
// written.
constexpr OptionRow kOptions[] = {
    {"ShowGraphicBlockPalette", 1}, {"ShowTextBlockPalette", 1}, {"MDIMaximized", 0},
    {"ShowAlignPalette", 1},        {"ShowDiagramPalette", 1},   {"ShowBackgroundBlock", 1},
    {"ShowTerminalAround", 1},      {"BlockListAsDefault", 0},   {"UseOemFont", 0},
    {"ShowSymbolEditorPalette", 1}, {"ShowToolTips", 1},
};
// The palettes' saved places; until the palettes exist they are written
// back as they were read.
constexpr const char* kPaletteKeys[] = {"GraphicBlockPalette", "TextBlockPalette", "AlignPalette", "DiagramPalette",
                                        "SymbolEditorPalette"};

// Asks the states of the commands a key is the shortcut of before the key
// reaches the shortcuts: the idle update may not have run since the
// selection or the clipboard changed.
class ShortcutStateFilter : public QObject {
 public:
  explicit ShortcutStateFilter(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sits on the application and sees the events of all objects. The window test
    // leaves out keys typed in dialogs and other top-level windows.
    if (event->type() == QEvent::ShortcutOverride)
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == &frame_)
        frame_.UpdateShortcutStates(*static_cast<QKeyEvent*>(event));
    // False passes the event on in all cases, so the filter refreshes states without swallowing a
    // key.
    return false;
  }

 private:
  CMainFrame& frame_;
};

// Decides which reason UpdateCommandState shows for a command nobody takes: these ids tell of the
// missing help file, others just keep their own prompt.
bool IsHelpCommand(int id) {
  return id == ID_HELP_INDEX || id == ID_HELP_USING || id == ID_CONTEXT_HELP || id == ID_HELP || id == ID_DEFAULT_HELP;
}

// The full size of the primary screen, not the part left free by task bars. SaveState stores this
// size and SamePalettePlaces compares with it, so both must ask here.
QRect Desktop() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

namespace {

// The background text's font and where its baseline starts: aligned
// bottom-centre at the middle of the area.
QFont BackgroundTextFont(const QRect& client) {
  QFont font(QStringLiteral("Arial"));
  // A sixth of the area's height, so 600 pixels give letters of 100. The lower bound keeps a very
  // flat area from asking for a pixel size of 0, which QFont does not accept.
  font.setPixelSize(std::max(1, client.height() / 6));
  font.setWeight(QFont::Normal);
  return font;
}

QPoint BackgroundTextOrigin(const QRect& client, const QFont& font, const QString& text) {
  const QFontMetrics fm(font);
  // drawText takes the baseline, so going up by the descent puts the text's lower edge at half
  // height. An area 800 wide with a text 300 wide starts at 400 - 150 = 250.
  return QPoint(client.width() / 2 - fm.horizontalAdvance(text) / 2, client.height() / 2 - fm.descent());
}

}  // namespace

// Draws in the coordinates of the area. The cached picture in paintEvent is smaller than the area
// and shifts its painter to suit.
void MdiBackground::PaintBackgroundText(QPainter& p, const QRect& client, const QString& text) {
  const QFont font = BackgroundTextFont(client);
  p.setFont(font);
  p.setPen(QColor(255, 0, 0));
  p.drawText(BackgroundTextOrigin(client, font, text), text);
}

void MdiBackground::paintEvent(QPaintEvent* e) {
  QMdiArea::paintEvent(e);
  const QRect client = viewport()->rect();
  // Text this large is drawn from its outlines every time: it is drawn
  // once for the area's size into a picture of its own, which the paints
  // of the area's parts (a child window opened, moved, resized) copy.
  if (text_.isEmpty()) return;
  // The font follows from the area's height, so size and text together decide the picture.
  // Comparing both here means that nobody else has to declare it stale.
  if (textSize_ != client.size() || textOf_ != text_) {
    textSize_ = client.size();
    textOf_ = text_;
    const QFont font = BackgroundTextFont(client);
    // The glyphs' box around the baseline's start, and a pixel of smoothing.
    const QRect box = QFontMetrics(font).boundingRect(text_).adjusted(-2, -2, 2, 2);
    textRect_ = box.translated(BackgroundTextOrigin(client, font, text_)) & client;
    // A text box clipped away entirely has an empty size. The picture still gets one pixel,
    // because a painter cannot be opened on an empty image.
    textPicture_ = QImage(textRect_.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    textPicture_.fill(Qt::transparent);
    QPainter picture(&textPicture_);
    // Moves the text box's corner to the picture's origin, so that the drawing below can keep
    // using area coordinates.
    picture.translate(-textRect_.topLeft());
    PaintBackgroundText(picture, client, text_);
  }
  if (!textRect_.intersects(e->rect())) return;
  QPainter p(viewport());
  p.drawImage(textRect_.topLeft(), textPicture_);
}

void MdiBackground::resizeEvent(QResizeEvent* e) {
  QMdiArea::resizeEvent(e);
  // The text's size and place depend on the whole area, so a resize repaints all of it and not
  // just the newly uncovered strip.
  viewport()->update();
}

std::string ProjectLineText(const std::string& terminalName, int32_t projectSize, const std::string& driverText) {
  char size[64];
  // Rounds up to whole kB: 1 gives 1024 / 1024 = 1, 2048 gives 3071 / 1024 = 2, and 0 stays 0. The
  // sum is made in 64 bits because adding 1023 near the top of int32_t would overflow.
  std::snprintf(size, sizeof size, " %ld kB ", static_cast<long>((static_cast<int64_t>(projectSize) + 1023) / 1024));
  // The line's label shows ampersands as they are (it takes no mnemonic), so
  // the driver text goes in unescaped and reads as the driver names it.
  return terminalName + "    " + LoadString(15502) + size + "  " + driverText;
}

CMainFrame::CMainFrame() : mdi_(new MdiBackground(this)) {
  // These hooks are global. The first two look the frame up at each call instead of capturing it,
  // so they answer false while there is none, and the destructor clears all three.
  SetUseOemFontQuery([] {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->GetOption("UseOemFont") != 0;
  });
  SetMainWindowCommandSink([](int id) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->RouteCommand(id);
  });
  SetPrintDocumentTitleQuery([](const QWidget& view) {
    // Walks up from the printed view to the child window around it, whose document gives the
    // title. A view outside a child window, or a window without a document, gives an empty title.
    for (const QWidget* w = &view; w; w = w->parentWidget())
      if (auto* frame = dynamic_cast<const CJVMdiChildWnd*>(w))
        return frame->GetDocument() ? frame->GetDocument()->GetTitle() : std::string();
    return std::string();
  });
  setCentralWidget(mdi_);
  mdi_->setObjectName(QStringLiteral("mdi"));
  // The signal also comes with a null window when the area is left without an active one. The cast
  // then fails and the tool windows are set for that state, unless they are suspended at the
  // moment.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    if (auto* f = dynamic_cast<CJVMdiChildWnd*>(w))
      f->OnActivated();
    else if (!AreToolWindowsSuspended())
      ShowActiveToolWindows();
    PostMenuAdjustment();
  });
}

CMainFrame::~CMainFrame() {
  // Cleared just when the host is still this frame, so that a host installed later stays in place.
  if (ToolWindowHost::Installed() == this) ToolWindowHost::Install(nullptr);
  SetMainWindowCommandSink(nullptr);
  SetPrintDocumentTitleQuery(nullptr);
  SetUseOemFontQuery(nullptr);
  // The query set in BuildToolbar captures this frame and must not outlive it.
  CToolBarEx::SetTipsEnabled(nullptr);
  DProject::SetShowTerminalAroundDefault(true);
}

// A key that is not in the map reads as 0, and so does an option asked for before OnCreate has
// loaded it.
int CMainFrame::GetOption(const char* key) const {
  auto it = options_.find(key);
  return it == options_.end() ? 0 : it->second;
}

void CMainFrame::SetOption(const char* key, int value) {
  options_[key] = value;
  // A new project shows the terminal's front as the option last stood.
  if (std::string_view(key) == "ShowTerminalAround") DProject::SetShowTerminalAroundDefault(value != 0);
}

bool CMainFrame::IsInPrintPreview() const { return IsPrintPreviewShown(); }

// Options come first, because the first view kind and the bars depend on them, and menus come
// before the toolbar, which makes actions just for ids the menus left out. False means that the
// graphic palettes could not be created; the tool window host, the timers and the shortcut filter
// are then not set up.
bool CMainFrame::OnCreate() {
  Profile& profile = Profile::App();
  const bool showToolBar = profile.GetProfileInt(kGeneral, "ShowToolBar", 1) != 0;
  const bool showStatusBar = profile.GetProfileInt(kGeneral, "ShowStatusBar", 1) != 0;
  // This setting lives in the root object while the program runs and has no row in kOptions, so it
  // is loaded here and stored by a line of its own in SaveState.
  if (DMain* root = GetCurrentMain()) root->SetDraftMoveAndSize(profile.GetProfileInt(kGeneral, "DraftMoveAndSize", 0));
  for (const OptionRow& o : kOptions) options_[o.key] = profile.GetProfileInt(kGeneral, o.key, o.defaultValue);
  DProject::SetShowTerminalAroundDefault(options_["ShowTerminalAround"] != 0);
  // The first view of a document: the block manager diagram unless the
  // block list is the default (or the diagram is not in this build).
  const bool blockList = options_["BlockListAsDefault"] || !HasViewFactory(kViewBlockDiagram);
  SetPendingViewKind(blockList ? kViewBlockList : kViewBlockDiagram);
  if (CJVWinApp* app = GetApplication()) app->GetDocTemplate().SetFirstViewKind(GetPendingViewKind());
  // Filling the menu bar already updates the command states, at a time when the toolbar and the
  // palettes do not exist. That is why the update code tests their pointers.
  BuildMenus();
  BuildToolbar();
  toolbar_->setVisible(showToolBar);
  BuildStatusBar();
  statusBar()->setVisible(showStatusBar);
  BuildTextPalette();
  graphicPalettes_ = std::make_unique<GraphicPalettes>();
  if (!graphicPalettes_->Create(this, this, SamePalettePlaces())) return false;
  ToolWindowHost::Install(this);
  setWindowIcon(QIcon(QPixmap::fromImage(ProgramIcon(64))));
  if (CJVWinApp* app = GetApplication()) {
    setWindowTitle(FromAnsi(app->GetFileDescription()));
    mdi_->SetText(FromAnsi(app->GetVersionText()));
  }
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { OnIdleUpdate(); });
  // Takes the place of idle processing: what menus and toolbar show can lag behind by about a
  // quarter of a second. RunCommand and the shortcut filter ask anew for that reason.
  idle->start(250);
  // The filter is a child of the frame and is destroyed with it, and Qt drops a destroyed filter
  // from the application by itself.
  qApp->installEventFilter(new ShortcutStateFilter(*this));
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] { PollTagLinks(); });
  poll->start(1000);
  return true;
}

void CMainFrame::PollTagLinks() {
  // Not while a file is read or written, nor while a transfer runs.
  if (!IdleWorkAllowed()) return;
  if (DMain* root = GetCurrentMain()) {
    std::vector<DProject*> projects;
    for (int i = 0; i < root->GetChildCount(); ++i)
      if (auto* p = dynamic_cast<DProject*>(root->FindChildByIndex(i))) projects.push_back(p);
    for (DProject* p : projects) {
      ProjectTagLink* link = p->GetTagLink();
      if (!link) continue;
      // The link is polled with its own project as the current one. The previous project is put
      // back at once, so the user's commands go on acting on the project they had.
      DProject* previous = SetCurrentProject(p);
      link->PollServer();
      SetCurrentProject(previous);
    }
  }
  UpdateTagLinkPane();
}

void CMainFrame::UpdateTagLinkPane() {
  auto* pane = statusBar()->findChild<QLabel*>(QStringLiteral("59145"));
  if (!pane) return;
  CJVWinDoc* doc = GetActiveDocument();
  // All projects are polled, but the pane tells of the active document's project alone. It is
  // blank when that project has no tag server.
  ProjectTagLink* link = doc && doc->GetProject() ? doc->GetProject()->GetTagLink() : nullptr;
  bool shown = link && link->HasTagServer();
  pane->setText(shown ? (link->IsOnline() ? QStringLiteral("Tagrelay: Online") : QStringLiteral("Tagrelay: Offline"))
                      : QString());
  pane->setEnabled(shown);
}

void CMainFrame::OnIdleUpdate() {
  if (!IdleWorkAllowed()) return;
  UpdateCommandStates();
  // The child windows' idle update: an editor tells the other views when
  // its block's size changed behind it (a key's or the key field's dialog
  // opened from another window), and lets go of a block that is gone.
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* frame = dynamic_cast<CJVMdiChildWnd*>(w))
      if (auto* editor = dynamic_cast<CViewBlockEditor*>(frame->GetView())) editor->ScheduleIdleCheck();
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildMenus() {
  for (const MenuTable* t : {&DocumentMenu(), &FrameMenu()}) {
    for (const MenuRow& r : t->rows) {
      // Both tables can name the same command. The first row makes the action and the later ones
      // share it, and a row with id 0 is a separator without an action.
      if (!r.id || actions_.count(r.id)) continue;
      auto* a = new QAction(this);
      a->setObjectName(QString::number(r.id));
      a->setText(FromAnsi(CommandText(r.id)));
      const std::string shortcut = CommandShortcut(r.id);
      if (!shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
      const int id = r.id;
      connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
      actions_[r.id] = a;
    }
  }
  FillMenuBar(FrameMenu(), false);
}

// Rebuilds the menu bar from one table. The actions belong to the frame and are put in again,
// while the lookups point to menus of the former table and are emptied first. Popup indexes are
// recorded for the document menu alone, as AdjustMenu and IsPopupShown work on that one.
void CMainFrame::FillMenuBar(const MenuTable& table, bool document) {
  menuBar()->clear();
  documentPopups_.clear();
  submenuOf_.clear();
  documentMenu_ = document;
  std::vector<QMenu*> popups;
  for (size_t i = 0; i < table.popups.size(); ++i) {
    QMenu* m = menuBar()->addMenu(FromAnsi(table.popups[i]));
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
    // The window list is made anew at each opening, since child windows come, go and change their
    // titles in between.
    if (std::string_view(table.popups[i]) == "&Window")
      connect(m, &QMenu::aboutToShow, this, [this, m] { ListChildWindows(*m); });
    popups.push_back(m);
    if (document) documentPopups_[static_cast<int>(i)] = m;
  }
  // Keyed by popup and full path, so that equal names in different places stay apart: a submenu B
  // inside A has the key ">A>B", while a B directly in the popup has ">B".
  std::map<std::pair<int, std::string>, QMenu*> submenus;
  for (const MenuRow& r : table.rows) {
    // The row goes into its innermost submenu, each submenu into its parent.
    QMenu* m = popups[static_cast<size_t>(r.popup)];
    std::string path;
    for (const std::string& sub : SubmenuPath(r.submenu)) {
      path += ">" + sub;
      auto key = std::make_pair(r.popup, path);
      if (!submenus.count(key)) {
        submenus[key] = m->addMenu(FromAnsi(sub));
        // The row that first opens a submenu stands for it. UpdateCommandState uses that row's id
        // to enable or disable the whole submenu.
        submenuOf_[r.id] = submenus[key];
      }
      m = submenus[key];
    }
    if (!r.id)
      m->addSeparator();
    else
      m->addAction(actions_[r.id]);
  }
  // A disabled command tells why: as its tool tip, and in the status bar
  // while the mouse is on it (Qt shows neither for a disabled item).
  for (QMenu* m : menuBar()->findChildren<QMenu*>()) {
    m->setToolTipsVisible(true);
    m->installEventFilter(this);
  }
  // The About item names the program.
  if (CJVWinApp* app = GetApplication())
    if (QAction* about = Action(ID_APP_ABOUT)) about->setText(FromAnsi("About " + app->GetFileDescription()));
  UpdateCommandStates();
}

void CMainFrame::BuildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Main"));
  toolbar_->setObjectName(QStringLiteral("toolbarHost"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  mainBar_ = new CToolBarEx(toolbar_);
  mainBar_->Create(toolbar_, kBarAlignTop, ID_VIEW_TOOLBAR);
  mainBar_->SetOwner(this);
  std::vector<uint32_t> ids(ToolbarButtons().begin(), ToolbarButtons().end());
  mainBar_->LoadBitmap(ToolbarStrip(ToolbarButtons()));
  mainBar_->SetButtons(ids.data(), static_cast<int>(ids.size()));
  for (int id : ToolbarButtons()) {
    // A toolbar command without a menu row gets an action of its own, so that lookups and state
    // updates by id reach it too. Id 0 names no command and is skipped.
    if (!id || Action(id)) continue;
    auto* a = new QAction(this);
    a->setObjectName(QString::number(id));
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = a;
  }
  // The project line and its two companions, 10 pixels right of the last
  // button, as wide as a long terminal name, protocol and size text.
  const QSize buttons = mainBar_->CalcFixedLayout(false, true);
  const QFontMetrics fm(mainBar_->font());
  const int row = fm.horizontalAdvance(QStringLiteral("XXXXXXXXXXXXXXXXX")) +
                  fm.horizontalAdvance(QStringLiteral("Serial Communication Protocol/Super SEL Controller")) +
                  fm.horizontalAdvance(FromAnsi(LoadString(15502) + " 888888 ")) + 2 * fm.horizontalAdvance("   ");
  int x = buttons.width() + 10;
  // Just the first label has a width. With buttons 500 wide it starts at 510, and the other two
  // stand at its right end with width 0.
  for (int id : {20015, 20016, 20017}) {
    auto* label = new QLabel(mainBar_);
    label->setObjectName(QString::number(id));
    label->setWordWrap(false);
    // Plain text keeps a terminal or driver name with angle brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(x, 0, id == 20015 ? row : 0, buttons.height());
    x += label->width();
    if (id == 20015) projectLine_ = label;
  }
  // The row wants its full width but gives way to a narrow frame.
  mainBar_->setMinimumSize(buttons.width(), buttons.height());
  mainBar_->setMaximumHeight(buttons.height());
  mainBar_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  mainBar_->resize(x, buttons.height());
  toolbar_->addWidget(mainBar_);
  CToolBarEx::SetTipsEnabled([this] { return GetOption("ShowToolTips") != 0; });
}

bool CMainFrame::UpdateToolBarCommand(int id, CommandState& s) {
  bool handled = false;
  s = RouteUpdate(id, &handled);
  return handled;
}

namespace {
// A static inside a function is made at its first use, so the ids can be handed over before the
// frame exists.
std::vector<int>& TextPaletteIds() {
  static std::vector<int> ids;
  return ids;
}
}  // namespace

// Has to be called before OnCreate, since a palette that is already built does not pick up new
// ids. Without ids no text palette is made, and the methods that use it test for null.
void CMainFrame::SetTextPaletteButtons(std::vector<int> ids) { TextPaletteIds() = std::move(ids); }

void CMainFrame::BuildTextPalette() {
  const std::vector<int>& ids = TextPaletteIds();
  if (ids.empty()) return;
  textPalette_ = new PaletteBar(this);
  textPalette_->Create(this, 0, 0);
  textPalette_->setObjectName(QStringLiteral("TextBlockPalette"));
  textPalette_->SetOwner(this);
  textPalette_->LoadBitmap(ToolbarStrip(ids));
  std::vector<uint32_t> buttons(ids.begin(), ids.end());
  textPalette_->SetButtons(buttons.data(), static_cast<int>(buttons.size()), 3);
  const QSize bar = textPalette_->WindowSizeFor(static_cast<int>(buttons.size()));
  // The combo and the two colour buttons in one column below the buttons,
  // one every 29 pixels.
  const QRect last = textPalette_->GetItemRect(static_cast<int>(buttons.size()) - 1);
  const QRect first = textPalette_->GetItemRect(0), third = textPalette_->GetItemRect(2);
  const int left = first.left(), width = third.right() - first.left() + 1;
  // With the last button ending at 100 the combo stands at 104 and the colour buttons at 133 and
  // 162. y then ends at 191, which makes the palette 193 high.
  int y = last.bottom() + 4;
  oemCombo_ = new OemCharCombo;
  oemCombo_->Create(QRect(left, y, width, 24), textPalette_, 20018);
  oemCombo_->setMaxVisibleItems(250 / 20);
  SetPaletteControlTip(*oemCombo_, 20018);
  // OnCommand carries nothing but an id, so the chosen character is stored before the command goes
  // out. The activated signal also comes when the user picks the entry that is already shown, so
  // the same character can be chosen twice in a row.
  connect(oemCombo_, &QComboBox::activated, this, [this](int index) {
    chosen_ = static_cast<char>(OemCharCombo::CodeOf(oemCombo_->itemText(index)));
    ForwardToView(20018, 6);
  });
  y += 29;
  fgButton_ = new PaletteColorButton(textPalette_, QStringLiteral("FG"));
  bgButton_ = new PaletteColorButton(textPalette_, QStringLiteral("BG"));
  for (const auto& entry : {std::pair{fgButton_, 20023}, std::pair{bgButton_, 20024}}) {
    PaletteColorButton* button = entry.first;
    const int id = entry.second;
    button->setObjectName(QString::number(id));
    // No colour until a text block editor gives its block's.
    button->SetColor(ColorProperty(kNoColor));
    SetPaletteControlTip(*button, id);
    button->setGeometry(left, y, width, 24);
    button->setFocusPolicy(Qt::NoFocus);
    y += 29;
    connect(button, &QPushButton::clicked, this, [this, button, id] {
      CJVMdiChildWnd* frame = GetActiveChildFrame();
      // Tested before a colour is picked, so that none is asked for when the active window cannot
      // take it. ForwardToView looks at the active window again once the pick is done.
      if (!frame || frame->GetViewKind() != 6) return;
      activateWindow();
      if (button->Pick()) ForwardToView(id, 6);
    });
  }
  textPalette_->setFixedSize(bar.width(), y + 2);
  // Placed against the desktop until the frame has its own place.
  const QRect desk = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  PlaceTextPalette(desk, desk, SamePalettePlaces());
  textPalette_->hide();
}

bool CMainFrame::SamePalettePlaces() {
  // The palettes keep their saved places only on the screen they were
  // saved on.
  return Profile::App().GetProfileString(kGeneral, "ScreenSize") == ScreenSizeText(Desktop());
}

void CMainFrame::PlaceTextPalette(const QRect& area, const QRect& screenArea, bool useSavedPlace) {
  if (!textPalette_) return;
  // Centred at the right edge unless a place was saved.
  int x = 0, top = 0;
  const std::string saved = Profile::App().GetProfileString(kGeneral, "TextBlockPalette");
  // The text is "x,top" as SaveState writes it, and both numbers must be read or the default place
  // is used. A saved place is kept within the whole screen, because the user may have put the
  // palette outside the frame, while the default place stays within the area.
  if (useSavedPlace && std::sscanf(saved.c_str(), "%d,%d", &x, &top) == 2) {
    textPalette_->move(KeptWithin(screenArea, {x, top}, textPalette_->size()));
    return;
  }
  x = area.right() - textPalette_->width();
  top = area.center().y() - textPalette_->height() / 2;
  textPalette_->move(KeptWithin(area, {x, top}, textPalette_->size()));
}

void CMainFrame::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Without a window manager that keeps owned windows above their owner,
  // activating the frame raises it over its palettes: they go back on top.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isWindow() && w->windowType() == Qt::Tool && w->isVisible()) w->raise();
}

// Repeats the placing done in BuildTextPalette, which had just the desktop to go by. It needs the
// frame's final geometry, so it belongs after the frame has been placed.
void CMainFrame::PlaceToolWindows() {
  const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect area = PaletteArea(frameGeometry(), screenArea);
  const bool same = SamePalettePlaces();
  PlaceTextPalette(area, screenArea, same);
  if (graphicPalettes_) graphicPalettes_->Place(area, screenArea, same);
}

// Leaves the usual route: the command goes straight to the view, without a state check and without
// falling through to document or frame. A window of another kind gets nothing.
void CMainFrame::ForwardToView(int id, int kind) {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  if (!frame || frame->GetViewKind() != kind) return;
  if (auto* view = dynamic_cast<CommandTarget*>(frame->GetView())) view->OnCommand(id);
}

PaletteColorButton* CMainFrame::PaletteButton(int id) const {
  return id == 20023 ? fgButton_ : id == 20024 ? bgButton_ : nullptr;
}

void CMainFrame::ShowTextTools(bool show) {
  if (!textPalette_) return;
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  // One missing condition is enough to hide the palette, so callers pass what the view kind calls
  // for and leave the option, suspension and minimized windows to this test.
  const bool wanted = show && GetOption("ShowTextBlockPalette") != 0 && !AreToolWindowsSuspended() && frame &&
                      !frame->isMinimized();
  textPalette_->setVisible(wanted);
}

// Changes what the button shows and forwards no command. The way from the button to the view
// starts at a click, so an editor can mirror its block's colour here.
void CMainFrame::SetPaletteColor(int id, uint32_t colour) {
  if (PaletteColorButton* button = PaletteButton(id)) {
    ColorProperty value(button->GetColor());
    value.Set(colour);
    button->SetColor(value);
    button->update();
  }
}

// Gives 0 for an id that has no button and while the palette is not built.
uint32_t CMainFrame::GetPaletteColor(int id) const {
  PaletteColorButton* button = PaletteButton(id);
  return button ? button->GetColorValue() : 0;
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("59393"));
  // Each pane is named by its id, and the update methods find it by that name. The ones that start
  // disabled wait for an editor or a tag link to fill them.
  for (int id : {59142, 59143, 59139, 59137, 59138, 59140, 59145}) {
    auto* pane = new QLabel(bar);
    pane->setObjectName(QString::number(id));
    pane->setEnabled(id != 59142 && id != 59143 && id != 59145);
    bar->addPermanentWidget(pane);
  }
}

// Does not ask whether the command is enabled; RunCommand does that first. The order of targets
// must stay the same as in RouteUpdate, or the state shown would come from another target than the
// one that runs the command.
bool CMainFrame::RouteCommand(int id) {
  if (auto* view = dynamic_cast<CommandTarget*>(GetActiveView()); view && view->OnCommand(id)) return true;
  if (CJVWinDoc* doc = GetActiveDocument(); doc && doc->OnCommand(id)) return true;
  if (OnCommand(id)) return true;
  CJVWinApp* app = GetApplication();
  return app && app->OnCommand(id);
}

// The targets are handed the same state object in turn, so one that answers false should leave it
// untouched. When nobody answers, the default state is returned and handled is false, which
// callers must test before they use the state.
CommandState CMainFrame::RouteUpdate(int id, bool* handled) {
  CommandState s;
  bool h = false;
  if (auto* view = dynamic_cast<CommandTarget*>(GetActiveView())) h = view->OnUpdateCommand(id, s);
  if (!h)
    if (CJVWinDoc* doc = GetActiveDocument()) h = doc->OnUpdateCommand(id, s);
  if (!h) h = OnUpdateCommand(id, s);
  if (!h)
    if (CJVWinApp* app = GetApplication()) h = app->OnUpdateCommand(id, s);
  if (handled) *handled = h;
  return s;
}

void CMainFrame::UpdateCommandStates() {
  const bool document = GetActiveChildFrame() != nullptr;
  // The menu bar is rebuilt just when the first child window becomes active or the last one goes.
  // FillMenuBar ends by calling this method again; it has set documentMenu_ by then, so the second
  // call finds the two equal and goes on to the states.
  if (document != documentMenu_) {
    FillMenuBar(document ? DocumentMenu() : FrameMenu(), document);
    if (document) AdjustMenu();
  }
  for (auto& [id, action] : actions_) UpdateCommandState(id, *action);
  if (mainBar_) mainBar_->OnUpdateCmdUI();
  if (textPalette_ && textPalette_->isVisible()) textPalette_->OnUpdateCmdUI();
  if (graphicPalettes_) graphicPalettes_->UpdateButtons();
  UpdateProjectLine();
  UpdateStatusPanes();
}

void CMainFrame::UpdateStatusPanes() {
  // The editors fill the position and overwrite panes; with no editor
  // active (the last view closed, or another kind of view) they are empty.
  for (int id : {59142, 59143, 59140}) {
    auto* pane = statusBar()->findChild<QLabel*>(QString::number(id));
    if (!pane) continue;
    bool handled = false;
    const CommandState s = RouteUpdate(id, &handled);
    const QString text = handled ? FromAnsi(s.text) : QString();
    // Compared first, because this runs several times a second and setting a label's text can lay
    // out the status bar anew.
    if (pane->text() != text) pane->setText(text);
    pane->setEnabled(handled && s.enabled);
  }
}

// Brings one action in line with the target that answers for it and tells whether it may run now,
// which RunCommand relies on.
bool CMainFrame::UpdateCommandState(int id, QAction& action) {
  bool handled = false;
  const CommandState s = RouteUpdate(id, &handled);
  if (!handled) {
    // Nobody takes the command here (Undo in a view without it): it is
    // disabled with its own prompt. Only a target that knows the
    // command's window is missing says it is not in this build.
    action.setEnabled(false);
    ShowReason(action, IsHelpCommand(id) ? kNoHelpFile : nullptr);
    return false;
  }
  action.setEnabled(s.enabled && !s.notInBuild);
  // A target may report a checked command without calling it checkable. An action that is not
  // checkable shows no mark, so either flag makes it so before the mark is set.
  action.setCheckable(s.checkable || s.checked);
  action.setChecked(s.checked);
  if (!s.text.empty()) action.setText(FromAnsi(s.text));
  // A row without a text (a recent file not yet there) is no row.
  action.setVisible(!action.text().isEmpty());
  ShowReason(action, s.notInBuild ? kNotInThisBuild : nullptr);
  // A negative value leaves the submenu alone, 0 disables it and a positive value enables it. It
  // works just for the row that FillMenuBar recorded as the submenu's first.
  if (s.submenu >= 0)
    if (auto it = submenuOf_.find(id); it != submenuOf_.end()) it->second->menuAction()->setEnabled(s.submenu != 0);
  return action.isEnabled();
}

// Called for keys typed in the frame, so it asks just the actions whose shortcut is exactly this
// combination. Asking about all commands at each key would slow down typing.
void CMainFrame::UpdateShortcutStates(const QKeyEvent& key) {
  if (!IdleWorkAllowed()) return;
  const QKeySequence pressed(key.keyCombination());
  for (auto& [id, action] : actions_)
    if (!action->shortcut().isEmpty() && action->shortcut().matches(pressed) == QKeySequence::ExactMatch)
      UpdateCommandState(id, *action);
}

// The state is asked anew, because the one on display may be older than the last change of
// selection or clipboard. An id without an action has no state to check and goes straight to the
// route.
bool CMainFrame::RunCommand(int id) {
  if (QAction* action = Action(id); action && !UpdateCommandState(id, *action)) return false;
  return RouteCommand(id);
}

void CMainFrame::ShowReason(QAction& action, const char* reason) {
  // The id is read back from the object name, so an action has to be named by its id when it is
  // made. A null reason restores the command's own prompt and tip, so an earlier reason does not
  // stay on an enabled command.
  const int id = action.objectName().toInt();
  const std::string prompt = CommandPrompt(id);
  action.setStatusTip(reason ? QString::fromLatin1(reason) : FromAnsi(prompt));
  const std::string tip = ToolbarTip(id);
  action.setToolTip(reason ? QString::fromLatin1(reason) : FromAnsi(tip));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu && event->type() == QEvent::MouseMove) {
    // A disabled item without a status tip clears the line, so the text of the item before it does
    // not linger. Enabled items are left to Qt, which shows their tips itself.
    const QAction* action = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (action && !action->isEnabled() && !action->statusTip().isEmpty())
      statusBar()->showMessage(action->statusTip());
    else if (action && !action->isEnabled())
      statusBar()->clearMessage();
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateProjectLine() {
  if (!projectLine_) return;
  std::string text;
  // Without a current project, or with one that gives no hardware description, the line goes
  // blank.
  if (DProject* p = GetCurrentProject()) {
    std::string name, driver;
    if (p->GetHardwareDescription(name, driver)) text = ProjectLineText(name, p->GetSize(), driver);
  }
  if (projectLine_->text() != FromAnsi(text)) projectLine_->setText(FromAnsi(text));
}

// Closing one window and activating the next can ask for this several times in a row, and the flag
// folds them into one adjustment. The zero timer lets the activation finish before the view kind
// is read.
void CMainFrame::PostMenuAdjustment() {
  if (adjustmentPosted_) return;
  adjustmentPosted_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the work, so that an activation caused by the adjustment can post another
    // one.
    adjustmentPosted_ = false;
    AdjustMenu();
  });
}

void CMainFrame::AdjustMenu() {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  // With no child window active nothing is done here; UpdateCommandStates is what brings the
  // frame's own menu back.
  if (!frame) return;
  if (!documentMenu_) FillMenuBar(DocumentMenu(), true);
  const std::vector<int> kept = PopupsKeptForViewKind(frame->GetViewKind());
  const MenuTable& table = DocumentMenu();
  for (int popup : kOptionalPopups) {
    const bool keep = std::find(kept.begin(), kept.end(), popup) != kept.end();
    QMenu* m = documentPopups_[popup];
    if (!m) continue;
    m->menuAction()->setVisible(keep);
    // A hidden popup gives up its mnemonic: the three Object popups share
    // "&Object", and the menu bar hands Alt+O to the first of them, shown or
    // not.
    const QString title = FromAnsi(table.popups[static_cast<size_t>(popup)]);
    m->setTitle(keep ? title : ShownText(title));
  }
  if (CJVWinApp* app = GetApplication())
    if (QAction* about = Action(ID_APP_ABOUT)) about->setText(FromAnsi("About " + app->GetFileDescription()));
  lastKind_ = frame->GetViewKind();
}

void CMainFrame::ListChildWindows(QMenu& menu) {
  // Rows of the last opening are known by this property, which the menu's fixed items lack.
  // actions() returns a copy of the list, so removing from the menu does not disturb the loop.
  for (QAction* a : menu.actions())
    if (a->property("childWindow").isValid()) {
      menu.removeAction(a);
      a->deleteLater();
    }
  // Creation order keeps a window's number while others are activated.
  const QList<QMdiSubWindow*> frames = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (frames.isEmpty()) return;
  // One separator before the rows, kept with them.
  auto* separator = new QAction(&menu);
  separator->setSeparator(true);
  separator->setProperty("childWindow", -1);
  menu.addAction(separator);
  for (int i = 0; i < frames.size(); ++i) {
    QMdiSubWindow* frame = frames[i];
    QString title = frame->windowTitle();
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The first nine rows have their digit as mnemonic: the third window "Main" reads "&3 Main",
    // the tenth plain "10 Main". Ampersands of the title were doubled above so that they show and
    // do not become mnemonics.
    auto* row = new QAction((i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(title), &menu);
    row->setProperty("childWindow", i);
    // Only the active window's row carries a mark.
    const bool active = frame == mdi_->activeSubWindow();
    row->setCheckable(active);
    row->setChecked(active);
    // The row stays in the menu until the next opening, and its window may be closed before that.
    // The pointer is then null and the row does nothing.
    QPointer<QMdiSubWindow> target(frame);
    connect(row, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      mdi_->setActiveSubWindow(target);
    });
    menu.addAction(row);
  }
}

// The lookup is empty while the frame's own menu is up, so all popups count as not shown then.
bool CMainFrame::IsPopupShown(int popup) const {
  auto it = documentPopups_.find(popup);
  return it != documentPopups_.end() && it->second && it->second->menuAction()->isVisible();
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case ID_VIEW_TOOLBAR: toolbar_->setVisible(!toolbar_->isVisible()); return true;
    case ID_VIEW_STATUS_BAR: statusBar()->setVisible(!statusBar()->isVisible()); return true;
    // Takes effect for the first view of documents opened later and leaves open windows as they
    // are. The choice reaches the profile in SaveState.
    case ID_USE_BLOCK_LIST: {
      const int on = !options_["BlockListAsDefault"];
      options_["BlockListAsDefault"] = on;
      SetPendingViewKind(on ? kViewBlockList : kViewBlockDiagram);
      if (CJVWinApp* app = GetApplication()) app->GetDocTemplate().SetFirstViewKind(GetPendingViewKind());
      return true;
    }
    case ID_USE_TERMINAL_FONT:
      options_["UseOemFont"] = !options_["UseOemFont"];
      // Changing the map tells nobody, and the font query just reads it when asked, so the active
      // document's views are notified here.
      UpdateActiveDocumentViews(nullptr, 30, nullptr);
      return true;
    case ID_WINDOW_CASCADE: mdi_->cascadeSubWindows(); return true;
    case ID_WINDOW_TILE_HORZ: mdi_->tileSubWindows(); return true;
    case ID_WINDOW_ARRANGE: mdi_->tileSubWindows(); return true;
    case ID_DRIVERS_FROM_INTERNET: UpdateDriversFromInternet(this); return true;
    case ID_DRIVERS_FROM_DISK: UpdateDriversFromDisk(this); return true;
    default: return false;
  }
}

// Has to answer for the same ids as OnCommand. An id handled there but missing here counts as
// taken by nobody, so its action is disabled and RunCommand turns it down.
bool CMainFrame::OnUpdateCommand(int id, CommandState& s) {
  switch (id) {
    case ID_VIEW_TOOLBAR: s.checked = toolbar_ && toolbar_->isVisible(); s.checkable = true; return true;
    case ID_VIEW_STATUS_BAR: s.checked = statusBar()->isVisible(); s.checkable = true; return true;
    case ID_USE_BLOCK_LIST:
      // Without the block manager diagram the block list is the only first view.
      s.enabled = HasViewFactory(kViewBlockDiagram);
      s.checked = options_["BlockListAsDefault"] || !HasViewFactory(kViewBlockDiagram);
      s.checkable = true;
      return true;
    case ID_USE_TERMINAL_FONT: s.checked = options_["UseOemFont"] != 0; s.checkable = true; return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE: s.enabled = !mdi_->subWindowList().isEmpty(); return true;
    case ID_DRIVERS_FROM_INTERNET:
    case ID_DRIVERS_FROM_DISK: s.enabled = true; return true;
    default: return false;
  }
}

void CMainFrame::SaveState() {
  Profile& profile = Profile::App();
  const QRect desk = Desktop();
  char text[80];
  // Stored together with the palette places, because SamePalettePlaces trusts those just when this
  // size still fits.
  profile.WriteProfileString(kGeneral, "ScreenSize", ScreenSizeText(desk));
  // A maximized or minimized frame stores the place it returns to, and Maximized is kept as a
  // value of its own.
  const QRect r = isMaximized() || isMinimized() ? normalGeometry() : geometry();
  // Written as left, top, right, bottom, the last two one past the edge: a frame at 100,50 of 800
  // by 600 gives "100,50,900,650".
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  profile.WriteProfileString(kGeneral, "AppWindow", text);
  profile.WriteProfileInt(kGeneral, "Maximized", isMaximized() ? 1 : 0);
  profile.WriteProfileInt(kGeneral, "ShowToolBar", toolbar_ && toolbar_->isVisible() ? 1 : 0);
  profile.WriteProfileInt(kGeneral, "ShowStatusBar", statusBar()->isVisible() ? 1 : 0);
  if (DMain* root = GetCurrentMain()) options_["DraftMoveAndSize"] = root->GetDraftMoveAndSize();
  for (const OptionRow& o : kOptions) profile.WriteProfileInt(kGeneral, o.key, options_[o.key]);
  profile.WriteProfileInt(kGeneral, "DraftMoveAndSize", options_["DraftMoveAndSize"]);
  // Each palette's place under its own key; a palette not made in this run
  // (the symbol editor's before the first symbol editor) keeps what was
  // saved.
  for (const char* key : kPaletteKeys) {
    // A palette is found by its object name, which must equal its profile key, and just among the
    // frame's direct children.
    if (const QWidget* palette = findChild<QWidget*>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly)) {
      char place[32];
      std::snprintf(place, sizeof place, "%d,%d", palette->x(), palette->y());
      profile.WriteProfileString(kGeneral, key, place);
    }
  }
}

// Leaves the options alone, so ShowActiveToolWindows can bring back what belongs to the active
// view.
void CMainFrame::HideAllToolWindows() {
  if (graphicPalettes_) graphicPalettes_->HideAll();
  if (textPalette_) textPalette_->hide();
}

void CMainFrame::ShowActiveToolWindows() {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  const int kind = frame ? frame->GetViewKind() : -1;
  ShowTextTools(kind == 3 || kind == kViewTextBlock);
  if (!graphicPalettes_) return;
  graphicPalettes_->ShowDiagramTools(kind == kViewBlockDiagram);
  // A graphic block editor sets its tools itself, so the general showing below is skipped for it.
  // A graphic block window whose view is no such target still gets the plain tools.
  if (auto* editor = dynamic_cast<GraphicAttributeTarget*>(GetActiveView()); editor && kind == kViewGraphicBlock) {
    editor->UpdateToolbarState();
    return;
  }
  graphicPalettes_->ShowGraphicTools(kind == kViewGraphicBlock);
  if (kind != kViewGraphicBlock) graphicPalettes_->ShowGraphicPalette(false);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  CJVWinApp* app = GetApplication();
  // A false answer keeps the window open, and nothing is saved then.
  if (app && !app->GetDocTemplate().CloseAllDocuments()) {
    e->ignore();
    return;
  }
  // Saved while the frame is still shown: isVisible answers false for bars in a hidden window, and
  // they would be stored as switched off.
  SaveState();
  e->accept();
}
