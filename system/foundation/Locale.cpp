/*
 * Turns the POSIX locale variables into language identifiers. The first non-empty locale variable
 * decides whether $LANGUAGE counts at all, and identifierFromPosix both converts names and filters
 * out those that name no language. The environment is read again on each call.
 */
#include "system/foundation/Locale.h"

#include <cctype>
#include <cstdlib>

namespace fnd {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// "pt_BR.UTF-8@euro" -> "pt-BR"; empty for the C locale or a blank name.
std::string identifierFromPosix(std::string name) {
    const size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) name.erase(cut);
    if (name.empty() || name == "C" || name == "POSIX") return {};
    for (char& c : name) {
        if (c == '_') c = '-';
    }
    return name;
}

}  // namespace

std::vector<std::string> Locale::preferredLanguages() {
    std::string locale;
    // An empty variable counts as unset, so the search goes on to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty()) break;
    }

    std::vector<std::string> languages;
    // gettext ignores $LANGUAGE under the C locale, and so do we.
    if (!identifierFromPosix(locale).empty()) {
        const std::string list = environment("LANGUAGE");
        size_t start = 0;
        // For "de:fr" the items start at 0 and 3, and start = 6 then ends the loop. Empty items,
        // such as the one an empty list yields, are dropped below.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            const std::string identifier = identifierFromPosix(list.substr(start, end - start));
            if (!identifier.empty()) languages.push_back(identifier);
            start = end + 1;
        }
        if (languages.empty()) languages.push_back(identifierFromPosix(locale));
    }
    if (languages.empty()) languages.push_back("en");
    return languages;
}

std::string Locale::languageCode(const std::string& identifier) {
    // Without a separator find_first_of gives npos, and substr then takes the whole text.
    std::string code = identifier.substr(0, identifier.find_first_of("-_"));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace fnd
