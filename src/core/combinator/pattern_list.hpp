// The workspace's patterns, shared between copies until one of them changes.
// The edit layer keeps the names, patterns and options as they were after
// the last step it recorded, to notice changes made in place and to carry
// them back out; the undo steps keep them as before and after each change.
// With a million patterns a copy each is tens of megabytes: here a copy
// shares the same immutable list, comparing two copies of one list costs
// nothing, and the first change through edit() copies the list once if
// anything else still holds it.
//
// Reads are const and convert to const std::vector<Pattern>&, what the
// engine takes; writes go through the few members below or edit().
#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/combinator/pattern.hpp"

namespace kalvo {

class PatternList {
public:
    using value_type = Pattern;
    using size_type = std::size_t;
    using const_iterator = std::vector<Pattern>::const_iterator;
    using iterator = const_iterator;

    PatternList() = default;
    PatternList(std::vector<Pattern> patterns)  // NOLINT: a list converts implicitly
        : list_(patterns.empty() ? nullptr : std::make_shared<std::vector<Pattern>>(std::move(patterns))) {}
    PatternList(std::initializer_list<Pattern> patterns) : PatternList(std::vector<Pattern>(patterns)) {}

    const std::vector<Pattern>& list() const { return list_ ? *list_ : none(); }
    operator const std::vector<Pattern>&() const { return list(); }  // NOLINT: reads take the vector

    size_type size() const { return list().size(); }
    bool empty() const { return list().empty(); }
    const Pattern& operator[](size_type i) const { return list()[i]; }
    const Pattern& front() const { return list().front(); }
    const Pattern& back() const { return list().back(); }
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }

    // The list to change in place, no longer shared with any copy.
    std::vector<Pattern>& edit() {
        if (!list_) {
            list_ = std::make_shared<std::vector<Pattern>>();
        } else if (list_.use_count() != 1) {
            list_ = std::make_shared<std::vector<Pattern>>(*list_);
        } else {
            // The last other holder may have let go on another thread (a
            // run's snapshot): its reads happen before the writes that follow.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *list_;
    }
    void push_back(Pattern pattern) { edit().push_back(std::move(pattern)); }
    void pop_back() { edit().pop_back(); }
    void assign(size_type count, const Pattern& pattern) { edit().assign(count, pattern); }
    void clear() { list_.reset(); }
    // Removes the pattern at position `at`.
    void erase_at(size_type at) {
        std::vector<Pattern>& list = edit();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // Whether `other` shares this list (then they are equal without a look).
    bool shares(const PatternList& other) const { return list_ == other.list_; }

    friend bool operator==(const PatternList& a, const PatternList& b) { return a.shares(b) || a.list() == b.list(); }

private:
    static const std::vector<Pattern>& none() {
        static const std::vector<Pattern> empty;
        return empty;
    }

    std::shared_ptr<std::vector<Pattern>> list_;  // null when empty
};

}  // namespace kalvo
