#pragma once

#include <string>
#include <vector>

namespace fnd {

// The user's language choices, the counterpart of Foundation's NSLocale.
class Locale {
public:
    // The user's languages, most preferred first, as identifiers such as
    // "pt-BR" or "en". They come from the environment the way gettext reads
    // it: $LANGUAGE (a colon-separated list), then the first of $LC_ALL,
    // $LC_MESSAGES and $LANG that is set. POSIX locale names lose their
    // code set and modifier ("pt_BR.UTF-8" gives "pt-BR"); the "C" and
    // "POSIX" locales name no language. Never empty: "en" when nothing is set.
    static std::vector<std::string> preferredLanguages();

    // The language code of a locale identifier, lower case: its first
    // component ("zh-Hans" and "zh_TW" give "zh"). Empty for an empty text.
    static std::string languageCode(const std::string& identifier);
};

}  // namespace fnd
