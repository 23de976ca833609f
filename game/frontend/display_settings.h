#pragma once
// The two settings that tune how the window draws: the 3D scene's resolution ("RenderScale", a
// share of the screen's width and height) and the most frames it shows a second
// ("FrameRateCap"). Each settings row cycles through a few choices a player reads at a glance; a
// press stores the next choice and hands it to the render system, which the window reads from
// its next frame on (headless the render system only keeps it).
//
// A stored value inside its range but off the cycle (written by hand: 0.6, 90) shows as it is,
// and the next press takes the first choice after it. A value outside its range (or not a
// number) is left as stored and shows as the default, as the window reads it; the settings
// screen names it in the log when it starts, and the next press goes on from the default.
#include <string>
#include <string_view>

namespace lc {

// "RenderScale": 0 (the machine's own choice, "AUTO"), 0.5, 0.75, 1, then back to 0.
float ShownRenderScale();  // the stored value; 0 when unset or unusable
float NextRenderScale(float shown);
std::string RenderScaleLabel(float scale);
// Stores the scale and applies it to the running window.
void ChooseRenderScale(float scale);

// "FrameRateCap": 30, 60 (the default), 120, 0 (no cap), then back to 30.
int ShownFrameRateCap();  // the stored value; the default when unset or unusable
int NextFrameRateCap(int shown);
std::string FrameRateCapLabel(int cap);
void ChooseFrameRateCap(int cap);

// One log line for each of the two keys whose stored value is unusable; `who` starts the line.
void WarnAboutStoredDisplaySettings(std::string_view who);

}  // namespace lc
