// What the try-on's files share: the layouts and their buttons, and the steps the
// mode's handlers call (the build, the views, the conversation, leaving).
#pragma once

#include "program/program.h"

namespace tryon_screen {

constexpr int kConversationLayout = 12, kBuildingLayout = 13, kPictureLayout = 14;

// Layout 12: the conversation.
enum ConversationButton : int { kTalkNext = 1, kTalkBack = 2, kTalkHelp = 3 };
// Layout 13: the build.
enum BuildingButton : int { kBuildCancel = 1 };
// Layout 14: the picture view.
enum PictureButton : int {
    kShowFront = 1,
    kShowBack = 2,
    kShowBoth = 3,
    kSavePicture = 4,
    kLeave = 5,
    kAbandon = 6,
    kPictureHelp = 7,
};
constexpr int kPoseGroup = 1;

constexpr int kPictureHelpPage = 19, kConversationHelpPage = 20;

// Texts of our own (string numbers).
constexpr int kAbandonCaption = 3150;  // "着替え直す"
constexpr int kBuildingTitle = 3151;   // "試着の準備中…"
constexpr int kCounterText = 3152;     // "試着回数 @回"
constexpr int kSavedAsText = 3153;     // "保存: @"
constexpr int kHiddenHint = 3154;      // right double-click hides the buttons
constexpr int kTalkLookText = 3155;    // she looks at the garment (1 name)
constexpr int kTalkNoGarment = 3156;   // nothing or several garments worn
constexpr int kTalkAccepted = 3157;
constexpr int kTalkRefused = 3158;
constexpr int kTalkClick = 3159;       // "クリックで続ける"
constexpr int kJudgementTitle = 3160;  // "判定"
constexpr int kFirstTopicName = 3161;  // 3161..3166 the six topics
constexpr int kScoreText = 3167;       // "総合"
constexpr int kTalkFault = 3168;       // the rule file could not be used
constexpr int kTalkDelighted = 3169;

// Message numbers (message 400 + k, or text 300 + k for notices).
constexpr int kOutOfMemoryMessage = 7;  // 407
constexpr int kJudgementFaultMessage = 8; // 408
constexpr int kDayFullMessage = 13;     // 413
constexpr int kSavedNotice = 4;         // 304
constexpr int kSaveFailedNotice = 61;   // 361

bool inParty(const Program& p);
bool forStory(const Program& p);
void setSubMode(Program& p, int subMode);

// figure_build.cpp
void beginBuild(Program& p);   // sub-mode 1: layout 13 and the first step of the build
void continueFigure(Program& p); // one tick of sub-mode 1

// picture_view.cpp
void showPictureView(Program& p); // the figure is complete: sub-mode 2 with layout 14
void showView(Program& p, int view);
void paintPictureView(Program& p);

// progress_bar.cpp
void paintProgress(Program& p);

// conversation.cpp
void startConversation(Program& p);
void advanceConversation(Program& p);

// picture_save.cpp
void savePicture(Program& p);

// leaving.cpp
void leaveTryOn(Program& p);   // command 5: on to the story's scenario
void abandonTryOn(Program& p); // command 6, or anything while the figure is built
void refuseTryOn(Program& p);  // the character said no: scenario 7, or back to the story

} // namespace tryon_screen
