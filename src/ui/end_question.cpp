// Ending the game on request: the unsaved-work question and its answer that ends.
#include "ui/end_question.h"

#include "program/program.h"
#include "program/screen_protocol.h"
#include "program/unsaved_work.h"
#include "ui/message_box.h"

namespace ui {

void endOrAsk(Program& p)
{
    if (!program::unsavedWork(p)) {
        program::setRepaint(p, app::kEndProgram);
        return;
    }
    constexpr int kNoAnswer = 2;
    showQuestion(p, 0, 0, kUnsavedWorkQuestion, kAnswerEndsProgram, 0, kNoAnswer);
}

} // namespace ui
