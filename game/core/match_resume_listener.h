#pragma once
// A mode that holds the match on its own terms and takes them back when a pause ends: a
// close-quarters encounter runs the world slowed down with the HUD controls hidden, while the
// end of a pause restores the full time scale and shows the controls. The match manager tells
// the first such component of the loaded scenes after every resume, so it needs no header of
// the subsystem that implements it.
namespace lc {

class MatchResumeListener {
 public:
  virtual ~MatchResumeListener() = default;
  // The pause (or the quick-start panel) has just let the match go on at time scale 1 with
  // the HUD controls shown.
  virtual void OnMatchResumed() = 0;
};

}  // namespace lc
