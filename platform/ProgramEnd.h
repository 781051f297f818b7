#pragma once
// The two ways the program ends. Both unwind the stack to the program object, so the
// window is always closed in one place and a test can see where a run stopped.

// Thrown by EndProgram: the orderly end, exit status 0.
struct ProgramEnded {};

// A service was given an argument it cannot take. The program object catches it, shows
// the message and ends through FatalError.
struct FatalErrorSignal {
  const char* message;  // "Illegal function call" or "Overflow"
  const char* where;    // the operation that failed
};

// The user's break key. Backends throw it from any of their hooks.
struct BreakSignal {};

[[noreturn]] void EndProgram();
[[noreturn]] void RaiseFatalError(const char* message, const char* where);

inline constexpr const char* ILLEGAL_FUNCTION_CALL = "Illegal function call";
inline constexpr const char* OVERFLOW_MESSAGE = "Overflow";
