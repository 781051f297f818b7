#pragma once
// The words around the picture in the person's language: the command lines' help and
// errors, the window's title and what a backend shows beside the picture. English is
// the source and the fallback; other languages come from message catalogues found by
// the locale (LC_ALL over LC_MESSAGES over LANG, and LANGUAGE's list). The picture's own
// texts never pass through here: they are the same in every locale.
//
// Every English text is written once, as the argument of Translate or TranslateFormat
// (or of SafeFile's Note, which translates its own), so that the catalogue's template
// can be collected from the sources (tools/update-translations).
//
// A language is spoken only where its catalogue is installed and the locale's character
// set holds every letter of it; elsewhere the run speaks English throughout, in the
// window too, so that no line mixes two languages or loses letters.
#include <initializer_list>
#include <string>
#include <string_view>

// Where a text goes: a terminal writes the locale's character set; a window's title and
// its words are always UTF-8.
enum class Charset { Locale, Utf8 };

// Once, at the start of main, before any text is translated: says where the catalogues
// are. The language and the character set are read from the environment at each text;
// the process's own locale is never changed (numbers are read and written the same way
// in every language). A locale that is not installed leaves English, silently.
void StartTranslation();

// The catalogues' folder for a program at `programPath` (an absolute path, links
// resolved): share/locale beside the folder the program is in, as it is both in the
// build tree and in every installed prefix.
std::string CatalogueFolderFor(std::string_view programPath);

// The text in the locale's language, in `charset`; the English text where the language
// is not spoken or has no translation of it, or where this text holds a sign the
// locale's character set lacks.
std::string Translate(const char* english, Charset charset = Charset::Locale);

// The C library's description of the error number `error`, in the person's language,
// as Translate gives a text (English where the C library has no translation).
std::string ErrorText(int error, Charset charset = Charset::Locale);

// A line made of UTF-8 texts (Charset::Utf8 translations, ErrorText in UTF-8 and names
// as the file system has them) in the terminal's character set; unchanged where the
// set cannot carry it, as such a line was before any translation.
std::string ForTerminal(std::string_view utf8);

// A text with values put in: `pattern` holds %s for each value in order, or %1$s, %2$s,
// ... where a language puts them in another order, and %% for a percent sign. The
// pattern is translated; the values are put in as they are, so that an argument shown
// in a message stays exactly as it was typed.
std::string TranslateFormat(const char* pattern, std::initializer_list<std::string_view> values,
                            Charset charset = Charset::Locale);

// The substitution alone. A value missing for a %s leaves it empty; a value with no %s
// is left out; anything else after a % stays as it is.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values);
