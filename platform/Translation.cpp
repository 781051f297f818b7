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
  WordsLocale() {
    locale_ = newlocale(LC_CTYPE_MASK, "", locale_t{});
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

// `utf8` in the character set `codeset`, or nothing when a character has no place in it.
std::optional<std::string> Converted(const char* utf8, const char* codeset) {
  const iconv_t conversion = iconv_open(codeset, "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string converted;
  char* in = const_cast<char*>(utf8);
  std::size_t inLeft = std::strlen(utf8);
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
  // gettext reads the language from the calling thread's locale.
  const locale_t previous = uselocale(words.Get());
  const std::string translated = dgettext(DOMAIN, english);
  uselocale(previous);
  if (translated == english || charset == Charset::Utf8) return translated;
  const char* codeset = words.Codeset();
  if (std::strcmp(codeset, "UTF-8") == 0) return translated;
  return Converted(translated.c_str(), codeset).value_or(english);
#else
  static_cast<void>(charset);
  return english;
#endif
}

std::string ErrorText(int error) {
#if UGNIKALNIS_TRANSLATION
  const WordsLocale words;
  if (words.Get()) return strerror_l(error, words.Get());
#endif
  return std::strerror(error);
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
