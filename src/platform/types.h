#pragma once
// The number types the program's data model is written in, and the checked
// array every table of the model uses.
#include <QtGlobal>
#include <vector>
#include "platform/failures.h"

using Integer = qint64;   // a whole number: 64-bit signed
using Single = float;     // lengths and angles
using Double = double;    // intermediate results

// An array indexed 0..UBound like the model's tables. Every access is checked:
// outside data (a file's count, a class code) must never reach memory it does
// not own, so an index out of range raises OutOfBoundsException.
template <class T>
class QSArray {
public:
    QSArray() : v_(1) {}
    explicit QSArray(Integer ubound) : v_(static_cast<size_t>(ubound + 1)) {}
    QSArray(std::initializer_list<T> init) : v_(init) {}

    T& operator()(Integer i) { check(i); return v_[static_cast<size_t>(i)]; }
    const T& operator()(Integer i) const { check(i); return v_[static_cast<size_t>(i)]; }
    T& operator[](Integer i) { return (*this)(i); }
    const T& operator[](Integer i) const { return (*this)(i); }

    Integer ubound() const { return static_cast<Integer>(v_.size()) - 1; }
    // Sets the upper bound; entries up to the smaller bound keep their values,
    // new entries are value-initialised (0, 0.0, empty text).
    void redim(Integer ubound) {
        if (ubound < -1) throw OutOfBoundsException("redim below -1");
        v_.resize(static_cast<size_t>(ubound + 1));
    }
    void fill(const T& value) { std::fill(v_.begin(), v_.end(), value); }
    void append(const T& value) { v_.push_back(value); }
    std::vector<T>& raw() { return v_; }
    const std::vector<T>& raw() const { return v_; }

private:
    void check(Integer i) const {
        if (i < 0 || i >= static_cast<Integer>(v_.size()))
            throw OutOfBoundsException("index out of range");
    }
    std::vector<T> v_;
};
