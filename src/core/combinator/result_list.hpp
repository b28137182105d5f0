// The result list of a run: every combination stored back to back in one
// byte arena, addressed by offsets. Millions of entries cost no heap
// allocation each, and the buffers are kept between runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

class ResultList {
public:
    // entry i spans bytes [offsets_[i], offsets_[i + 1]) of the arena.
    std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const {
        return std::string_view(bytes_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]);
    }
    // Sum of the entries' lengths in bytes (no separators counted).
    std::size_t byte_size() const { return offsets_.empty() ? 0 : offsets_.back(); }

    // Drops every entry but keeps the capacity for the next run.
    void clear() { bytes_.clear(); offsets_.clear(); }
    // Releases the memory as well.
    void release() { std::vector<char>().swap(bytes_); std::vector<std::uint64_t>().swap(offsets_); }

    void push_back(std::string_view entry) {
        if (offsets_.empty()) offsets_.push_back(0);
        bytes_.insert(bytes_.end(), entry.begin(), entry.end());
        offsets_.push_back(bytes_.size());
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const ResultList* list, std::size_t i) : list_(list), i_(i) {}
        std::string_view operator*() const { return (*list_)[i_]; }
        std::string_view operator[](difference_type n) const { return (*list_)[i_ + n]; }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { auto t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { auto t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type n) { i_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { i_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }
    private:
        const ResultList* list_ = nullptr;
        std::size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // For tests and small callers: a copy as ordinary strings.
    std::vector<std::string> to_strings() const { return {begin(), end()}; }

private:
    std::vector<char> bytes_;
    std::vector<std::uint64_t> offsets_;  // size() + 1 entries, or none
};

}  // namespace kalvo
