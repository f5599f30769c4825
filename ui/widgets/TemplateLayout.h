#pragma once
// The layout of a dialog template at the font the dialog actually shows.
//
// Each control has a room: its place in the template, in pixels of the
// dialog's units. What it shows may need more than its room at that font (a
// longer text; a style whose frames and indicators do not shrink with the
// font). A control takes what it needs, growing right and down from its
// room. Where that would run into a neighbour, out of its group box or out
// of the dialog, a column (or a row) is inserted at the edge of its room:
// every control beyond the edge moves on by as much, every room the edge
// runs through widens (or, for what can grow taller, grows), and so does the
// dialog. Columns and rows of the template stay aligned, and a template that
// fits at the font is laid out exactly as written.

#include <QSize>
#include <QWidget>

#include <span>

#include "ui/widgets/DialogTemplate.h"

// Places the controls made from the template's rows (made[i] from specs[i],
// null where none was made) and answers the dialog's size; templateSize is
// the template's size in dialog units.
QSize LayOutTemplate(std::span<const ControlSpec> specs, std::span<QWidget* const> made, const DialogUnits& units,
                     QSize templateSize);
