// The accessible side of a form's window on GTK: the drawing area that shows the form is a
// widget type of its own, whose ATK object exposes the form's accessibility tree. Each
// element is an ATK object with its role, name, states and extents, its default action,
// its number (spin buttons) and its text (static texts); the toolkit's events become ATK's
// signals, which the AT-SPI bridge carries to screen readers.
#pragma once
#include <gtk/gtk.h>

#include "ui/Accessibility.h"

namespace ui {
class TForm;
}

namespace ui::gtk {

// A focusable drawing area for form's client area; its ATK object is made from form's tree
// when a client first asks for it.
GtkWidget* NewAccessibleArea(TForm& Form);
// Something the tree shows changed (TForm::NotifyAccessible): the signals for clients, if
// any client has asked for the area's object.
void NotifyAccessibleArea(GtkWidget* Area, TAccEvent Event, TAccId Id);
// The form is going: the area's objects answer as defunct from now on.
void ForgetAccessibleForm(GtkWidget* Area);

}  // namespace ui::gtk
