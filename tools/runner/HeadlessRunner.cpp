// Runs the picture without a screen, from a given clock reading and keys, and writes
// what the screen shows when the run stops; with --gif also the run as a window shows it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/Clock.h"
#include "platform/Translation.h"
#include "platform/headless/RecordingBackend.h"
#if UGNIKALNIS_GIF
#include "tools/runner/GifRecording.h"
#endif
#include "platform/files/PictureFile.h"
#include "platform/files/SafeFile.h"
#include "tools/runner/RunnerArguments.h"

#if !UGNIKALNIS_GIF
// The dump-only build (for node) has no GIF library. --gif is refused before anything
// runs, so this stand-in is never made.
class GifRecording : public FrameRecorder {
 public:
  explicit GifRecording(const std::string& /*path*/) {}
  bool Opened() const { return false; }
  void RecordFrame(const PixelGrid& /*pixels*/, const Palette& /*palette*/) override {}
  bool Finish() { return false; }
  std::string Failure() const { return {}; }
};
#endif

namespace {

constexpr int BAD_ARGUMENTS = 2;
constexpr bool GIF_AVAILABLE = UGNIKALNIS_GIF;

const char* ReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::Cycles: return "cycles";
    case StopReason::End: return "end";
    case StopReason::WaitKey: return "waitkey";
    case StopReason::ClockRunOut: return "clock";
    case StopReason::NeverEnds: return "never";
  }
  return "end";
}

using PictureWriter = bool (*)(const Display&, const std::string&, std::string*);

void CannotWrite(const std::string& path, const std::string& reason) {
  // The writers' reasons are UTF-8.
  const std::string message = TranslateFormat(
      "cannot write %s: %s",
      {ShownArgument(path), reason.empty() ? Translate("the file could not be written", Charset::Utf8) : reason},
      Charset::Utf8);
  std::fprintf(stderr, "ugnikalnis-headless: %s\n", ForTerminal(message).c_str());
}

// Two outputs writing one file would leave only the later: "--png and --gif name one
// file, 'X'", or nothing.
std::optional<std::string> OutputsClash(const RunnerOptions& options) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--dump", &options.dumpPath}, {"--png", &options.pngPath}, {"--gif", &options.gifPath}};
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    for (std::size_t j = i + 1; j < std::size(outputs); ++j) {
      const std::string& first = *outputs[i].second;
      const std::string& second = *outputs[j].second;
      if (first.empty() || second.empty() || !SameTarget(first, second)) continue;
      return TranslateFormat("%s '%s' and %s '%s' name the same file",
                             {outputs[i].first, ShownArgument(first), outputs[j].first, ShownArgument(second)});
    }
  }
  return std::nullopt;
}

bool Write(PictureWriter writer, const std::string& path, const Display& display) {
  std::string reason;
  if (path.empty() || writer(display, path, &reason)) return true;
  CannotWrite(path, reason);
  return false;
}

int Main(const std::vector<std::string>& arguments) {
  auto parsed = ParseRunnerArguments(arguments);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "ugnikalnis-headless: %s\n", error->c_str());
    return BAD_ARGUMENTS;
  }
  const RunnerOptions& options = std::get<RunnerOptions>(parsed);
  if (options.showHelp) return PrintOrFail("ugnikalnis-headless", RunnerUsageText(), Printed::Help);
  if (options.showVersion) {
    return PrintOrFail("ugnikalnis-headless", "ugnikalnis-headless " UGNIKALNIS_VERSION "\n", Printed::Version);
  }
  if (!options.pngPath.empty() && !PngAvailable()) {
    std::fprintf(stderr, "ugnikalnis-headless: %s\n",
                 TranslateFormat("%s is not available in this build; use --dump", {"--png"}).c_str());
    return BAD_ARGUMENTS;
  }
  if (!options.gifPath.empty() && !GIF_AVAILABLE) {
    std::fprintf(stderr, "ugnikalnis-headless: %s\n",
                 TranslateFormat("%s is not available in this build; use --dump", {"--gif"}).c_str());
    return BAD_ARGUMENTS;
  }
  if (const auto clash = OutputsClash(options)) {
    std::fprintf(stderr, "ugnikalnis-headless: %s\n", clash->c_str());
    return BAD_ARGUMENTS;
  }
  // A file that will be refused is refused before any other is written.
  for (const std::string* path : {&options.dumpPath, &options.pngPath, &options.gifPath}) {
    if (const std::string refused = path->empty() ? std::string() : ReplacingRefused(*path); !refused.empty()) {
      CannotWrite(*path, refused);
      return 1;
    }
  }

  HeadlessScript script;
  script.startKeys = options.keys;
  script.cycleKeys = options.keysAtCycle;
  script.pollKeys = options.keysAtPoll;
  const auto readings = ClockReadingsBeforeSeed(*options.clock);
  script.clockReadings.assign(readings.begin(), readings.end());
  script.stopAfterCycle = options.cycles;
  // Without --gif the recording goes nowhere and the recorder is never asked for frames.
  std::unique_ptr<GifRecording> gif;
  if (!options.gifPath.empty()) {
    gif = std::make_unique<GifRecording>(options.gifPath);
    if (!gif->Opened()) {
      CannotWrite(options.gifPath, gif->Failure());
      return 1;
    }
  }
  std::unique_ptr<HeadlessBackend> backend;
  RecordingBackend* recording = nullptr;
  if (gif) {
    auto recorder = std::make_unique<RecordingBackend>(
        std::move(script), RecordingStart{options.gifStartCycle}, *gif);
    recording = recorder.get();
    backend = std::move(recorder);
  } else {
    backend = std::make_unique<HeadlessBackend>(std::move(script));
  }
  auto program = std::make_unique<Program>(*backend);

  StopReason reason = StopReason::End;
  try {
    program->Run();
  } catch (const RunStopped& stop) {
    reason = stop.reason;
  }
  if (recording) recording->RunEnds();

  if (reason == StopReason::NeverEnds) {
    // Its picture would be whatever cycle the run happened to be stopped at.
    std::fprintf(stderr, "ugnikalnis-headless: %s\n",
                 Translate("the eruption would run for ever: no --cycles, and no key left to end it").c_str());
    return BAD_ARGUMENTS;
  }

  const Display& display = program->services.display;
  if (!Write(WriteDump, options.dumpPath, display) || !Write(WritePng, options.pngPath, display)) {
    return 1;
  }
  if (gif && !gif->Finish()) {
    CannotWrite(options.gifPath, gif->Failure());
    return 1;
  }
  std::printf("stopped: %s cycles=%llu frames=%llu draws=%llu\n", ReasonName(reason),
              static_cast<unsigned long long>(program->eruption.cyclesRun),
              static_cast<unsigned long long>(program->eruption.framesStepped),
              static_cast<unsigned long long>(program->services.random.Draws()));
  // The line is the run's report: one that never arrived is a failed run.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const std::string message = TranslateFormat("cannot print the stop line: %s", {ErrorText(errno)});
    std::fprintf(stderr, "ugnikalnis-headless: %s\n", message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  StartTranslation();
  // A reader that goes away (`| head`) makes the stop line fail to print, which the run
  // reports as a failure with status 1; the signal would end it with no word.
  std::signal(SIGPIPE, SIG_IGN);
  return RunGuarded("ugnikalnis-headless",
                    [argc, argv] { return Main(std::vector<std::string>(argv + 1, argv + argc)); });
}
