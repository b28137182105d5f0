// The small workspace the ad-platform export tests share: Korean, a comma,
// a quote, an emoji, an 81-character keyword, and 1,001 keywords that end
// up in one ad group. Its combinations with the CLI's defaults give the
// golden files under tests/core/golden/ad_export.
#pragma once

#include <cstdio>
#include <string>

#include "app/persistence/session.hpp"
#include "core/combinator/workspace.hpp"

namespace kalvo::test {

inline std::string eighty_one_characters() {
    std::string text;
    for (int i = 0; i < 81; ++i) text += "가";
    return text;
}

inline std::string thousand_and_one_keywords() {
    std::string text;
    char line[16];
    for (int i = 1; i <= 1001; ++i) {
        std::snprintf(line, sizeof line, "k%04d\n", i);
        text += line;
    }
    return text;
}

// Groups 지역, 서비스 and an unnamed third; patterns [지역, 서비스], [서비스], [3].
inline SessionState ad_export_session() {
    SessionState s;
    s.groups = {{"지역", "서울\n부산"},
                {"서비스", "치과\n맛집, 추천\n\"인기\" 메뉴\n라면🍜\n" + eighty_one_characters()},
                {"", thousand_and_one_keywords()}};
    s.patterns = {{0, 1}, {1}, {2}};
    s.separator = " ";
    s.dedup_enabled = true;
    s.sort_enabled = false;
    return s;
}

inline Workspace workspace_of(const SessionState& s) {
    Workspace w;
    w.groups = s.groups;
    w.patterns = s.patterns;
    w.options.separator = s.separator;
    w.options.prefix = s.prefix;
    w.options.suffix = s.suffix;
    w.options.dedup_enabled = s.dedup_enabled;
    w.options.sort_enabled = s.sort_enabled;
    return w;
}

}  // namespace kalvo::test
