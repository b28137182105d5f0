// Storage of a pattern's indices: in place while they fit, else on the heap.
#include "core/combinator/pattern.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kalvo {

Pattern::Pattern(size_type count, value_type value) : Pattern() {
    reserve(count);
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
    // A copy on the heap holds exactly what it needs.
    const size_type n = other.size();
    if (n <= kInline && std::all_of(other.begin(), other.end(), [](value_type v) { return v < kInlineLimit; })) {
        for (value_type v : other) push_back(v);
        return;
    }
    grow_to(n);
    std::copy_n(other.store_.heap, n, store_.heap);
    tag_ = kHeapFlag | static_cast<std::uint32_t>(n);
}

Pattern::Pattern(Pattern&& other) noexcept
    : store_(other.store_), third_or_capacity_(other.third_or_capacity_), tag_(other.tag_) {
    other.clear_inline();
}

Pattern& Pattern::operator=(const Pattern& other) {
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
    if (on_heap()) delete[] store_.heap;
    clear_inline();
}

void Pattern::grow_to(size_type count) {
    if (count > kSizeMask) throw std::length_error("pattern too long");
    const size_type n = size();
    auto* block = new std::size_t[count];
    for (size_type i = 0; i < n; ++i) block[i] = (*this)[i];
    if (on_heap()) delete[] store_.heap;
    store_.heap = block;
    third_or_capacity_ = static_cast<std::uint32_t>(count);
    tag_ = kHeapFlag | static_cast<std::uint32_t>(n);
}

void Pattern::reserve(size_type count) {
    if (count > capacity()) grow_to(count);
}

void Pattern::resize(size_type count) {
    reserve(count);
    while (size() > count) pop_back();
    while (size() < count) push_back(0);
}

void Pattern::set(size_type i, value_type value) {
    if (on_heap()) {
        store_.heap[i] = value;
        return;
    }
    if (value >= kInlineLimit) {
        grow_to(kInline);
        store_.heap[i] = value;
        return;
    }
    (i < 2 ? store_.low[i] : third_or_capacity_) = static_cast<std::uint32_t>(value);
}

void Pattern::push_back(value_type value) {
    const size_type n = size();
    if (n == capacity() || (!on_heap() && value >= kInlineLimit))
        grow_to(std::max(n + 1, std::min<size_type>(2 * n, kSizeMask)));
    ++tag_;
    set(n, value);
}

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
    if (a.on_heap() && b.on_heap()) return std::equal(a.store_.heap, a.store_.heap + n, b.store_.heap);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace kalvo
