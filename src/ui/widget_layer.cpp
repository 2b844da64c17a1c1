// The widget layer's overlay step of Paint (buttons, focus mark, hint, message box,
// help text), the show/hide toggle of the whole layout, and the text-entry entry
// points.
#include "ui/widget_layer.h"

#include "program/program.h"
#include "ui/button_look.h"
#include "ui/hints.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/text_field.h"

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

// Typed and composed text go to the active text field; repaint flag 0x8 starts or
// stops the host's text input with it.
void onTextInput(Program& p, const std::string& text) { textFieldText(p, text); }
void onTextEditing(Program& p, const std::string& text, int cursor) { textFieldComposition(p, text, cursor); }
void showHideTextField(Program& p) { showOrHideTextInput(p); }

} // namespace ui
