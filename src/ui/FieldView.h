// The visible field. Its right edge: the in-game UI sets it to 800 at the
// start of its frame and every side panel it draws lowers it to the panel's
// left edge. The field is drawn before the windows, so the map layer and the
// colony ground take the edge the panels will have once this frame has slid
// them (GetFieldViewRightOfFrame): a panel sliding out leaves no strip of
// its old picture beside it. Its bottom edge: the chat window's top while
// that window stands open, the screen's bottom while it is closed or
// sliding. The map layer, the object-layer frame and the colony ground clip
// the field to both.
#pragma once
#include <cstdint>

extern int32_t g_fieldViewRight;

// The chat window's top when open; the screen's bottom.
constexpr int kFieldBottomUnderChat = 448;
constexpr int kFieldBottomFull = 600;

int GetFieldViewRight();
void SetFieldViewRight(int right);
// Lowers the edge to x when x is smaller.
void LowerFieldViewRight(int x);
// The edge the UI's frame will leave once it has slid the side panels by
// this frame's UI ticks; the edge as it stands in a frame that is not
// presented (the windows do not move in it) or without the UI layer.
int GetFieldViewRightOfFrame();
// 448 while the chat window (2) is open, and before the windows exist (it
// opens with them); 600 while it is closed, closing or opening, so that no
// row of the screen is left unpainted under or above it.
int GetFieldViewBottom();
