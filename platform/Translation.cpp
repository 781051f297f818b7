#include "platform/Translation.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#if UGNIKALNIS_TRANSLATION
#include <iconv.h>
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#include <sys/auxv.h>
#include <unistd.h>
#endif

namespace {

#if UGNIKALNIS_TRANSLATION
constexpr const char* DOMAIN = "ugnikalnis";

// The person's locale for the words alone, made afresh from the environment each time:
// the language (LC_MESSAGES) and the character set (LC_CTYPE), each C where the one
// asked for is not installed. The process's own locale stays C: a character set set for
// the whole process would change how the window's input method reads held keys, and
// numbers are read the same way in every language.
class WordsLocale {
 public:
  // `utf8` makes the character set UTF-8 whatever the environment says, for texts the
  // C library words itself (its error descriptions) that are wanted in UTF-8.
  explicit WordsLocale(bool utf8 = false) {
    locale_ = newlocale(LC_CTYPE_MASK, utf8 ? "C.UTF-8" : "", locale_t{});
    if (!locale_) locale_ = newlocale(LC_CTYPE_MASK, "C", locale_t{});
    if (!locale_) return;
    if (const locale_t both = newlocale(LC_MESSAGES_MASK, "", locale_)) locale_ = both;
  }
  ~WordsLocale() {
    if (locale_) freelocale(locale_);
  }
  WordsLocale(const WordsLocale&) = delete;
  WordsLocale& operator=(const WordsLocale&) = delete;

  // Null when not even the C locale could be made (no memory).
  locale_t Get() const { return locale_; }
  const char* Codeset() const { return nl_langinfo_l(CODESET, locale_); }
  bool InUtf8() const { return std::strcmp(Codeset(), "UTF-8") == 0; }

 private:
  locale_t locale_{};
};

// The catalogues of a program that cannot trust where it was started from (set-id):
// only the installed ones.
std::string CatalogueFolder() {
  if (getauxval(AT_SECURE) != 0) return UGNIKALNIS_INSTALLED_CATALOGUES;
  // The kernel's own record of the running file, links resolved: nothing a caller sets
  // (no variable, no argv[0]) moves it.
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path || path[0] != '/') {
    return UGNIKALNIS_INSTALLED_CATALOGUES;
  }
  return CatalogueFolderFor(std::string_view(path, static_cast<std::size_t>(length)));
}

// `text` from the character set `from` in the character set `to`, or nothing when a
// character has no place in it.
std::optional<std::string> Converted(std::string_view text, const char* from, const char* to) {
  const iconv_t conversion = iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string converted;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char buffer[256];
  bool complete = true;
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(conversion, &in, &inLeft, &out, &outLeft);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      complete = false;
      break;
    }
  }
  char* out = buffer;
  std::size_t outLeft = sizeof buffer;
  if (complete && iconv(conversion, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1)) {
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
  }
  iconv_close(conversion);
  if (!complete) return std::nullopt;
  return converted;
}

// The catalogue's text for `english` in the language of `words`, or `english`.
std::string Looked(const WordsLocale& words, const char* english) {
  // gettext reads the language from the calling thread's locale.
  const locale_t previous = uselocale(words.Get());
  std::string looked = dgettext(DOMAIN, english);
  uselocale(previous);
  return looked;
}

// Whether the program speaks the language of `words`: it has a catalogue for it, and
// the terminal's character set has every letter of the language. Where it has not, the
// language is not spoken at all, in the window neither, so that a run speaks one
// language everywhere and never drops letters.
bool Spoken(const WordsLocale& words) {
  constexpr const char* LETTERS = "(the letters of the language beyond A to Z)";
  const locale_t previous = uselocale(words.Get());
  // Translators: every letter your language writes beyond the English A to Z, small and
  // capital, and nothing else (Lithuanian: "ąčęėįšųūž ĄČĘĖĮŠŲŪŽ"). The program speaks
  // your language only where the terminal's character set has all of them.
  const std::string letters = dgettext(DOMAIN, "(the letters of the language beyond A to Z)");
  uselocale(previous);
  if (letters == LETTERS) return false;
  return words.InUtf8() || Converted(letters, "UTF-8", words.Codeset()).has_value();
}
#endif

}  // namespace

void StartTranslation() {
#if UGNIKALNIS_TRANSLATION
  bindtextdomain(DOMAIN, CatalogueFolder().c_str());
  // The catalogues answer in UTF-8, whatever the locale; Translate converts for the
  // terminal, so that it can fall back to English where the conversion fails.
  bind_textdomain_codeset(DOMAIN, "UTF-8");
#endif
}

std::string CatalogueFolderFor(std::string_view programPath) {
  const auto parent = [](std::string_view path) { return path.substr(0, std::min(path.rfind('/'), path.size())); };
  std::string_view folder = parent(programPath);
  std::string_view relative = UGNIKALNIS_CATALOGUES_FROM_PROGRAM;
  while (relative.starts_with("../")) {
    folder = parent(folder);
    relative.remove_prefix(3);
  }
  return std::string(folder) + "/" + std::string(relative);
}

std::string Translate(const char* english, Charset charset) {
#if UGNIKALNIS_TRANSLATION
  const WordsLocale words;
  if (!words.Get()) return english;
  const std::string translated = Looked(words, english);
  if (translated == english || !Spoken(words)) return english;
  if (words.InUtf8() || charset == Charset::Utf8) return translated;
  // A text with a sign the set lacks (a dash, say) stays English alone.
  return Converted(translated, "UTF-8", words.Codeset()).value_or(english);
#else
  static_cast<void>(charset);
  return english;
#endif
}

std::string ErrorText(int error, Charset charset) {
#if UGNIKALNIS_TRANSLATION
  // In the language the program speaks: the C library may speak languages the
  // program does not, and a line is in one language.
  const WordsLocale words;
  const WordsLocale utf8Words(true);
  if (words.Get() && utf8Words.Get() && Spoken(words)) {
    const std::string text = strerror_l(error, utf8Words.Get());
    if (words.InUtf8() || charset == Charset::Utf8) return text;
    if (auto converted = Converted(text, "UTF-8", words.Codeset())) return *std::move(converted);
  }
  if (const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t{})) {
    const std::string text = strerror_l(error, english);
    freelocale(english);
    return text;
  }
#else
  static_cast<void>(charset);
#endif
  return std::strerror(error);
}

std::string ForTerminal(std::string_view utf8) {
#if UGNIKALNIS_TRANSLATION
  const WordsLocale words;
  if (words.Get() && !words.InUtf8()) {
    if (auto converted = Converted(utf8, "UTF-8", words.Codeset())) return *std::move(converted);
  }
#endif
  return std::string(utf8);
}

std::string TranslateFormat(const char* pattern, std::initializer_list<std::string_view> values, Charset charset) {
  return FillPattern(Translate(pattern, charset), values);
}

std::string FillPattern(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string filled;
  std::size_t next = 0;
  const auto value = [&values](std::size_t index) {
    return index < values.size() ? values.begin()[index] : std::string_view();
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      filled += pattern[i];
      continue;
    }
    const std::string_view rest = pattern.substr(i + 1);
    if (rest[0] == '%') {
      filled += '%';
      i += 1;
    } else if (rest[0] == 's') {
      filled += value(next++);
      i += 1;
    } else if (rest.size() >= 3 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '$' && rest[2] == 's') {
      filled += value(static_cast<std::size_t>(rest[0] - '1'));
      i += 3;
    } else {
      filled += '%';
    }
  }
  return filled;
}
