#include "platform/linux/WindowTitle.h"


std::string WindowTitle(std::optional<Question> waiting) {
  const std::string name = PROGRAM_NAME;
  if (!waiting) return name;
  switch (*waiting) {
    case Question::RealMoon: return name + " \u2014 A real moon? t = yes, n = no";
    case Question::ColoursMayChange: return name + " \u2014 May the colours change? t = yes, n = no";
  }
  return name;
}
