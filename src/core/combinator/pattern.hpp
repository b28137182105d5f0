// A pattern: zero-based group indices in combination order, in 16 bytes.
// A session of a million short patterns is common; as a
// std::vector<std::size_t> each one cost 24 bytes plus a heap block of its
// own (56 bytes for three indices). Here up to three indices below 2^32 live
// in place, 32 bits each; a longer pattern keeps its indices on the heap,
// 32 bits each as well while every one is below 2^32 (a million groups in
// one pattern: 4 MB instead of 8), 64 bits once one is not. Any index a
// file names is kept exactly.
//
// The interface is the part of std::vector the program uses, except that
// elements are values, not references: write one with set().
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace kalvo {

class Pattern {
public:
    using value_type = std::size_t;
    using size_type = std::size_t;

    // Random access over the indices, by value.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::size_t;
        using difference_type = std::ptrdiff_t;
        using reference = std::size_t;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const Pattern* pattern, std::size_t at) : pattern_(pattern), at_(at) {}
        std::size_t operator*() const { return (*pattern_)[at_]; }
        std::size_t operator[](difference_type n) const { return (*pattern_)[at_ + static_cast<std::size_t>(n)]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++at_; return old; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --at_; return old; }
        const_iterator& operator+=(difference_type n) { at_ += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

    private:
        const Pattern* pattern_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;

    Pattern() noexcept { clear_inline(); }
    explicit Pattern(size_type count, value_type value = 0);
    Pattern(std::initializer_list<value_type> values);
    template <std::input_iterator It>
    Pattern(It first, It last) : Pattern() {
        if constexpr (std::forward_iterator<It>) reserve(static_cast<size_type>(std::distance(first, last)));
        for (; first != last; ++first) push_back(static_cast<value_type>(*first));
    }
    Pattern(const Pattern& other);
    Pattern(Pattern&& other) noexcept;
    Pattern& operator=(const Pattern& other);
    Pattern& operator=(Pattern&& other) noexcept;
    ~Pattern();

    size_type size() const noexcept { return tag_ & kSizeMask; }
    bool empty() const noexcept { return size() == 0; }
    // Indices held without growing: 3 in place.
    size_type capacity() const noexcept { return on_heap() ? third_or_capacity_ : kInline; }
    // Heap bytes held (0 in place).
    size_type heap_bytes() const noexcept { return on_heap() ? capacity() * width() : 0; }
    // Bytes per index: 4 in place and on the heap while every index is
    // below 2^32, 8 on the heap once one was not.
    size_type width() const noexcept { return wide() ? sizeof(std::uint64_t) : sizeof(std::uint32_t); }

    value_type operator[](size_type i) const noexcept {
        if (on_heap()) return wide() ? store_.wide[i] : store_.narrow[i];
        return i < 2 ? store_.low[i] : third_or_capacity_;
    }
    value_type front() const noexcept { return (*this)[0]; }
    value_type back() const noexcept { return (*this)[size() - 1]; }
    const_iterator begin() const noexcept { return {this, 0}; }
    const_iterator end() const noexcept { return {this, size()}; }

    void set(size_type i, value_type value);
    void push_back(value_type value);
    void pop_back() noexcept { --tag_; }
    // Removes the index at position `i`; returns the position after it.
    const_iterator erase(const_iterator at);
    void clear() noexcept { tag_ &= kHeapFlag | kWideFlag; }
    // New positions hold index 0.
    void resize(size_type count);
    void reserve(size_type count);
    // Gives back the heap a growing pattern holds beyond its size (in place
    // again when it fits there): a file's pattern is read an index at a
    // time, so its final length is known only at its end.
    void shrink_to_fit();

    friend bool operator==(const Pattern& a, const Pattern& b) noexcept;

private:
    static constexpr std::uint32_t kHeapFlag = std::uint32_t{1} << 31;
    static constexpr std::uint32_t kWideFlag = std::uint32_t{1} << 30;  // on the heap, 64 bits each
    static constexpr std::uint32_t kSizeMask = kWideFlag - 1;
    static constexpr size_type kInline = 3;
    static constexpr value_type kNarrowLimit = value_type{1} << 32;  // 32-bit indices are below

    bool on_heap() const noexcept { return (tag_ & kHeapFlag) != 0; }
    bool wide() const noexcept { return (tag_ & kWideFlag) != 0; }
    void clear_inline() noexcept {
        store_.low[0] = store_.low[1] = 0;
        third_or_capacity_ = 0;
        tag_ = 0;
    }
    // Moves the indices to a heap block of `count` indices, 64-bit ones
    // when `wide`.
    void move_to_heap(size_type count, bool wide);
    // The capacity a pattern of `n` indices grows to for one more.
    static size_type grown(size_type n);
    void release() noexcept;

    // In place: the first two indices in `low`, the third in
    // `third_or_capacity_`. On the heap: `narrow` or `wide` (kWideFlag)
    // and its capacity.
    union Store {
        std::uint32_t low[2];
        std::uint32_t* narrow;
        std::uint64_t* wide;
    } store_;
    std::uint32_t third_or_capacity_;
    std::uint32_t tag_;  // size; kHeapFlag when on the heap, kWideFlag with 64-bit indices there
};

static_assert(sizeof(Pattern) == 16);

}  // namespace kalvo
