// Platform-independent parts of opening a link: which addresses are
// accepted and which commands the freedesktop convention tries.
#include "platform/open_link.hpp"

#include <algorithm>
#include <cctype>

namespace kalvo {

namespace {

// Decides whether an address may be opened and builds the commands that would open it.
// opener_commands cuts the browser list at colons, split_words cuts an entry into words, and
// substitute puts the address into them. It does not check the address itself, so callers run
// is_openable_address first.
bool starts_with_no_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
        // Only the text is lowered, so the prefix must be given in lower case.
        return std::tolower(static_cast<unsigned char>(t)) == p;
    });
}

std::vector<std::string> split_words(std::string_view entry) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < entry.size()) {
        while (at < entry.size() && std::isspace(static_cast<unsigned char>(entry[at]))) ++at;
        std::size_t end = at;
        while (end < entry.size() && !std::isspace(static_cast<unsigned char>(entry[end]))) ++end;
        if (end > at) words.emplace_back(entry.substr(at, end - at));
        at = end;
    }
    return words;
}

// "%s" becomes the address and "%%" a percent sign; true when "%s" was seen.
bool substitute(std::string& word, std::string_view address) {
    std::string out;
    bool used = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Pairs are read left to right, so "%%s" gives a literal "%s" and not the address; a lone
        // "%" is kept.
        if (word[i] == '%' && i + 1 < word.size() && (word[i + 1] == 's' || word[i + 1] == '%')) {
            if (word[i + 1] == 's') {
                out += address;
                used = true;
            } else {
                out += '%';
            }
            ++i;
        } else {
            out += word[i];
        }
    }
    word = std::move(out);
    return used;
}

}  // namespace

bool is_openable_address(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "https://"})
        if (starts_with_no_case(address, scheme)) rest = address.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // The unsigned value keeps UTF-8 bytes from 0x80 up from counting as negative and being
        // refused.
        return u <= 0x20 || u == 0x7F;
    });
}

std::vector<std::vector<std::string>> opener_commands(const std::optional<std::string>& browser_env,
                                                      std::string_view address) {
    std::vector<std::vector<std::string>> commands;
    if (browser_env) {
        std::string_view list = *browser_env;
        std::size_t at = 0;
        // For "a:b" the passes start at 0 and 2, then 4 ends the loop; empty entries yield no
        // words and are skipped.
        while (at <= list.size()) {
            std::size_t colon = std::min(list.find(':', at), list.size());
            std::vector<std::string> words = split_words(list.substr(at, colon - at));
            if (!words.empty()) {
                bool placed = false;
                // substitute stands first so that it still runs on later words once the address
                // has been placed.
                for (std::string& word : words) placed = substitute(word, address) || placed;
                if (!placed) words.emplace_back(address);
                commands.push_back(std::move(words));
            }
            at = colon + 1;
        }
    }
    commands.push_back({"xdg-open", std::string(address)});
    return commands;
}

}  // namespace kalvo
