// Storage of a pattern's indices: in place while they fit, else on the
// heap, 32 bits each while every index fits in 32 bits.
#include "core/combinator/pattern.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kalvo {

namespace {

// True for an empty pattern too. The wide flag alone can't answer this, since it stays set after
// the last large index has been overwritten or erased.
bool all_narrow(const Pattern& p) {
    return std::all_of(p.begin(), p.end(), [](std::size_t v) { return v >> 32 == 0; });
}

}  // namespace

Pattern::Pattern(size_type count, value_type value) : Pattern() {
    // Settles capacity and width before the loop, so no push_back below moves the indices again:
    // five times 7 takes one 32-bit block of five, and a single 2^32 one 64-bit block of one.
    if (count > kInline || value >= kNarrowLimit) move_to_heap(count, value >= kNarrowLimit);
    for (size_type i = 0; i < count; ++i) push_back(value);
}

Pattern::Pattern(std::initializer_list<value_type> values) : Pattern(values.begin(), values.end()) {}

Pattern::Pattern(const Pattern& other) : Pattern() {
    if (!other.on_heap()) {
        store_ = other.store_;
        third_or_capacity_ = other.third_or_capacity_;
        tag_ = other.tag_;
        return;
    }
    // A copy holds exactly what it needs: in place or 32 bits an index
    // where its indices allow, whatever the original went through.
    const size_type n = other.size();
    const bool narrow = !other.wide() || all_narrow(other);
    if (n <= kInline && narrow) {
        for (value_type v : other) push_back(v);
        return;
    }
    // The new block starts with size 0, because this pattern is still empty; the size is added to
    // the tag once the indices are copied.
    move_to_heap(n, !narrow);
    if (!narrow) std::copy_n(other.store_.wide, n, store_.wide);
    else if (!other.wide()) std::copy_n(other.store_.narrow, n, store_.narrow);
    else std::transform(other.store_.wide, other.store_.wide + n, store_.narrow,
                        [](std::uint64_t v) { return static_cast<std::uint32_t>(v); });
    tag_ += static_cast<std::uint32_t>(n);
}

Pattern::Pattern(Pattern&& other) noexcept
    : store_(other.store_), third_or_capacity_(other.third_or_capacity_), tag_(other.tag_) {
    // The heap block, if there is one, now belongs to this pattern; `other` must forget it without
    // freeing it, or both destructors would delete it.
    other.clear_inline();
}

Pattern& Pattern::operator=(const Pattern& other) {
    // The copy is complete before anything is released, so a failed allocation leaves this pattern
    // as it was.
    if (this != &other) *this = Pattern(other);
    return *this;
}

Pattern& Pattern::operator=(Pattern&& other) noexcept {
    if (this == &other) return *this;
    release();
    store_ = other.store_;
    third_or_capacity_ = other.third_or_capacity_;
    tag_ = other.tag_;
    other.clear_inline();
    return *this;
}

Pattern::~Pattern() { release(); }

void Pattern::release() noexcept {
    if (on_heap()) {
        if (wide()) delete[] store_.wide;
        else delete[] store_.narrow;
    }
    clear_inline();
}

// `count` must be at least size(), and `wide` may be false only when every index is below 2^32, as
// the casts would cut a larger one. The old storage is released only after the new block is
// filled, since release() also resets size and flags.
void Pattern::move_to_heap(size_type count, bool wide) {
    if (count > kSizeMask) throw std::length_error("pattern too long");
    const size_type n = size();
    Store block{};
    if (wide) {
        block.wide = new std::uint64_t[count];
        for (size_type i = 0; i < n; ++i) block.wide[i] = (*this)[i];
    } else {
        block.narrow = new std::uint32_t[count];
        for (size_type i = 0; i < n; ++i) block.narrow[i] = static_cast<std::uint32_t>((*this)[i]);
    }
    release();
    store_ = block;
    third_or_capacity_ = static_cast<std::uint32_t>(count);
    tag_ = kHeapFlag | (wide ? kWideFlag : 0) | static_cast<std::uint32_t>(n);
}

// Doubles up to the size limit: 3 grows to 6. At the limit n + 1 wins, and move_to_heap throws on
// it; n + 1 also lets a capacity of 0 grow.
Pattern::size_type Pattern::grown(size_type n) { return std::max(n + 1, std::min<size_type>(2 * n, kSizeMask)); }

void Pattern::reserve(size_type count) {
    if (count > capacity()) move_to_heap(count, wide());
}

void Pattern::shrink_to_fit() {
    const size_type n = size();
    if (!on_heap() || n == capacity()) return;
    // At most three indices, all below 2^32, so the pushes into `small` stay in place.
    if (n <= kInline && (!wide() || all_narrow(*this))) {
        Pattern small;
        for (value_type v : *this) small.push_back(v);
        *this = std::move(small);
        return;
    }
    move_to_heap(n, wide());
}

void Pattern::resize(size_type count) {
    reserve(count);
    while (size() > count) pop_back();
    while (size() < count) push_back(0);
}

void Pattern::set(size_type i, value_type value) {
    // Widening keeps the capacity: set(1, 2^32) on {4, 5, 6} in place gives a 64-bit block of
    // three.
    if (value >= kNarrowLimit && !wide()) move_to_heap(capacity(), true);
    if (on_heap()) {
        if (wide()) store_.wide[i] = value;
        else store_.narrow[i] = static_cast<std::uint32_t>(value);
        return;
    }
    (i < 2 ? store_.low[i] : third_or_capacity_) = static_cast<std::uint32_t>(value);
}

void Pattern::push_back(value_type value) {
    const size_type n = size();
    const bool widen = value >= kNarrowLimit && !wide();
    // Growing and widening share one move: {1, 2, 3} in place taking 2^32 gets six 64-bit slots.
    // The size goes up only afterwards, as the move copies size() indices.
    if (n == capacity() || widen) move_to_heap(n == capacity() ? grown(n) : capacity(), wide() || widen);
    ++tag_;
    set(n, value);
}

// `at` must point at an index, not at end(), where the last index would be dropped instead.
// Erasing position 1 of {4, 5, 6} leaves {4, 6} and returns position 1, now 6.
Pattern::const_iterator Pattern::erase(const_iterator at) {
    const auto i = static_cast<size_type>(at - begin());
    const size_type n = size();
    for (size_type k = i; k + 1 < n; ++k) set(k, (*this)[k + 1]);
    pop_back();
    return begin() + static_cast<std::ptrdiff_t>(i);
}

bool operator==(const Pattern& a, const Pattern& b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    // Blocks of one width compare directly; other pairs go by value below, so the same indices are
    // equal however they are stored.
    if (a.on_heap() && b.on_heap() && a.wide() == b.wide()) {
        if (a.wide()) return std::equal(a.store_.wide, a.store_.wide + n, b.store_.wide);
        return std::equal(a.store_.narrow, a.store_.narrow + n, b.store_.narrow);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace kalvo
