#pragma once
// One run of the picture: its services, settings and animation state, all in fixed-size
// members, so that each test or tool builds a fresh one on the backend of its choice.
#include "eruption/EruptionSettings.h"
#include "eruption/EruptionState.h"
#include "platform/Keyboard.h"
#include "platform/Services.h"

class Program {
 public:
  explicit Program(Backend& backend) : services(backend) {}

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
  float smoothMoon = 0;  // 1: the first answer was n or N, and the moon is softened
  EruptionSettings settings;
  EruptionState eruption;
};
