/*
 * Builds the window's title from the program's name, one optional middle part and an optional
 * closing word, with a dash before each part added.
 */
#include "platform/linux/WindowTitle.h"

#include "platform/Clock.h"
#include "platform/Translation.h"

// The keys stay t and n in every language: they are the picture's.
std::string QuestionInWords(Question question) {
  switch (question) {
    case Question::RealMoon: return Translate("A real moon? t = yes, n = no", Charset::Utf8);
    case Question::ColoursMayChange: return Translate("May the colours change? t = yes, n = no", Charset::Utf8);
  }
  return "";
}

std::string WindowTitle(std::optional<Question> waiting, std::optional<float> reading, bool saved) {
  static constexpr const char* DASH = " \u2014 ";
  std::string title = PROGRAM_NAME;
  // A waiting question takes the place of the clock reading, so both never stand together; the
  // saved word can follow either.
  if (waiting) {
    title += DASH;
    title += QuestionInWords(*waiting);
  } else if (reading) {
    title += DASH + ClockReadingText(*reading);
  }
  if (saved) title += std::string(DASH) + Translate("saved", Charset::Utf8);
  return title;
}
