/*
 * Shows a floating tool window whose buttons, width list and colour buttons act on the active
 * symbol editor. The palette keeps no editor pointer: each click looks up the active view and
 * passes the command or value to it, or does nothing when that view is no symbol editor. In the
 * other direction UpdateVisibility copies the editor's width and colours into the controls. One
 * instance exists at a time, made by Install and held in g_palette. Frame activation, the option
 * and the tool window host all lead to UpdateVisibility, which alone decides whether it shows.
 */
#include "editors/SymbolPalette.h"

#include <QComboBox>
#include <QGridLayout>
#include <QMdiArea>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "editors/CSymbolView.h"
#include "platform/Profile.h"
#include "ui/ColorButton.h"
#include "ui/PalettePlacement.h"
#include "ui/ToolBarEx.h"
#include "ui/ToolWindows.h"

namespace {

// Set by Install and cleared by the destructor; the host below tests it because it can be null.
SymbolPalette* g_palette = nullptr;
constexpr const char* kOption = "ShowSymbolEditorPalette";
// The profile key ("General") of the palette's place; the main frame saves
// the place of its child window of this name.
constexpr const char* kPlaceKey = "SymbolEditorPalette";

struct PaletteButton {
  int id;
  const char* tip;
};
// The order here is the order on the palette, three to a row. The id serves as the command sent,
// the object name and the choice of picture.
constexpr PaletteButton kButtons[] = {
    {33040, "Pointer"},        {33041, "Select"},           {34201, "Color dropper"},
    {33042, "Pen"},            {33056, "Brush"},            {33053, "Fill"},
    {33043, "Line"},           {33057, "Poly line"},        {33046, "Arc"},
    {33044, "Rectangle"},      {33054, "Filled rectangle"}, {33060, "Text"},
    {33045, "Ellipse"},        {33055, "Filled ellipse"},   {33050, "Invert"},
    {33047, "Mirror"},         {33048, "Flip"},             {33049, "Rotate right"},
    {33051, "Resize"},         {32839, "Zoom in"},          {32840, "Zoom out"},
};

// The button's picture: a small drawing of what the tool or command does.
QPixmap Glyph(int id) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  const QBrush grey(QColor(128, 128, 128));
  switch (id) {
    case 33040: {
      QPainterPath arrow;
      arrow.moveTo(4, 2);
      arrow.lineTo(4, 13);
      arrow.lineTo(7, 10);
      arrow.lineTo(10, 14);
      arrow.lineTo(11, 13);
      arrow.lineTo(8, 9);
      arrow.lineTo(12, 9);
      arrow.closeSubpath();
      p.setBrush(Qt::white);
      p.drawPath(arrow);
      break;
    }
    case 33041: p.setPen(QPen(Qt::black, 1, Qt::DotLine)); p.drawRect(2, 3, 11, 9); break;
    case 34201: p.drawLine(3, 13, 10, 6); p.setBrush(Qt::black); p.drawEllipse(9, 2, 5, 5); break;
    case 33042: p.drawLine(3, 13, 12, 4); p.drawLine(12, 4, 13, 5); p.drawPoint(2, 14); break;
    case 33056: p.setBrush(grey); p.drawRect(6, 2, 4, 7); p.setBrush(Qt::black); p.drawEllipse(5, 9, 6, 5); break;
    case 33053: p.setBrush(grey); p.drawRect(3, 5, 8, 8); p.drawLine(11, 5, 14, 12); break;
    case 33043: p.drawLine(2, 13, 13, 2); break;
    case 33057: p.drawPolyline(QPolygon({QPoint(2, 13), QPoint(5, 3), QPoint(10, 11), QPoint(14, 2)})); break;
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so 0
    // to 180 * 16 draws the upper half.
    case 33046: p.drawArc(2, 3, 12, 12, 0, 180 * 16); break;
    case 33044: p.drawRect(2, 3, 11, 9); break;
    case 33054: p.setBrush(grey); p.drawRect(2, 3, 11, 9); break;
    case 33060: {
      QFont f = p.font();
      f.setPixelSize(13);
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
      break;
    }
    case 33045: p.drawEllipse(1, 3, 13, 9); break;
    case 33055: p.setBrush(grey); p.drawEllipse(1, 3, 13, 9); break;
    case 33050: p.setBrush(Qt::black); p.drawRect(2, 2, 6, 11); p.setBrush(Qt::white); p.drawRect(8, 2, 6, 11); break;
    case 33047: p.drawLine(8, 1, 8, 14); p.drawPolyline(QPolygon({QPoint(6, 4), QPoint(2, 8), QPoint(6, 12)}));
      p.drawPolyline(QPolygon({QPoint(10, 4), QPoint(14, 8), QPoint(10, 12)})); break;
    case 33048: p.drawLine(1, 8, 14, 8); p.drawPolyline(QPolygon({QPoint(4, 6), QPoint(8, 2), QPoint(12, 6)}));
      p.drawPolyline(QPolygon({QPoint(4, 10), QPoint(8, 14), QPoint(12, 10)})); break;
    // The negative span runs clockwise: from the top through right and bottom to the left.
    case 33049: p.drawArc(3, 3, 10, 10, 90 * 16, -270 * 16); p.drawLine(13, 8, 11, 6); p.drawLine(13, 8, 15, 6); break;
    case 33051: p.drawRect(1, 6, 7, 7); p.drawRect(1, 1, 13, 13); p.drawLine(8, 6, 13, 1); break;
    case 32839:
    case 32840:
      p.drawEllipse(1, 1, 9, 9);
      p.drawLine(9, 9, 14, 14);
      p.drawLine(3, 5, 8, 5);
      // Both zoom commands share the lens and its horizontal bar; the upright stroke turns the
      // minus into a plus.
      if (id == 32839) p.drawLine(5, 3, 5, 8);
      break;
    default: break;
  }
  return pixmap;
}

// Hides the palette while a modal dialog or a print job runs, together with
// the main frame's palettes, and shows it again when the active frame wants it.
class PaletteHost : public ToolWindowHost {
 public:
  void HideAllToolWindows() override {
    if (g_palette) g_palette->hide();
  }
  // Asks UpdateVisibility instead of calling show(), since the active frame or the option may have
  // changed while the palette was hidden.
  void ShowActiveToolWindows() override {
    if (g_palette) g_palette->UpdateVisibility();
  }
};
PaletteHost g_host;

}  // namespace

// The list is built on the first call and follows the order of kButtons.
const std::vector<int>& SymbolPalette::ButtonIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (const PaletteButton& b : kButtons) v.push_back(b.id);
    return v;
  }();
  return ids;
}

// The window takes no focus, neither when shown nor when clicked, and its controls have NoFocus
// too. The symbol editor so remains the active view that ActiveEditor() looks for, and keeps the
// keyboard.
SymbolPalette::SymbolPalette(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowDoesNotAcceptFocus) {
  setWindowTitle(QStringLiteral("Symbol"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(3, 3, 3, 3);
  column->setSpacing(5);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  int i = 0;
  for (const PaletteButton& b : kButtons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::number(b.id));
    button->setIcon(QIcon(Glyph(b.id)));
    button->setToolTip(QString::fromLatin1(b.tip));
    button->setFixedSize(24, 23);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    const int id = b.id;
    connect(button, &QToolButton::clicked, this, [this, id] { Send(id); });
    // Fills rows of three: the poly line has index 7 and lands in row 2, column 1. The 21 buttons
    // make seven full rows.
    grid->addWidget(button, i / 3, i % 3);
    ++i;
  }
  column->addLayout(grid);
  width_ = new QComboBox(this);
  width_->setObjectName(QString::number(kLineWidth));
  for (int w = 1; w <= 10; ++w) width_->addItem(QString::number(w));
  width_->setFocusPolicy(Qt::NoFocus);
  // activated fires for a choice by the user and not for setCurrentIndex, so ShowState can set the
  // list without sending the width back to the editor.
  connect(width_, &QComboBox::activated, this, [this](int index) {
    const int w = width_->itemText(index).toInt();
    if (CSymbolView* v = ActiveEditor(); v && w > 0) v->OnLineWidth(w);
  });
  column->addWidget(width_);
  foreground_ = new NotifyingColorButton(this, QStringLiteral("FG"), [this](int c) {
    if (CSymbolView* v = ActiveEditor()) v->OnPrimaryColor(c);
  });
  foreground_->setObjectName(QString::number(kForeground));
  background_ = new NotifyingColorButton(this, QStringLiteral("BG"), [this](int c) {
    if (CSymbolView* v = ActiveEditor()) v->OnSecondaryColor(c);
  });
  background_->setObjectName(QString::number(kBackground));
  auto* update = new QPushButton(QStringLiteral("Update"), this);
  update->setObjectName(QString::number(kUpdate));
  update->setFocusPolicy(Qt::NoFocus);
  connect(update, &QPushButton::clicked, this, [this] { Send(kUpdate); });
  // The tip is chosen by the number in the object name, so the names must be set before this loop.
  for (QWidget* w : {static_cast<QWidget*>(width_), static_cast<QWidget*>(foreground_),
                     static_cast<QWidget*>(background_), static_cast<QWidget*>(update)})
    SetPaletteControlTip(*w, w->objectName().toInt());
  // The width list is left out because it already has its focus policy and its place in the
  // column; the order here is the order from top to bottom.
  for (QWidget* w : {static_cast<QWidget*>(foreground_), static_cast<QWidget*>(background_),
                     static_cast<QWidget*>(update)}) {
    w->setFocusPolicy(Qt::NoFocus);
    column->addWidget(w);
  }
  adjustSize();
  setFixedSize(sizeHint());
}

// Clearing the pointer and detaching the host keep later hide and show requests from reaching a
// destroyed palette.
SymbolPalette::~SymbolPalette() {
  if (g_palette == this) g_palette = nullptr;
  ToolWindowHost::Detach(&g_host);
}

// A second call, or one before the main frame exists, does nothing. The main frame becomes the Qt
// parent and so deletes the palette with itself.
void SymbolPalette::Install() {
  CMainFrame* main = GetMainFrame();
  if (!main || g_palette) return;
  g_palette = new SymbolPalette(main);
  g_palette->setObjectName(QString::fromLatin1(kPlaceKey));
  // Where the user left it on this screen (never off it); else centred on
  // the right edge of the main window's part of its screen, as the
  // palettes open.
  const QRect screen = main->screen() ? main->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  int x = 0, y = 0;
  const std::string saved = Profile::App().GetProfileString("General", kPlaceKey);
  // The saved place counts only when both numbers can be read, as in "120,300"; an empty or broken
  // entry leads to the default place.
  if (CMainFrame::SamePalettePlaces() && std::sscanf(saved.c_str(), "%d,%d", &x, &y) == 2) {
    g_palette->move(KeptWithin(screen, {x, y}, g_palette->size()));
  } else {
    const QRect area = PaletteArea(main->frameGeometry(), screen);
    // For an area with right edge 1279 and centre height 400, a palette of 80 x 300 goes to x =
    // 1279 - 80 - 8 = 1191 and y = 400 - 150 = 250.
    g_palette->move(KeptWithin(area,
                               {area.right() - g_palette->width() - 8, area.center().y() - g_palette->height() / 2},
                               g_palette->size()));
  }
  // The palette is the context object, so Qt drops the connection when the palette is destroyed.
  QObject::connect(&main->MdiArea(), &QMdiArea::subWindowActivated, g_palette,
                   [](QMdiSubWindow*) { g_palette->UpdateVisibility(); });
  ToolWindowHost::Attach(&g_host);
}

SymbolPalette* SymbolPalette::Instance() { return g_palette; }

// Without a main frame the option counts as on.
bool SymbolPalette::OptionOn() {
  CMainFrame* main = GetMainFrame();
  return !main || main->GetOption(kOption) != 0;
}

void SymbolPalette::ToggleOption() {
  if (CMainFrame* main = GetMainFrame()) main->SetOption(kOption, OptionOn() ? 0 : 1);
  UpdateVisibility();
}

// Null when no view is active or the active one is of another kind; callers test for it.
CSymbolView* SymbolPalette::ActiveEditor() const { return dynamic_cast<CSymbolView*>(GetActiveView()); }

// The palette is wanted only while the option is on, tool windows are not suspended and the active
// frame is a symbol editor that is not minimized. The controls are refreshed even if the palette
// was already visible, because another editor with its own width and colours may have become
// active.
void SymbolPalette::UpdateVisibility() {
  CJVMdiChildWnd* frame = GetActiveChildFrame();
  const bool wanted = OptionOn() && !AreToolWindowsSuspended() && frame && !frame->isMinimized() &&
                      frame->GetViewKind() == kViewSymbolEditor;
  if (wanted && !isVisible()) show();
  if (!wanted && isVisible()) hide();
  if (wanted) {
    // On a terminal of two colours the colour buttons are disabled, as they are when there is no
    // active editor.
    const bool colours = ActiveEditor() && ActiveEditor()->Engine().GetScreen().colors > 2;
    foreground_->setEnabled(colours);
    background_->setEnabled(colours);
    if (CSymbolView* v = ActiveEditor()) ShowState(v->Engine().LineWidth(), v->Engine().Primary(), v->Engine().Secondary());
  }
}

void SymbolPalette::ShowState(int lineWidth, int primary, int secondary) {
  // The list holds 1 to 10; a width such as 12 is not found and leaves the shown entry as it was.
  const int index = width_->findText(QString::number(lineWidth));
  if (index >= 0) width_->setCurrentIndex(index);
  foreground_->SetColor(ColorProperty(static_cast<uint32_t>(primary)));
  background_->SetColor(ColorProperty(static_cast<uint32_t>(secondary)));
}

// The editor is looked up at the moment of the click, so the command goes to the one active then.
void SymbolPalette::Send(int id) {
  if (CSymbolView* v = ActiveEditor()) v->OnCommand(id);
}
