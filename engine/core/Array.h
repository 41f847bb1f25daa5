/*
 * Wraps a std::vector so that indexing by a signed number is bounds-checked, with failures raised
 * as MissingReference instead of undefined behaviour. Both index operators go through Check, while
 * iteration and Items() reach the vector directly.
 */
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

// An authored array whose index operator is checked: an index past the end throws
// MissingReference, so a bad level or car number aborts only the current operation.
template <class T>
class Array {
public:
    Array() = default;
    // Braces list elements, not a size: Array<int>{3} holds the single value 3.
    Array(std::initializer_list<T> items) : items_(items) {}
    explicit Array(std::vector<T> items) : items_(std::move(items)) {}

    T& operator[](long long index) { return items_[Check(index)]; }
    const T& operator[](long long index) const { return items_[Check(index)]; }
    std::size_t size() const { return items_.size(); }
    int Length() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    void push_back(T item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }
    void resize(std::size_t n) { items_.resize(n); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // Hands out the vector itself, so indexing through it bypasses Check.
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }

private:
    // Takes a signed index so that -1 is caught and reported as -1 rather than as a huge unsigned
    // number. An empty array rejects every index.
    std::size_t Check(long long index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
            throw MissingReference("index " + std::to_string(index) + " is outside an array of " +
                                   std::to_string(items_.size()));
        }
        return static_cast<std::size_t>(index);
    }
    std::vector<T> items_;
};

}  // namespace engine
