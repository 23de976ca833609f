#pragma once
// A player made of code: it plays a match through the same touches a person's fingers make. It
// shoots the enemies it can see on the screen (a tap per shot with a semi-automatic gun, a held
// finger that follows the enemy with a full-automatic one), walks from cover to cover with the
// movement pad, and lets the controller's automatic reload refill an empty clip. The runner
// drives it once per frame, after the world's step; what it decides arrives as touches on the
// next frame, as a real screen's would.
//
// It reads only what a person sees (the screen points of enemies through the main camera, the
// HUD's pad and aiming area) and what a level's layout tells anyone (where the covers stand and
// how to walk there). Its choices come from its own generator, seeded by the run, so the game's
// generator draws the same numbers whether a person or the bot plays.
#include <cstdint>
#include <memory>

namespace lc {

struct AutoplayOptions {
  std::uint32_t seed = 1;
  // Benchmark switches, never on in a real run. keepPlayerAlive keeps the player's health far
  // above any hit, so a match lasts as long as the benchmark needs; holdFire keeps the trigger
  // finger off the screen (the bot still walks) and keeps enemies that reach the player out of
  // close quarters, so the field fills up to the spawner's cap.
  bool keepPlayerAlive = false;
  bool holdFire = false;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(const AutoplayOptions& options = {});
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  // Reads the frame that just ran and queues the touches of the next one. Does nothing before
  // the level's match screen exists; lifts every finger once the match is over.
  void Tick();

  // Changes the benchmark switches from the next Tick on.
  void SetOptions(const AutoplayOptions& options);

  // The level's match manager shows its results: the bot has stopped playing.
  bool matchOver() const;
  // Enemies alive on the field at the last Tick, and the most there were at once.
  int livingEnemies() const;
  int peakLivingEnemies() const;
  // Shots the bot asked for: taps, and presses of a held finger.
  int touchesOnEnemies() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lc
