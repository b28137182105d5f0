// Deterministic keyword data for the benchmark workloads.
#include "workloads.hpp"

#include <cstdint>
#include <stdexcept>

#include "core/combinator/workspace_edit.hpp"

namespace kalvo::bench {
namespace {

// Small fixed-seed generator (SplitMix64): the same keywords on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Steps the state by an odd constant, so unsigned wraparound takes it through all 2^64 values
    // before it repeats, then mixes a copy of it. The output depends only on the seed and the
    // number of earlier calls, so one added or removed draw changes all the keywords after it.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uses up one draw. n must not be zero, as it is the divisor; the result lies in 0 to n - 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

private:
    std::uint64_t state_;
};

// Syllables common in Korean product and place keywords.
const char* const kSyllables[] = {
    "가", "강", "경", "고", "구", "기", "나", "남", "노", "대", "도", "동", "라", "로", "리", "마", "명", "무",
    "바", "부", "북", "사", "산", "서", "성", "소", "수", "시", "신", "아", "안", "여", "연", "오", "용", "우",
    "원", "유", "이", "인", "자", "장", "전", "정", "제", "주", "중", "지", "진", "차", "천", "청", "추", "하",
    "한", "해", "현", "화", "후", "맛", "집", "옷", "폰", "책", "빵", "꽃", "숲", "밤", "봄", "길",
};
const char* const kAscii[] = {
    "best", "top", "sale", "new", "pro", "mini", "max", "shop", "review", "price", "2024", "plus", "go", "one",
    "lite", "black", "white", "app", "buy", "deal", "tv", "pc", "ai", "kit",
};

// Both bounds are inclusive: for 1 and 3, below(3) gives 0 to 2, so n is 1 to 3. The generator
// comes by reference so that successive words continue one sequence instead of repeating it.
std::string korean_word(Rng& rng, int min_syllables, int max_syllables) {
    std::string w;
    int n = min_syllables + static_cast<int>(rng.below(static_cast<std::size_t>(max_syllables - min_syllables + 1)));
    for (int i = 0; i < n; ++i) w += kSyllables[rng.below(std::size(kSyllables))];
    return w;
}

// The last word gets a newline too, so non-empty text ends with one.
std::string join(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text.append(w).append("\n");
    return text;
}

Workspace w1() {
    Rng rng(1);
    Workspace ws;
    for (int g = 0; g < 3; ++g) {
        std::vector<std::string> words;
        for (int i = 0; i < 100; ++i) words.push_back(korean_word(rng, 1, 3));
        // Group names count from 1, while the patterns below index groups from 0.
        ws.groups.push_back({default_group_name(g + 1), join(words)});
    }
    ws.patterns = {{0, 1, 2}};
    ws.options.separator = std::string(1, ' ');
    ws.options.dedup_enabled = true;
    ws.options.sort_enabled = true;
    return ws;
}

// Keywords stay in vectors until the sharing step has replaced some by index; only then are they
// joined into text. That step runs in ascending group order, so a keyword copied into group 1 can
// travel on to group 2.
Workspace w2() {
    Rng rng(2);
    std::vector<std::vector<std::string>> groups(4);
    for (auto& words : groups) {
        for (int i = 0; i < 60; ++i) {
            std::string w;
            // Built by appending: GCC 12 warns falsely on "literal" + string.
            switch (rng.below(5)) {
                case 0: w.append(kAscii[rng.below(std::size(kAscii))]); break;  // ASCII
                // C++17 evaluates chained calls left to right, so the Korean word is drawn before
                // the ASCII one and the data does not depend on the compiler.
                case 1: w.append(korean_word(rng, 2, 3)).append(" ").append(kAscii[rng.below(std::size(kAscii))]); break;
                case 2: w.append(korean_word(rng, 1, 2)).append(" ").append(korean_word(rng, 1, 3)); break;  // two words
                // Takes draws 3 and 4, about two fifths of the words.
                default: w = korean_word(rng, 1, 4); break;
            }
            words.push_back(w);
        }
    }
    // About 10 % of every group's keywords also occur in the group before it.
    for (std::size_t g = 1; g < groups.size(); ++g)
        for (int i = 0; i < 6; ++i) groups[g][rng.below(60)] = groups[g - 1][rng.below(60)];
    Workspace ws;
    for (std::size_t g = 0; g < groups.size(); ++g)
        ws.groups.push_back({default_group_name(g + 1), join(groups[g])});
    // 60^4 = 12,960,000 from the first pattern plus 60^3 = 216,000 from the second.
    ws.patterns = {{0, 1, 2, 3}, {1, 0, 2}};
    ws.options.separator = std::string(1, ' ');
    ws.options.dedup_enabled = true;
    ws.options.sort_enabled = true;
    return ws;
}

// Calling w1 restarts its seed, so the keywords equal those of W1 and only the filters differ.
Workspace w3() {
    Workspace ws = w1();
    ws.options.include_filter = "서 산";
    ws.options.exclude_filter = "도";
    ws.options.min_chars = 5;
    ws.options.max_chars = 9;
    return ws;
}

}  // namespace

std::vector<std::string> workload_names() { return {"W1", "W2", "W3"}; }

// Names match exactly, including case. A new workload needs a branch here and an entry in
// workload_names.
Workspace make_workload(std::string_view name) {
    if (name == "W1") return w1();
    if (name == "W2") return w2();
    if (name == "W3") return w3();
    throw std::invalid_argument("unknown workload");
}

}  // namespace kalvo::bench
