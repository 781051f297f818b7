#include "app/Program.h"

#include "app/EruptionCycle.h"
#include "app/PaintingPlan.h"
#include "eruption/LaunchTables.h"
#include "landscape/Ground.h"
#include "landscape/KeyHint.h"
#include "landscape/Volcano.h"
#include "sky/Moon.h"
#include "sky/Palettes.h"
#include "sky/Stars.h"

namespace {

bool IsNo(const KeyString& key) {
  // Upper-casing changes only a..z, so "N" is the one-byte key n or N.
  return key.length == 1 && (key.bytes[0] == 'n' || key.bytes[0] == 'N');
}

KeyString AwaitAnswer(Keyboard& keyboard) {
  KeyString answer;
  do {
    answer = keyboard.PollKey();
  } while (answer.Empty());
  return answer;
}

}  // namespace

void Program::Run() {
  try {
    try {
      AskQuestions();
      Pause();
      PaintScene();
      Animate();
    } catch (const FatalErrorSignal& failure) {
      FatalError(services, failure.message, failure.where);
    } catch (const BreakSignal&) {
      BreakProgram(services);
    }
  } catch (const ProgramEnded&) {
  } catch (const BreakSignal&) {
    // A second break while the failure screen waits ends at once.
  }
}

void Program::AskQuestions() {
  Display& display = services.display;
  display.SetGraphicsMode();
  display.ClearScreen();
  // An answer given beforehand stands, and its question is not asked.
  const StartSettings& given = startSettings;
  smoothMoon = given.softMoon ? *given.softMoon : AskedNo(Question::RealMoon, "Ar tikras menulis?(t/n)");
  settings.changeColours = given.coloursMayChange ? *given.coloursMayChange : !AskedNo(Question::ColoursMayChange, "Ar spavas keisti?(t/n)");
  services.backend.ColoursMayChange(settings.changeColours);
}

bool Program::AskedNo(Question question, std::string_view text) {
  services.display.PrintLine(text);
  services.backend.QuestionWaits(question);
  const bool no = IsNo(AwaitAnswer(services.keyboard));
  services.backend.QuestionWaits(std::nullopt);
  return no;
}

void Program::Pause() {
  constexpr long double SECONDS_PER_DAY = 86400.0L;
  const float start = services.clock.SecondsSinceMidnight();
  long double elapsed = 0;
  do {
    const float latest = services.clock.SecondsSinceMidnight();
    elapsed = static_cast<long double>(latest) - start;
    // The clock starts again at midnight; count the time across it.
    if (elapsed < 0) elapsed += SECONDS_PER_DAY;
  } while (!(elapsed > 1));
}

void Program::PaintScene() {
  services.display.ClearScreen();
  services.random.Seed(static_cast<double>(services.clock.SecondsSinceMidnight()));
  services.display.PrintLine("Palaukite...");
  Backend& backend = services.backend;
  backend.PaintingStepBegins(PAINTING_PLAN.ground);
  DrawGround(services);
  backend.PaintingStepBegins(PAINTING_PLAN.volcano);
  DrawVolcano(services);
  backend.PaintingStepBegins(PAINTING_PLAN.hintAndSmoothing);
  ShowHintAndSmooth(services);
  backend.PaintingStepBegins(PAINTING_PLAN.calmPalette);
  SetPaletteCalm(services.display);
  backend.PaintingStepBegins(PAINTING_PLAN.stars);
  DrawStars(services);
  backend.PaintingStepBegins(PAINTING_PLAN.moon);
  DrawMoon(services, smoothMoon);
}

void Program::Animate() {
  settings = EruptionStartSettings(settings.changeColours);
  FillLaunchTables(services, eruption);
  services.backend.EruptionReady();
  if (startSettings.fireAndSmokeAtStart) {
    // The eruption reads one key a cycle, so these two are read by cycles 1 and 2,
    // exactly as if they had been typed just before those reads.
    KeyQueue& keys = services.keyboard.Queue();
    keys.Push(KeyString::Character('z'));
    keys.Push(KeyString::Character('x'));
  }
  for (;;) RunCycle(services, eruption, settings);
}
