#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The application's one fixed dark palette and its fonts. Views and the shared controls take their
// colours and fonts from here, never from the system, so a window looks the same whatever the
// desktop's accent or appearance. Each value is made on first use (after the QApplication exists,
// since fonts need it) and never changes; the first use is safe from any thread.
namespace tarvi::Theme {

const QColor& window();     // the window's background and the darkest fills inside views
const QColor& pane();       // pane backgrounds
const QColor& header();     // header bars, ruler, transport bar
const QColor& raised();     // raised surfaces: an on button, a slider's track, cards
const QColor& line();       // hairlines under headers and sections
const QColor& text();       // primary text: white at 0.92
const QColor& secondary();  // secondary text: white at 0.58
const QColor& tertiary();   // tertiary text and marks: white at 0.36
const QColor& picked();     // what the user has picked
const QColor& accent();     // interactive accents
const QColor& focus();      // the ring round the control the keyboard is on
const QColor& cut();
const QColor& caption();
const QColor& overlay();
const QColor& shot();
const QColor& sound();
const QColor& music();
const QColor& skimmer();
const QColor& playhead();

// The system font at 11, 12 (semibold) and 10 points; a point is a logical pixel.
const QFont& font();
const QFont& title();
const QFont& small();

// `colour` at `opacity` times its own alpha, for the fainter variants views derive.
QColor faded(const QColor& colour, double opacity);

// The dark palette the application runs with, so that the toolkit's own widgets (menus, dialogs,
// text fields) match the theme.
QPalette palette();

}  // namespace tarvi::Theme
