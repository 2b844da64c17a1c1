// The widget layer's overlay step of Paint (buttons, focus mark, hint, message box,
// help text), the show/hide toggle of the whole layout, and the text-entry entry
// points, which do nothing until text entry is built.
#include "ui/widget_layer.h"

#include "app/program.h"
#include "ui/button_look.h"
#include "ui/hints.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace ui {

void paintOverlays(Program& p)
{
    drawButtons(p);
    drawHint(p);
    if (p.shell.messageBoxState == 1)
        drawMessageBox(p);
    else if (p.shell.messageBoxState == 2)
        drawHelp(p);
}

void toggleAllButtons(Program& p)
{
    // One flag for the whole layout: the buttons a screen hid itself stay hidden
    // when the others come back.
    WidgetState& ui = p.ui;
    ui.layoutHidden = !ui.layoutHidden;
    ui.pressed = 0;
    ui.keyboardMode = false;
    rebuildHitGrid(p, true);
}

// Text entry is not built yet: typed text, pre-edit text and the field's show/hide
// request are accepted and ignored.
void onTextInput(Program& p, const std::string& text) {}
void onTextEditing(Program& p, const std::string& text, int cursor) {}
void showHideTextField(Program& p) {}

} // namespace ui
