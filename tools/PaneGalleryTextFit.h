#pragma once
// The pane gallery's look at its static texts: after every pass, and
// wherever a window opens and closes within one, every static text on the
// screen is measured by its own editor's layout, and the headless run
// reports those whose rows the field cuts off.
#include <string>

namespace gallery {

// Measures every static text on the screen now and keeps what it found.
void SweepStaticTexts();
// "static texts: N seen, none cut", or the cut ones after "cut:" with
// their window, text, field and rows.
std::string StaticTextReport();

}  // namespace gallery
