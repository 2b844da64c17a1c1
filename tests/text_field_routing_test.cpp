// Text fields reached through the frame loop and the widget layer's handlers: a click
// starts the entry, keys and the mouse go to the field first while it is active.
#include "app/shell.h"
#include "ui/text_field.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

struct TextFieldRouting : uitest::UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        ui::resetTextEntry(p);
        uitest::ButtonLine field;
        field.kind = 12;
        field.column = 10;
        field.row = 10;
        field.width = 12;
        field.height = 3;
        field.caption = 3; // "Value @"
        field.valueKind = 3;
        uitest::ButtonLine other;
        other.column = 40;
        other.row = 40;
        other.shortcut = 'A';
        load("0,0,0,0,0,0,0", {field, other});
    }
    void TearDown() override
    {
        ui::resetTextEntry(p);
        UiTest::TearDown();
    }
    void text(const std::string& s)
    {
        platform::Event e;
        e.kind = platform::EventKind::Text;
        e.text = s;
        app::handleEvent(p, e);
    }
    void openField()
    {
        clickButton(1);
        app::applyRepaintFlags(p); // the next timer tick shows the text input
    }
};

TEST_F(TextFieldRouting, AClickStartsTheEntryAndEnterAcceptsIt)
{
    openField();
    EXPECT_EQ(ui::activeTextField(p), 1);
    EXPECT_TRUE(seen().empty());
    text("山田");
    key(13);
    ticks(1);
    EXPECT_EQ(seen(), uitest::Seen({"1 1"}));
    EXPECT_EQ(p.ui.buttons[1].displayText, "Value 山田");
}

TEST_F(TextFieldRouting, KeysGoToTheFieldNotToShortcuts)
{
    openField();
    text("abc");
    keyDown(17);
    key('A'); // Ctrl+A selects all; the button with shortcut A is not chosen
    keyUp(17);
    ticks(1);
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(ui::textEntry(p).edit.anchor, 0);
    key(27);
    EXPECT_EQ(ui::activeTextField(p), 0);
    EXPECT_EQ(ui::extraText(p, 1), "");
}

TEST_F(TextFieldRouting, AClickElsewhereAcceptsAndChoosesWhatIsThere)
{
    openField();
    text("x");
    clickButton(2);
    ticks(1);
    EXPECT_EQ(ui::activeTextField(p), 0);
    EXPECT_EQ(ui::extraText(p, 1), "x");
    EXPECT_EQ(seen(), uitest::Seen({"1 2"})); // the button's command replaces the field's
}

TEST_F(TextFieldRouting, ARightClickElsewhereCancels)
{
    openField();
    text("x");
    click(900, 700, 2);
    EXPECT_EQ(ui::activeTextField(p), 0);
    EXPECT_EQ(ui::extraText(p, 1), "");
}

TEST_F(TextFieldRouting, DraggingInTheFieldSelects)
{
    openField();
    text("abcdef");
    press(centreX(1), centreY(1));
    move(900, centreY(1));
    release(900, centreY(1));
    EXPECT_EQ(ui::activeTextField(p), 1);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 6);
    doubleClick(centreX(1), centreY(1));
    EXPECT_EQ(ui::textEntry(p).edit.anchor, 0);
    EXPECT_EQ(ui::textEntry(p).edit.caret, 6);
    wheel(1);
    EXPECT_EQ(ui::activeTextField(p), 1);
}

} // namespace
