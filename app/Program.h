#pragma once
// One run of the picture: its services, settings and animation state, all in fixed-size
// members, so that each test or tool builds a fresh one on the backend of its choice.
#include <optional>
#include <string_view>

#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"

// How a run begins. A question whose answer is given is not asked; a screen-saver run
// starts its eruption with the fire and the smoke on, as if z and x had been typed.
struct StartSettings {
  std::optional<bool> softMoon;
  std::optional<bool> coloursMayChange;
  bool fireAndSmokeAtStart = false;
};

class Program {
 public:
  explicit Program(Backend& backend, StartSettings start = {}) : services(backend), startSettings(start) {}

  // The main sequence from the first question to the endless eruption. Returns once the
  // program has ended (EndProgram, or FatalError and its key); a backend's RunStopped
  // passes through.
  void Run();

  // The dialogue, the pause and the painting up to the eruption, without catching ends:
  // steps that tests drive one by one.
  void AskQuestions();
  void Pause();
  void PaintScene();
  [[noreturn]] void Animate();

  Services services;
  StartSettings startSettings;
  bool smoothMoon = false;  // the first answer was n or N, and the moon is softened
  EruptionSettings settings;
  EruptionState eruption;

 private:
  // Shows the question and whether the key typed to it means no.
  bool AskedNo(std::string_view question);
};
