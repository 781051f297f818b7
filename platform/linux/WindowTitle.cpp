#include "platform/linux/WindowTitle.h"

#include "platform/Clock.h"

const char* QuestionInEnglish(Question question) {
  switch (question) {
    case Question::RealMoon: return "A real moon? t = yes, n = no";
    case Question::ColoursMayChange: return "May the colours change? t = yes, n = no";
  }
  return "";
}

std::string WindowTitle(std::optional<Question> waiting, std::optional<float> reading, bool saved) {
  static constexpr const char* DASH = " \u2014 ";
  std::string title = PROGRAM_NAME;
  if (waiting) {
    title += DASH;
    title += QuestionInEnglish(*waiting);
  } else if (reading) {
    title += DASH + ClockReadingText(*reading);
  }
  if (saved) title += std::string(DASH) + "saved";
  return title;
}
